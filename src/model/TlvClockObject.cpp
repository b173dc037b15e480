/*
 * Reads and rewrites the clock area's date-time text by fixed character positions: the date at 0
 * to 9 and the time from 11 on. The getters parse each field with atoi of a substring. The setters
 * clamp out-of-range values, format them with zero padding, and splice the new half onto the kept
 * half of the existing text.
 */
#include "model/TlvClockObject.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// atoi of the characters [first, first + count) of the text (0 past its end).
int NumberAt(const std::string& text, std::size_t first, std::size_t count) {
    // substr clips count at the text's end, and atoi gives 0 for a field that does not begin with
    // a number.
    if (first >= text.size()) return 0;
    return std::atoi(text.substr(first, count).c_str());
}

}  // namespace

void TlvClockObject::GetDate(int* year, int* month, int* day) const {
    const std::string& text = GetArea().dateTime.value;
    // A null pointer skips its field, so a caller can ask for the year alone.
    if (year) *year = NumberAt(text, 0, 4);
    if (month) *month = NumberAt(text, 5, 2);
    if (day) *day = NumberAt(text, 8, 2);
}

void TlvClockObject::GetTime(int* hour, int* minute, int* second, int* hundredths) const {
    const std::string& text = GetArea().dateTime.value;
    if (hour) *hour = NumberAt(text, 11, 2);
    if (minute) *minute = NumberAt(text, 14, 2);
    if (second) *second = NumberAt(text, 17, 2);
    if (hundredths) *hundredths = NumberAt(text, 20, 2);
}

void TlvClockObject::SetDate(int year, int month, int day) {
    // The text has room for four digits: a longer year would shift the time out of place.
    if (year <= 1900 || year > 9999) year = 1901;
    if (month < 1 || month > 12) month = 1;
    if (day < 1 || day > 31) day = 1;
    std::string& text = GetArea().dateTime.value;
    // Keeps the text from the hour onward; a text of 11 characters or fewer has no time, and the
    // result is just the date with its trailing space.
    const std::string time = text.size() > 11 ? text.substr(11) : std::string();
    char date[32];
    // Zero padding keeps the positions fixed: a month of 3 becomes "03". The trailing space sits
    // at 10, so the kept time starts at 11 again.
    std::snprintf(date, sizeof date, "%4.4d-%2.2d-%2.2d ", year, month, day);
    text = date + time;
}

void TlvClockObject::SetTime(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23) hour = 0;
    if (minute < 0 || minute > 59) minute = 0;
    if (second < 0 || second > 59) second = 0;
    if (hundredths < 0 || hundredths > 99) hundredths = 0;
    std::string& text = GetArea().dateTime.value;
    char time[32];
    std::snprintf(time, sizeof time, " %2.2d:%2.2d:%2.2d.%2.2d", hour, minute, second, hundredths);
    // The first 10 characters keep the date, and the time brings its own leading space. SetTime(7,
    // 5, 3, 9) appends " 07:05:03.09", which puts the hour at 11, where GetTime reads it.
    text = text.substr(0, 10) + time;
}
