/*
 * Tests TlvPidLoop through the ModelTest fixture: its defaults, its copies, which points and loops
 * it refers to, its text for the older kinds' values, and its archive form. Sample fills every
 * field with a distinct value. Store writes the loop as an object, and Read brings it back through
 * the model bundle's class registry, returning null on any failure. ExpectSameFields compares the
 * float fields by bit pattern, so NaN payloads count as well. One test builds a schema-3 record by
 * hand with OldForm to check that an older archive still reads, leaving the output type mask and
 * missing output name empty.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "ModelTestSupport.h"
#include "framework/archive/TlvArchive.h"
#include "model/TlvModelClasses.h"
#include "model/TlvPidLoop.h"

using modeltest::ModelTest;

namespace {

using modeltest::OldForm;

class PidLoop : public ModelTest {
protected:
    // A loop with a distinct value in every field.
    TlvPidLoop Sample() {
        TlvPidLoop l(1, &context);
        l.SetName("Loop1");
        l.SetId(9);
        l.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        l.SetDescription("heater");
        l.ioUnitId = 3;
        l.loopIndex = 5;
        l.inputSource = TlvPidLoop::kFromHost;
        l.input = TlvPidLoop::FloatBits(-1.5f);
        l.setpointSource = TlvPidLoop::kFromPidLoop;
        // All bits set, so a field narrowed or sign-extended on the way would show.
        l.setpoint = 0xFFFFFFFFu;
        l.outputSource = TlvPidLoop::kFromPoint;
        l.outputTypeMask = TlvModelMasks::kAnalogOutputPoint;
        l.outputPointId = 12;
        l.missingOutputName = "Gone_Valve";
        float f = 0.25f;
        // Gives the sixteen float fields 1.25, 2.25, 3.25 and so on, in this order, so two swapped
        // fields would not compare equal.
        for (float* p : {&l.scanRate, &l.gain, &l.integral, &l.derivative, &l.inputLowRange, &l.inputHighRange,
                         &l.setpointLowRange, &l.setpointHighRange, &l.outputLowerClamp, &l.outputUpperClamp,
                         &l.outputMaxChange, &l.outputMinChange, &l.outputUnderRangeValue, &l.outputOverRangeValue,
                         &l.feedForwardGain, &l.feedForwardInitial})
            *p = (f += 1.0f);
        l.pavexValue = -7;
        l.mode = 1;
        l.pavexWord1 = 0xBEEF;
        l.pavexWord2 = 0x1234;
        l.communicationEnabled = 0;
        // Two option bits together, so a reader that kept only one of them would fail.
        l.options = TlvPidLoop::kSquareRootInput | TlvPidLoop::kManualOutOfRange;
        l.algorithm = 6;
        l.initializeOn = 0;
        return l;
    }

    std::vector<std::uint8_t> Store(TlvPidLoop& loop) {
        TlvArchiveWriter w;
        w.WriteObject(&loop);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(w.IsOk());
        return w.TakeBytes();
    }

    std::unique_ptr<TlvPidLoop> Read(const std::vector<std::uint8_t>& bytes) {
        // The model bundle's classes let TakeObject make the object the archive names, at
        // whichever schema it was written.
        const TlvClassRegistry registry = ModelBundleClasses();
        TlvArchiveReader r(bytes, registry, &context);
        std::unique_ptr<TlvPidLoop> out;
        const bool ok = r.TakeObject(out);
        // A loop comes back only when both the take and the reader's overall state succeeded, so a
        // partly read object never reaches a test.
        return ok && r.IsOk() ? std::move(out) : nullptr;
    }
};

// newerFields: the output type mask and the missing output's name, which schema 3 lacks.
void ExpectSameFields(const TlvPidLoop& a, const TlvPidLoop& b, bool newerFields = true) {
    EXPECT_EQ(a.GetName().str(), b.GetName().str());
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetDescription().str(), b.GetDescription().str());
    EXPECT_EQ(a.GetTypeMask(), b.GetTypeMask());
    EXPECT_EQ(a.ioUnitId, b.ioUnitId);
    EXPECT_EQ(a.loopIndex, b.loopIndex);
    EXPECT_EQ(a.inputSource, b.inputSource);
    EXPECT_EQ(a.input, b.input);
    EXPECT_EQ(a.setpointSource, b.setpointSource);
    EXPECT_EQ(a.setpoint, b.setpoint);
    EXPECT_EQ(a.outputSource, b.outputSource);
    if (newerFields) {
        EXPECT_EQ(a.outputTypeMask, b.outputTypeMask);
        EXPECT_EQ(a.missingOutputName, b.missingOutputName);
    }
    EXPECT_EQ(a.outputPointId, b.outputPointId);
    for (auto m : {&TlvPidLoop::scanRate, &TlvPidLoop::gain, &TlvPidLoop::integral, &TlvPidLoop::derivative,
                   &TlvPidLoop::inputLowRange, &TlvPidLoop::inputHighRange, &TlvPidLoop::setpointLowRange,
                   &TlvPidLoop::setpointHighRange, &TlvPidLoop::outputLowerClamp, &TlvPidLoop::outputUpperClamp,
                   &TlvPidLoop::outputMaxChange, &TlvPidLoop::outputMinChange, &TlvPidLoop::outputUnderRangeValue,
                   &TlvPidLoop::outputOverRangeValue, &TlvPidLoop::feedForwardGain, &TlvPidLoop::feedForwardInitial})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.*m), std::bit_cast<std::uint32_t>(b.*m));
    EXPECT_EQ(a.pavexValue, b.pavexValue);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.pavexWord1, b.pavexWord1);
    EXPECT_EQ(a.pavexWord2, b.pavexWord2);
    EXPECT_EQ(a.communicationEnabled, b.communicationEnabled);
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.algorithm, b.algorithm);
    EXPECT_EQ(a.initializeOn, b.initializeOn);
}

}  // namespace

TEST_F(PidLoop, NewLoopDefaults) {
    TlvPidLoop l;
    EXPECT_EQ(l.ioUnitId, -1);
    EXPECT_EQ(l.outputPointId, -1);
    EXPECT_EQ(l.communicationEnabled, 1);
    EXPECT_EQ(l.GetInitializeOn(), 1);
    EXPECT_EQ(l.algorithm, 0);
    EXPECT_EQ(l.GetLoopIndex(), 0);
    EXPECT_EQ(l.input, 0u);
    EXPECT_EQ(l.gain, 0.0f);
    EXPECT_TRUE(l.outputTypeMask.IsEmpty());
    // SetInitializeOn returns the value it replaces, here the default 1.
    EXPECT_EQ(l.SetInitializeOn(7), 1);
    EXPECT_EQ(l.GetInitializeOn(), 7);
}

TEST_F(PidLoop, CopyCloneAndAssignmentKeepEveryFieldBitForBit) {
    TlvPidLoop s = Sample();
    s.input = 0x7FC00001u;  // a NaN payload must survive
    const TlvPidLoop copy(s);
    ExpectSameFields(copy, s);
    // CloneItem gives a base-class pointer; the dynamic_cast checks its real type before the
    // static_cast relies on it.
    auto clone = s.CloneItem();
    ASSERT_NE(dynamic_cast<TlvPidLoop*>(clone.get()), nullptr);
    ExpectSameFields(*static_cast<TlvPidLoop*>(clone.get()), s);
    TlvPidLoop target;
    target = s;
    ExpectSameFields(target, s);
}

TEST_F(PidLoop, UsesPointOnlyWherePointIdsAreMeant) {
    const TlvTypeMask analogIn{0, 1, 0, 0, 0};
    const TlvTypeMask analogOut{0, 2, 0, 0, 0};
    const TlvTypeMask digitalIn{0x40000000u, 0, 0, 0, 0};
    const TlvTypeMask digitalOut{0x10000000u, 0, 0, 0, 0};
    TlvPidLoop l;
    l.inputSource = TlvPidLoop::kFromHost;
    l.input = 12;  // a host initial value whose bits equal a point id
    l.setpointSource = TlvPidLoop::kFromPidLoop;
    l.setpoint = 13;
    l.outputPointId = 14;  // of a kind not known yet: either list
    // A host value and a loop id are not points, so 12 and 13 match nothing even though their bits
    // equal those ids.
    EXPECT_FALSE(l.UsesPoint(12, analogIn));
    EXPECT_FALSE(l.UsesPoint(13, analogIn));
    // While the output type mask is empty, output point 14 matches both the analog and the digital
    // output kinds.
    EXPECT_TRUE(l.UsesPoint(14, analogOut));
    EXPECT_TRUE(l.UsesPoint(14, digitalOut));
    l.inputSource = TlvPidLoop::kFromPoint;
    l.setpointSource = TlvPidLoop::kFromPoint;
    EXPECT_TRUE(l.UsesPoint(12, analogIn));
    EXPECT_TRUE(l.UsesPoint(13, analogOut));
    // -2 matches no source, not even a point source.
    EXPECT_FALSE(l.UsesPoint(-2, analogIn));
    // Digital and analog points are numbered apart: inputs and setpoints are analog points, the
    // output a point of its own kind's list.
    EXPECT_FALSE(l.UsesPoint(12, digitalIn));
    EXPECT_FALSE(l.UsesPoint(13, digitalOut));
    // Once the mask is set, only the output kind it names matches.
    l.outputTypeMask = analogOut;
    EXPECT_TRUE(l.UsesPoint(14, analogOut));
    EXPECT_FALSE(l.UsesPoint(14, digitalOut));
    l.outputTypeMask = digitalOut;
    EXPECT_TRUE(l.UsesPoint(14, digitalOut));
    EXPECT_FALSE(l.UsesPoint(14, analogOut));
}

// The uses that hold an item: a host output keeps the point it had but drives nothing, and a
// loop source is a loop id, never a point.
TEST_F(PidLoop, TheUsesThatHoldAPointOrALoop) {
    const TlvTypeMask analogIn{0, 1, 0, 0, 0};
    const TlvTypeMask analogOut{0, 2, 0, 0, 0};
    const TlvTypeMask tpoOut{0x10010000u, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::int32_t input, setpoint, output;  // sources
        bool readsPoint7, drivesPoint9, readsLoop7;
    } cases[] = {
        {"points in, point out", TlvPidLoop::kFromPoint, TlvPidLoop::kFromHost, TlvPidLoop::kFromPoint, true, true, false},
        {"setpoint point", TlvPidLoop::kFromHost, TlvPidLoop::kFromPoint, TlvPidLoop::kFromPoint, true, true, false},
        {"host output", TlvPidLoop::kFromPoint, TlvPidLoop::kFromHost, TlvPidLoop::kFromHost, true, false, false},
        {"loop input", TlvPidLoop::kFromPidLoop, TlvPidLoop::kFromHost, TlvPidLoop::kFromHost, false, false, true},
        {"loop setpoint", TlvPidLoop::kFromHost, TlvPidLoop::kFromPidLoop, TlvPidLoop::kFromHost, false, false, true},
    };
    for (const Case& c : cases) {
        TlvPidLoop l;
        l.inputSource = c.input;
        l.setpointSource = c.setpoint;
        // Input and setpoint hold the same 7, so only the sources decide whether 7 is read as a
        // point id or a loop id.
        l.input = l.setpoint = 7;
        l.outputSource = c.output;
        l.outputTypeMask = analogOut;
        l.outputPointId = 9;
        // Point 7 is read only where a source is kFromPoint, and never through a digital kind.
        EXPECT_EQ(l.ReadsPoint(7, analogIn), c.readsPoint7) << c.what;
        EXPECT_FALSE(l.ReadsPoint(7, tpoOut)) << c.what;  // inputs are analog points
        EXPECT_EQ(l.DrivesPoint(9, analogOut), c.drivesPoint9) << c.what;
        EXPECT_FALSE(l.DrivesPoint(9, tpoOut)) << c.what;  // digital point 9 is another point
        // A loop source refers to loop 7; the output's point 9 never counts as a loop.
        EXPECT_EQ(l.ReadsLoop(7), c.readsLoop7) << c.what;
        EXPECT_FALSE(l.ReadsLoop(9)) << c.what;
    }
}

TEST_F(PidLoop, TheOlderKindsOwnValuesNamed) {
    TlvPidLoop l;
    // A new loop is not of the current kind until kCurrentKindMask is set on it.
    EXPECT_FALSE(l.IsCurrentKind());
    l.SetTypeMask(TlvPidLoop::kCurrentKindMask);
    EXPECT_TRUE(l.IsCurrentKind());
    l.pavexValue = -3;
    l.setpointLowRange = -0.5f;
    l.setpointHighRange = 1234.25f;
    l.pavexWord1 = 65535;
    l.pavexWord2 = 0;
    // Integers print as given and floats in their shortest exact form, such as -0.5 and 1234.25.
    EXPECT_EQ(l.OlderKindValuesText(),
              "the pavex value -3, the setpoint range -0.5 to 1234.25 and the words 65535 and 0");
}

TEST_F(PidLoop, ArchiveRoundTripAndOlderSchemaWithoutOutputMask) {
    TlvPidLoop s = Sample();
    auto back = Read(Store(s));
    ASSERT_NE(back, nullptr);
    ExpectSameFields(*back, s);

    // Schema 3, as an older program wrote it: no output type mask.
    static TlvRuntimeClass schema3{"TlvPidLoop", 3, true, nullptr, nullptr};
    TlvArchiveWriter w;
    OldForm form(schema3, [&](TlvArchiveWriter& a) {
        TlvPidLoop l = Sample();
        a.WriteInt32(l.ioUnitId);
        a.WriteByte(l.loopIndex);
        // Unlike the current layout, the output point id follows the output source directly, with
        // no output type mask and no missing output name.
        for (std::uint32_t v : {static_cast<std::uint32_t>(l.inputSource), l.input,
                                static_cast<std::uint32_t>(l.setpointSource), l.setpoint,
                                static_cast<std::uint32_t>(l.outputSource), static_cast<std::uint32_t>(l.outputPointId)})
            a.WriteDword(v);
        // pavexValue and mode sit in float slots as raw bits; bit_cast carries them there and back
        // exactly.
        for (float v : {l.scanRate, std::bit_cast<float>(l.pavexValue), l.gain, l.integral, l.derivative,
                        std::bit_cast<float>(l.mode), l.inputLowRange, l.inputHighRange, l.setpointLowRange,
                        l.setpointHighRange, l.outputLowerClamp, l.outputUpperClamp, l.outputMaxChange,
                        l.outputMinChange, l.outputUnderRangeValue, l.outputOverRangeValue})
            a.WriteDword(std::bit_cast<std::uint32_t>(v));
        a.WriteWord(l.pavexWord1);
        a.WriteWord(l.pavexWord2);
        a.WriteDword(std::bit_cast<std::uint32_t>(l.feedForwardGain));
        a.WriteDword(std::bit_cast<std::uint32_t>(l.feedForwardInitial));
        a.WriteDword(l.options);
        a.WriteInt32(l.algorithm);
        a.WriteInt32(l.initializeOn);
        a.WriteInt32(l.communicationEnabled);
        // The shared item fields (name, id, description, type mask) follow the loop's own fields.
        l.SerializeItemPart(a);
    });
    w.WriteObject(&form);
    ASSERT_TRUE(w.IsOk());
    const std::vector<std::uint8_t> v3 = w.TakeBytes();
    auto old = Read(v3);
    ASSERT_NE(old, nullptr);
    ExpectSameFields(*old, s, false);
    // Fields that schema 3 lacks stay empty rather than taking a value from anywhere else.
    EXPECT_TRUE(old->outputTypeMask.IsEmpty());
    EXPECT_TRUE(old->missingOutputName.empty());
}

TEST_F(PidLoop, DamagedArchiveChangesNothing) {
    TlvPidLoop s = Sample();
    std::vector<std::uint8_t> bytes = Store(s);
    // Cutting the last 10 bytes makes the read fail, so Read returns null instead of a partial
    // loop.
    bytes.resize(bytes.size() - 10);
    EXPECT_EQ(Read(bytes), nullptr);
}

TEST_F(PidLoop, DataSetUpdatesALoopInPlace) {
    TlvPidLoop s = Sample();
    ASSERT_EQ(data.AddItem(&s), 1);
    TlvPidLoop changed = Sample();
    changed.gain = 42.0f;
    // Changed from the sample's analog output kind to the digital one, so the update must carry
    // the mask as well.
    changed.outputTypeMask = TlvModelMasks::kDigitalOutputPoint;
    changed.algorithm = 8;
    ASSERT_EQ(data.UpdateItem(&changed), 1);
    // Fetch reads loop 9 back from the PID loop list, so the checks see what the data set stored,
    // not the object that was passed in.
    auto fresh = Fetch<TlvPidLoop>(9, TlvModelMasks::kPidLoops);
    ASSERT_NE(fresh, nullptr);
    ExpectSameFields(*fresh, changed);
}
