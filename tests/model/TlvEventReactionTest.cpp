/*
 * Tests event/reactions against the shipped event and reaction definitions. It covers defaults and
 * reaction targets, copying that follows each definition's value kinds, the download text of
 * passes 1 to 4, reports, use counts on points, data set updates, archives, and how an operand's
 * type mask selects the list its item is found in. The fixture builds a digital unit with points
 * in known slots and makes event/reactions from a kind and two definition ids. A recording report
 * turns report calls into text lines, so a whole report can be compared at once.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

#include "ModelTestSupport.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvReportDocument.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvModelClasses.h"
#include "model/TlvPidLoop.h"
#include "support/ScratchFolder.h"

using modeltest::ModelTest;

namespace {

// Shipped digital definitions.
constexpr int kPointOn = 1;            // event on a digital point
// Its value holds two 16-bit masks: the low half is must-on and the high half must-off, as the
// tests set them.
constexpr int kPointsMatchMasks = 11;  // event, value kind 4
constexpr int kAlways = 14;            // event, value kind 0
constexpr int kCounterAtLeast = 3;     // event, value kind 1
constexpr int kSetOutputsFromMasks = 3;  // reaction, value kind 4, second value kind 0
constexpr int kEnableEventReaction = 9;  // reaction on an event/reaction
constexpr int kTurnOnOutput = 1;         // reaction on a digital output
constexpr int kNoDigitalReaction = 14;
// Shipped analog definitions.
constexpr int kInputAtLeast = 1;  // event with the index flag, float value
constexpr int kNoAnalogReaction = 13;

constexpr TlvTypeMask kDigitalKind{0, 0x08, 0, 0, 0};
constexpr TlvTypeMask kAnalogKind{0, 0x10, 0, 0, 0};

// Lines of a report; labels are marked with [ ] around their padded text.
class RecordingReport : public TlvReportDocument {
public:
    // Starts with one empty line, so AppendText always has a line to extend; NewLine opens the
    // next.
    std::vector<std::string> lines{""};
    // Pads text to the width and brackets it when effects is nonzero. A label "NAME:" in width 20
    // becomes "[NAME:               ]", and the value text is added to the same line after it.
    void AppendText(const TlvTalvaneString& text, int effects, unsigned width) override {
        std::string s = text.str();
        if (s.size() < width) s.resize(width, ' ');
        lines.back() += effects != 0 ? "[" + s + "]" : s;
    }
    void NewLine() override { lines.emplace_back(); }
};

class EventReaction : public ModelTest {
protected:
    // A digital unit of 20 point slots with digital points 1..4 in slots 0, 15, 16 and 19.
    void DigitalUnitWithPoints() {
        auto unit = MakeUnit<TlvDigitalIoUnit>("Unit1", 1, modeltest::kDigital16);
        // Twenty slots, so points can sit in slots 16 and 19, past the first sixteen slots that
        // mask events reach.
        unit->SetPointCount(20);
        unit->AllocPointSlots(20, true);
        const int slots[] = {0, 15, 16, 19};
        for (int i = 0; i < 4; ++i) {
            auto point = MakePoint<TlvDigitalPoint>(("Sw" + std::to_string(i + 1)).c_str(), i + 1, 1, slots[i],
                                                    TlvModelMasks::kDigitalInputPoint);
            ASSERT_EQ(data.AddItem(point.get()), 1);
            // Each point is both stored and entered in the unit's slot table with its mask and id;
            // mask events find points by slot position.
            unit->SetPointSlot(slots[i], {TlvModelMasks::kDigitalInputPoint, i + 1});
        }
        ASSERT_EQ(data.AddItem(unit.get()), 1);
    }

    // Builds an event/reaction named ER1 on unit 1, with id 50 unless one is given; it is not
    // added to the data set.
    TlvEventReaction Make(const TlvTypeMask& kind, int eventDef, int reactionDef, int id = 50) {
        TlvEventReaction er(1, &context);
        er.SetName("ER1");
        er.SetId(id);
        er.SetTypeMask(kind);
        er.ioUnitId = 1;
        er.eventDefinitionId = eventDef;
        er.reactionDefinitionId = reactionDef;
        return er;
    }

    // Returns the text of one pass and, when asked, stores the pass's status in *result.
    std::string Download(TlvEventReaction& er, int pass, int* result = nullptr) {
        std::ostringstream out;
        const int r = er.WriteDownload(out, pass);
        if (result != nullptr) *result = r;
        return out.str();
    }

    // Returns -100 when the point cannot be fetched, so a missing point never passes for one with
    // 0 uses.
    int References(int pointId) {
        auto p = Fetch<TlvDigitalPoint>(pointId, TlvModelMasks::kDigitalPoints);
        return p ? p->GetTotalReferenceCount() : -100;
    }
};

}  // namespace

// Both reaction fields start at -1. GetReactionTargetId gives the reaction item only for the
// reaction on an event/reaction (9), not for the one on a digital output (1).
TEST_F(EventReaction, NewObjectAndTargets) {
    TlvEventReaction er(1, &context);
    EXPECT_EQ(er.reactionDefinitionId, -1);
    EXPECT_EQ(er.reactionItemId, -1);
    EXPECT_EQ(er.eventIndex, 0);
    EXPECT_EQ(er.GetReactionTargetId(), -1);  // no definition
    er.SetTypeMask(kDigitalKind);
    er.reactionItemId = 77;
    er.reactionDefinitionId = kTurnOnOutput;
    EXPECT_EQ(er.GetReactionTargetId(), -1);
    er.reactionDefinitionId = kEnableEventReaction;
    EXPECT_EQ(er.GetReactionTargetId(), 77);
    EXPECT_TRUE(er.UsesItem(77));
    EXPECT_FALSE(er.UsesItem(-2));
    std::vector<TlvWatchAttribute> attributes;
    EXPECT_EQ(er.GetWatchAttributes(attributes), 1);
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[3].mask, 8u);
    EXPECT_EQ(attributes[3].textId, 61288);
}

// Copying follows value kinds. With event Always (kind 0), eventValue is not copied. Reaction kind
// 4 copies reactionValue, and second value kind 0 does not copy reactionValue2. Copy construction
// leaves uncopied values at 0, while assignment keeps the target's own 55 and 66. After the event
// changes to Counter at least (kind 1), eventValue is copied as 77.
TEST_F(EventReaction, CopyTakesValuesOnlyByTheirDefinitionsValueKinds) {
    TlvEventReaction er = Make(kDigitalKind, kAlways, kSetOutputsFromMasks);
    er.eventValue = 77;
    er.reactionValue = 88;   // value kind 4: copied
    er.reactionValue2 = 99;  // second value kind 0: not copied
    er.eventIndex = 4;
    const TlvEventReaction copy(er);
    EXPECT_EQ(copy.eventValue, 0u);
    EXPECT_EQ(copy.reactionValue, 88u);
    EXPECT_EQ(copy.reactionValue2, 0u);
    EXPECT_EQ(copy.eventIndex, 4);

    TlvEventReaction target = Make(kDigitalKind, kAlways, kSetOutputsFromMasks);
    target.eventValue = 55;
    target.reactionValue2 = 66;
    target = er;
    EXPECT_EQ(target.eventValue, 55u);
    EXPECT_EQ(target.reactionValue, 88u);
    EXPECT_EQ(target.reactionValue2, 66u);

    er.eventDefinitionId = kCounterAtLeast;
    target = er;
    EXPECT_EQ(target.eventValue, 77u);
}

// Pass 1 writes security and name, pass 3 the name and a comma, and pass 4 nothing while returning
// 1. Pass 2 writes four lines: unit and definitions, event operand, reaction operand, then index,
// group and name.
TEST_F(EventReaction, DigitalDownloadWritesMaskPairsSwappedAndTheGroupOperand) {
    DigitalUnitWithPoints();
    TlvEventReaction er = Make(kDigitalKind, kPointsMatchMasks, kSetOutputsFromMasks);
    // 3 | 4<<16 is 262147. Pass 2 writes it with its halves swapped, as 4 | 3<<16 = 196612. The
    // reaction value 1 | 2<<16 = 131073 is written the same way, as 2 | 1<<16 = 65538.
    er.eventValue = 3u | (4u << 16);  // must-on 3, must-off 4
    er.reactionValue = 1u | (2u << 16);
    er.scanOnRun = 1;
    er.interruptOnEvent = 1;
    // Index 17 lies in 16..31, the range of group G2 below on the same unit, so once both are
    // stored the last line names )G2 instead of 0.
    er.index = 17;
    er.SetSecurity(2);
    int result = 0;
    EXPECT_EQ(Download(er, 1, &result), "2 E/R %~ER1\n");
    EXPECT_EQ(Download(er, 3), " %~ER1 ,\n");
    EXPECT_EQ(Download(er, 4, &result), "");
    EXPECT_EQ(result, 1);
    // Not yet stored: every line is written, the result is 0.
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 11 192\n0 196612 0 \n3 0 65538 0 \n17 0 %~ER1 EventReaction\n");
    EXPECT_EQ(result, 0);

    TlvEventReactionGroup group(1, &context);
    group.SetName("G2");
    group.SetId(5);
    group.ioUnitId = 1;
    group.firstIndex = 16;
    group.lastIndex = 31;
    // With the group and the event/reaction both stored, pass 2 finds the group and returns 1.
    ASSERT_EQ(data.AddItem(&group), 1);
    ASSERT_EQ(data.AddItem(&er), 1);
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 11 192\n0 196612 0 \n3 0 65538 0 \n17 )G2 %~ER1 EventReaction\n");
    EXPECT_EQ(result, 1);

    // An event on a point names it; a reaction on an event/reaction names that.
    er = Make(kDigitalKind, kPointOn, kEnableEventReaction);
    // Event item 2 is point Sw2, written as ~Sw2. Reaction item 50 is this event/reaction's own
    // id, written by name as %~ER1.
    er.eventItemId = 2;
    er.reactionItemId = 50;
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 1 0\n~Sw2 0 0 \n9 %~ER1 0 0 \n0 0 %~ER1 EventReaction\n");
    EXPECT_EQ(result, 1);
    er.eventItemId = 99;  // missing item: stops after the code line
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 1 0\n");
    EXPECT_EQ(result, 0);
    // An unknown unit stops the pass before any text is written.
    er.ioUnitId = 7;
    EXPECT_EQ(Download(er, 2, &result), "");
    EXPECT_EQ(result, 0);
}

// The float operand 1234.5 is written with four decimals in the download and with three in the
// report. The same text must come out under a German locale, whose C number formatting uses a
// decimal comma.
TEST_F(EventReaction, AnalogDownloadAndReportDoNotDependOnTheLocale) {
    auto unit = MakeUnit<TlvAnalogIoUnit>("AU", 1, modeltest::kAnalogRack64);
    ASSERT_EQ(data.AddItem(unit.get()), 1);
    auto point = MakePoint<TlvAnalogPoint>("AI1", 2, 1, 0, TlvModelMasks::kAnalogInputPoint);
    ASSERT_EQ(data.AddItem(point.get()), 1);
    TlvEventReaction er = Make(kAnalogKind, kInputAtLeast, kNoAnalogReaction);
    er.eventItemId = 2;
    // FloatBits puts the float's bit pattern into the 32-bit value field.
    er.eventValue = TlvPidLoop::FloatBits(1234.5f);
    er.eventIndex = 5;
    ASSERT_EQ(data.AddItem(&er), 1);
    const std::string expected = "%AU 101 0\n~AI1 1234.5000 21 \n113 0 0 0 \n0 0 %~ER1 EventReaction\n";
    EXPECT_EQ(Download(er, 2), expected);
    RecordingReport report;
    er.WriteReport(report, false);
    const auto reportLines = report.lines;
    EXPECT_NE(std::find(reportLines.begin(), reportLines.end(), "[Compare Value:      ]1234.500"), reportLines.end());

    // The current locale name is copied before any change, because the string setlocale returns
    // may be overwritten by its next call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // Skips where the locale is missing. Otherwise the old locale is restored before any
    // expectation, so a failed check cannot leave the process in the German locale.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale on this machine";
    const std::string german = Download(er, 2);
    RecordingReport germanReport;
    er.WriteReport(germanReport, false);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(german, expected);
    EXPECT_EQ(germanReport.lines, reportLines);
}

// A full report (true) gives one labelled line per field and shows the must-on and must-off halves
// of eventValue as separate masks. It ends with three empty lines.
TEST_F(EventReaction, ReportShowsMasksAndEndsAtAMissingItem) {
    DigitalUnitWithPoints();
    TlvEventReaction er = Make(kDigitalKind, kPointsMatchMasks, kNoDigitalReaction);
    er.eventValue = 3u | (4u << 16);
    er.scanOnRun = 1;
    er.enabled = 1;
    er.SetDescription("the description");
    RecordingReport report;
    er.WriteReport(report, true);
    const std::vector<std::string> expected = {
        "[NAME:               ]ER1",
        "[DESCRIPTION:        ]the description",
        "[I/O UNIT:           ]Unit1",
        "[SCAN ON RUN:        ]Yes",
        "[INTERRUPT ON EVENT: ]No",
        "[EVENT TYPE:         ]Points Match Masks",
        "[MUST ON MASK:       ]3",
        "[MUST OFF MASK:      ]4",
        "[REACTION TYPE:      ]No Reaction",
        "[ENABLE:             ]Enabled",
        "[SECURITY:           ]0",
        "[REFERENCE COUNT:    ]0",
        "",
        "",
        ""};
    EXPECT_EQ(report.lines, expected);

    er = Make(kDigitalKind, kPointOn, kNoDigitalReaction);
    er.eventItemId = 99;
    RecordingReport cut;
    er.WriteReport(cut, false);
    // A missing event item ends the report right after the event type line, leaving only the new
    // empty line after it.
    ASSERT_EQ(cut.lines.size(), 6u);
    EXPECT_EQ(cut.lines[4], "[EVENT TYPE:         ]Point On");
    EXPECT_EQ(cut.lines[5], "");
}

// With all 32 mask bits set, only the points in slots 0 and 15 are counted, twice each, once per
// mask half. The point in slot 16 counts once, through the reaction item, and the one in slot 19
// not at all. Removing the references brings every count back to 0.
TEST_F(EventReaction, ReferencesReachOnlyTheFirstSixteenSlots) {
    DigitalUnitWithPoints();
    TlvEventReaction er = Make(kDigitalKind, kPointsMatchMasks, kTurnOnOutput);
    er.eventValue = 0xFFFFFFFFu;  // every slot must be on and off
    er.reactionItemId = 3;        // the point in slot 16, by the reaction's item
    er.UpdateItemReferences(true);
    EXPECT_EQ(References(1), 2);
    EXPECT_EQ(References(2), 2);
    EXPECT_EQ(References(3), 1);
    EXPECT_EQ(References(4), 0);
    er.UpdateItemReferences(false);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(References(id), 0) << id;

    // A missing event item stops everything that follows.
    er = Make(kDigitalKind, kPointOn, kTurnOnOutput);
    er.eventItemId = 99;
    er.reactionItemId = 1;
    // Event item 99 does not exist, so the reaction item 1 is never counted either.
    er.UpdateItemReferences(true);
    EXPECT_EQ(References(1), 0);
}

// Loads two small definition files so that an event on a group (15) and a reaction with a second
// mask value (2) exist. For the group event, pass 2 stops after the first line and returns 0. For
// the reaction, value 7 is written as is and the second value 1 | 2<<16 is written swapped, as
// 65538.
TEST_F(EventReaction, DownloadStopsAtAnEventOnAGroupAndSwapsASecondMaskPair) {
    testsupport::ScratchFolder folder;
    folder.Write("events.def", "2\n15,15,1172007,Group Scanned,1,80,&Group:,0, \n14,14,1172007,Always,0,0, ,0, \n");
    TlvDefinitionStore definitions;
    ASSERT_EQ(definitions.DigitalEvents().Load((folder.Path() / "events.def").string()), 1);
    folder.Write("reactions.def",
                 "2\n14,14,1172007,No Reaction,0,0,0, ,0,0, ,0, \n2,2,1172007,Pairs,0,0,0, ,0,1,&Value:,4,&Masks:\n");
    ASSERT_EQ(definitions.DigitalReactions().Load((folder.Path() / "reactions.def").string()), 1);
    // This definition store lives only until the test returns, so the shipped definitions are put
    // back at the end.
    context.SetDefinitions(&definitions);
    DigitalUnitWithPoints();
    TlvEventReaction er = Make(kDigitalKind, 15, kNoDigitalReaction);
    int result = 1;
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 15 0\n");
    EXPECT_EQ(result, 0);
    er = Make(kDigitalKind, 14, 2);
    er.reactionValue = 7;
    er.reactionValue2 = 1u | (2u << 16);
    EXPECT_EQ(Download(er, 2, &result), "%Unit1 14 0\n0 0 0 \n2 0 7 65538 \n0 0 %~ER1 EventReaction\n");
    context.SetDefinitions(&modeltest::ShippedDefinitions());
}

// UpdateItem finds the stored item by id (event/reaction 50, group 5) and replaces its fields; a
// fresh fetch shows every changed field.
TEST_F(EventReaction, DataSetUpdatesEventReactionsAndGroupsInPlace) {
    TlvEventReaction er = Make(kDigitalKind, kCounterAtLeast, kSetOutputsFromMasks);
    ASSERT_EQ(data.AddItem(&er), 1);
    TlvEventReactionGroup group(1, &context);
    group.SetName("G1");
    group.SetId(5);
    ASSERT_EQ(data.AddItem(&group), 1);

    TlvEventReaction changed = Make(kDigitalKind, kCounterAtLeast, kSetOutputsFromMasks);
    changed.SetDescription("new");
    changed.index = 9;
    changed.interruptOnEvent = changed.scanOnRun = changed.enabled = 1;
    changed.eventItemId = 4;
    changed.eventValue = 123;
    changed.eventIndex = 2;
    changed.reactionItemId = 6;
    changed.reactionIndex = 3;
    changed.reactionValue = 0x00020001;
    ASSERT_EQ(data.UpdateItem(&changed), 1);
    auto fresh = Fetch<TlvEventReaction>(50, TlvModelMasks::kEventReactions);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetDescription().str(), "new");
    EXPECT_EQ(fresh->index, 9);
    EXPECT_EQ(fresh->interruptOnEvent + fresh->scanOnRun + fresh->enabled, 3);
    EXPECT_EQ(fresh->eventItemId, 4);
    EXPECT_EQ(fresh->eventValue, 123u);
    EXPECT_EQ(fresh->eventIndex, 2);
    EXPECT_EQ(fresh->reactionItemId, 6);
    EXPECT_EQ(fresh->reactionIndex, 3);
    EXPECT_EQ(fresh->reactionValue, 0x00020001u);

    // The copy keeps the stored group's id 5, which is what lets UpdateItem find it.
    TlvEventReactionGroup changedGroup(group);
    changedGroup.ioUnitId = 4;
    changedGroup.firstIndex = 16;
    changedGroup.lastIndex = 31;
    ASSERT_EQ(data.UpdateItem(&changedGroup), 1);
    auto freshGroup = Fetch<TlvEventReactionGroup>(5, TlvModelMasks::kEventReactionGroups);
    ASSERT_NE(freshGroup, nullptr);
    EXPECT_EQ(freshGroup->ioUnitId, 4);
    EXPECT_EQ(freshGroup->firstIndex, 16);
    EXPECT_EQ(freshGroup->lastIndex, 31);
}

TEST_F(EventReaction, ArchiveRoundTripAndDamagedArchive) {
    TlvEventReaction er = Make(kDigitalKind, kCounterAtLeast, kSetOutputsFromMasks);
    er.index = 3;
    er.eventItemId = 4;
    er.eventValue = 0xDEADBEEF;
    er.reactionValue2 = 7;
    er.enabled = 1;
    TlvArchiveWriter w;
    w.WriteObject(&er);
    std::vector<std::uint8_t> bytes = w.TakeBytes();
    // The reader is given the context as well, so the read object has the same context as the one
    // written.
    const TlvClassRegistry registry = ModelBundleClasses();
    {
        TlvArchiveReader r(bytes, registry, &context);
        std::unique_ptr<TlvEventReaction> back;
        ASSERT_TRUE(r.TakeObject(back) && r.IsOk());
        EXPECT_EQ(back->GetName().str(), "ER1");
        EXPECT_EQ(back->index, 3);
        EXPECT_EQ(back->eventItemId, 4);
        EXPECT_EQ(back->eventValue, 0xDEADBEEFu);
        EXPECT_EQ(back->reactionValue2, 7u);
        EXPECT_EQ(back->enabled, 1);
    }
    // Cutting the last 6 bytes must make the read fail or leave the reader not ok.
    bytes.resize(bytes.size() - 6);
    TlvArchiveReader r(bytes, registry, &context);
    std::unique_ptr<TlvEventReaction> back;
    EXPECT_FALSE(r.TakeObject(back) && r.IsOk());
}

// The list an operand's item is looked up in (use counts, saving, paste) and offered from by the
// editor. One answer serves an event's operand and a reaction's: the rows hold for both sides.
// Each row also names the kind of an item the operand must reach, as a paste maps an item only
// under a kind that meets its own.
TEST(EventReactionOperand, OperandMasksNameTheListOfTheirItems) {
    const TlvTypeMask digital{0xF0000000u, 0, 0, 0, 0}, analog{0, 3, 0, 0, 0}, loops{0, 0x204, 0, 0, 0},
        ers{0, 0x78, 0, 0, 0}, groups{0, 0x80, 0, 0, 0}, none{};
    struct Row {
        const char* what;
        TlvTypeMask operand, kind, item;
    } rows[] = {
        {"a point on or off: inputs, outputs, features", {0x500003FFu, 0, 0, 0, 0}, digital, {0x10000000u, 0, 0, 0, 0}},
        {"a counter feature", {0x1, 0, 0, 0, 0}, digital, {0x40000001u, 0, 0, 0, 0}},
        {"plain outputs alone", {0x10000000u, 0, 0, 0, 0}, digital, {0x10000000u, 0, 0, 0, 0}},
        {"analog inputs", {0, 1, 0, 0, 0}, analog, {0, 1, 0, 0, 0}},
        {"analog outputs", {0, 2, 0, 0, 0}, analog, {0, 2, 0, 0, 0}},
        {"the older loop kind reaches current loops", {0, 0x200, 0, 0, 0}, loops, {0, 4, 0, 0, 0}},
        {"the current loop kind reaches older loops", {0, 4, 0, 0, 0}, loops, {0, 0x200, 0, 0, 0}},
        {"digital event/reactions", {0, 0x08, 0, 0, 0}, ers, {0, 0x08, 0, 0, 0}},
        {"analog event/reactions", {0, 0x10, 0, 0, 0}, ers, {0, 0x10, 0, 0, 0}},
        {"groups", {0, 0x80, 0, 0, 0}, groups, {0, 0x80, 0, 0, 0}},
        // Several kinds: the first in the order features, outputs, analog, event/reactions,
        // groups, loops.
        {"features before analog", {0x2, 1, 0, 0, 0}, digital, {0x40000002u, 0, 0, 0, 0}},
        {"outputs before analog", {0x10000000u, 2, 0, 0, 0}, digital, {0x10000000u, 0, 0, 0, 0}},
        {"event/reactions before groups", {0, 0x88, 0, 0, 0}, ers, {0, 0x08, 0, 0, 0}},
        {"groups before loops", {0, 0x280, 0, 0, 0}, groups, {0, 0x80, 0, 0, 0}},
        // No item: none asked, plain inputs without a feature, kinds of no operand.
        {"no operand", {}, none, {}},
        {"plain inputs alone", {0x40000000u, 0, 0, 0, 0}, none, {}},
        {"unit types", {0, 0, 0x1, 0, 0x1}, none, {}},
        {"word 1 without an operand kind", {0, 0x100, 0, 0, 0}, none, {}},
    };
    // Each row compares all mask words of the result. Where an item kind is given, it also checks
    // that the result meets that kind, so a loop operand of either loop bit still reaches loops of
    // the other.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TlvTypeMask kind = TlvEventReaction::OperandItemFilter(row.operand);
        EXPECT_EQ(modeltest::MaskWords(kind), modeltest::MaskWords(row.kind));
        if (!row.item.IsEmpty()) EXPECT_TRUE(kind.Intersects(row.item));
    }
}
