#include "dialogs/network/TlvDlgConfigureDataLogging.h"

#include <bit>
#include <cstdio>

#include "inspect/engine/pages/IndexedEventRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureDataLogging::kSpec{
    6551, 6552, "Configure Data Logging", "Configure Data Logging", {"Data Logging Settings List"}, 0, true};

namespace {

using M = CMM_DataLogging;

// The three formats; a code outside them reads "Bitmask (0x78)" and goes back unchanged unless
// its row is edited.
feature::Codec<std::int32_t> FormatChoice() {
    auto codec = feature::Choice({{M::kFormatFloat, M::FormatText(M::kFormatFloat)},
                                  {M::kFormatInteger, M::FormatText(M::kFormatInteger)},
                                  {M::kFormatBitmask, M::FormatText(M::kFormatBitmask)}},
                                 {}, M::FormatText(M::kFormatBitmask));
    codec.parse = [](const std::string& text, std::int32_t& value, std::string&) {
        if (text.find("Float") != std::string::npos) value = M::kFormatFloat;
        else if (text.find("Integer") == std::string::npos) value = M::kFormatBitmask;
        else value = M::kFormatInteger;
        return true;
    };
    return codec;
}

// The logged value as its format reads it: a float ("%lf", "NaN"), a signed integer or a bit
// mask in hexadecimal.
std::string LoggedValue(const CMM_Base& base) {
    const auto& a = static_cast<const M&>(base);
    const std::int32_t raw = a.currentValue.value;
    switch (a.dataFormat.value) {
    case M::kFormatFloat: return eventrows::FloatOrNaN().format(std::bit_cast<float>(raw));
    case M::kFormatInteger: return feature::FormatDecimal(raw);
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(raw));
        return text;
    }
    }
}

feature::FeatureRowTable DataLoggingRows(bool configuration) {
    using namespace feature;
    auto email = Flag("Yes", "No");
    email.choices = {"No", "Yes"};
    FeatureRowTable rows;
    rows.Heading("E-MAIL")
        .Value<M>("    E-mail Enabled for all data logging", &M::emailEnabled, email)
        .Value<M>("    Number of Datalog entries per E-mail", &M::entriesPerEmail, Decimal())
        .Heading("TRIGGER")
        .Value<M>("    Trigger ON", &M::triggerOn, Hex64())
        .Value<M>("    Trigger OFF", &M::triggerOff, Hex64())
        .Heading("LOGGING")
        .Value<M>("    Address of value to log", &M::loggedAddress, Hex32())
        .Value<M>("    Data Format", &M::dataFormat, FormatChoice());

    // The current value: the area declares it at the logged address.
    FeatureRowTable value;
    if (configuration)
        value.Value<M>("    Current Value", &M::currentValue, eventrows::NotApplicable<std::int32_t>(),
                       Always());
    else
        value.Value<M>("    Current Value", &M::currentValue, Decimal(),
                       Answered().ReadOnly());
    FeatureRow row = value.Rows().front();
    if (!configuration) row.show = &LoggedValue;
    rows.Add(std::move(row));

    rows.Value<M>("    Logging interval in milliseconds (0 = log once)", &M::interval, Decimal());
    return rows;
}

IndexedEventDeclaration DataLoggingDeclaration() {
    using P = TlvDlgConfigureDataLogging;
    IndexedEventDeclaration d = DeclarationOfPage<P>(M::kCount);
    d.paneNumberLabel = "Log Point &Number:";
    d.scratchPadLabel = "Current Scratch Pad Bits:";
    d.areaName = "Data Logging Configuration";
    d.unusedQuestion =
        "The following Log Points have been modified but not marked as used. Unused log points will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.consecutiveQuestion =
        "The following Log Points are not consecutive.\n\n%s)\n\nTo reduce scanning time, scanning of log points "
        "stops when an unused log point is reached. Make sure to use log point numbers in order, starting with the "
        "lowest.\n\nAre you sure you want to continue?";
    return d;
}

}  // namespace

TlvDlgConfigureDataLogging::TlvDlgConfigureDataLogging(DialogServices& app, DialogMode mode, QWidget* parent,
                                                       TlvInspectHost* host, int unitId)
    : TlvIndexedEventPage(app, kSpec, mode, parent, host, unitId, DataLoggingDeclaration(),
                          std::make_unique<IndexedEventObjectsOf<TlvDataLogging>>(unitId, M::kCount),
                          DataLoggingRows(mode == DialogMode::Configuration)) {
    Flow().writtenAreaName = "Data Logging";
}

CMM_DataLogging& TlvDlgConfigureDataLogging::LogPoint() { return static_cast<CMM_DataLogging&>(WorkingArea()); }
