#pragma once
// A strategy variable that designates another item by its id. Its type mask is the mask of
// the kind of item it points to with the pointer flag (bit 31 of word 3) added.

#include "framework/strategy/TlvSelkinVariable.h"
#include "framework/objects/TlvTypeMask.h"

class TlvPointerVariable : public TlvSelkinVariable {
    TLV_DECLARE_CLASS(TlvPointerVariable)

public:
    static constexpr std::uint32_t kPointerFlag = 0x80000000u;  // in word 3
    static constexpr int kNoTarget = -1;
    static constexpr std::size_t kRecordSize = kRecordValueOffset + 12;
    // String resource number of this class's watch attribute text ("Value").
    static constexpr int kValueTextId = 61537;

    // Type name "Pointer"; the mask as given; the parameter is set last.
    explicit TlvPointerVariable(int targetId = kNoTarget, int furtherValue1 = 0, int furtherValue2 = -1,
                                const TlvTypeMask& mask = TlvTypeMask(), int mode = 1, int kind = 0,
                                int initMode = 0, int parameter = -1, const TlvAppContext* context = nullptr);
    TlvPointerVariable(const TlvPointerVariable&) = default;
    // The variable part (with the record's mask), type name "Pointer", the three values.
    TlvPointerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvPointerVariable& operator=(const TlvPointerVariable&) = default;

    int GetTargetId() const noexcept { return m_targetId; }
    void SetTargetId(int id) noexcept { m_targetId = id; }
    int GetFurtherValue1() const noexcept { return m_furtherValue1; }
    void SetFurtherValue1(int value) noexcept { m_furtherValue1 = value; }
    int GetFurtherValue2() const noexcept { return m_furtherValue2; }
    void SetFurtherValue2(int value) noexcept { m_furtherValue2 = value; }

    // The item's mask without the pointer flag: the kind of the target.
    TlvTypeMask GetTargetTypeMask() const;
    // A copy of the target from the open tag database (the caller owns it); null when there
    // is no database or no item of the target kind with the target id.
    std::unique_ptr<TlvSelkinItem> GetTarget() const;

    // The target's name; "NULL" for no target. A target id that designates nothing gives
    // false with "Invalid initializer for pointer <name>." and leaves out as it was; the
    // caller decides whether and how often to tell the user.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // One attribute: mask 1 with this class's own "Value" text.
    int GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) override;
    // Schema 1: target id and the two further values, then the variable part. Loading refuses
    // a target id below -1.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

private:
    std::int32_t m_targetId = kNoTarget;
    std::int32_t m_furtherValue1 = 0;
    std::int32_t m_furtherValue2 = -1;
};
