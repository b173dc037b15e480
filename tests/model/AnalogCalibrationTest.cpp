/*
 * Drives analog-point calibration and custom scaling against an in-process device simulator. The
 * Calibration fixture starts a simulator with point behaviour installed and builds targets aimed
 * at its loopback TCP port. It also reads back the simulator's request log, so each test can check
 * both the result text and the exact reads and writes sent. Calibration tests preset point records
 * and layouts in the simulator, clear the log, call TlvAnalogCalibration, then compare values,
 * messages and the floats the device stored. The AnalogScaling tests need no device: they apply
 * two reference pairs to a TlvAnalogScaling and check the derived range ends or the refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TlvAnalogCalibration.h"
#include "model/TlvAnalogScaling.h"
#include "sim/DeviceSimulator.h"
#include "sim/PointBehaviour.h"
#include "sim/SerialFrontEnd.h"
#include "support/SimulatorClient.h"
#include "support/UnusedLoopbackPort.h"

namespace {

using testsupport::R;
using testsupport::W;

class Calibration : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::InstallPointBehaviour(device);
        // ASSERT in SetUp stops the test before any calibration call when the simulator fails to
        // start, and the simulator's error text is printed with the failure.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
    }
    // Module and channel select the point; everything else is fixed: the loopback host, the
    // simulator's own port and a 2000 ms timeout.
    TlvCalibrationTarget Target(int module, int channel) const {
        TlvCalibrationTarget target;
        target.pointName = "Temp";
        target.module = module;
        target.channel = channel;
        target.host = "127.0.0.1";
        target.port = device.TcpPort();
        target.timeoutMs = 2000;
        return target;
    }
    // The requests after the open: the layout probe and what the action asked.
    std::vector<std::string> RequestsFromProbe() const {
        std::vector<std::string> out;
        bool probed = false;
        // Requests before the first read of 0xF0100000 are dropped. From that read on, every
        // request, the read itself included, is kept in order and rendered by Req as R or W with
        // its address and length.
        for (const auto& r : device.Log()) {
            if (r.address == 0xF0100000 && r.kind == devsim::RequestKind::Read) probed = true;
            if (probed)
                out.push_back(testsupport::Req(r.kind == devsim::RequestKind::Read ? 'R' : 'W', r.address, r.length));
        }
        return out;
    }

    devsim::DeviceSimulator device;
    DeviceAccessSettings settings;
};

TEST_F(Calibration, CalculationsUseThePointNumberOfTheLayout) {
    // Each case pairs a layout with the register the calculation reads. Module 2, point 3 is point
    // 2*64+3 = 131 in the 4096-point layout, giving 0xF01C0004 + 8*131 = 0xF01C041C for gain. In
    // the 64-point layout it is point 2*4+3 = 11, giving 0xF0E00100 + 4*11 = 0xF0E0012C.
    struct Case {
        devsim::PointLayout layout;
        TlvCalibrationValue which;
        int pointNumber;
        std::uint32_t calculate;
        const char* text;
    } cases[] = {
        {devsim::PointLayout::Points4096, TlvCalibrationValue::Gain, 2 * 64 + 3, 0xF01C0004 + 8 * (2 * 64 + 3),
         "Calculation of Gain complete (%s) for module 2, point 3"},
        {devsim::PointLayout::Points4096, TlvCalibrationValue::Offset, 2 * 64 + 3, 0xF01C0000 + 8 * (2 * 64 + 3),
         "Calculation of Offset complete (%s) for module 2, point 3"},
        {devsim::PointLayout::Points64, TlvCalibrationValue::Gain, 2 * 4 + 3, 0xF0E00100 + 4 * (2 * 4 + 3),
         "Calculation of Gain complete (%s) for module 2, point 3"},
        {devsim::PointLayout::Points64, TlvCalibrationValue::Offset, 2 * 4 + 3, 0xF0E00000 + 4 * (2 * 4 + 3),
         "Calculation of Offset complete (%s) for module 2, point 3"},
    };
    for (const Case& c : cases) {
        // The layout is switched first so the preset values and record land where that layout puts
        // the point. The log is cleared last, so only the calibration's own traffic is compared.
        devsim::SetPointLayout(device, c.layout);
        devsim::PresetAnalogValues(device, c.layout, c.pointNumber, 4.0f, 0, 0, 0);
        devsim::PresetPointRecord(device, c.layout, c.pointNumber, {.gain = 1.0f, .upperScaledUnits = 10.0f, .name = ""});
        device.ClearLog();
        const TlvAnalogCalibration calibration(settings, Target(2, 3));
        const TlvCalibrationResult result = calibration.Calculate(c.which);
        ASSERT_TRUE(result.Ok()) << result.text;
        EXPECT_EQ(result.pointNumber, c.pointNumber);
        // The expected value comes from the simulator's own formulas, fed the same 4.0 reading,
        // gain 1.0 and upper scaled units 10.0 preset above.
        const float expected =
            c.which == TlvCalibrationValue::Gain ? devsim::CalculatedGain(1.0f, 10.0f, 4.0f) : devsim::CalculatedOffset(4.0f);
        EXPECT_FLOAT_EQ(result.value, expected);
        const std::string value = std::to_string(expected);  // "%f"
        std::string text = c.text;
        // The single placeholder becomes the six-decimal value text, so a value of 1.5 would read
        // 1.500000.
        text.replace(text.find("%s"), 2, value);
        EXPECT_EQ(result.text, text);
        // Exactly two requests follow the open: the layout probe, then one 4-byte read of the
        // calculate register. No write is sent, yet the next check finds the result stored.
        EXPECT_EQ(RequestsFromProbe(), (std::vector<std::string>{R(0xF0100000, 4), R(c.calculate, 4)}));
        // The device stored what it calculated.
        const std::uint32_t record = devsim::PointRecordAddress(c.layout, c.pointNumber);
        // Gain sits at record offset 0x10 and offset at 0x0C, the same two offsets
        // ReadOffsetAndGain reads.
        EXPECT_FLOAT_EQ(device.GetFloat(record + (c.which == TlvCalibrationValue::Gain ? 0x10 : 0x0C)), expected);
    }
}

TEST_F(Calibration, ReadsAndWritesOffsetAndGain) {
    // Module 1, point 2 in the 4096-point arithmetic is point 66, so its record starts at
    // 0xF0100000 + 192*66 = 0xF0103180.
    const int point = 1 * 64 + 2;
    devsim::PresetPointRecord(device, devsim::PointLayout::Points4096, point, {.offset = -0.5f, .gain = 1.25f, .name = ""});
    const TlvAnalogCalibration calibration(settings, Target(1, 2));
    // The log is cleared after construction, so only ReadOffsetAndGain's requests are compared.
    device.ClearLog();
    const TlvCalibrationResult read = calibration.ReadOffsetAndGain();
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(read.text.empty());
    EXPECT_FLOAT_EQ(read.offset, -0.5f);
    EXPECT_FLOAT_EQ(read.gain, 1.25f);
    const std::uint32_t record = 0xF0100000 + 192 * point;
    // Offset at +0x0C is read before gain at +0x10, each as its own 4-byte read after the probe.
    EXPECT_EQ(RequestsFromProbe(), (std::vector<std::string>{R(0xF0100000, 4), R(record + 0x0C, 4), R(record + 0x10, 4)}));

    const TlvCalibrationResult written = calibration.Write(TlvCalibrationValue::Gain, 1.5f);
    EXPECT_EQ(written.text, "Gain (1.500000) set for module 1, point 2");
    EXPECT_FLOAT_EQ(device.GetFloat(record + 0x10), 1.5f);

    // A device without the area says so; the code is shown in hexadecimal.
    device.SetWriteRcode(record, record + 191, devsim::kRcodeUnsupportedArea);
    // With writes refused across the whole 192-byte record, the offset write fails. The result
    // carries the device's code, and the stored offset keeps its preset -0.5.
    const TlvCalibrationResult refused = calibration.Write(TlvCalibrationValue::Offset, 2.0f);
    EXPECT_EQ(refused.code, 0xE005);
    EXPECT_EQ(refused.text, "An error occurred setting the Offset - 0xE005");
    EXPECT_FLOAT_EQ(device.GetFloat(record + 0x0C), -0.5f);
}

TEST_F(Calibration, FailuresNameTheDeviceOrConnection) {
    TlvCalibrationTarget target = Target(0, 0);
    // A loopback port with no listener makes the connection fail, so both read and calculate name
    // the host by its address.
    target.port = testsupport::UnusedLoopbackPort();
    EXPECT_EQ(TlvAnalogCalibration(settings, target).ReadOffsetAndGain().text, "Could not connect to 127.0.0.1");
    EXPECT_EQ(TlvAnalogCalibration(settings, target).Calculate(TlvCalibrationValue::Gain).text,
              "Could not connect to 127.0.0.1");

    // Only point 0's offset register, at 0xF0100000 + 0x0C, answers reads with an error. The
    // connection succeeds, so the message switches from connect to read.
    device.SetReadRcode(0xF0100000 + 0x0C, 0xF0100000 + 0x0C, devsim::kRcodeUndefinedError);
    const TlvCalibrationResult read = TlvAnalogCalibration(settings, Target(0, 0)).ReadOffsetAndGain();
    EXPECT_EQ(read.text, "Could not read current Offset/Gain settings from 127.0.0.1");
    // A failed read still reports offset 0 and gain 1.
    EXPECT_FLOAT_EQ(read.offset, 0.0f);
    EXPECT_FLOAT_EQ(read.gain, 1.0f);

    // A stored serial or pass-through connection is named by its name.
    target.route = SerialRoute{4, 1, 115200, "/dev/ttyNoSuch", {}};
    // Once a serial route is set, the failure names connectionName instead of the host; the
    // route's device path does not exist, so opening it fails.
    target.connectionName = "Line A";
    EXPECT_EQ(TlvAnalogCalibration(settings, target).ReadOffsetAndGain().text, "Could not connect to Line A");
}

TEST_F(Calibration, ASerialUnitCalibratesOverItsOwnLine) {
    // The front end answers for unit 7 on a pseudo-terminal and serves the same simulator whose
    // records are preset below.
    devsim::SerialFrontEnd front(device, 7);
    std::string error;
    ASSERT_TRUE(front.StartPty(&error)) << error;
    // With the pseudo-terminal prefix in settings, the route's port number resolves to the front
    // end's terminal.
    settings.serialDevicePrefix = devsim::SerialFrontEnd::kPtyDevicePrefix;
    devsim::SetPointLayout(device, devsim::PointLayout::Points64);
    devsim::PresetPointRecord(device, devsim::PointLayout::Points64, 5, {.offset = 0.25f, .gain = 2.0f, .name = ""});
    TlvCalibrationTarget target = Target(1, 1);
    // An unresolvable host means a successful read must have travelled over the serial route, and
    // FramesHandled confirms the front end saw traffic.
    target.host = "no.such.host";
    target.route = SerialRoute{front.ComPortNumber(), 7, 230400, settings.serialDevicePrefix, {}};
    target.connectionName = "Serial unit";
    const TlvCalibrationResult read = TlvAnalogCalibration(settings, target).ReadOffsetAndGain();
    ASSERT_TRUE(read.Ok()) << read.text;
    // Module 1, channel 1 in the 64-point layout is point 1*4+1 = 5, the record preset above.
    EXPECT_EQ(read.pointNumber, 5);
    EXPECT_FLOAT_EQ(read.offset, 0.25f);
    EXPECT_FLOAT_EQ(read.gain, 2.0f);
    EXPECT_GT(front.FramesHandled(), 0u);
}

TEST(AnalogScaling, CustomScaleFromTwoReferencePairs) {
    // Values are zero-scale actual, zero-scale scaled, full-scale actual and full-scale scaled, as
    // text, over a 0..10 range. In the first case, (2,0) and (8,600) give slope 100, so 0 maps to
    // -200 and 10 to 800. The last case shows that exponents, signs and surrounding spaces all
    // parse. There, (1,-0.25) and (9,1000) give slope 125.03125, so 0 maps to -125.28125 and 10 to
    // 1125.03125.
    struct Case {
        std::array<const char*, 4> values;
        float zero, full;
    } cases[] = {
        {{"2", "0", "8", "600"}, -200.0f, 800.0f},           // extrapolated to the range ends
        {{"0", "3.3", "10", "7.7"}, 3.3f, 7.7f},              // ends taken exactly
        {{"0", "100", "10", "0"}, 100.0f, 0.0f},              // reversed
        {{"1e0", "-2.5E-1", " 9 ", "+1e3"}, -125.28125f, 1125.03125f},
    };
    for (const Case& c : cases) {
        TlvAnalogScaling scaling;
        scaling.rangeMinimum = 0.0f;
        scaling.rangeMaximum = 10.0f;
        TlvScaleEntry entry{"psi", {c.values[0], c.values[1], c.values[2], c.values[3]}, {}};
        const TlvScaleRefusal refusal = ApplyCustomScale(scaling, entry);
        ASSERT_FALSE(refusal.Refused()) << refusal.message;
        EXPECT_FLOAT_EQ(scaling.zeroScale, c.zero) << c.values[0];
        EXPECT_FLOAT_EQ(scaling.fullScale, c.full) << c.values[0];
        EXPECT_EQ(scaling.units, "psi");
    }
    // The actual values sit exactly on the range ends 0 and 10. EXPECT_EQ then demands the stored
    // ends equal the parsed floats bit for bit.
    TlvAnalogScaling exact;
    exact.rangeMinimum = 0.0f;
    exact.rangeMaximum = 10.0f;
    ASSERT_FALSE(ApplyCustomScale(exact, {"x", {"0", "0.1", "10", "0.7"}, {}}).Refused());
    EXPECT_EQ(exact.zeroScale, 0.1f);  // not recomputed through the line
    EXPECT_EQ(exact.fullScale, 0.7f);
    // Trailing zeros are dropped and seven significant digits are kept, as -200 and 1/3 show.
    EXPECT_EQ(FormatScaleValue(-200.0f), "-200");
    EXPECT_EQ(FormatScaleValue(1.0f / 3.0f), "0.3333333");
}

TEST(AnalogScaling, RefusalsComeInOrderAndChangeNothing) {
    // Checks run in a fixed order: the four numbers in turn, then units, then actual-value
    // ordering, then equal scaled values. The first failure wins, so the first case, with three
    // bad fields, reports field 0.
    struct Case {
        std::string units;
        std::array<const char*, 4> values;
        int field;
        const char* message;
    } cases[] = {
        {"", {"1.2.3", "", "x", "1"}, 0, "Invalid float value entered for zero-scale actual value."},
        {"", {"1", "", "x", "1"}, 1, "Invalid float value entered for zero-scale scaled value."},
        {"", {"1", "2", "x", "1"}, 2, "Invalid float value entered for full-scale actual value."},
        {"", {"1", "2", "3", "--1"}, 3, "Invalid float value entered for full-scale scaled value."},
        {"", {"1", "2", "3", "4"}, TlvScaleRefusal::kUnits, "Please specify the name of the units to be scaled to.\n"},
        {"u", {"3", "2", "3", "4"}, 0, "The zero-scale actual value must be less than the full-scale actual value.\n"},
        {"u", {"1", "4", "3", "4"}, 1, "The zero-scale and full-scale scaled values cannot be equal."},
        {"u", {"nan", "4", "3", "4"}, 0, "Invalid float value entered for zero-scale actual value."},
        // Well formed but beyond a double: refused, so no infinite end of the scale is stored.
        {"u", {"1", "1e999", "3", "4"}, 1, "Invalid float value entered for zero-scale scaled value."},
        {"u", {"1", "2", "3", "-1e999"}, 3, "Invalid float value entered for full-scale scaled value."},
        // A double but no float: the point would store an infinity.
        {"u", {"0", "0", "1e39", "4"}, 2, "Invalid float value entered for full-scale actual value."},
        {"u", {"-1e39", "0", "1", "4"}, 0, "Invalid float value entered for zero-scale actual value."},
        {"u", {"0", "0", "10", "1e39"}, 3, "Invalid float value entered for full-scale scaled value."},
        // Pairs that fit, but a line so steep that a range end does not.
        {"u", {"0", "0", "1e-30", "1e30"}, 1, "Invalid float value entered for zero-scale scaled value."},
        {"u", {"-10", "0", "-9.999999", "1e33"}, 3, "Invalid float value entered for full-scale scaled value."},
        {"u", {"9", "0", "10", "1e38"}, 1, "Invalid float value entered for zero-scale scaled value."},
        // Two actual values that the stored floats no longer tell apart.
        {"u", {"0", "0", "1e-50", "1"}, 0, "The zero-scale actual value must be less than the full-scale actual value.\n"},
        {"u", {"1", "0", "1.00000001", "1"}, 0, "The zero-scale actual value must be less than the full-scale actual value.\n"},
    };
    // The -10..10 range matters to the steep cases. For example, (0,0) to (1e-30,1e30) has slope
    // 1e60, so -10 maps to -1e61, beyond a float, and the zero-scale end is refused. As floats,
    // 1e-50 becomes 0 and 1.00000001 becomes 1, so the ordering check fails. Every refusal leaves
    // the preset units and zeroScale as they were.
    for (const Case& c : cases) {
        TlvAnalogScaling scaling;
        scaling.rangeMinimum = -10.0f;
        scaling.rangeMaximum = 10.0f;
        scaling.units = "kept";
        scaling.zeroScale = 1.0f;
        const TlvScaleRefusal refusal =
            ApplyCustomScale(scaling, {c.units, {c.values[0], c.values[1], c.values[2], c.values[3]}, {}});
        EXPECT_EQ(refusal.field, c.field) << c.message;
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(scaling.units, "kept");
        EXPECT_EQ(scaling.zeroScale, 1.0f);
    }
}

}  // namespace
