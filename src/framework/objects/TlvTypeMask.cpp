/*
 * Implements the five-word kind mask: word-by-word bitwise operators and tests, a setter that
 * refuses reserved bits, name lookup through the application context, and archive storage. Loading
 * reads into a temporary and keeps it only when the reader reports success.
 */
#include "framework/objects/TlvTypeMask.h"

#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvTypeMask, TlvPersistent, 3)

int TlvTypeMask::SetWord(int index, std::uint32_t value) noexcept {
    if (index < 0 || index >= kWordCount) return 0;
    const auto i = static_cast<std::size_t>(index);
    // A value with any of the word's reserved bits is refused whole, and the stored word stays as
    // it was.
    if (value & kReservedBits[i]) return 0;
    m_words[i] = value;
    return 1;
}

TlvTypeMask TlvTypeMask::operator&(const TlvTypeMask& other) const noexcept {
    TlvTypeMask r(*this);
    for (std::size_t i = 0; i < kWordCount; ++i) r.m_words[i] &= other.m_words[i];
    return r;
}

TlvTypeMask TlvTypeMask::operator|(const TlvTypeMask& other) const noexcept {
    TlvTypeMask r(*this);
    // The union reuses |= on a copy, so both operators combine the words the same way.
    r |= other;
    return r;
}

TlvTypeMask& TlvTypeMask::operator|=(const TlvTypeMask& other) noexcept {
    for (std::size_t i = 0; i < kWordCount; ++i) m_words[i] |= other.m_words[i];
    return *this;
}

TlvTypeMask& TlvTypeMask::Invert() noexcept {
    for (auto& w : m_words) w = ~w;
    return *this;
}

bool TlvTypeMask::IsEmpty() const noexcept {
    for (auto w : m_words)
        if (w != 0) return false;
    return true;
}

bool TlvTypeMask::Intersects(const TlvTypeMask& other) const noexcept {
    for (std::size_t i = 0; i < kWordCount; ++i)
        if (m_words[i] & other.m_words[i]) return true;
    return false;
}

int TlvTypeMask::IntersectsMask64(std::uint32_t low, std::uint32_t high) const noexcept {
    // Only the unit-type words 2 and 4 take part; words 0, 1 and 3 are ignored.
    return ((low & m_words[2]) != 0 || (high & m_words[4]) != 0) ? 1 : 0;
}

TlvTalvaneString TlvTypeMask::GetTypeName(const TlvAppContext* context) const {
    // Without a context or its identifier definitions the name is empty rather than an error.
    if (context == nullptr || context->typeMaskNames == nullptr) return {};
    return context->typeMaskNames->GetTypeName(*this);
}

void TlvTypeMask::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        for (auto word : m_words) w.WriteDword(word);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    std::array<std::uint32_t, kWordCount> words{};
    for (std::size_t i = 0; i < 4; ++i) words[i] = r.ReadDword();
    // Schemas below 3 stored four words, so word 4 keeps the temporary's 0.
    if (schema >= 3) words[4] = r.ReadDword();
    // A failed read leaves the mask unchanged.
    if (r.IsOk()) m_words = words;
}

void TlvTypeMask::StoreWithClass(TlvArchiveWriter& ar) const {
    ar.WriteClass(StaticClass());
    for (auto word : m_words) ar.WriteDword(word);
}

void TlvTypeMask::LoadWithClass(TlvArchiveReader& ar) { SerializeWithClass(ar, *this); }
