#include "definitions/TlvDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvDefinition, TlvSelkinObject, 1)

int TlvDefinition::ReadFromFile(TlvDefinitionFile& file) {
    (void)file;
    return 0;
}

bool TlvDefinition::ReadRecordLine(TlvDefinitionFile& file, std::string& line) {
    return file.ReadLine(line, TlvDefinitionFile::kRecordLineLimit) == TlvDefinitionFile::LineResult::Ok;
}

bool TlvDefinition::MaskWithWord(int wordIndex, std::uint32_t bits, int wordCount, TlvTypeMask& mask) noexcept {
    if (wordIndex < 0 || wordIndex >= wordCount || wordIndex >= TlvTypeMask::kWordCount) return false;
    std::uint32_t w[TlvTypeMask::kWordCount] = {};
    w[wordIndex] = bits;
    mask = TlvTypeMask(w[0], w[1], w[2], w[3], w[4]);
    return true;
}
