/*
 * Converts between the box's spaced dotted text and one 32-bit address. It also counts how many of
 * the four fields hold a number.
 */
#include "controls/TlvIpAddressEdit.h"

#include <QStringList>

#include "controls/TextCodec.h"
#include "framework/util/NetworkUtils.h"

TlvIpAddressEdit::TlvIpAddressEdit(QWidget* parent) : CInPlaceIP(QStringLiteral("0.0.0.0"), parent) { Clear(); }

// Each field shifts in below the previous ones, so the first field ends up in the highest byte. A
// missing or unreadable field gives 0, and one over 255 is held at 255: "10 . 300 . 1" reads as
// 10, 255, 1, 0, which is 0x0AFF0100.
std::uint32_t TlvIpAddressEdit::Value() const {
    const QStringList fields = AddressText().split(QLatin1Char('.'));
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned field = i < fields.size() ? fields[i].trimmed().toUInt() : 0;
        value = (value << 8) | (field > 255 ? 255 : field);
    }
    return value;
}

int TlvIpAddressEdit::FilledFields() const {
    int filled = 0;
    for (const QString& field : AddressText().split(QLatin1Char('.')))
        if (!field.trimmed().isEmpty()) ++filled;
    return filled;
}

void TlvIpAddressEdit::SetValue(std::uint32_t address) {
    // Spaces go around each dot, matching the blank layout that Clear writes.
    setText(FromBytes(Ipv4ToText(address)).replace(QLatin1Char('.'), QStringLiteral(" . ")));
    // A box filled while another control has the focus shows no selection of its own.
    if (hasFocus()) SelectFirstNumber();
    else setCursorPosition(0);
}

void TlvIpAddressEdit::Clear() {
    setText(QStringLiteral(" .  .  . "));
    setCursorPosition(0);
}
