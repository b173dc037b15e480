#include "memmap/areas/MMValueText.h"

#include <bit>
#include <charconv>

bool IsNaN(float value) {
    return (std::bit_cast<std::uint32_t>(value) & 0x7F800000u) == 0x7F800000u;
}

std::string UnknownCodeText(std::int32_t code) {
    // Formatted in place: "<" + std::to_string(...) draws a false -Wrestrict from GCC 12 in
    // optimised builds.
    char text[16] = {'<'};
    char* const end = std::to_chars(text + 1, text + sizeof text - 1, code).ptr;
    *end = '>';
    return std::string(text, static_cast<std::size_t>(end + 1 - text));
}
