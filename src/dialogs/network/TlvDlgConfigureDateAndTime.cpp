#include "dialogs/network/TlvDlgConfigureDateAndTime.h"

#include <cstdio>

#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureDateAndTime::kSpec{
    6701, 6702, "Configure Date And Time", "Configure Date and Time", {"Date and Time Settings List"}, 0, true};

namespace {

enum class Part { Hours, Minutes, Seconds, Hundredths, Month, Day, Year };

constexpr int kLastYear = 9999;  // the text has room for four digits

struct Clock {
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    int& At(Part part) {
        switch (part) {
            case Part::Hours: return hours;
            case Part::Minutes: return minutes;
            case Part::Seconds: return seconds;
            case Part::Hundredths: return hundredths;
            case Part::Month: return month;
            case Part::Day: return day;
            case Part::Year: break;
        }
        return year;
    }
};

Clock Split(const std::string& text) {
    TlvClockObject object;
    object.GetArea().dateTime.value = text;
    Clock c;
    object.GetDate(&c.year, &c.month, &c.day);
    object.GetTime(&c.hours, &c.minutes, &c.seconds, &c.hundredths);
    return c;
}

// One row of the clock text: shows its number and puts a typed one back through the clock
// object's rules (out-of-range parts become their fallbacks) with the other six as shown.
feature::Codec<std::string> ClockPart(Part part) {
    feature::Codec<std::string> c;
    c.parameter = 8;
    c.format = [part](const std::string& text) {
        char shown[16];
        std::snprintf(shown, sizeof shown, part == Part::Year ? "%4.4d" : "%2.2d", Split(text).At(part));
        return std::string(shown);
    };
    c.parse = [part](const std::string& typed, std::string& text, std::string& reason) {
        std::int32_t number = 0;
        if (!feature::Decimal().parse(typed, number, reason)) return false;
        if (part == Part::Year && number > kLastYear) {
            // A fifth digit would shift the time out of place and corrupt the area.
            reason = feature::kOutOfRange;
            return false;
        }
        // The whole text is made anew from the seven numbers on show: a text read from the
        // device may be empty or cut short, and a part patched into it would leave the rest
        // missing.
        Clock parts = Split(text);
        parts.At(part) = number;
        TlvClockObject object;
        object.SetDate(parts.year, parts.month, parts.day);
        object.SetTime(parts.hours, parts.minutes, parts.seconds, parts.hundredths);
        text = object.GetArea().dateTime.value;
        return true;
    };
    return c;
}

feature::FeatureRowTable ClockRows() {
    using namespace feature;
    const auto row = [](FeatureRowTable& rows, const char* caption, Part part) {
        rows.Value<CMM_Clock>(caption, &CMM_Clock::dateTime, ClockPart(part), Always());
    };
    FeatureRowTable rows;
    rows.Heading("TIME");
    row(rows, "    Hours", Part::Hours);
    row(rows, "    Minutes", Part::Minutes);
    row(rows, "    Seconds", Part::Seconds);
    row(rows, "    Hundredths of a Second", Part::Hundredths);
    rows.Heading("DATE");
    row(rows, "    Month", Part::Month);
    row(rows, "    Day", Part::Day);
    row(rows, "    Year", Part::Year);
    return rows;
}

}  // namespace

TlvDlgConfigureDateAndTime::TlvDlgConfigureDateAndTime(DialogServices& app, DialogMode mode, QWidget* parent,
                                                       TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(ClockRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvClockObject>>(unitId));
    Flow().areaName = "Clock";
    Flow().success = {kMemMapSuccess};
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    if (!IsPane()) ResizeInDialogUnits(300, 170);
}

std::string TlvDlgConfigureDateAndTime::UnusedQuestion() const {
    return "The Date And Time configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}
