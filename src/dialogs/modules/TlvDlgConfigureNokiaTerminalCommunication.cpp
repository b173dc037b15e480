/*
 * Builds the terminal communication page on TlvFeaturePage. CommunicationRows makes six rows bound
 * to members of CMM_NokiaTerminalCommConfig: two enable choices, a user name and password text,
 * the default bearer connection and a yes/no choice. The constructor installs the table with a
 * FeatureObjectWork over TlvNokiaTerminalComm. It marks the rows as depending on the device's
 * answers and accepts a partly answered area as success.
 */
#include "dialogs/modules/TlvDlgConfigureNokiaTerminalCommunication.h"

#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureNokiaTerminalCommunication::kSpec{
    8051, 8052, "Configure Nokia Terminal Communication", nullptr, {}, 0, false, false};

namespace {

using Comm = CMM_NokiaTerminalCommConfig;
using Page = TlvDlgConfigureNokiaTerminalCommunication;

feature::FeatureRowTable CommunicationRows() {
    using namespace feature;
    // A code without a text shows as "<%d>" and goes back as read unless chosen.
    const auto enabled = [] { return Choice({{0, "Disabled"}, {1, "Enabled"}}, {}, ""); };
    std::vector<ChoiceEntry<std::int32_t>> connections;
    // The function-local static array owns the texts for the life of the program. That keeps the
    // c_str() pointers stored in the choice entries valid after this function returns.
    static const std::string kConnectionTexts[] = {Comm::BearerConnectionText(0), Comm::BearerConnectionText(1),
                                                   Comm::BearerConnectionText(2), Comm::BearerConnectionText(3),
                                                   Comm::BearerConnectionText(4)};
    // Codes run from 0 to kBearerConnections - 1, each paired with its connection text.
    for (int n = 0; n < Comm::kBearerConnections; ++n)
        connections.push_back({n, kConnectionTexts[static_cast<std::size_t>(n)].c_str()});

    FeatureRowTable rows;
    // No row has a visibility option here. Which rows appear is left to the page's answer-driven
    // rebuild.
    rows.Value<Comm>("CSD Number Authentication", &Comm::csdNumberAuthentication, enabled())
        .Value<Comm>("Incoming CHAP Authentication", &Comm::incomingChapAuthentication, enabled())
        .Value<Comm>("Incoming CHAP Username", &Comm::incomingChapUsername,
                     Text(Page::kUserNameLength, tagtext::Field::Bare))
        // Declared a secret by the area: the fixed mask, typed anew, kept when untouched.
        .Value<Comm>("Incoming CHAP Password", &Comm::incomingChapPassword,
                     Text(Page::kPasswordLength, tagtext::Field::Bare))
        .Value<Comm>("WAP Bearer Default Connection", &Comm::defaultConnection, Choice(connections, {}, ""))
        .Value<Comm>("GPRS Always Online", &Comm::gprsAlwaysOnline, Choice({{0, "No"}, {1, "Yes"}}, {}, ""));
    return rows;
}

}  // namespace

TlvDlgConfigureNokiaTerminalCommunication::TlvDlgConfigureNokiaTerminalCommunication(DialogServices& app,
                                                                                     DialogMode mode,
                                                                                     QWidget* parent,
                                                                                     TlvInspectHost* host,
                                                                                     int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(CommunicationRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvNokiaTerminalComm>>(unitId));
    // The rows are rebuilt from each read's answers.
    SetRowsDependOnAnswers(true);
    Flow().areaName = "Nokia Terminal Comm";
    // A device that answers only part of the area still counts as a successful read or write.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    // Only the stand-alone dialog is resized, to 340 by 130 dialog units.
    if (!IsPane()) ResizeInDialogUnits(340, 130);
}

std::string TlvDlgConfigureNokiaTerminalCommunication::UnusedQuestion() const {
    return "The Nokia Terminal Communication configuration has been modified but not marked as Used. Unused data "
           "will not be saved.\n\nAre you sure you want to continue?";
}
