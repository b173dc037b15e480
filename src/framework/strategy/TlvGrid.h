#pragma once
// The dotted background grid of a drawing (cells of 16 units, dots in the graphic's colour)
// and the alignment operations that bring coordinates and sizes to the grid. It is stored as
// its base graphic: the shown flag is not part of the archive.

#include "framework/strategy/TlvSelkinBaseGraphic.h"

class TlvGrid : public TlvSelkinBaseGraphic {
    TLV_DECLARE_CLASS(TlvGrid)

public:
    static constexpr int kCell = 16;

    // Rectangle 0, 0, 0, 0, colour 0, not shown.
    TlvGrid() = default;

    bool IsShown() const noexcept { return m_shown; }
    void SetShown(bool shown) noexcept { m_shown = shown; }

    // When shown: one pixel in the grid's colour at every multiple of 16 from the clip box's
    // first cell through the cell nearest to its far edge.
    void Draw(TlvPainter& painter) const override;
    std::unique_ptr<TlvSelkinBaseGraphic> CloneGraphic() const override;

    // Divisions truncate toward zero.
    static void AlignSizeTo16(TlvSize& size) noexcept;
    static void AlignPointTo16(TlvPoint& point) noexcept;
    static void AlignPointTo8(TlvPoint& point) noexcept;
    static int AlignTo16(int& value) noexcept;
    static int AlignTo8(int& value) noexcept;
    // Clears the four low bits (toward minus infinity for negative values).
    static void AlignDown16(int& value) noexcept;
    // (value / 16) * 16 + 8.
    static int CentreInCell16(int& value) noexcept;

private:
    bool m_shown = false;
};
