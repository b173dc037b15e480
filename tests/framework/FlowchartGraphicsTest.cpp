/*
 * Covers the flowchart drawing pieces: the base graphic's rectangle, hit test, alignment and copy;
 * the grid's static alignment helpers and its dot drawing; archive round trips of both; and the
 * defaults record. The defaults are checked for their initial values, equality, loading of older
 * schemas, and refusal of bad values. RecordingPainter stands in for a painter: it reports a fixed
 * clip box and collects each pixel and colour drawn, so whole sets can be compared. Archive work
 * goes through the strategytest helpers, which store a record and load it back.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "StrategyTestSupport.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/strategy/TlvSelkinBaseGraphic.h"
#include "framework/strategy/TlvSelkinDefaults.h"

using strategytest::Load;
using strategytest::Record;
using strategytest::RoundTrip;
using strategytest::WithSchema;

namespace {

// The painter reports the clip it is given and remembers each drawn point and colour.
class RecordingPainter : public TlvPainter {
public:
    TlvRect clip;
    // Sets count a repeated pixel or colour once, so the comparison checks coverage, not draw
    // order.
    std::set<std::pair<int, int>> pixels;
    std::set<TlvColour> colours;
    TlvRect GetClipBox() const override { return clip; }
    void SetPixel(int x, int y, TlvColour colour) override {
        pixels.insert({x, y});
        colours.insert(colour);
    }
};

}  // namespace

// ---------------------------------------------------------------- graphic and grid

TEST(TlvSelkinBaseGraphic, RectangleRules) {
    // The hit test is half-open: the left and top edges are inside, while x 10 and y 10 are
    // outside.
    TlvSelkinBaseGraphic g(0, 0, 10, 10);
    const struct {
        int x, y;
        bool inside;
    } hits[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false}};
    for (const auto& h : hits) EXPECT_EQ(g.HitTest(h.x, h.y), h.inside) << h.x << "," << h.y;

    // The corners are normalised: (10, 20) and (0, 5) become left 0, top 5, right 10, bottom 20.
    g.SetRect(10, 20, 0, 5);
    EXPECT_EQ(g.GetRect(), (TlvRect{0, 5, 10, 20}));
    g.Offset(-3, 4);
    EXPECT_EQ(g.GetBoundingRect(), (TlvRect{-3, 9, 7, 24}));
    g.SetRect(-17, 17, 31, -9);
    // The normalised rect {-17, -9, 31, 17} is truncated toward zero to multiples of 8: {-16, -8,
    // 24, 16}.
    g.AlignRectTo8();
    EXPECT_EQ(g.GetRect(), (TlvRect{-16, -8, 24, 16}));

    g.SetName("block");
    g.SetColour(TlvRgb(1, 2, 3));
    // TlvRgb puts red in the low byte: (1, 2, 3) gives 0x030201.
    EXPECT_EQ(g.GetColour(), 0x030201u);
    TlvSelkinBaseGraphic copy;
    copy.CopyGraphic(g);
    EXPECT_EQ(copy.GetRect(), g.GetRect());
    EXPECT_EQ(copy.GetColour(), g.GetColour());
    EXPECT_EQ(copy.GetName(), "block");
}

// AlignTo16 and AlignTo8 truncate toward zero (-31 gives -16 and -24), while AlignDown16 floors
// (-31 gives -32). CentreInCell16 adds 8 to the truncated value: -31 gives -16 + 8 = -8, and 0
// gives 8.
TEST(TlvGrid, AlignmentTruncatesTowardZeroExceptAlignDown) {
    const struct {
        int value, to16, to8, down16, centre;
    } cases[] = {
        {31, 16, 24, 16, 24}, {-31, -16, -24, -32, -8}, {16, 16, 16, 16, 24}, {0, 0, 0, 0, 8}, {7, 0, 0, 0, 8},
    };
    for (const auto& c : cases) {
        // Each helper gets its own copy, since each changes its argument in place.
        int a = c.value, b = c.value, d = c.value, e = c.value;
        EXPECT_EQ(TlvGrid::AlignTo16(a), c.to16) << c.value;
        EXPECT_EQ(a, c.to16);
        EXPECT_EQ(TlvGrid::AlignTo8(b), c.to8) << c.value;
        TlvGrid::AlignDown16(d);
        EXPECT_EQ(d, c.down16) << c.value;
        EXPECT_EQ(TlvGrid::CentreInCell16(e), c.centre) << c.value;
    }
    TlvSize size{100, -50};
    // Each coordinate is truncated toward zero: 100 gives 96, and -50 gives -48.
    TlvGrid::AlignSizeTo16(size);
    EXPECT_EQ(size, (TlvSize{96, -48}));
    TlvPoint p{33, -33};
    TlvGrid::AlignPointTo16(p);
    EXPECT_EQ(p, (TlvPoint{32, -32}));
    TlvPoint q{33, -33};
    TlvGrid::AlignPointTo8(q);
    EXPECT_EQ(q, (TlvPoint{32, -32}));
}

TEST(TlvGrid, DrawsOneDotPerCellOfTheClipBoxWhenShown) {
    TlvGrid grid;
    grid.SetColour(TlvRgb(9, 8, 7));
    RecordingPainter painter;
    painter.clip = {5, 5, 40, 40};
    // A new grid is hidden, so Draw paints nothing.
    grid.Draw(painter);
    EXPECT_TRUE(painter.pixels.empty());  // not shown

    grid.SetShown(true);
    grid.Draw(painter);
    std::set<std::pair<int, int>> expected;
    // For the clip 5..40, the dots fall at 0, 16, 32 and 48 on each axis: from the aligned-down
    // start to one cell past the edge.
    for (int y : {0, 16, 32, 48})
        for (int x : {0, 16, 32, 48}) expected.insert({x, y});
    EXPECT_EQ(painter.pixels, expected);
    EXPECT_EQ(painter.colours, std::set<TlvColour>{TlvRgb(9, 8, 7)});

    RecordingPainter base;
    base.clip = {0, 0, 100, 100};
    // The base graphic's Draw paints nothing.
    TlvSelkinBaseGraphic(0, 0, 10, 10).Draw(base);
    EXPECT_TRUE(base.pixels.empty());
}

TEST(TlvSelkinBaseGraphic, ArchiveRoundTrip) {
    TlvSelkinBaseGraphic g(-5, 6, 70, 80);
    g.SetColour(0x00ABCDEF);
    g.SetName("G");
    g.SetId(12);
    g.SetReferenceCount(3);
    // RoundTrip stores the graphic and loads a new object, which must keep the rect, colour, name,
    // id and reference count.
    auto back = RoundTrip(g);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRect(), (TlvRect{-5, 6, 70, 80}));
    EXPECT_EQ(back->GetColour(), 0x00ABCDEFu);
    EXPECT_EQ(back->GetName(), "G");
    EXPECT_EQ(back->GetId(), 12);
    EXPECT_EQ(back->GetReferenceCount(), 3);

    // The grid is stored as its base graphic; the shown flag is not kept.
    TlvGrid grid;
    grid.SetRect(1, 2, 3, 4);
    grid.SetShown(true);
    auto grid2 = RoundTrip(grid);
    ASSERT_NE(grid2, nullptr);
    EXPECT_EQ(grid2->GetRect(), (TlvRect{1, 2, 3, 4}));
    EXPECT_FALSE(grid2->IsShown());
    // A clone of the loaded grid is still a TlvGrid, so the grid's own class comes back through
    // the archive.
    EXPECT_NE(dynamic_cast<TlvGrid*>(grid2->CloneGraphic().get()), nullptr);
}

// ---------------------------------------------------------------- flowchart defaults

TEST(TlvSelkinDefaults, NewRecordHasTheDefaults) {
    // A default-constructed record must hold these initial values.
    const TlvSelkinDefaults d;
    EXPECT_EQ(d.creationParameter, 2);
    EXPECT_EQ(d.background, TlvRgb(255, 255, 255));
    EXPECT_EQ(d.actionBlock.width, 96);
    EXPECT_EQ(d.actionBlock.height, 48);
    EXPECT_EQ(d.actionBlock.colour, TlvRgb(128, 192, 255));
    EXPECT_EQ(d.conditionBlock.height, 64);
    EXPECT_EQ(d.conditionBlock.colour, TlvRgb(128, 255, 192));
    EXPECT_EQ(d.continueBlock.colour, TlvRgb(192, 128, 255));
    EXPECT_EQ(d.actionBlock.justification, 1);
    EXPECT_EQ(d.textWidth, 192);
    EXPECT_EQ(d.textHeight, 128);
    EXPECT_EQ(d.textJustification, 0);
    EXPECT_EQ(d.gridDisplay, 1);
    EXPECT_EQ(d.blockNumberDisplay, 1);
    EXPECT_EQ(d.smoothScrolling, 0);

    // height -13, width/escapement/orientation 0, weight 700, then the byte fields and "Arial"
    TlvFontImage font{};
    const std::uint8_t head[] = {0xF3, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0xBC, 0x02, 0, 0, 0, 0, 0, 0, 4, 0x20, 2, 4, 'A', 'r', 'i', 'a', 'l'};
    // The image starts zeroed and takes the head, so each byte after "Arial" must be zero in all
    // four fonts.
    std::copy(std::begin(head), std::end(head), font.begin());
    for (const TlvFontImage* f : {&d.actionBlock.font, &d.conditionBlock.font, &d.continueBlock.font, &d.textFont})
        EXPECT_EQ(*f, font);
}

TEST(TlvSelkinDefaults, RoundTripAndAssignment) {
    // The constructor argument sets creationParameter.
    TlvSelkinDefaults d(7);
    d.background = 1;
    d.actionBlock = {100, 50, 2, {}, 3, 2};
    // A byte deep in the font image shows that the whole image travels, not just its head.
    d.actionBlock.font[59] = 0x5A;
    d.conditionBlock.width = 33;
    d.continueBlock.fontColour = 4;
    d.trueConnectionColour = 5;
    d.falseConnectionColour = 6;
    d.textFont[0] = 1;
    d.textJustification = 2;
    d.gridColour = 7;
    d.gridDisplay = 0;
    d.smoothScrolling = 1;
    auto back = RoundTrip(d);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == d);

    TlvSelkinDefaults assigned(3);
    // Assignment copies every field but creationParameter, which keeps 3. Once that is set to 7,
    // equality holds, so == does compare it.
    assigned = d;
    EXPECT_EQ(assigned.creationParameter, 3);
    assigned.creationParameter = 7;
    EXPECT_TRUE(assigned == d);
}

TEST(TlvSelkinDefaults, OlderSchemasAlignSizesOrLackSmoothScrolling) {
    TlvSelkinDefaults stored;
    stored.actionBlock.width = 100;
    stored.actionBlock.height = 50;
    stored.textWidth = 100;
    stored.textHeight = 50;
    stored.smoothScrolling = 1;
    // Each record has the current bytes minus their last four, labelled with an older schema
    // number.
    auto olderRecord = [&stored](std::uint16_t schema) {
        // The older forms end before the smooth-scrolling flag.
        return Record(WithSchema(TlvSelkinDefaults::StaticClass(), schema), [&stored](TlvArchiveWriter& w) {
            TlvArchiveWriter full;
            stored.Serialize(full);
            const auto& bytes = full.Bytes();
            w.WriteBytes(std::span(bytes).first(bytes.size() - 4));
        });
    };
    auto schema2 = Load<TlvSelkinDefaults>(olderRecord(2));
    ASSERT_NE(schema2, nullptr);
    // Schema 2 aligns stored sizes to 16 (100 gives 96, 50 gives 48), while schema 3 keeps them as
    // stored. Both leave smoothScrolling at 0.
    EXPECT_EQ(schema2->actionBlock.width, 96);
    EXPECT_EQ(schema2->actionBlock.height, 48);
    EXPECT_EQ(schema2->textWidth, 96);
    EXPECT_EQ(schema2->textHeight, 48);
    EXPECT_EQ(schema2->conditionBlock.height, 64);
    EXPECT_EQ(schema2->smoothScrolling, 0);

    auto schema3 = Load<TlvSelkinDefaults>(olderRecord(3));
    ASSERT_NE(schema3, nullptr);
    EXPECT_EQ(schema3->actionBlock.width, 100);
    EXPECT_EQ(schema3->actionBlock.height, 50);
    EXPECT_EQ(schema3->smoothScrolling, 0);
}

TEST(TlvSelkinDefaults, LoadingRefusesNegativeSizesAndUnknownJustification) {
    // Builds a default record, applies one change, and returns the stored bytes.
    const auto with = [](auto change) {
        TlvSelkinDefaults d;
        change(d);
        return strategytest::Store(d);
    };
    const std::vector<std::uint8_t> bad[] = {
        with([](TlvSelkinDefaults& d) { d.conditionBlock.width = -1; }),
        with([](TlvSelkinDefaults& d) { d.textHeight = -16; }),
        with([](TlvSelkinDefaults& d) { d.continueBlock.justification = 3; }),
        with([](TlvSelkinDefaults& d) { d.textJustification = -1; }),
    };
    // Each record breaks one rule, and loading it must give nullptr rather than a corrected
    // object.
    for (const auto& bytes : bad) EXPECT_EQ(Load<TlvSelkinDefaults>(bytes), nullptr);
}
