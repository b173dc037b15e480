/*
 * Copies, clones and archives a watch item. Its data is two texts, a number, a type mask with its
 * class record, a fixed-size array of numbers and a counted list of texts. Loading reads every
 * field into locals and assigns them only if the reader is still ok at the end, so a failed load
 * leaves the item unchanged.
 */
#include "framework/strategy/TlvWatchItem.h"

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvWatchItem, TlvPersistent, 1)

TlvWatchItem& TlvWatchItem::CopyFrom(const TlvWatchItem& other) {
    // Copying onto itself returns at once. Otherwise the listed fields are copied one by one, and
    // the item itself is returned so calls can chain.
    if (this == &other) return *this;
    m_firstText = other.m_firstText;
    m_secondText = other.m_secondText;
    m_number = other.m_number;
    m_typeMask = other.m_typeMask;
    m_values = other.m_values;
    m_lastNumber = other.m_lastNumber;
    m_texts = other.m_texts;
    return *this;
}

std::unique_ptr<TlvWatchItem> TlvWatchItem::Clone() const { return std::make_unique<TlvWatchItem>(*this); }

void TlvWatchItem::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteString(m_firstText);
        w.WriteString(m_secondText);
        w.WriteInt32(m_number);
        m_typeMask.StoreWithClass(w);
        for (const std::int32_t v : m_values) w.WriteInt32(v);
        // The texts are prefixed by their count so the reader knows how many follow. The values
        // array has a fixed length and needs no count.
        w.WriteCount(m_texts.size());
        for (const auto& t : m_texts) w.WriteString(t);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    TlvTalvaneString first = r.ReadString();
    TlvTalvaneString second = r.ReadString();
    const std::int32_t number = r.ReadInt32();
    TlvTypeMask mask;
    mask.LoadWithClass(r);
    std::array<std::int32_t, kNumberCount> values{};
    for (auto& v : values) v = r.ReadInt32();
    // Each text takes at least its one-byte length.
    const std::size_t count = r.ReadCount(1);
    std::vector<TlvTalvaneString> texts;
    // The loop stops at the first failed read, so a damaged count does not keep reading past the
    // failure.
    for (std::size_t i = 0; i < count && r.IsOk(); ++i) texts.push_back(r.ReadString());
    if (!r.IsOk()) return;
    m_firstText = std::move(first);
    m_secondText = std::move(second);
    m_number = number;
    m_typeMask = mask;
    m_values = values;
    m_texts = std::move(texts);
}
