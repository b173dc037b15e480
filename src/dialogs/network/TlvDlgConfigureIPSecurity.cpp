/*
 * Describes the network security page as a row table and ties it to work on the unit's
 * TlvIPSecurity. Rows under headings read and write fields of a CMM_Security area. Rows given
 * ShownWhen appear only when their predicate finds the area's fields valid, and the page is told
 * that its rows depend on the answers. Before storing, CheckBeforeStore passes the gathered area
 * to CheckLoginForStore, which refuses FTP texts holding a comma.
 */
#include "dialogs/network/TlvDlgConfigureIPSecurity.h"

#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureIPSecurity::kSpec{
    6651, 6652, "Configure Network Security", "Configure Network Security", {"Network Security Settings List"}, 0,
    true};

namespace {

using Sec = CMM_Security;

feature::FeatureRowTable SecurityRows() {
    using namespace feature;
    // A code other than 0 and 1 shows as on and goes back unchanged unless chosen.
    const auto onOff = [] { return Choice({{0, "Disabled"}, {1, "Enabled"}}, {}, "Enabled"); };
    // The choice list is set after Flag so that "No" is listed before "Yes".
    Codec<bool> broadcasts = Flag("Yes", "No");
    broadcasts.choices = {"No", "Yes"};
    // Both the port and HTTPS must be valid, so the web server heading and its two rows show or
    // hide together; the login predicate below does the same for username and password.
    const auto webServer = [](const CMM_Base& a) {
        const auto& s = static_cast<const Sec&>(a);
        return s.webServerPort.valid && s.https.valid;
    };
    const auto login = [](const CMM_Base& a) {
        const auto& s = static_cast<const Sec&>(a);
        return s.ftpUserName.valid && s.ftpPassword.valid;
    };
    const auto etherNetIp = [](const CMM_Base& a) { return static_cast<const Sec&>(a).etherNetIp.valid; };

    FeatureRowTable rows;
    // The Control Engine row passes no visibility argument, where the four ports above it pass
    // Always().
    rows.Heading("PORTS")
        .Value<Sec>("    TalvaneQXR", &Sec::memMapPort, Decimal(), Always())
        .Value<Sec>("    Modbus", &Sec::modbusPort, Decimal(), Always())
        .Value<Sec>("    SNMP", &Sec::snmpPort, Decimal(), Always())
        .Value<Sec>("    FTP", &Sec::ftpPort, Decimal(), Always())
        .Value<Sec>("    Control Engine", &Sec::controlEnginePort, Decimal())
        .Heading("WEB SERVER", ShownWhen(webServer))
        .Value<Sec>("    TCP Listen Port", &Sec::webServerPort, Decimal(), ShownWhen(webServer))
        .Value<Sec>("    HTTPS", &Sec::https, onOff(), ShownWhen(webServer))
        .Heading("FTP LOGIN", ShownWhen(login))
        .Value<Sec>("    FTP Username", &Sec::ftpUserName, Text(Sec::kFtpTextBytes), ShownWhen(login))
        // Declared a secret by the area: masked, typed anew, kept when untouched.
        .Value<Sec>("    FTP Password", &Sec::ftpPassword, Text(Sec::kFtpTextBytes), ShownWhen(login))
        .Heading("BROADCAST FILTER")
        .Value<Sec>("    Stop incoming broadcasts", &Sec::stopIncomingBroadcasts, broadcasts, Always())
        .Heading("IP FILTERS");
    // Each filter gives an Address row and a Mask row: k = 3 yields "    Filter 3 - Address" and "
    // Filter 3 - Mask". An array element cannot be named by a member pointer, so each row reaches
    // its field through a lambda holding the index.
    for (int k = 0; k < Sec::kFilters; ++k) {
        const auto filter = static_cast<std::size_t>(k);
        const std::string name = "    Filter " + FormatDecimal(k);
        rows.Value<Sec>(name + " - Address",
                        [filter](Sec& a) -> MMValue<std::uint32_t>& { return a.filters[filter].address; },
                        Ipv4OrHostName(), Always())
            .Value<Sec>(name + " - Mask",
                        [filter](Sec& a) -> MMValue<std::uint32_t>& { return a.filters[filter].mask; },
                        Ipv4OrHostName(), Always());
    }
    rows.Heading("ETHERNET/IP", ShownWhen(etherNetIp))
        .Value<Sec>("    EtherNet/IP Protocol", &Sec::etherNetIp, onOff(), ShownWhen(etherNetIp));
    return rows;
}

}  // namespace

TlvDlgConfigureIPSecurity::TlvDlgConfigureIPSecurity(DialogServices& app, DialogMode mode, QWidget* parent,
                                                     TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(SecurityRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvIPSecurity>>(unitId));
    // The ShownWhen predicates read which fields the device answered, so the visible rows can
    // change with each answer.
    SetRowsDependOnAnswers(true);
    SetRowsRebuiltByWrite(false);  // a read builds them; a write's read-back only refreshes the values
    Flow().areaName = "Network Security";
    // A partly supported answer also counts as success, so a device that answers only some fields
    // still fills the page.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    if (!IsPane()) ResizeInDialogUnits(330, 260);
}

std::string TlvDlgConfigureIPSecurity::UnusedQuestion() const {
    return "The Network Security configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}

// The username is checked before the password, so with commas in both only the username message
// comes back; a username of "ops,1" gives "The FTP Username cannot contain a comma."
std::string TlvDlgConfigureIPSecurity::CheckLoginForStore(const CMM_Security& area) {
    // The tag database keeps these texts as bare fields of a comma-separated record.
    if (area.ftpUserName.value.find(',') != std::string::npos) return "The FTP Username cannot contain a comma.";
    if (area.ftpPassword.value.find(',') != std::string::npos) return "The FTP Password cannot contain a comma.";
    return {};
}

bool TlvDlgConfigureIPSecurity::CheckBeforeStore(CMM_Base& gathered, std::string& text) {
    // The text is assigned on every call, so a success leaves it empty and the return value
    // follows from that.
    text = CheckLoginForStore(static_cast<const CMM_Security&>(gathered));
    return text.empty();
}
