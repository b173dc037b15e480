#pragma once
// A record that maps an object being imported to its new identity: name, kind, old and new id.

#include <array>
#include <cstdint>

#include "framework/text/TlvTalvaneString.h"
#include "framework/objects/TlvTypeMask.h"

struct TlvSelkinImportItem {
    TlvTalvaneString name;
    std::int32_t number = 0;
    TlvTypeMask kind;
    std::int32_t oldId = -1;
    std::int32_t newId = -1;
    std::int32_t thirdId = -1;
    TlvTypeMask secondMask;
    TlvTypeMask thirdMask;
    std::array<std::int32_t, 5> numbers{-1, -1, -1, -1, -1};
};
