#pragma once
// One element of a device's scratch-pad string table (index 0..63) that is to be written when
// the configuration is sent. Equal when index, length and text (letter case counting) are.

#include <string>

#include "framework/objects/TlvSelkinObject.h"

class TlvScratchPadString : public TlvSelkinObject {
public:
    TlvScratchPadString(int ownerUnitId, int elementIndex) : index(elementIndex) { SetId(ownerUnitId); }
    TlvScratchPadString(const TlvScratchPadString&) = default;
    TlvScratchPadString& operator=(const TlvScratchPadString&) = default;

    bool operator==(const TlvScratchPadString& other) const {
        return text == other.text && length == other.length && index == other.index;
    }
    bool operator!=(const TlvScratchPadString& other) const { return !(*this == other); }

    int modified = 0;
    int index;
    int length = 0;
    std::string text;
};
