#pragma once
// The application settings and services that framework objects reach. The application owns
// one and hands its address to the objects it creates (and to the archive reader for the
// objects a paste creates); objects never look for it anywhere else. A null context is valid:
// the objects then do what they can without it.

#include <cstdint>

class TlvIoUnitStore;
class TlvTypeMaskNames;

struct TlvAppContext {
    // Later layers extend the context (the tag database model adds its own services) and
    // recover their part from the pointer the objects hold.
    virtual ~TlvAppContext() = default;

    // Integer variables print their values as "%#010x" when set.
    bool integersInHex = false;
    // Tested for the value 2 by the subroutine description's reference counting.
    std::uint16_t modeWord = 0;
    // The I/O unit data set of the open tag database; null while none is open.
    TlvIoUnitStore* ioUnitData = nullptr;
    // The type-mask identifier definitions, for the names of masks; null before they are loaded.
    const TlvTypeMaskNames* typeMaskNames = nullptr;
};
