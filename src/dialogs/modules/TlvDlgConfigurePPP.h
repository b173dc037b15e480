#pragma once
// "Configure PPP": the PPP settings of one I/O unit in the open tag database (its TlvPPPObject),
// as plain boxes grouped "General PPP", "Modem Strings", "Serial Port", "Incoming PPP" and
// "Outgoing PPP". Labels, choice texts and the object's fields come from the shared PPP settings
// table; the dialog only places them. It never talks to a device (the PPP pane does).
//
// The serial port lists select the first entry that begins with the stored text (ignoring
// case); a value no entry begins with shows no selection and is kept as stored. Passwords show
// the fixed mask: an untouched box keeps the stored password, an emptied one clears it. Texts
// are checked against what their tag database field can hold.

#include <array>
#include <string>

#include "app/TlvObjectFormDialog.h"
#include "model/TlvPPPObject.h"

class QCheckBox;
class QComboBox;
class TlvIpAddressEdit;

class TlvDlgConfigurePPP : public TlvSingleObjectForm<TlvPPPObject> {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kLocalAddressId = 7101, kSubnetMaskId = 7102, kModemInitId = 7103, kModemHangupId = 7104,
        kMaxAuthRetriesId = 7105, kBaudRateId = 7106, kParityId = 7107, kDataBitsId = 7108, kStopBitsId = 7109,
        kFlowControlId = 7110, kRemoteAddressId = 7111, kIncomingEnabledId = 7112, kIncomingGatewayId = 7113,
        kIncomingInactivityId = 7114, kModemListenId = 7115, kOutgoingEnabledId = 7116, kOutgoingGatewayId = 7117,
        kUseLocalAddressId = 7118, kOutgoingLoginId = 7119, kPhoneNumberId = 7120, kOutgoingPasswordId = 7121,
        kMaxConnectTimeId = 7122, kOutgoingInactivityId = 7123, kMaxDialRetriesId = 7124, kRetryIntervalId = 7125,
        kDisableTimeId = 7126, kLinkAlwaysConnectedId = 7128, kOutgoingInactivityLabelId = 7129,
        kMaxConnectTimeLabelId = 7130, kIncomingLoginId = 7131, kIncomingPasswordId = 7132, kEchoPeriodId = 7133,
        kEchoRetriesId = 7134, kConnectionTimeoutId = 7135,
    };

    // Where a setting's control sits: its row in the settings table, its id, its label's id.
    struct Placed {
        int row;
        int controlId;
        int labelId = 0;
    };

    TlvDlgConfigurePPP(DialogServices& app, int unitId, QWidget* parent = nullptr);
    ~TlvDlgConfigurePPP() override;

    std::uint32_t GetHelpContextId() const override { return 8100; }
    std::uint32_t GetControlHelpId(int) const override { return 0; }

    // Greys the outgoing inactivity time-out and the maximum connect time while the link is
    // always connected.
    void OnLinkAlwaysConnected();

private:
    static constexpr int kRows = 33;  // the settings' rows 1 .. 32

    QWidget* MakeControl(const Placed& placed);
    QWidget* MakeBareControl(const Placed& placed);
    void ShowObject();
    bool CheckForm() override;
    void StoreValues(TlvPPPObject& object) override;

    // The exchanged numbers and texts, by setting row.
    std::array<int, kRows> m_numbers{};
    std::array<std::string, kRows> m_texts{};
    // The control of each row.
    std::array<QWidget*, kRows> m_controls{};
};
