#pragma once
// A variable of a control strategy: a named item holding one value, with the strategy's
// declaration kind and initialisation mode and a type name. The four value kinds (float,
// integer, counted string, pointer) and the tables derive from it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/objects/TlvSelkinItem.h"
#include "framework/text/TlvTalvaneString.h"

class TlvReportDocument;

class TlvSelkinVariable : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvSelkinVariable)

public:
    // Packed record fields after the item part.
    static constexpr std::size_t kRecordKindOffset = 212;
    static constexpr std::size_t kRecordInitModeOffset = 216;
    static constexpr std::size_t kRecordSize = 220;
    // Where the derived classes put their values.
    static constexpr std::size_t kRecordValueOffset = 228;

    static constexpr int kMaxKind = 3;
    static constexpr int kMaxInitMode = 4;
    // String resource number of the watch attribute text "Value".
    static constexpr int kValueTextId = 61284;

    // Mode 1, kind 0, init mode 0: the object the archive reader fills.
    TlvSelkinVariable() : TlvSelkinVariable(1, 0, 0) {}
    TlvSelkinVariable(int mode, int kind, int initMode, const TlvAppContext* context = nullptr);
    TlvSelkinVariable(const TlvSelkinVariable&) = default;
    // The item part, then kind and init mode from the packed record; empty type name.
    TlvSelkinVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvSelkinVariable& operator=(const TlvSelkinVariable&) = default;
    ~TlvSelkinVariable() override = default;

    int GetKind() const noexcept { return m_kind; }
    int GetInitMode() const noexcept { return m_initMode; }
    // Kinds above 3 are refused (false, nothing changes). Otherwise the init mode and the
    // item's mode follow the kind: 0 keeps init mode 0/1 (else 0), mode 1; 1 sets init mode 4,
    // mode 1; 2 keeps init mode 0/1/2 (else 0), mode 0; 3 sets init mode 3, mode 0.
    bool SetKind(unsigned kind);
    // Accepts only the pairs the kinds allow: init mode 0/1 with kind 0 or 2, 2 with kind 2,
    // 3 with kind 3, 4 with kind 1. Anything else: false, nothing changes.
    bool SetInitMode(unsigned mode);

    // The value as text. The base has none (the text becomes empty). false when the value
    // cannot be shown; error (when given) then gets the reason and out is left as it was.
    virtual bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const;
    virtual TlvTalvaneString GetTypeName() const { return m_typeName; }

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // One attribute: mask 1, "Value".
    int GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) override;

    // Schema 2: type name, kind, init mode, then the item part. Loading refuses a kind or an
    // init mode outside its range.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

    // "DWNLD" for init mode 0, "RUN" for any other.
    static const char* InitModeWord(int initMode) noexcept { return initMode == 0 ? "DWNLD" : "RUN"; }

protected:
    void SetTypeName(const TlvTalvaneString& name) { m_typeName = name; }
    // The class record of TlvSelkinVariable and the variable part, after a derived class's fields.
    void SerializeVariablePart(TlvArchive& ar);
    // Appends a report line as plain text and a line break unless the line ends in one. With
    // withDescription, then the description on its own indented line and a blank line, or
    // only one line break when the description is empty or a single blank.
    void AppendReportLine(TlvReportDocument& report, const TlvTalvaneString& line, bool endsWithBreak,
                          bool withDescription) const;

private:
    TlvTalvaneString m_typeName;
    std::int32_t m_kind = 0;
    std::int32_t m_initMode = 0;
};
