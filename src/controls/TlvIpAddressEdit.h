#pragma once
// The four-field IPv4 box of the dialogs: the in-place IPv4 editor's field rules (numbers up to
// 255, the arrow keys over the separators, '.' to the next number, separators kept, a pasted
// dotted address replaces the whole address) on a box that holds its value as one 32-bit
// number, first field in the highest byte. A field left blank counts as 0, so a blank box is
// the address 0.

#include <cstdint>

#include "controls/CInPlaceIP.h"

class TlvIpAddressEdit : public CInPlaceIP {
public:
    // Said where a box in use misses a number (some of its four are filled, not all).
    static constexpr const char* kIncomplete = "The IP address is incomplete: enter all four numbers.";

    // A blank box.
    explicit TlvIpAddressEdit(QWidget* parent = nullptr);

    std::uint32_t Value() const;
    void SetValue(std::uint32_t address);
    // How many of the four fields hold a number (the dialogs beep when one is blank).
    int FilledFields() const;
    // Empties the four fields.
    void Clear();
};
