/*
 * Defines the PID loop pane as a feature page whose rows each pair a memory-map address, computed
 * from the selected loop's index, with a member of the pane area's configuration or status block.
 * The constructor installs the row table, the work on a TlvPidLoopPaneArea and a number combo for
 * choosing a loop. It also sets write and read-back steps that call the area's WriteLoop and
 * ReadLoop. Numbers reports the loop count and, once a status scan is complete, which loops are
 * configured. OnNumberChosen passes the chosen loop to the area, and OnWorkReplaced copies the
 * area's loop index back into the page state.
 */
#include "inspect/TlvDlgInspectPIDLoop.h"

#include "inspect/engine/TlvPidLoopPaneArea.h"

const DialogDefinition TlvDlgInspectPIDLoop::kSpec{8201, 8201, "PID Loops", nullptr, {"PID Loop Settings List"}, 0,
                                                   true};

namespace {

using Pane = TlvPidLoopPaneArea;

// Configuration word of the selected loop: base plus stride times the loop index plus offset. For
// example, loop 2 at offset 0x10 gives kConfigBase + 2 * kConfigStride + 0x10. The index is read
// from the page state at call time, so rows follow the chosen loop.
std::function<std::uint32_t(const feature::PageState&)> ConfigAt(std::uint32_t offset) {
    return [offset](const feature::PageState& s) {
        return CMM_PidLoopArea::kConfigBase + CMM_PidLoopArea::kConfigStride * static_cast<std::uint32_t>(s.index) + offset;
    };
}
// The status word of the selected loop, computed the same way from the status block's base and
// stride.
std::function<std::uint32_t(const feature::PageState&)> StatusAt(std::uint32_t offset) {
    return [offset](const feature::PageState& s) {
        return CMM_PidLoopArea::kStatusBase + CMM_PidLoopArea::kStatusStride * static_cast<std::uint32_t>(s.index) + offset;
    };
}
// Binds a row to a configuration member through a pointer to member, resolved against whichever
// area the row is given.
template <class T>
auto Cfg(MMValue<T> CMM_PidConfig::*member) {
    return [member](Pane& a) -> MMValue<T>& { return a.Config().*member; };
}
// The status-block counterpart of Cfg.
template <class T>
auto Sts(MMValue<T> CMM_PidStatus::*member) {
    return [member](Pane& a) -> MMValue<T>& { return a.Status().*member; };
}

feature::FeatureRowTable PidLoopRows() {
    using namespace feature;
    using C = CMM_PidConfig;
    using S = CMM_PidStatus;
    // Display order; the position is not the code.
    const std::vector<ChoiceEntry<std::int32_t>> algorithms = {
        {0, "None"},     {5, "Velocity (Type C)"},           {6, "ISA"},
        {7, "Parallel"}, {8, "Interacting"},                 {1, "Velocity (Type B - Obsolete)"},
        {2, "ISA (Obsolete)"}, {3, "Parallel (Obsolete)"},   {4, "Interacting (Obsolete)"}};
    const RowOptions readOnly = Answered().ReadOnly();
    FeatureRowTable rows;
    // Rows are listed in display order, not address order. STATUS mixes configuration words
    // (current and last-scanned values, output, feed forward) with status-block words.
    rows.Heading("STATUS")
        .Value<Pane, float>("    Current Value Of Input", ConfigAt(0x64), Cfg(&C::inputCurrent), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of Setpoint", ConfigAt(0x68), Cfg(&C::setpointCurrent), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of Output", ConfigAt(0x0C), Cfg(&C::output), Float())
        .Value<Pane, float>("    Current Value Of Feed Forward", ConfigAt(0x08), Cfg(&C::feedForward), Float())
        .Value<Pane, float>("    Last Scanned Value Of Input", ConfigAt(0x00), Cfg(&C::inputLastScanned), Float())
        .Value<Pane, float>("    Last Scanned Value Of Setpoint", ConfigAt(0x04), Cfg(&C::setpointLastScanned), Float())
        .Value<Pane, std::int32_t>("    Scan Counter", StatusAt(0x28), Sts(&S::scanCounter), Decimal(), readOnly)
        .Value<Pane, std::uint32_t>("    Status Flags", StatusAt(0x2C), Sts(&S::statusFlags), Hex32())
        .Value<Pane, std::uint32_t>("    Status Flags On Mask", StatusAt(0x30), Sts(&S::statusFlagsOnMask), Hex32())
        .Value<Pane, std::uint32_t>("    Status Flags Off Mask", StatusAt(0x34), Sts(&S::statusFlagsOffMask), Hex32())
        .Value<Pane, float>("    Current Value Of Error", StatusAt(0x00), Sts(&S::error), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of P (Gain)", StatusAt(0x04), Sts(&S::termP), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of I (Integral)", StatusAt(0x08), Sts(&S::termI), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of D (Derivative)", StatusAt(0x0C), Sts(&S::termD), Float(), readOnly)
        .Value<Pane, float>("    Current Value Of Integral", StatusAt(0x10), Sts(&S::integral), Float(), readOnly)
        .Heading("TUNING")
        .Value<Pane, float>("    Gain", ConfigAt(0x10), Cfg(&C::gain), Float())
        .Value<Pane, float>("    Tune I (Integral)", ConfigAt(0x14), Cfg(&C::tuneIntegral), Float())
        .Value<Pane, float>("    Tune D (Derivative)", ConfigAt(0x18), Cfg(&C::tuneDerivative), Float())
        .Value<Pane, float>("    Feed Forward Gain", ConfigAt(0x1C), Cfg(&C::feedForwardGain), Float())
        .Heading("CONFIGURATION")
        .Value<Pane, std::int32_t>("    Algorithm", ConfigAt(0x50), Cfg(&C::algorithm), Choice(algorithms, {}, "None"))
        .Value<Pane, std::int32_t>("    Mode", ConfigAt(0x54), Cfg(&C::mode),
                                   Choice({{0, "Automatic"}, {1, "Manual"}}, {}, "Manual"))
        .Value<Pane, float>("    Scan Time (seconds)", ConfigAt(0x38), Cfg(&C::scanTime), Float())
        .Value<Pane, std::int32_t>("    MemMap Address For Input", ConfigAt(0x44), Cfg(&C::inputAddress), HexInt32())
        .Value<Pane, std::int32_t>("    MemMap Address For Setpoint", ConfigAt(0x48), Cfg(&C::setpointAddress),
                                   HexInt32())
        .Value<Pane, std::int32_t>("    MemMap Address For Output", ConfigAt(0x4C), Cfg(&C::outputAddress), HexInt32())
        .Value<Pane, float>("    Output Value When Input Is Low", ConfigAt(0x3C), Cfg(&C::outputWhenInputLow), Float())
        .Value<Pane, float>("    Output Value When Input Is High", ConfigAt(0x40), Cfg(&C::outputWhenInputHigh), Float())
        .Value<Pane, float>("    Maximum Output Change Allowed", ConfigAt(0x20), Cfg(&C::maxOutputChange), Float())
        .Value<Pane, float>("    Minimum Output Change Allowed", ConfigAt(0x24), Cfg(&C::minOutputChange), Float())
        .Value<Pane, std::uint32_t>("    Configuration Flags", ConfigAt(0x58), Cfg(&C::configFlags), Hex32())
        .Value<Pane, std::uint32_t>("    Configuration Flags On Mask", ConfigAt(0x5C), Cfg(&C::configFlagsOnMask), Hex32())
        .Value<Pane, std::uint32_t>("    Configuration Flags Off Mask", ConfigAt(0x60), Cfg(&C::configFlagsOffMask),
                                    Hex32())
        .Heading("SCALING")
        .Value<Pane, float>("    Input Low Range", ConfigAt(0x28), Cfg(&C::inputLowRange), Float())
        .Value<Pane, float>("    Input High Range", ConfigAt(0x2C), Cfg(&C::inputHighRange), Float())
        .Value<Pane, float>("    Output Lower Clamp", ConfigAt(0x30), Cfg(&C::outputLowerClamp), Float())
        .Value<Pane, float>("    Output Upper Clamp", ConfigAt(0x34), Cfg(&C::outputUpperClamp), Float());
    return rows;
}

}  // namespace

TlvDlgInspectPIDLoop::TlvDlgInspectPIDLoop(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    // The table is built once; each row resolves its address and member from the page state and
    // area when used.
    SetTable(PidLoopRows());
    // The area starts on loop 0 with the default loop count.
    SetWork(std::make_unique<FeatureAreaWork<TlvPidLoopPaneArea>>(
        TlvPidLoopPaneArea(unitId, 0, TlvPidLoopPaneArea::kDefaultLoopCount)));
    SetRowsDependOnAnswers(true);
    SetRowsRebuiltByWrite(false);  // Apply shows the values read back in the rows it had
    SetNumberCombo(kNumberId, "PID Loop Number:");
    Flow().areaName = "PID Loop";
    // Both full success and partly supported count as a successful outcome for this area.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    // Status words, a wait, configuration words; the read-back reads the loop without its count.
    Flow().writeSteps = [](TlvFrellIoMemMap& client, CMM_Base& area, platform::Clock& clock) {
        // The cast relies on the constructor having installed work on a TlvPidLoopPaneArea.
        return static_cast<TlvPidLoopPaneArea&>(area).WriteLoop(&client, clock);
    };
    Flow().readBack = [](TlvFrellIoMemMap& client, CMM_Base& area) {
        return static_cast<TlvPidLoopPaneArea&>(area).ReadLoop(&client);
    };
    // Widths of the list's three columns.
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
}

// WorkingArea is the area held by the installed work, seen as the pane's own type.
TlvPidLoopPaneArea& TlvDlgInspectPIDLoop::Loop() { return static_cast<TlvPidLoopPaneArea&>(WorkingArea()); }

// The count comes from the area's loop descriptor, which a read may change.
int TlvDlgInspectPIDLoop::LoopCount() { return Loop().Loop().GetCount(); }

TlvFeaturePage::NumberList TlvDlgInspectPIDLoop::Numbers() {
    NumberList numbers;
    numbers.count = LoopCount();
    const CMM_PidStatus& status = Loop().Status();
    // Before a scan completes, inUse stays empty and no loop is marked. Afterwards each loop gets
    // one flag; a count of 4 gives four entries from IsLoopConfigured(0) to IsLoopConfigured(3).
    if (status.scanComplete) {
        numbers.inUse.resize(static_cast<std::size_t>(numbers.count));
        for (int n = 0; n < numbers.count; ++n) numbers.inUse[static_cast<std::size_t>(n)] = status.IsLoopConfigured(n);
    }
    return numbers;
}

// Only the area's wanted loop changes here; the page state's index is aligned in OnWorkReplaced.
void TlvDlgInspectPIDLoop::OnNumberChosen(int number) { Loop().SetWantedLoop(number); }

// Keeps the page state's index equal to the area's, so ConfigAt and StatusAt address the loop that
// was actually read.
void TlvDlgInspectPIDLoop::OnWorkReplaced() {
    // The read may have clamped the loop to a smaller count.
    State().index = Loop().Loop().GetIndex();
}
