/*
 * Describes the alarm events page as data for TlvIndexedEventPage: a dialog definition, a
 * declaration of count and texts, and a row table. The table holds three alarm blocks of the same
 * shape, then the advanced value selection, then the current value. Configuration mode shows the
 * in-alarm flag and the alarmed value as not applicable. The pane shows them read-only, with the
 * alarmed value decoded from its raw quadlet. The page class uses these tables together with an
 * object store of TlvAlarmEvent.
 */
#include "dialogs/events/TlvDlgConfigureAlarms.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "inspect/engine/pages/IndexedEventRows.h"
#include "memmap/client/DeviceAddresses.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureAlarms::kSpec{
    6301, 6302, "Configure Alarm Events", "Configure Alarm Events", {"Alarms Settings List"}, 0, true};

namespace {

using M = CMM_AlarmEvent;

// Each point has a 64-byte stride; for example, point 3's analog value is at kAnalogPointArea64 +
// 192.
constexpr std::uint32_t kAnalogValues = mmaddr::kAnalogPointArea64;          // + 64 x point
constexpr std::uint32_t kDigitalCounters = mmaddr::kDigitalPointArea64 + 0x10;  // + 64 x point

std::string Suggestion(std::uint32_t address, const char* what) {
    char text[48];
    // %8.8X pads to eight hex digits, e.g. 0x1A0 gives "000001A0 - Analog Point"; the longest
    // text, with "Digital Counter", is 26 characters, within the 48-byte buffer.
    std::snprintf(text, sizeof text, "%8.8X - %s", static_cast<unsigned>(address), what);
    return text;
}

// The watched address of the alarm on show: an analog point's value or a digital counter.
std::vector<std::string> AddressSuggestions(const feature::PageState& state) {
    // state.index is the alarm number on show, so alarm n suggests point n's two addresses.
    const auto n = static_cast<std::uint32_t>(state.index);
    return {Suggestion(kAnalogValues + 64 * n, "Analog Point"), Suggestion(kDigitalCounters + 64 * n, "Digital Counter")};
}

// "Value being alarmed": the quadlet at the watched address, as a float ("%lf" or "NaN") when
// "Is Value a Float?" is set, else as a signed integer.
std::string AlarmedValue(const CMM_Base& base) {
    const auto& a = static_cast<const M&>(base);
    if (!a.valueIsFloat.value) return feature::FormatDecimal(a.currentValue.value);
    // bit_cast reads the same 32 bits as an IEEE float instead of converting the integer's value.
    return eventrows::FloatOrNaN().format(std::bit_cast<float>(a.currentValue.value));
}

void DeclareAlarm(feature::FeatureRowTable& rows, const char* heading, M::Alarm M::*alarm,
                  const char* levelCaption, const char* bandCaption, bool configuration) {
    using namespace feature;
    // Builds an accessor for one member of the chosen alarm block; the parenthesized expression
    // makes decltype(auto) yield an lvalue reference, so the row can write through it.
    const auto field = [alarm](auto member) {
        return [alarm, member](M& a) -> decltype(auto) { return (a.*alarm).*member; };
    };
    rows.Heading(heading);
    // In configuration the in-alarm state is shown as not applicable; in the pane it is a
    // read-only Yes/No.
    if (configuration)
        rows.Value<M>("    In Alarm State?", field(&M::Alarm::inAlarm), eventrows::NotApplicable<bool>(), Always());
    else
        rows.Value<M>("    In Alarm State?", field(&M::Alarm::inAlarm), eventrows::YesNo(), Answered().ReadOnly());
    rows.Value<M>("    Enable/Disable Alarm", field(&M::Alarm::enabled), eventrows::EnabledFlag())
        .Value<M>(levelCaption, field(&M::Alarm::level), eventrows::FloatOrNaN())
        .Value<M>(bandCaption, field(&M::Alarm::band), eventrows::FloatOrNaN())
        .Value<M>("    Scratch Pad Bits ON", field(&M::Alarm::bitsOn), Hex64())
        .Value<M>("    Scratch Pad Bits OFF", field(&M::Alarm::bitsOff), Hex64());
}

feature::FeatureRowTable AlarmRows(bool configuration) {
    using namespace feature;
    FeatureRowTable rows;
    // All three blocks share DeclareAlarm; only the heading and the two level/band captions
    // differ.
    DeclareAlarm(rows, "DEVIATION ALARM", &M::deviation, "    Middle of deviation range",
                 "    Deviation Amount (Scaled Units)", configuration);
    DeclareAlarm(rows, "HIGH ALARM", &M::high, "    Limit (Scaled Units)", "    Limit Deadband (Scaled Units)",
                 configuration);
    DeclareAlarm(rows, "LOW ALARM", &M::low, "    Limit (Scaled Units)", "    Limit Deadband (Scaled Units)",
                 configuration);

    auto address = HexInt32();
    // The address is edited as hex in a dropdown whose choices come from AddressSuggestions.
    address.kind = EditKind::HexDropdown;
    auto isFloat = Flag("Yes", "No");
    rows.Heading("ADVANCED VALUE SELECTION")
        .Value<M>("    Address of value to check", &M::watchedAddress, address,
                  Answered().ChoicesFrom(&AddressSuggestions))
        .Value<M>("    Is Value a Float?", &M::valueIsFloat, isFloat)
        .Heading("CURRENT VALUE");

    // The watched value's row: the area declares its field at the watched address; its text
    // depends on two fields; a pane names the value as the area describes its address.
    FeatureRowTable value;
    // The value row is built in its own table so its single row can be taken out and adjusted
    // before it is added.
    if (configuration) {
        value.Value<M>("    Value being alarmed", &M::currentValue, eventrows::NotApplicable<std::int32_t>(),
                       Always());
    } else {
        value.Value<M>("    Value being alarmed", &M::currentValue, Decimal(),
                       Answered().ReadOnly().CaptionFrom([](const CMM_Base& a) {
                           const auto& description = static_cast<const M&>(a).addressDescription;
                           return description.valid ? "    " + description.value : std::string("    Value being alarmed");
                       }));
    }
    // The table holds exactly one row, so front() is that row.
    FeatureRow row = value.Rows().front();
    // In the pane the text comes from AlarmedValue, so it follows "Is Value a Float?" instead of
    // the plain Decimal codec.
    if (!configuration) row.show = &AlarmedValue;
    rows.Add(std::move(row));
    return rows;
}

IndexedEventDeclaration AlarmDeclaration() {
    // The count is the alarm area's kCount.
    IndexedEventDeclaration d = DeclarationOfPage<TlvDlgConfigureAlarms>(M::kCount);
    d.paneNumberLabel = "Alarm &Number:";
    d.areaName = "Alarm Event";
    d.unusedQuestion =
        "The following Alarm Events have been modified but not marked as used. Unused events will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.height = 330;
    return d;
}

}  // namespace

TlvDlgConfigureAlarms::TlvDlgConfigureAlarms(DialogServices& app, DialogMode mode, QWidget* parent,
                                             TlvInspectHost* host, int unitId)
    : TlvIndexedEventPage(app, kSpec, mode, parent, host, unitId, AlarmDeclaration(),
                          std::make_unique<IndexedEventObjectsOf<TlvAlarmEvent>>(unitId, M::kCount),
                          AlarmRows(mode == DialogMode::Configuration)) {}

// Assumes the working area is a CMM_AlarmEvent, which holds for the rows and objects this
// constructor passes.
CMM_AlarmEvent& TlvDlgConfigureAlarms::Alarm() { return static_cast<CMM_AlarmEvent&>(WorkingArea()); }
