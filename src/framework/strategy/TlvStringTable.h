#pragma once
// A strategy table of counted strings: every element is at most `width` bytes and starts from
// the one initial value the table holds. It writes the controller text that declares and
// initialises the table.

#include <iosfwd>
#include <memory>

#include "framework/text/TlvPavexString.h"
#include "framework/strategy/TlvSelkinTable.h"

class TlvStringTable : public TlvSelkinTable {
    TLV_DECLARE_CLASS(TlvStringTable)

public:
    static constexpr std::size_t kRecordWidthOffset = 240;
    static constexpr std::size_t kRecordTextOffset = 242;
    static constexpr std::size_t kRecordTextField = 1024;
    static constexpr std::size_t kRecordSize = kRecordTextOffset + kRecordTextField;

    // Type name "String Table", type mask word 3 = 0x800, width 0, the value one zero byte
    // (an empty text); the parameter is set last.
    explicit TlvStringTable(int mode = 1, int kind = 0, int initMode = 0, int parameter = -1,
                            const TlvAppContext* context = nullptr);
    // Each copy owns its own value.
    TlvStringTable(const TlvStringTable& other);
    // The table part (with the record's mask), width at 240, the bytes of the text at 242 as
    // they stand (an empty text keeps the one-zero-byte value).
    TlvStringTable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvStringTable& operator=(const TlvStringTable& other);
    ~TlvStringTable() override;

    std::uint16_t GetWidth() const noexcept { return m_width; }
    // Stores the width; the value is not cut.
    void SetWidth(int width) noexcept { m_width = static_cast<std::uint16_t>(width); }
    void FormatWidth(TlvTalvaneString& out) const;
    const TlvPavexString& GetValue() const noexcept { return *m_value; }
    // Keeps the first min(width, length) bytes; an empty result makes the value empty.
    void SetValue(const TlvPavexString& value);

    // With init all same: the value's text (bytes up to the first zero byte). Otherwise out is
    // left as it was.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    // The declaration (pass 0 for kind 1 with bit 31 on the security level, else pass 2), the
    // name (pass 3), the element initialisation (pass 5 for init mode 1, pass 6 for init mode
    // 0; not for kind 1) and the local declaration (pass 7). A table whose id is below -1
    // writes nothing. 0 when the stream is unusable, else 1.
    int WriteDownload(std::ostream& out, int pass) override;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 3: width, the value as an archive object, then the table part. Schema 2 and below
    // hold no value (the one-zero-byte value stays).
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

private:
    void SetClassIdentity();

    std::uint16_t m_width = 0;
    std::unique_ptr<TlvPavexString> m_value;
};
