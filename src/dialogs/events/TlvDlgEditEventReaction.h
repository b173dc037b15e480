#pragma once
// "Edit Event/Reaction" (and "Add Event/Reaction"): one event/reaction of an I/O unit slot. The
// definitions the unit's type offers shape the rows of both sides: an item combo with the
// unit's items that suit the definition's operand, a value edit by the value kind, a
// must-on/must-off mask pair edited through "Configure MOMO", a value-type choice and the
// reaction's endpoint. OK checks every entry, encodes the values and stores the event/reaction
// at once (TlvEventReactionBuilder::Commit); a name typed into an item combo that is not in its
// list is offered for creation through the unit's point or PID loop configuration.

#include <QPointer>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "dialogs/events/TlvEventReactionBuilder.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QCheckBox;
class TlvAlphaNumericEditControl;
class TlvEditControl;
class TlvEventDefinition;
class TlvReactionDefinition;

class TlvDlgEditEventReaction : public TlvSelkinDialog {
    Q_OBJECT

public:
    static const DialogDefinition kSpec;
    static constexpr const char* kAddCaption = "Add Event/Reaction";
    static constexpr const char* kEditCaption = "Edit Event/Reaction";

    // Control ids; the event and reaction rows differ by kReactionOffset.
    enum ControlId : int {
        kName = 1052,
        kDescription = 1053,
        kScanYes = 1054,
        kScanNo = 1055,
        kInterruptYes = 1056,
        kInterruptNo = 1057,
        kEnable = 1058,
        kSecurity = 1059,
        kEventType = 1060,
        kEventLabel1 = 1061,
        kEventItem = 1062,
        kEventMask1 = 1063,
        kEventConfigureMask = 1064,
        kEventRadix = 1065,
        kEventDecimal = 1066,
        kEventHex = 1067,
        kEventBinary = 1068,
        kEventLabel2 = 1069,
        kEventValue = 1070,
        kEventMask2 = 1071,
        kEventLabel3 = 1072,
        kEventValueType = 1073,
        kReactionOffset = 20,
        kReactionType = kEventType + kReactionOffset,
        kReactionItem = kEventItem + kReactionOffset,
        kReactionMask1 = kEventMask1 + kReactionOffset,
        kReactionConfigureMask = kEventConfigureMask + kReactionOffset,
        kReactionValue = kEventValue + kReactionOffset,
        kReactionMask2 = kEventMask2 + kReactionOffset,
        kReactionValueType = kEventValueType + kReactionOffset,
        kEndpointLabel = 1094,
        kEndpoint = 1095,
    };

    // add: a new event/reaction for slot index of the unit; else the event/reaction with the
    // id (its own unit and index replace the given ones).
    TlvDlgEditEventReaction(DialogServices& app, bool add, int ioUnitId, int index, int eventReactionId,
                            QWidget* parent = nullptr);
    ~TlvDlgEditEventReaction() override;

    // The stored event/reaction's id after OK; -1 while adding.
    int GetEventReactionId() const { return m_eventReactionId; }
    int GetIoUnitId() const { return m_ioUnitId; }
    const TlvEventDefinition* CurrentEventDefinition() const { return m_eventDefinition; }
    const TlvReactionDefinition* CurrentReactionDefinition() const { return m_reactionDefinition; }
    TlvEventReactionBuilder::MaskPair EventMasks() const { return m_sides[0].masks; }
    TlvEventReactionBuilder::MaskPair ReactionMasks() const { return m_sides[1].masks; }

    // OK: checks, encodes and stores; the dialog stays open after any refusal.
    void accept() override;
    // Unless the focus went to Cancel: once the focus change has completed, an item combo
    // whose text is in none of its entries offers to create the item.
    void OnControlFocus(int controlId) override;

    // --- operations of the rows
    void FillEventTypes(const TlvEventDefinition* definition);
    void FillReactionTypes(const TlvReactionDefinition* definition);
    static void FillValueTypes(QComboBox* combo, int code);
    void FillItemCombo(QComboBox* combo, const TlvTypeMask& operandMask);
    void OnSelchangeEventType();
    void OnSelchangeReactionType();
    void ShowEventMask() { ShowMask(m_sides[0]); }
    void ShowReactionMask() { ShowMask(m_sides[1]); }
    // The offer for one item combo; the question only for an operand that can be created.
    void OfferMissingItem(QComboBox* combo, const TlvTypeMask& operandMask);

Q_SIGNALS:
    // An add raised the unit's reference count.
    void unitReferenceCountChanged(int ioUnitId);

protected:
    void OnInitDialog() override;

private:
    // The controls and state of one side (0 event, 1 reaction).
    struct Side {
        bool reaction = false;
        QComboBox* type = nullptr;
        QLabel* label1 = nullptr;
        QComboBox* item = nullptr;
        QLineEdit* mask1 = nullptr;
        QPushButton* configureMask = nullptr;
        QGroupBox* radix = nullptr;
        std::array<QRadioButton*, 3> radixButtons{};
        QLabel* label2 = nullptr;
        TlvEditControl* value = nullptr;
        QLineEdit* mask2 = nullptr;
        QComboBox* valueType = nullptr;
        // The event's row 3 label; the reaction's value type shares row 2's label.
        QLabel* label3 = nullptr;
        bool maskMode = false;
        TlvEventReactionBuilder::MaskPair masks;
        int radixCode = 0;
    };

    QWidget* BuildSide(Side& side, const char* title);
    void ShowMask(Side& side);
    void SetRadix(Side& side, int radix);
    void RunMaskDialog(Side& side);
    // Row 1 of a side: the item combo for a labelled operand, else the must-on mask box.
    void LayOutItemRow(Side& side, const TlvTalvaneString& label, const TlvTypeMask& operandMask, std::int32_t kind);
    void CheckItemCombos();
    void ScheduleItemCheck();
    void Tell(const char* text);
    // What the controls and the mask pairs hold, to tell an OK on what was shown from an edit.
    QVariantList ControlState() const;
    // Reads the value of a kind from an edit (or the mask pair) into word, which comes in
    // holding the stored value (kept where the kind says so); false after the validator's message.
    bool EncodeValue(std::int32_t kind, TlvEditControl* edit, const Side& side, TlvEventReactionBuilder::ValueUse use,
                     const TlvTypeMask& operandMask, int itemId, int valueType, std::uint32_t& word);

    TlvEventReactionBuilder m_builder;
    bool m_add;
    int m_ioUnitId;
    int m_index;
    int m_eventReactionId;
    bool m_fetched = false;
    const TlvEventDefinition* m_eventDefinition = nullptr;
    const TlvReactionDefinition* m_reactionDefinition = nullptr;
    std::vector<const TlvEventDefinition*> m_eventEntries;
    std::vector<const TlvReactionDefinition*> m_reactionEntries;

    TlvAlphaNumericEditControl* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QRadioButton* m_scanYes = nullptr;
    QRadioButton* m_scanNo = nullptr;
    QRadioButton* m_interruptYes = nullptr;
    QRadioButton* m_interruptNo = nullptr;
    QCheckBox* m_enable = nullptr;
    QSpinBox* m_security = nullptr;
    QLabel* m_endpointLabel = nullptr;
    TlvEditControl* m_endpoint = nullptr;
    std::array<Side, 2> m_sides;
    // The control state shown for a stored event/reaction; empty while adding.
    QVariantList m_shown;
    bool m_checkScheduled = false;
    bool m_offering = false;
    int m_offerCount = 0;
};
