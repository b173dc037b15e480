#include "dialogs/network/TlvDlgConfigureDataLogging.h"

#include <bit>
#include <cstdio>
#include <optional>
#include <vector>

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

// The log points of the unit, whose two e-mail values are one setting of the unit held by every
// log point: the device keeps one word each, so a Send leaves it with the values of the last log
// point written (the highest number in use). Those are the unit's values: a log point not in use
// starts with them, and a value edited on any log point goes to every log point. An OK that
// edits neither leaves each log point's stored values as they were.
class DataLoggingObjects final : public IndexedEventObjectsOf<TlvDataLogging> {
public:
    explicit DataLoggingObjects(int unitId) : IndexedEventObjectsOf(unitId, M::kCount) {}

    void Load(const CVNXStorage& store) override {
        IndexedEventObjectsOf::Load(store);
        auto& set = Instances();
        std::optional<Values> unit;
        for (int n = set.Count(); n-- > 0 && !unit;)
            if (set.IsUsed(n)) unit = Shared(set.At(n).GetArea());
        m_loaded.clear();
        for (int n = 0; n < set.Count(); ++n) {
            if (unit && !set.IsUsed(n)) {
                set.At(n).GetArea().emailEnabled.value = unit->email;
                set.At(n).GetArea().entriesPerEmail.value = unit->entries;
            }
            m_loaded.push_back(Shared(set.At(n).GetArea()));
        }
        m_edited = {};
    }

    void TakeBack(int number, const FeatureWork& work) override {
        IndexedEventObjectsOf::TakeBack(number, work);
        auto& set = Instances();
        if (!set.Contains(number) || static_cast<std::size_t>(number) >= m_loaded.size()) return;
        // A value other than the one the log point was loaded with is an edit: every log point
        // takes it.
        const Values taken = Shared(set.At(number).GetArea());
        const Values& loaded = m_loaded[static_cast<std::size_t>(number)];
        if (taken.email != loaded.email) m_edited.email = taken.email;
        if (taken.entries != loaded.entries) m_edited.entries = taken.entries;
        for (int n = 0; n < set.Count(); ++n) {
            M& area = set.At(n).GetArea();
            if (m_edited.email) area.emailEnabled.value = *m_edited.email;
            if (m_edited.entries) area.entriesPerEmail.value = *m_edited.entries;
        }
    }

private:
    struct Values {
        bool email = false;
        std::int32_t entries = 0;
    };
    static Values Shared(const M& area) { return {area.emailEnabled.value, area.entriesPerEmail.value}; }

    std::vector<Values> m_loaded;  // by number, as the dialog showed them first
    struct {
        std::optional<bool> email;
        std::optional<std::int32_t> entries;
    } m_edited;  // the values edited on any log point
};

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
                          std::make_unique<DataLoggingObjects>(unitId),
                          DataLoggingRows(mode == DialogMode::Configuration)) {
    Flow().writtenAreaName = "Data Logging";
}

CMM_DataLogging& TlvDlgConfigureDataLogging::LogPoint() { return static_cast<CMM_DataLogging&>(WorkingArea()); }
