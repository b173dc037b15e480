#pragma once
// How the panes show area values that are codes or floats: texts of device codes from tables
// indexed by the code, and the test for a float the panes show as "NaN".

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// True when all eight exponent bits are set (NaN or infinity); panes then show "NaN".
bool IsNaN(float value);

// A code whose texts are a table indexed from 0: texts[code], else fallback.
template <std::size_t N, std::integral Code>
const char* TableText(const char* const (&texts)[N], Code code, const char* fallback = "") {
    return std::cmp_greater_equal(code, 0) && std::cmp_less(code, N)
               ? texts[static_cast<std::size_t>(code)]
               : fallback;
}

// A code without a text, shown as the device's signed quadlet in angle brackets: "<-1>".
std::string UnknownCodeText(std::int32_t code);

// texts[code], else UnknownCodeText of the code.
template <std::size_t N, std::integral Code>
std::string TableTextOrCode(const char* const (&texts)[N], Code code) {
    return std::cmp_greater_equal(code, 0) && std::cmp_less(code, N)
               ? std::string(texts[static_cast<std::size_t>(code)])
               : UnknownCodeText(static_cast<std::int32_t>(code));
}
