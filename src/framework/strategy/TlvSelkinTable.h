#pragma once
// A strategy table: a variable with a number of elements, an element index and the choice of
// initialising every element from one value.

#include <iosfwd>

#include "framework/strategy/TlvSelkinVariable.h"

class TlvSelkinTable : public TlvSelkinVariable {
    TLV_DECLARE_CLASS(TlvSelkinTable)

public:
    static constexpr std::size_t kRecordLengthOffset = kRecordValueOffset;
    static constexpr std::size_t kRecordIndexOffset = kRecordValueOffset + 4;
    static constexpr std::size_t kRecordInitAllSameOffset = kRecordValueOffset + 8;
    static constexpr std::size_t kRecordSize = kRecordValueOffset + 12;

    // Length 0, index 0, init all same set; the parameter is set last.
    explicit TlvSelkinTable(int mode = 1, int kind = 0, int initMode = 0, int parameter = -1,
                            const TlvAppContext* context = nullptr);
    TlvSelkinTable(const TlvSelkinTable&) = default;
    TlvSelkinTable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvSelkinTable& operator=(const TlvSelkinTable&) = default;

    // The largest table the framework allows: a bigger one would make a download text of
    // gigabytes, so neither the setter nor reading takes it.
    static constexpr std::int32_t kMaxLength = 1000000;

    int GetLength() const noexcept { return m_length; }
    // Refuses a negative length or one above kMaxLength (false, unchanged). An index that no
    // longer designates an element goes back to 0.
    bool SetLength(int length);
    int GetIndex() const noexcept { return m_index; }
    // Stores an index from 0 to length - 1; anything else is refused (false, old index kept).
    bool SetIndex(int index);
    bool GetInitAllSame() const noexcept { return m_initAllSame != 0; }
    void SetInitAllSame(bool allSame) noexcept { m_initAllSame = allSame ? 1 : 0; }
    void FormatLength(TlvTalvaneString& out) const;

    // Pass 3 writes "}<name> ,"; every other pass writes nothing. 0 when the stream is unusable.
    int WriteDownload(std::ostream& out, int pass) override;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 2: length, index, init all same, then the variable part. Loading refuses a
    // negative length or one above kMaxLength, an index that designates no element (other than 0) and an init-all-same
    // flag other than 0 or 1.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

protected:
    // The class record of TlvSelkinTable and the table part, after a derived class's fields.
    void SerializeTablePart(TlvArchive& ar);

private:
    std::int32_t m_length = 0;
    std::int32_t m_index = 0;
    std::int32_t m_initAllSame = 1;
};
