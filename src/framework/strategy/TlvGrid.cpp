#include "framework/strategy/TlvGrid.h"

#include <cstdint>

// The grid has no archive form of its own: its class record carries the fixed schema that
// marks a class without one.
TLV_IMPLEMENT_SERIAL_FIXED(TlvGrid, TlvSelkinBaseGraphic, 0xFFFF)

namespace {

constexpr int To16(int value) noexcept { return value / 16 * 16; }
constexpr int To8(int value) noexcept { return value / 8 * 8; }

}  // namespace

void TlvGrid::Draw(TlvPainter& painter) const {
    if (!m_shown) return;
    const TlvRect clip = painter.GetClipBox();
    // 64-bit arithmetic: a clip box at the edge of the coordinate range must not overflow.
    const std::int64_t firstRow = std::int64_t{clip.top} / kCell * kCell;
    const std::int64_t lastRow = (std::int64_t{clip.bottom} + kCell / 2) / kCell * kCell;
    const std::int64_t firstColumn = std::int64_t{clip.left} / kCell * kCell;
    const std::int64_t lastColumn = (std::int64_t{clip.right} + kCell / 2) / kCell * kCell;
    const TlvColour colour = GetColour();
    for (std::int64_t y = firstRow; y <= lastRow; y += kCell)
        for (std::int64_t x = firstColumn; x <= lastColumn; x += kCell)
            painter.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

std::unique_ptr<TlvSelkinBaseGraphic> TlvGrid::CloneGraphic() const { return std::make_unique<TlvGrid>(*this); }

void TlvGrid::AlignSizeTo16(TlvSize& size) noexcept {
    size.cx = To16(size.cx);
    size.cy = To16(size.cy);
}

void TlvGrid::AlignPointTo16(TlvPoint& point) noexcept {
    point.x = To16(point.x);
    point.y = To16(point.y);
}

void TlvGrid::AlignPointTo8(TlvPoint& point) noexcept {
    point.x = To8(point.x);
    point.y = To8(point.y);
}

int TlvGrid::AlignTo16(int& value) noexcept { return value = To16(value); }
int TlvGrid::AlignTo8(int& value) noexcept { return value = To8(value); }

void TlvGrid::AlignDown16(int& value) noexcept {
    value = static_cast<int>(static_cast<unsigned>(value) & ~15u);
}

int TlvGrid::CentreInCell16(int& value) noexcept { return value = To16(value) + 8; }
