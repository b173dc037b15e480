/*
 * Keeps a counted byte block that ends in one extra zero byte. It fills the block from raw bytes
 * or escaped text, turns it back into plain text, and reads and writes it in an archive. New
 * blocks come from Assign or, when loading, from a block sized the same way, so the trailing zero
 * is always there. A value may hold no block, or an empty block after loading length 0; operator==
 * tells these apart.
 */
#include "framework/text/TlvPavexString.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "framework/text/AsciiText.h"
#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvPavexString, TlvPersistent, 2)

namespace {

// Examples: "a\41b" gives a, A, b; "\4g" gives byte 4 then g; "\q" and a final "\" stay as
// written.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            i += 1;
        } else if (i + 1 == text.size()) {
            out += '\\';
            i += 1;
        } else if (text[i + 1] == '\\') {
            out += '\\';
            i += 2;
        } else if (const int high = AsciiHexDigitValue(text[i + 1]); high >= 0) {
            // The low digit must lie inside the text; "\4" at the end gives byte 4 alone, and
            // stepping by 3 then ends the loop.
            const int low = i + 2 < text.size() ? AsciiHexDigitValue(text[i + 2]) : -1;
            if (low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
            } else {
                out += static_cast<char>(high);
                if (i + 2 < text.size()) out += text[i + 2];  // the non-digit after \h
                i += 3;
            }
        } else {
            out += '\\';
            out += text[i + 1];
            i += 2;
        }
    }
    return out;
}

}  // namespace

TlvPavexString::TlvPavexString(const char* bytes, std::uint16_t length) {
    if (bytes && length != 0) Assign(bytes, length);
}

TlvPavexString::TlvPavexString(const TlvPavexString& other) : TlvPersistent(other) {
    if (other.m_data && other.m_length != 0) Assign(other.m_data.get(), other.m_length);
}

TlvPavexString::TlvPavexString(TlvPavexString&& other) noexcept
    : TlvPersistent(other), m_length(other.m_length), m_data(std::move(other.m_data)) {
    other.m_length = 0;
}

TlvPavexString& TlvPavexString::operator=(const TlvPavexString& other) {
    if (this == &other) return *this;
    // A source without bytes clears this value, so the copy has no block even when the source held
    // an empty one.
    if (other.m_data && other.m_length != 0)
        Assign(other.m_data.get(), other.m_length);
    else
        Clear();
    return *this;
}

TlvPavexString& TlvPavexString::operator=(TlvPavexString&& other) noexcept {
    if (this == &other) return *this;
    m_data = std::move(other.m_data);
    m_length = other.m_length;
    other.m_length = 0;
    return *this;
}

void TlvPavexString::Assign(const char* bytes, std::size_t length) {
    // The length narrows to 16 bits; SetFromText checks kMaxLength before calling, and the other
    // callers pass 16-bit lengths.
    auto block = std::make_unique<char[]>(length + 1);  // zeroed, so the value ends in a zero byte
    if (length != 0) std::memcpy(block.get(), bytes, length);
    m_data = std::move(block);
    m_length = static_cast<std::uint16_t>(length);
}

void TlvPavexString::Clear() noexcept {
    m_data.reset();
    m_length = 0;
}

void TlvPavexString::SetBytes(const char* bytes, std::uint16_t length) {
    if (bytes && length != 0) Assign(bytes, length);
}

bool TlvPavexString::SetFromText(const TlvTalvaneString& text) {
    if (text.IsEmpty()) {
        Clear();
        return true;
    }
    const std::string bytes = Unescape(text.view());
    // The limit applies after unescaping, so "\41" counts as one byte.
    if (bytes.size() > kMaxLength) return false;
    Assign(bytes.data(), bytes.size());
    return true;
}

void TlvPavexString::ToText(TlvTalvaneString& out) const {
    if (!m_data) {
        out.Empty();
        return;
    }
    // Example: the bytes a, b, 0, c give the text "ab".
    const void* zero = std::memchr(m_data.get(), 0, m_length);
    const std::size_t size = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - m_data.get()) : m_length;
    out = std::string(m_data.get(), size);
}

TlvPavexString TlvPavexString::Left(std::uint16_t count) const {
    // Left(0), or Left on a value without a block, passes no bytes and so yields an empty value
    // without a block.
    return TlvPavexString(m_data.get(), std::min(count, m_length));
}

bool TlvPavexString::operator==(const TlvPavexString& other) const {
    if (m_data && other.m_data)
        return m_length == other.m_length && std::memcmp(m_data.get(), other.m_data.get(), m_length) == 0;
    return !m_data && !other.m_data;
}

std::unique_ptr<TlvPavexString> TlvPavexString::Clone() const { return std::make_unique<TlvPavexString>(*this); }

void TlvPavexString::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& writer = ar.Writer();
        writer.WriteWord(m_length);
        if (m_length != 0)
            writer.WriteBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_data.get()), m_length));
    } else {
        auto& reader = ar.Reader();
        (void)reader.GetObjectSchema();  // every schema of this class reads alike
        const std::uint16_t length = reader.ReadWord();
        // Zero-filled with one spare byte, so a loaded value ends in a zero like one made by
        // Assign.
        auto block = std::make_unique<char[]>(std::size_t{length} + 1);
        // The value changes only when the whole read succeeds; a failed read leaves the old bytes.
        if (reader.IsOk() &&
            reader.ReadBytes(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(block.get()), length))) {
            m_data = std::move(block);
            m_length = length;
        }
    }
    // The base part follows this class's own data both when storing and when loading, so the two
    // orders match.
    TlvPersistent::Serialize(ar);
}
