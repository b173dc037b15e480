#pragma once
// Case-insensitive comparison of 8-bit texts. Only the ASCII letters fold; every other byte
// (accented Latin-1 letters included) compares by its value, so the result never depends on
// the user's locale. Every name comparison that ignores case goes through these functions.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char AsciiToLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline constexpr char AsciiToUpper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// <0, 0 or >0 like strcmp, after folding both texts to lower case; bytes compare unsigned.
inline int AsciiCompareNoCase(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const auto ca = static_cast<unsigned char>(AsciiToLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiToLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline bool AsciiEqualNoCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && AsciiCompareNoCase(a, b) == 0;
}

// The folded form used as a key wherever names are indexed without regard to case.
inline std::string AsciiFoldLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiToLower(c);
    return out;
}
