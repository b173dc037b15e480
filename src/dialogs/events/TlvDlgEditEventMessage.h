#pragma once
// "Edit Event Message": one event message (number 0 .. 127) of an I/O unit in the open tag
// database, or a new one when the number has none yet. It edits the application's object
// directly on OK (a new one is appended to the application's event message list), marks the
// document modified and leaves everything alone on Cancel.
//
// Each delivery group (streaming, e-mail, serial module, SNMP trap, memory-map copy) has a
// "Disabled"/"Enabled" combo that enables its fields. Periods lie in 0 .. 604800; the serial
// ports mask and the copy address are hexadecimal texts checked only while their group is
// enabled; a disabled group keeps its text as its box shows it, unchecked. Name and text refuse
// a comma, CR and LF, which the tag database file cannot hold.

#include <array>
#include <cstdint>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TlvEditControl;
class TlvEventMessage;
class TlvHexEdit;
class TlvIpAddressEdit;

struct EditEventMessageArgs {
    int unitId = -1;
    TlvEventMessage* message = nullptr;  // null: add
    int number = 0;
    TlvEventMessage** edited = nullptr;  // set to the object edited or added on OK, else null
};

class TlvDlgEditEventMessage : public TlvSelkinDialog {
public:
    static const DialogSpec<EditEventMessageArgs> kSpec;
    static constexpr int kMaxTextLength = 127;
    static constexpr int kMaxSerialMaskLength = 10;
    static constexpr std::int32_t kMaxPeriod = 604800;
    enum : int {
        kStreamingId = 6852,
        kTextId = 6853,
        kStreamPeriodId = 6854,
        kEmailId = 6855,
        kEmailPeriodId = 6856,
        kSerialId = 6857,
        kSerialMaskId = 6858,
        kTrapId = 6859,
        kTrapPeriodId = 6860,
        kTrapTypeId = 6861,
        kPriorityId = 6862,
        kCopyId = 6863,
        kCopyAddressId = 6864,
        kCopyPeriodId = 6865,
        kIpAddressId = 6866,
        kPortId = 6867,
        kNameId = 6868,
        kOnMaskId = 6869,
        kOffMaskId = 6870,
    };

    // message: the application's object of that number, or null to add one on OK.
    TlvDlgEditEventMessage(DialogServices& app, int unitId, TlvEventMessage* message, int number,
                           QWidget* parent = nullptr);

    // The object edited or added; null until a new one was added.
    TlvEventMessage* Message() const { return m_message; }
    // Enables each group's fields while its combo is not on "Disabled".
    void EnableControls();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    bool CheckedText(QWidget* edit, const QString& text, const char* label);
    bool CheckedHex(QLineEdit* edit, const char* label);

    int m_unitId;
    TlvEventMessage* m_message;
    int m_number;

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_text = nullptr;
    TlvHexEdit* m_onMask = nullptr;
    TlvHexEdit* m_offMask = nullptr;
    QComboBox* m_streaming = nullptr;
    QLineEdit* m_streamPeriod = nullptr;
    QComboBox* m_email = nullptr;
    QLineEdit* m_emailPeriod = nullptr;
    QComboBox* m_serial = nullptr;
    TlvEditControl* m_serialMask = nullptr;
    QComboBox* m_trap = nullptr;
    QLineEdit* m_trapPeriod = nullptr;
    QLineEdit* m_trapType = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_copy = nullptr;
    TlvEditControl* m_copyAddress = nullptr;
    QLineEdit* m_copyPeriod = nullptr;
    TlvIpAddressEdit* m_ipAddress = nullptr;
    QLineEdit* m_port = nullptr;
};
