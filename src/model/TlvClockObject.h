#pragma once
// The device's date and time as the tag database holds it: the clock area's text
// "YYYY-MM-DD HH:MM:SS.hh", read and set as numbers. Setting one half keeps the other.

#include "memmap/areas/CMM_Clock.h"
#include "model/TlvFeatureObject.h"

class TlvClockObject : public TlvFeatureObject<CMM_Clock, kFeatureNoIndex> {
public:
    using TlvFeatureObject::TlvFeatureObject;
    TlvClockObject() = default;

    // The numbers of characters 0-3, 5-6 and 8-9 (0 where the text holds no number).
    void GetDate(int* year, int* month, int* day) const;
    // The numbers of characters 11-12, 14-15, 17-18 and 20-21.
    void GetTime(int* hour, int* minute, int* second, int* hundredths) const;
    // A year of 1900 or less or of more than 9999 becomes 1901, a month outside 1..12 and a day outside 1..31 become 1.
    void SetDate(int year, int month, int day);
    // A value outside 0..23, 0..59, 0..59 or 0..99 becomes 0.
    void SetTime(int hour, int minute, int second, int hundredths);
};
