#pragma once
// What the digital and analog point editors share: the argument record the model's point
// commands open them with, the unit and its type definition, the directions the point's
// position allows and the direction chosen, name and description, the module list with its
// captions in the flat or module layout, the name check over both point lists, the store step
// of a new point (id, store, tree node, the pending item template) and the modified flag of
// the document. Each editor declares its own rows and its own OK.
//
// Refusals of both editors: a unit whose type has no definition ("Incompatible I/O unit
// type"), no module to choose ("Please select a module."), an empty name and a name another
// point has in any letter case. A point renamed only in letter case keeps its name.

#include <QComboBox>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "app/TlvSelkinDialog.h"
#include "definitions/TlvDefinitionChoices.h"
#include "model/TlvModelDialogs.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TlvDataExchange;
class TlvIoModuleDefinition;
class TlvIoPoint;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;

// A kept value is the same float, not an equal one: a stored NaN stays unchanged.
inline bool SameFloatBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

class TlvPointEditor : public TlvSelkinDialog {
public:
    static constexpr const char* kIncompatibleType = "Incompatible I/O unit type";
    static constexpr const char* kSelectModule = "Please select a module.";

    ~TlvPointEditor() override;

    // After OK: the id of the point stored (the new id when adding).
    int PointId() const { return m_pointId; }
    // 0 input, 1 output.
    int Direction() const { return m_direction; }
    bool InputsAllowed() const { return m_inputsAllowed; }
    bool OutputsAllowed() const { return m_outputsAllowed; }
    const TlvPointDialogArgs& Args() const { return m_args; }

protected:
    // The control ids of the shared rows of an editor's template.
    struct RowIds {
        int name, description, autoAdd;
        int moduleCaption;     // "Module:" (module layout), "Type:" in the flat layout
        int moduleLabel;       // the module's short name (module layout)
        int typeCaption;       // "Type:" (module layout)
        int directionLabel;    // "Input" / "Output" (module layout)
        int directionList;     // "Input", "Output" (flat layout)
        int pointTypeCaption;  // "&Point Type:", "Module:" in the flat layout
        int moduleList;
    };
    // What tells the kind's points apart.
    struct KindMasks {
        TlvTypeMask inputMask;   // a stored point's or the pending template's mask: an input
        TlvTypeMask inputType;   // the caller's point type: an input
        TlvTypeMask outputType;  // the caller's point type: an output
        TlvTypeMask wanted;      // a pending template's mask asks for a point of this kind
        const char* text;        // "digital point" / "analog point"
    };

    // digital: which point list the point is in. Fetches the unit, its type definition and
    // (editing) the stored point; works out the allowed directions and the start direction.
    TlvPointEditor(DialogServices& app, const DialogDefinition& spec, const TlvPointDialogArgs& args, bool digital,
                   const RowIds& ids, const KindMasks& kind);

    bool IsInputMask(const TlvTypeMask& mask) const { return mask.Intersects(m_kind.inputMask); }

    // --- building
    // The shared rows into the grid from row 0 on; returns the next free row.
    int AddSharedRows(QGridLayout* grid, QWidget* parent);
    // Title, name and description (editing) or the pending template's name (adding). True when
    // a pending template asks for a direction the position does not allow (the direction then
    // is the allowed one).
    bool InitSharedRows(const char* addTitle, const char* editTitle);
    // Shows the modular or the flat arrangement of the captions and lists.
    void ApplyLayout(bool moduleListEnabled);

    // --- module list
    // Fills the module list with the choices, selects the entry of preselect (else the first)
    // and shows the selection's short name; the selected definition (null when empty). The
    // edited point's own module, preselected, is offered also when the choices lack it.
    TlvIoModuleDefinition* FillModuleChoices(const TlvDefinitionChoices& choices, const TlvDefinition* preselect);
    TlvIoModuleDefinition* SelectedModule() const;
    // The module label shows the selected module's name up to its first ':'.
    void ShowModuleName();
    QComboBox* ModuleList() const;
    QComboBox* DirectionList() const;
    void ShowDirection();

    // --- OK
    // The unit type and module checks both editors make before anything else.
    bool CheckUnitAndModule(const TlvIoModuleDefinition* module);
    // The name check: when adding, or when the name changed (letter case counts), no other
    // point of either list, event/reaction or event/reaction group may have it in any case (the
    // file reader refuses an event/reaction or group whose name another item has).
    bool CheckName(const std::string& name, const std::string& storedName);
    bool RefuseNameUsed();
    bool RefuseEmptyName();
    // A point an event/reaction names keeps a kind the event/reaction's definition takes: true,
    // the user told which event/reaction holds it, when the collected kind is not taken.
    bool RefuseKindHeldByEventReaction(const TlvTypeMask& newKind);
    // Adds a new point: id, store, tree node, the template's id and name. False when no id.
    bool StoreNewPoint(TlvIoPoint& point);
    // The first steps of storing the edited point: when editing, the stored point of the list is
    // fetched into `stored` (false when it is gone); the name is checked; when adding, the new
    // point is stored and `stored` stays empty. False when refused or failed.
    bool BeginStore(TlvIoPoint& point, const TlvTypeMask& list, std::unique_ptr<TlvSelkinItem>& stored);
    void MarkModified();
    // Whether the point collected from the boxes is the stored one in what both editors keep
    // (name, description, kind, module, position, flags): an OK that changes nothing stores
    // nothing. A stored empty description is shown empty and kept as one blank.
    bool SameCommonFields(const TlvIoPoint& collected) const;
    void Refuse(const std::string& text, int focusControl = -1, bool selectAll = false);
    QLineEdit* Edit(int controlId) const;

    // The unit's 64-bit type.
    std::uint64_t UnitType64() const;
    const TlvTypeMask& PointList() const;

    TlvPointDialogArgs m_args;
    RowIds m_ids;
    KindMasks m_kind;
    bool m_digital;
    int m_pointId = -1;
    int m_pointIndex = 0;
    int m_ioUnitId = -1;
    int m_direction = 0;
    bool m_inputsAllowed = false;
    bool m_outputsAllowed = false;
    std::unique_ptr<TlvIoUnit> m_unit;
    std::unique_ptr<TlvIoPoint> m_stored;  // editing: the point as stored when opened
    // Editing: the PID loop that drives the point as its output (empty when none). The point
    // then keeps its direction and, digital, its feature.
    std::string m_drivingLoop;
    const TlvIoUnitAddressDefinition* m_unitType = nullptr;
    std::string m_name;
    std::string m_description;
    std::unique_ptr<TlvDataExchange> m_exchange;

private:
    void OnAutoAdd();
};
