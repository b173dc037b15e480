/*
 * Checks the serial port control area for four ports. Each port has a control function word and a
 * logging word at 0xF0310400 + 8n and a mode word at 0xF0311100 + 4n, and requests go port by port
 * in that order for both reading and writing. A new object holds defaults that a write sends
 * unchanged. Mode codes map to RS232 or RS485 texts.
 */
#include "memmap/areas/CMM_CommPortControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

class CommPortControlTest : public areatest::SimDeviceTest {};

// Port by port: control function, logging, mode.
Log PortWords(char kind) {
    // Each of the four ports adds three requests, twelve in all, of the given kind ('R' or 'W').
    Log out;
    for (std::uint32_t n = 0; n < 4; ++n) {
        out.push_back(areatest::Req(kind, 0xF0310400 + 8 * n, 4));
        out.push_back(areatest::Req(kind, 0xF0310404 + 8 * n, 4));
        out.push_back(areatest::Req(kind, 0xF0311100 + 4 * n, 4));
    }
    return out;
}

std::uint32_t WordOf(const std::vector<std::uint8_t>& d) {
    // Decodes four big-endian bytes; data of any other size gives 0xDEADBEEF, so the comparison
    // fails visibly.
    return d.size() == 4 ? (std::uint32_t{d[0]} << 24 | std::uint32_t{d[1]} << 16 |
                            std::uint32_t{d[2]} << 8 | d[3])
                         : 0xDEADBEEF;
}

TEST_F(CommPortControlTest, ANewObjectWritesPppOnPortZeroAndRs232Everywhere) {
    CMM_CommPortControl control;
    ASSERT_EQ(1, control.Write(&client));
    EXPECT_EQ(PortWords('W'), Requests());
    std::vector<std::uint32_t> written;
    for (std::size_t k = 0; k < 12; ++k) written.push_back(WordOf(WriteData(k)));
    // Port 0 defaults to control function 1, and every port defaults to logging 0 and mode 232.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 0, 232, 0, 0, 232, 0, 0, 232, 0, 0, 232}), written);
}

TEST_F(CommPortControlTest, ReadsPortByPort) {
    // 0xF031041C is 0xF0310404 + 8 × 3 and 0xF031110C is 0xF0311100 + 4 × 3, both for port 3.
    device.SetQuadlet(0xF031041C, 1);      // port 3 logging
    device.SetQuadlet(0xF031110C, 44853);  // port 3 mode
    device.SetQuadlet(0xF0310408, 2);      // port 1 function
    CMM_CommPortControl control;
    ASSERT_EQ(1, control.Read(&client));
    EXPECT_EQ(PortWords('R'), Requests());
    EXPECT_EQ(1, control.ports[3].logging.value);
    EXPECT_EQ(44853, control.modes[3].value);
    EXPECT_EQ("4-wire RS485 - Termination, Bias", CMM_CommPortControl::GetModeText(44853));
    EXPECT_EQ("Nokia - M2M",
              CMM_CommPortControl::GetControlFunctionText(control.ports[1].controlFunction.value));
    // The read replaces port 0's default function 1 with the device's 0.
    EXPECT_EQ(0, control.ports[0].controlFunction.value);  // what the device holds

    CMM_CommPortControl fresh;
    EXPECT_TRUE(control != fresh);
    fresh = control;
    EXPECT_TRUE(control == fresh);
}

TEST_F(CommPortControlTest, ADeviceWithoutTheModeWordsKeepsTheirDefaults) {
    Unsupported(0xF0311100, 0xF031110F);
    CMM_CommPortControl control;
    // The failing mode words make Read return -13, yet all twelve requests are still made.
    EXPECT_EQ(-13, control.Read(&client));
    EXPECT_EQ(12u, device.RequestCount());
    for (const auto& m : control.modes) {
        // A mode that could not be read keeps its default 232 and stays invalid.
        EXPECT_EQ(232, m.value);
        EXPECT_FALSE(m.valid);
    }
    // The words before the failure were still read and marked valid.
    EXPECT_TRUE(control.ports[2].logging.valid);
}

TEST(CommPortControlModes, CodesFollowTheWiringTerminationAndBias) {
    for (bool fourWire : {false, true}) {
        for (bool termination : {false, true}) {
            for (bool bias : {false, true}) {
                const std::string text = CMM_CommPortControl::GetModeText(
                    CMM_CommPortControl::Rs485ModeCode(fourWire, termination, bias));
                const std::string expected = std::string(fourWire ? "4" : "2") +
                                             "-wire RS485 - " + (termination ? "" : "No ") +
                                             "Termination, " + (bias ? "" : "No ") + "Bias";
                EXPECT_EQ(expected, text);
            }
        }
    }
    EXPECT_EQ("RS232", CMM_CommPortControl::GetModeText(232));
    // An unknown code gives empty text.
    EXPECT_EQ("", CMM_CommPortControl::GetModeText(24854));
}

}  // namespace
