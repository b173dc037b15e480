/*
 * Provides the field readers that every definition shares: the id and name fields are stored on
 * the object, and a type mask is built from a word index and a bit pattern. The base ReadFromFile
 * reads nothing and reports 0.
 */
#include "definitions/TlvDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvDefinition, TlvSelkinObject, 1)

int TlvDefinition::ReadFromFile(TlvDefinitionFile& file) {
    (void)file;
    return 0;
}

bool TlvDefinition::ReadIdField(TlvRecordFields& fields) {
    std::int32_t id = 0;
    if (!fields.Decimal(id)) return false;
    SetId(id);
    return true;
}

bool TlvDefinition::ReadNameField(TlvRecordFields& fields, std::string_view delimiters) {
    TlvTalvaneString name;
    if (!fields.Text(name, delimiters)) return false;
    SetName(name);
    return true;
}

bool TlvDefinition::ReadWordMask(TlvRecordFields& fields, int wordCount, TlvTypeMask& mask) {
    std::int32_t wordIndex = 0;
    std::uint32_t bits = 0;
    return fields.Decimal(wordIndex) && fields.Hex(bits) && MaskWithWord(wordIndex, bits, wordCount, mask);
}

bool TlvDefinition::MaskWithWord(int wordIndex, std::uint32_t bits, int wordCount, TlvTypeMask& mask) noexcept {
    // The index must lie within both the caller's word count and the mask's own word count. An
    // index outside them returns false and leaves the mask as it was.
    if (wordIndex < 0 || wordIndex >= wordCount || wordIndex >= TlvTypeMask::kWordCount) return false;
    std::uint32_t w[TlvTypeMask::kWordCount] = {};
    w[wordIndex] = bits;
    mask = TlvTypeMask(w[0], w[1], w[2], w[3], w[4]);
    return true;
}
