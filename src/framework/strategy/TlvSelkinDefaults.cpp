/*
 * Implements the flowchart drawing defaults: construction with one colour per block, and copying
 * and comparison through a tuple of fields that leaves out the creation parameter. It also
 * implements the schema-4 archive form. One field list drives both storing and loading, so the two
 * orders cannot drift apart. Loading reads into a copy, adapts the sizes from old schemas, checks
 * ranges and only then overwrites this object.
 */
#include "framework/strategy/TlvSelkinDefaults.h"

#include <cstring>
#include <span>

#include "framework/archive/TlvArchive.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/archive/TlvPackedRecord.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinDefaults, TlvPersistent, 4)

namespace {

// Every field the stored form carries, in its order. Loading goes into a copy, which is
// committed only when the whole record was read and is sound.
template <typename Io>
void VisitFields(TlvSelkinDefaults& d, Io&& io, bool withSmoothScrolling) {
    io.Int(d.creationParameter);
    io.Colour(d.background);
    // The three blocks share one layout, written in action, condition, continue order.
    for (TlvSelkinDefaults::Block* block : {&d.actionBlock, &d.conditionBlock, &d.continueBlock}) {
        io.Int(block->width);
        io.Int(block->height);
        io.Colour(block->colour);
        io.Font(block->font);
        io.Colour(block->fontColour);
        io.Int(block->justification);
    }
    io.Colour(d.actionConnectionColour);
    io.Colour(d.trueConnectionColour);
    io.Colour(d.falseConnectionColour);
    io.Int(d.textWidth);
    io.Int(d.textHeight);
    io.Font(d.textFont);
    io.Colour(d.textFontColour);
    io.Int(d.textJustification);
    io.Colour(d.gridColour);
    io.Int(d.gridDisplay);
    io.Int(d.blockNumberDisplay);
    // Archives below schema 4 end before this field, so a load from them keeps the value the copy
    // already holds.
    if (withSmoothScrolling) io.Int(d.smoothScrolling);
}

struct Store {
    TlvArchiveWriter& w;
    void Int(std::int32_t& v) { w.WriteInt32(v); }
    void Colour(TlvColour& v) { w.WriteDword(v); }
    // A font goes as its raw 60 bytes, uninterpreted.
    void Font(TlvFontImage& f) { w.WriteBytes(f); }
};

struct Load {
    TlvArchiveReader& r;
    void Int(std::int32_t& v) { v = r.ReadInt32(); }
    void Colour(TlvColour& v) { v = r.ReadDword(); }
    void Font(TlvFontImage& f) { r.ReadBytes(f); }
};

void AlignSize(std::int32_t& width, std::int32_t& height) {
    TlvSize size{width, height};
    // The grid's rounding is applied to both dimensions together through a TlvSize.
    TlvGrid::AlignSizeTo16(size);
    width = size.cx;
    height = size.cy;
}

bool IsSound(const TlvSelkinDefaults& d) {
    const auto sizeOk = [](std::int32_t w, std::int32_t h) { return w >= 0 && h >= 0; };
    const auto justificationOk = [](std::int32_t j) { return j >= 0 && j <= TlvSelkinDefaults::kMaxJustification; };
    for (const TlvSelkinDefaults::Block* b : {&d.actionBlock, &d.conditionBlock, &d.continueBlock})
        if (!sizeOk(b->width, b->height) || !justificationOk(b->justification)) return false;
    return sizeOk(d.textWidth, d.textHeight) && justificationOk(d.textJustification);
}

}  // namespace

TlvFontImage TlvSelkinDefaults::DefaultFont() {
    TlvFontImage f{};
    // The fields sit at fixed byte offsets of the image. Every byte not set here, bytes 4 to 15
    // included, stays zero from the value-initialised array.
    tlv_record::PutInt32(f, 0, -13);   // height
    tlv_record::PutInt32(f, 16, 700);  // weight
    // italic, underline, strike-out and character set (20..23) stay 0
    f[24] = 4;     // output precision
    f[25] = 0x20;  // clipping precision
    f[26] = 2;     // quality
    f[27] = 4;     // pitch and family
    // Copies five characters without a terminator; the zero bytes that follow end the face name.
    std::memcpy(f.data() + 28, "Arial", 5);
    return f;
}

TlvSelkinDefaults::TlvSelkinDefaults(int m_creationParameter) : creationParameter(m_creationParameter) {
    actionBlock.colour = TlvRgb(128, 192, 255);
    // Only the condition block differs in size from the Block defaults: 96 by 64 instead of 96 by
    // 48.
    conditionBlock.height = 64;
    conditionBlock.colour = TlvRgb(128, 255, 192);
    continueBlock.colour = TlvRgb(192, 128, 255);
}

TlvSelkinDefaults& TlvSelkinDefaults::operator=(const TlvSelkinDefaults& other) {
    // Assigning one std::tie tuple to another copies each listed field, so the creation parameter
    // stays as it was.
    if (this != &other) Fields(*this) = Fields(other);
    return *this;
}

bool TlvSelkinDefaults::operator==(const TlvSelkinDefaults& other) const {
    return creationParameter == other.creationParameter && Fields(*this) == Fields(other);
}

void TlvSelkinDefaults::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        VisitFields(*this, Store{ar.Writer()}, true);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    // Starting from a copy of *this means that a field the schema lacks keeps its present value in
    // the result.
    TlvSelkinDefaults read(*this);
    VisitFields(read, Load{r}, schema > 3);
    if (!r.IsOk()) return;
    // For schemas 1 and 2 the sizes are snapped to the grid before the range check, so the check
    // sees the adjusted values.
    if (schema < 3) {
        for (Block* b : {&read.actionBlock, &read.conditionBlock, &read.continueBlock}) AlignSize(b->width, b->height);
        AlignSize(read.textWidth, read.textHeight);
    }
    if (!IsSound(read)) return r.Fail("flowchart defaults out of range");
    *this = read;
    creationParameter = read.creationParameter;
}
