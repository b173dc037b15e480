#pragma once
// The operand descriptions of a subroutine, in order. The list owns its elements and keeps a
// stored position for the first/next/last/previous walk.

#include <list>
#include <memory>

#include "framework/strategy/TlvOperandDescription.h"

class TlvArchive;

class TlvOperandList {
public:
    TlvOperandList() = default;
    TlvOperandList(const TlvOperandList&) = delete;
    TlvOperandList& operator=(const TlvOperandList&) = delete;
    virtual ~TlvOperandList() = default;

    int GetCount() const noexcept { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const noexcept { return m_elements.empty(); }
    // Appends the element (null is ignored).
    void AddTail(std::unique_ptr<TlvOperandDescription> element);
    // Moves every element of the other list to the end of this one, in order.
    void TakeAllFrom(TlvOperandList& other);
    // Removes and deletes every element.
    virtual void DeleteAll();
    // A new list with a clone of each element, in order (elements whose clone is null are
    // skipped). The stored position is not used.
    virtual std::unique_ptr<TlvOperandList> Clone() const;

    // The walk. First/Last set the position to the head/tail and return that element,
    // moving the position one forward/back; Next/Prev return the element at the position and
    // move it one forward/back. Null for an empty list or a position past either end.
    TlvOperandDescription* GetFirstObject();
    TlvOperandDescription* GetLastObject();
    TlvOperandDescription* GetNextObject();
    TlvOperandDescription* GetPrevObject();

    // List version 2 (int32), the count, then each element as an object. Loading appends the
    // elements to the list only when all of them were read.
    virtual void Serialize(TlvArchive& ar);

private:
    using Elements = std::list<std::unique_ptr<TlvOperandDescription>>;
    TlvOperandDescription* Step(bool forward);

    Elements m_elements;
    Elements::iterator m_position = m_elements.end();  // end(): no position
};
