/*
 * Implements the rectangle-and-colour graphic: its geometry edits, hit testing, cloning and the
 * schema-2 archive form. In that form the fields come first, then a TlvSelkinObject class record
 * with the object part. Loading reads the fields into locals and commits them only after the
 * object part has read well, so a failed read leaves the graphic unchanged.
 */
#include "framework/strategy/TlvSelkinBaseGraphic.h"

#include <utility>

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinBaseGraphic, TlvSelkinObject, 2)

namespace {

// Coordinates wrap like the 32-bit numbers they are instead of overflowing.
std::int32_t Moved(std::int32_t value, int delta) {
    // Adding as unsigned avoids signed overflow. For example, INT32_MAX moved by 1 becomes
    // INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}

}  // namespace

void TlvSelkinBaseGraphic::AlignRectTo8() noexcept {
    // Integer division truncates toward zero, so 13 becomes 8 and -13 becomes -8.
    m_rect = {m_rect.left / 8 * 8, m_rect.top / 8 * 8, m_rect.right / 8 * 8, m_rect.bottom / 8 * 8};
}

TlvSelkinBaseGraphic& TlvSelkinBaseGraphic::CopyGraphic(const TlvSelkinBaseGraphic& other) {
    // A self-copy returns early, so CopyFrom is never handed its own target.
    if (this == &other) return *this;
    CopyFrom(other);
    m_rect = other.m_rect;
    m_colour = other.m_colour;
    return *this;
}

bool TlvSelkinBaseGraphic::HitTest(int x, int y) const {
    // Uses the virtual GetRect, so a derived class that reports another rectangle is hit-tested
    // against that one. The right and bottom edges are outside the rectangle.
    const TlvRect r = GetRect();
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

void TlvSelkinBaseGraphic::Draw(TlvPainter& painter) const { (void)painter; }

std::unique_ptr<TlvSelkinBaseGraphic> TlvSelkinBaseGraphic::CloneGraphic() const {
    return std::make_unique<TlvSelkinBaseGraphic>(*this);
}

void TlvSelkinBaseGraphic::Offset(int dx, int dy) {
    m_rect.left = Moved(m_rect.left, dx);
    m_rect.right = Moved(m_rect.right, dx);
    m_rect.top = Moved(m_rect.top, dy);
    m_rect.bottom = Moved(m_rect.bottom, dy);
}

void TlvSelkinBaseGraphic::SetRect(int left, int top, int right, int bottom) {
    m_rect = {left, top, right, bottom};
    NormalizeRect();
}

void TlvSelkinBaseGraphic::NormalizeRect() {
    // Each axis is fixed on its own. For example, 10, 5, 2, 20 becomes 2, 5, 10, 20.
    if (m_rect.right < m_rect.left) std::swap(m_rect.left, m_rect.right);
    if (m_rect.bottom < m_rect.top) std::swap(m_rect.top, m_rect.bottom);
}

void TlvSelkinBaseGraphic::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(m_rect.left);
        w.WriteInt32(m_rect.top);
        w.WriteInt32(m_rect.right);
        w.WriteInt32(m_rect.bottom);
        w.WriteDword(m_colour);
        SerializeWithClass<TlvSelkinObject>(ar, *this);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    TlvRect rect;
    rect.left = r.ReadInt32();
    rect.top = r.ReadInt32();
    rect.right = r.ReadInt32();
    rect.bottom = r.ReadInt32();
    const TlvColour colour = r.ReadDword();
    if (!r.IsOk()) return;
    SerializeWithClass<TlvSelkinObject>(ar, *this);
    if (!r.IsOk()) return;
    m_rect = rect;
    m_colour = colour;
}
