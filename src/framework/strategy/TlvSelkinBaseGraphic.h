#pragma once
// The base of the elements of a flowchart drawing: a framework object with a rectangle and a
// colour that can be hit-tested, moved, normalised, copied and stored. Drawing goes through
// the small painter interface below, which a user interface implements.

#include <cstdint>
#include <memory>

#include "framework/objects/TlvSelkinObject.h"

// Colours are 32 bits: red in the low byte, then green, then blue.
using TlvColour = std::uint32_t;

constexpr TlvColour TlvRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return static_cast<TlvColour>(red) | (static_cast<TlvColour>(green) << 8) | (static_cast<TlvColour>(blue) << 16);
}

struct TlvRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const TlvRect&) const = default;
};

struct TlvPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TlvPoint&) const = default;
};

struct TlvSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const TlvSize&) const = default;
};

// What drawing needs of a drawing surface.
class TlvPainter {
public:
    virtual ~TlvPainter() = default;
    // The part of the drawing that needs painting, in drawing coordinates.
    virtual TlvRect GetClipBox() const = 0;
    virtual void SetPixel(int x, int y, TlvColour colour) = 0;
};

class TlvSelkinBaseGraphic : public TlvSelkinObject {
    TLV_DECLARE_CLASS(TlvSelkinBaseGraphic)

public:
    // The archive creates graphics with the rectangle 0, 0, 0, 0.
    TlvSelkinBaseGraphic() = default;
    TlvSelkinBaseGraphic(int left, int top, int right, int bottom) : m_rect{left, top, right, bottom} {}
    TlvSelkinBaseGraphic(const TlvSelkinBaseGraphic&) = default;
    TlvSelkinBaseGraphic& operator=(const TlvSelkinBaseGraphic&) = default;
    ~TlvSelkinBaseGraphic() override = default;

    TlvColour GetColour() const noexcept { return m_colour; }
    void SetColour(TlvColour colour) noexcept { m_colour = colour; }
    // Each coordinate becomes (value / 8) * 8, truncating toward zero.
    void AlignRectTo8() noexcept;

    // Copies the object part, the rectangle and the colour.
    virtual TlvSelkinBaseGraphic& CopyGraphic(const TlvSelkinBaseGraphic& other);
    // left <= x < right and top <= y < bottom of GetRect.
    virtual bool HitTest(int x, int y) const;
    // Draws nothing in the base.
    virtual void Draw(TlvPainter& painter) const;
    // A heap copy of the graphic's own class (the object clone gives a plain framework object).
    virtual std::unique_ptr<TlvSelkinBaseGraphic> CloneGraphic() const;
    virtual TlvRect GetRect() const { return m_rect; }
    virtual TlvRect GetBoundingRect() const { return GetRect(); }
    virtual void Offset(int dx, int dy);
    // Stores the four values, then normalises.
    virtual void SetRect(int left, int top, int right, int bottom);
    // Exchanges left/right when right < left and top/bottom when bottom < top.
    virtual void NormalizeRect();

    // Schema 2: the rectangle (four 32-bit values), the colour, then a class record of
    // TlvSelkinObject and the object part.
    void Serialize(TlvArchive& ar) override;

private:
    TlvRect m_rect;
    TlvColour m_colour = 0;
};
