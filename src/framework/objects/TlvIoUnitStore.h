#pragma once
// What the framework needs of the I/O unit data set of the open tag database. The tag database
// model implements it; items reach it through their context.

#include <memory>

#include "framework/text/TlvTalvaneString.h"
#include "framework/objects/TlvTypeMask.h"

class TlvSelkinItem;

class TlvIoUnitStore {
public:
    virtual ~TlvIoUnitStore() = default;

    // Whether the name is used in the item list chosen by the mask (1) or not (0); 0 when
    // there is no list for the mask.
    virtual int IsNameUsed(const TlvTalvaneString& name, const TlvTypeMask& mask, bool ignoreCase) const = 0;

    // A clone (the item clone) of the item with that id in the list chosen by the mask: 1 and
    // out set when found; 0 and out empty otherwise.
    virtual int GetItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) const = 0;
};
