#pragma once
// One event an event/reaction can watch for ("morvdevent.def" for digital units,
// "morvaevent.def" for analog units): a record count line, then one comma-separated line per
// record, every field required:
//
//   1 event code (decimal): written into the controller download text
//   2 id (decimal): the event/reaction's event definition id
//   3 unit kinds (hex): word 2 bits of the unit types the event applies to; a bit of
//     0x02005008 (the analog unit types) makes the record an analog one, which has field 10
//   4 name
//   5 word index (decimal, 0 to 3; anything else fails the record)
//   6 operand mask (hex) for that word: the item kinds that can serve as the event's item
//     (word 0: digital points by feature bits; word 1: 0x3 analog points, 0x78 event/reactions,
//     0x80 groups, 0x200 PID loops); 0 when the event takes no item
//   7 operand label: the label of the item row, blank when there is no item
//   8 value kind (decimal): -1 always -1; 0 none; 1 unsigned; 2 signed; 3 float; 4 a pair of
//     16-bit must-on and must-off point masks
//   9 value label: the label of the value row, blank when it has none
//   10 (analog records only) value-type flag (decimal): non-zero lets the user choose the
//     value type (current, average, maximum, minimum, total)

#include <cstdint>

#include "definitions/TlvDefinition.h"
#include "framework/objects/TlvTypeMask.h"

// The word-2 bits of the analog unit types.
inline constexpr std::uint32_t kAnalogUnitKindBits = 0x02005008u;

class TlvEventDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvEventDefinition)

public:
    TlvEventDefinition() = default;

    std::int32_t GetEventCode() const noexcept { return m_eventCode; }
    const TlvTypeMask& GetUnitKindMask() const noexcept { return m_unitKindMask; }
    const TlvTypeMask& GetOperandMask() const noexcept { return m_operandMask; }
    const TlvTalvaneString& GetOperandLabel() const noexcept { return m_operandLabel; }
    std::int32_t GetValueKind() const noexcept { return m_valueKind; }
    const TlvTalvaneString& GetValueLabel() const noexcept { return m_valueLabel; }
    std::int32_t GetValueTypeFlag() const noexcept { return m_valueTypeFlag; }
    // Whether the record is for analog unit kinds.
    bool IsAnalog() const noexcept { return (m_unitKindMask.GetWord(2) & kAnalogUnitKindBits) != 0; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    std::int32_t m_eventCode = 0;
    TlvTypeMask m_unitKindMask;
    TlvTypeMask m_operandMask;
    TlvTalvaneString m_operandLabel;
    std::int32_t m_valueKind = 0;
    TlvTalvaneString m_valueLabel;
    std::int32_t m_valueTypeFlag = 0;
};

// Field readers that event and reaction records share.
namespace EventReactionFields {
// The unit kinds field (hex) as word 2 of a mask.
bool ReadUnitKinds(TlvRecordFields& fields, TlvTypeMask& unitKinds);
// The record's last label, then the value-type flag that only analog records carry.
bool ReadLastLabel(TlvRecordFields& fields, bool analog, TlvTalvaneString& label, std::int32_t& valueTypeFlag);
}  // namespace EventReactionFields
