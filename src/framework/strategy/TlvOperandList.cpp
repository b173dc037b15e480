/*
 * Manages an owned std::list of operand descriptions with one stored iterator for walking. Step
 * returns the element at the position and moves it; the first and last calls only place the
 * position before stepping. Splicing and clearing reset the affected position to end(), because
 * their nodes leave that list.
 */
#include "framework/strategy/TlvOperandList.h"

#include <vector>

#include "framework/archive/TlvArchive.h"

namespace {
constexpr std::int32_t kListVersion = 2;
}

void TlvOperandList::AddTail(std::unique_ptr<TlvOperandDescription> element) {
    if (element) m_elements.push_back(std::move(element));
}

void TlvOperandList::TakeAllFrom(TlvOperandList& other) {
    if (&other == this) return;
    // Splice moves the nodes without copying them. The other list's position could still point at
    // a moved node, which now belongs to this list, so it is reset.
    m_elements.splice(m_elements.end(), other.m_elements);
    other.m_position = other.m_elements.end();
}

void TlvOperandList::DeleteAll() {
    m_elements.clear();
    m_position = m_elements.end();
}

std::unique_ptr<TlvOperandList> TlvOperandList::Clone() const {
    auto copy = std::make_unique<TlvOperandList>();
    for (const auto& e : m_elements) copy->AddTail(e->Clone());
    return copy;
}

TlvOperandDescription* TlvOperandList::Step(bool forward) {
    if (m_position == m_elements.end()) return nullptr;
    TlvOperandDescription* element = m_position->get();
    // Going back from the head sets end(), so the following Prev returns null instead of wrapping.
    // For example, with A,B and the position at A, Prev returns A, then null.
    if (forward)
        ++m_position;
    else if (m_position == m_elements.begin())
        m_position = m_elements.end();
    else
        --m_position;
    return element;
}

TlvOperandDescription* TlvOperandList::GetFirstObject() {
    m_position = m_elements.begin();
    return Step(true);
}

TlvOperandDescription* TlvOperandList::GetLastObject() {
    // On an empty list Step then sees end() and returns null.
    m_position = m_elements.empty() ? m_elements.end() : std::prev(m_elements.end());
    return Step(false);
}

TlvOperandDescription* TlvOperandList::GetNextObject() { return Step(true); }
TlvOperandDescription* TlvOperandList::GetPrevObject() { return Step(false); }

void TlvOperandList::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(kListVersion);
        w.WriteCount(m_elements.size());
        for (const auto& e : m_elements) w.WriteObject(e.get());
        return;
    }
    auto& r = ar.Reader();
    (void)r.ReadInt32();  // the list version; every version reads alike
    // An element takes at least its two-byte class or object tag.
    const std::size_t count = r.ReadCount(2);
    std::vector<std::unique_ptr<TlvOperandDescription>> read;
    for (std::size_t i = 0; i < count && r.IsOk(); ++i) {
        std::unique_ptr<TlvOperandDescription> element;
        if (!r.TakeObject(element)) return;
        read.push_back(std::move(element));
    }
    if (!r.IsOk()) return;
    for (auto& e : read) m_elements.push_back(std::move(e));
}
