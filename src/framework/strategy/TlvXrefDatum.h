#pragma once
// One place where an item is referenced: chart, block and instruction. Its archive form is
// its class record alone (schema 1, no other schema accepted); a loaded entry has three empty
// texts.

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

class TlvXrefDatum : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvXrefDatum)

public:
    TlvXrefDatum() = default;
    TlvXrefDatum(TlvTalvaneString chart, TlvTalvaneString block, TlvTalvaneString instruction)
        : m_chart(std::move(chart)), m_block(std::move(block)), m_instruction(std::move(instruction)) {}

    TlvTalvaneString GetChart() const { return m_chart; }
    // The block text with every CR LF pair turned into one blank.
    TlvTalvaneString GetBlock() const { return m_block.FoldLineBreaks(); }
    TlvTalvaneString GetInstruction() const { return m_instruction; }

private:
    TlvTalvaneString m_chart;
    TlvTalvaneString m_block;
    TlvTalvaneString m_instruction;
};
