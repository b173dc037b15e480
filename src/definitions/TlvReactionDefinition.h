#pragma once
// One reaction an event/reaction can take ("morvdreact.def" for digital units,
// "morvareact.def" for analog units): a record count line, then one comma-separated line per
// record, every field required:
//
//   1 reaction code (decimal): written into the controller download text
//   2 id (decimal): the event/reaction's reaction definition id
//   3 unit kinds (hex): as for events; a bit of 0x02005008 makes the record an analog one,
//     which has field 14
//   4 name
//   5 second number (decimal, not interpreted)
//   6 word index (decimal, 0 to 3; anything else fails the record)
//   7 operand mask (hex) for that word: the item kinds the reaction acts on, as for events,
//     plus the plain digital output bit of word 0 for digital outputs; the event/reaction bits
//     of word 1 mean it acts on another event/reaction
//   8 operand label: the label of the item row, blank when there is no item
//   9 fourth number (decimal, not interpreted)
//   10 value kind (decimal) of the first value, as for events
//   11 value label: the label of the first value's row, blank when it has none
//   12 second value kind (decimal)
//   13 endpoint label: the label of the second value's row, blank when it has none
//   14 (analog records only) value-type flag (decimal), as for events

#include <cstdint>

#include "definitions/TlvEventDefinition.h"

class TlvReactionDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvReactionDefinition)

public:
    TlvReactionDefinition() = default;

    std::int32_t GetReactionCode() const noexcept { return m_reactionCode; }
    const TlvTypeMask& GetUnitKindMask() const noexcept { return m_unitKindMask; }
    const TlvTypeMask& GetOperandMask() const noexcept { return m_operandMask; }
    const TlvTalvaneString& GetOperandLabel() const noexcept { return m_operandLabel; }
    std::int32_t GetValueKind() const noexcept { return m_valueKind; }
    const TlvTalvaneString& GetValueLabel() const noexcept { return m_valueLabel; }
    std::int32_t GetSecondValueKind() const noexcept { return m_secondValueKind; }
    const TlvTalvaneString& GetEndpointLabel() const noexcept { return m_endpointLabel; }
    std::int32_t GetValueTypeFlag() const noexcept { return m_valueTypeFlag; }
    std::int32_t GetSecondNumber() const noexcept { return m_secondNumber; }
    std::int32_t GetFourthNumber() const noexcept { return m_fourthNumber; }
    bool IsAnalog() const noexcept { return (m_unitKindMask.GetWord(2) & kAnalogUnitKindBits) != 0; }
    // Whether the reaction acts on another event/reaction (whose id the item then keeps).
    bool ActsOnEventReaction() const noexcept { return (m_operandMask.GetWord(1) & TlvKindBits::kEventReactions) != 0; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    std::int32_t m_reactionCode = 0;
    TlvTypeMask m_unitKindMask;
    TlvTypeMask m_operandMask;
    TlvTalvaneString m_operandLabel;
    std::int32_t m_valueKind = 0;
    TlvTalvaneString m_valueLabel;
    std::int32_t m_secondValueKind = 0;
    TlvTalvaneString m_endpointLabel;
    std::int32_t m_valueTypeFlag = 0;
    std::int32_t m_secondNumber = 0;
    std::int32_t m_fourthNumber = 0;
};
