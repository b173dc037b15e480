/*
 * Builds the communication port control page on TlvFeaturePage. CommPortRows gives each of
 * Ports::kPorts ports a heading and three rows (control function, logging, mode) bound to that
 * port's words in CMM_CommPortControl. The constructor installs the table with a FeatureObjectWork
 * over TlvCommPortControl. Port 0's rows are always present. Every later port's heading and rows
 * carry ShownWhen tests on the valid flags of the last answer, so the page is told its rows depend
 * on answers. The mode codec converts through GetModeText and GetModeCode.
 */
#include "dialogs/modules/TlvDlgConfigureCommPortControl.h"

#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureCommPortControl::kSpec{
    8001, 8002, "Configure Communication Port Control", "Configure Comm Port Control",
    {"Comm Port Control Settings List"}, 0, true};

namespace {

using Ports = CMM_CommPortControl;
using Page = TlvDlgConfigureCommPortControl;

// Appends the decimal port to the caption, e.g. "COMMUNICATION PORT " and 2 give "COMMUNICATION
// PORT 2".
std::string WithPort(const char* text, int port) { return text + std::to_string(port); }

// Port 0's section is always there; a further port's only when the device answered both its
// control and logging words, and then each of its rows only when its own word was answered.
std::function<bool(const CMM_Base&)> SectionOf(int port) {
    return [port](const CMM_Base& a) {
        // Nothing here checks the index. The loop in CommPortRows keeps port within 0 .. kPorts -
        // 1.
        const Ports::Port& p = static_cast<const Ports&>(a).ports[static_cast<std::size_t>(port)];
        return p.controlFunction.valid && p.logging.valid;
    };
}

feature::FeatureRowTable CommPortRows() {
    using namespace feature;
    // A control function or logging code without a text shows as "<%d>" and goes back as read
    // unless chosen.
    const Codec<std::int32_t> functions =
        Choice({{Ports::kFunctionNone, "None"}, {Ports::kFunctionPpp, "PPP"}, {Ports::kFunctionM2M, "Nokia - M2M"}},
               {}, "");
    const Codec<std::int32_t> logging = Choice({{0, "Disabled"}, {1, "Enabled"}}, {}, "");
    // A mode code outside the table shows as an empty text (and goes back as read unless chosen).
    Codec<std::int32_t> modes = Choice(Entries(Ports::kModes));
    // The table's own texts are replaced by the page's lookups, so display and parsing use the
    // same kModes table.
    modes.format = [](const std::int32_t& code) { return Page::GetModeText(code); };
    // Parsing never fails. A text not in kModes becomes kModeNone instead of raising an error.
    modes.parse = [](const std::string& text, std::int32_t& code, std::string&) {
        code = Page::GetModeCode(text);
        return true;
    };

    FeatureRowTable rows;
    for (int port = 0; port < Ports::kPorts; ++port) {
        // Each accessor lambda captures its own copy of the port index, so it stays bound to this
        // port after the loop moves on.
        const auto u = static_cast<std::uint32_t>(port);
        auto function = [u](Ports& a) -> MMValue<std::int32_t>& { return a.ports[u].controlFunction; };
        auto log = [u](Ports& a) -> MMValue<std::int32_t>& { return a.ports[u].logging; };
        auto mode = [u](Ports& a) -> MMValue<std::int32_t>& { return a.modes[u]; };
        const std::string function0 = WithPort("    Control Function For Communication Port ", port);
        const std::string logging0 = WithPort("    Logging For Communication Port ", port);
        const std::string mode0 = WithPort("    Mode For Communication Port ", port);
        // Port 0 has a fixed heading with no visibility test. Its function and logging rows are
        // Always(), and its mode row takes the default options.
        if (port == 0) {
            rows.Heading("COMMUNICATION PORT 0")
                .Value<Ports>(function0, function, functions, Always())
                .Value<Ports>(logging0, log, logging, Always())
                .Value<Ports>(mode0, mode, modes);
            continue;
        }
        const auto section = SectionOf(port);
        // Combines the port's section test with the row's own valid flag. For example, port 2's
        // mode row shows only when port 2's control and logging words and modes[2] were all
        // answered.
        const auto within = [section](std::function<bool(const Ports&)> own) {
            return ShownWhen([section, own](const CMM_Base& a) { return section(a) && own(static_cast<const Ports&>(a)); });
        };
        rows.Heading(WithPort("COMMUNICATION PORT ", port), ShownWhen(section))
            .Value<Ports>(function0, function, functions,
                          within([u](const Ports& a) { return a.ports[u].controlFunction.valid; }))
            .Value<Ports>(logging0, log, logging, within([u](const Ports& a) { return a.ports[u].logging.valid; }))
            .Value<Ports>(mode0, mode, modes, within([u](const Ports& a) { return a.modes[u].valid; }));
    }
    return rows;
}

}  // namespace

std::string TlvDlgConfigureCommPortControl::GetModeText(std::int32_t code) { return Ports::GetModeText(code); }

// Exact, case-sensitive linear search of kModes. A text with no entry gives kModeNone.
std::int32_t TlvDlgConfigureCommPortControl::GetModeCode(const std::string& text) {
    for (const auto& m : Ports::kModes)
        if (text == m.text) return m.code;
    return Ports::kModeNone;
}

TlvDlgConfigureCommPortControl::TlvDlgConfigureCommPortControl(DialogServices& app, DialogMode mode,
                                                               QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(CommPortRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvCommPortControl>>(unitId));
    // The ShownWhen tests read the answers, so the rows are rebuilt after each successful read.
    SetRowsDependOnAnswers(true);
    // The read-back of a write shows the values in the rows already built.
    SetRowsRebuiltByWrite(false);
    SetListName(kSpec.listNames[0]);
    Flow().areaName = "Comm Port Control";
    // A partly answered area also counts as success. That lets a device without the later ports
    // still fill port 0, with the unanswered sections hidden.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    // Only the stand-alone dialog is resized, to 340 by 200 dialog units.
    if (!IsPane()) ResizeInDialogUnits(340, 200);
}

std::string TlvDlgConfigureCommPortControl::UnusedQuestion() const {
    return "The Communication Port Control configuration has been modified but not marked as Used. Unused data "
           "will not be saved.\n\nAre you sure you want to continue?";
}
