#pragma once
// A counted byte string: up to 65535 bytes of any value, zero included, with a text form in
// which a backslash introduces a byte written in hexadecimal ("a\41b" is a, A, b). It is the
// value of the framework's string variables, string tables and string literals.

#include <cstdint>
#include <memory>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

class TlvPavexString : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvPavexString)

public:
    static constexpr std::uint32_t kMaxLength = 0xFFFF;

    // Copies length bytes when bytes is given and length is not 0; otherwise empty.
    explicit TlvPavexString(const char* bytes = nullptr, std::uint16_t length = 0);
    // A copy of an empty value (with or without a block) is empty without a block.
    TlvPavexString(const TlvPavexString& other);
    TlvPavexString(TlvPavexString&& other) noexcept;
    TlvPavexString& operator=(const TlvPavexString& other);
    TlvPavexString& operator=(TlvPavexString&& other) noexcept;
    ~TlvPavexString() override = default;

    // Replaces the value when bytes is given and length is not 0; otherwise nothing changes.
    void SetBytes(const char* bytes, std::uint16_t length);

    // Parses a text with backslash escapes:
    //   \\ is one backslash; \hh (two hexadecimal digits) is one byte; \h followed by a
    //   non-hexadecimal character is the byte h followed by that character; a backslash before
    //   any other character, or at the end, stands for itself.
    // An empty text makes the value empty. A text that would give more than 65535 bytes is
    // refused: false, and the value is left as it was.
    bool SetFromText(const TlvTalvaneString& text);

    // The bytes up to the first zero byte (or all of them) as a text.
    void ToText(TlvTalvaneString& out) const;

    std::uint16_t GetLength() const noexcept { return m_length; }
    // The first min(count, length) bytes; empty (without a block) when that is none.
    TlvPavexString Left(std::uint16_t count) const;
    // The bytes, followed by one zero byte that does not count; null for a value without a block.
    const char* GetData() const noexcept { return m_data.get(); }

    // Equal when both have a block with the same bytes, or when neither has a block. A value
    // loaded with length 0 holds an empty block and so differs from a new empty value.
    bool operator==(const TlvPavexString& other) const;

    virtual std::unique_ptr<TlvPavexString> Clone() const;

    // Stores the length as a 16-bit word, then the raw bytes.
    void Serialize(TlvArchive& ar) override;

private:
    void Assign(const char* bytes, std::size_t length);  // takes a new block (length may be 0)
    void Clear() noexcept;

    std::uint16_t m_length = 0;
    std::unique_ptr<char[]> m_data;
};
