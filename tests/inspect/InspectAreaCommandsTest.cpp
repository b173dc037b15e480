// The Inspect window's area commands against the table of the window's panes: each command's
// pane template, report mode and caption as written out by hand. (That the program registers a
// pane for each is checked with the dialog layer, in the dialogs' tests.)

#include <gtest/gtest.h>

#include "inspect/InspectAreaCommands.h"

namespace {

// Each row gives a command, the pane template its pane is built from, the third argument and the
// caption; the rows sharing template 6851 differ only in the third argument (1, 2, 3, 4, 8, 7),
// and every other row has 0.
TEST(InspectAreaCommands, EveryCommandOpensItsPaneWithItsCaptionAndMode) {
    const struct {
        int command, paneTemplate, third;
        const char* caption;
    } table[] = {
        {41301, 6851, 1, "Status Read"},
        {41302, 7451, 0, "Status Write"},
        {7712, 7401, 0, "Point Configuration"},
        {41303, 6851, 2, "Digital Bank Read"},
        {41304, 7101, 0, "Digital Point"},
        {41307, 6851, 3, "Analog Bank Read"},
        {41308, 7152, 0, "Analog Point"},
        {7723, 8251, 0, "High Density Digital Module"},
        {41375, 9252, 0, "Wireless LAN Configuration"},
        {41376, 9351, 0, "Wireless LAN Status"},
        {41337, 6702, 0, "Date And Time"},
        {41313, 7602, 0, "Scratch Pad Bits"},
        {41314, 7502, 0, "Scratch Pad 32-Bit Integers"},
        {41371, 8702, 0, "Scratch Pad 64-Bit Integers"},
        {41315, 7552, 0, "Scratch Pad Floats"},
        {41316, 7352, 0, "Scratch Pad Strings"},
        {41325, 6552, 0, "Data Logging Configuration"},
        {41326, 6851, 4, "Data Logging Samples"},
        {41353, 8201, 0, "PID Loops"},
        {41330, 6602, 0, "PID Module"},
        {41331, 7302, 0, "Event Message"},
        {41333, 6302, 0, "Alarm Events"},
        {41343, 6502, 0, "Digital Events - Expanded"},
        {41332, 6402, 0, "Digital Events - Old"},
        {41334, 6452, 0, "Serial Events"},
        {41335, 6952, 0, "Wiegand Events"},
        {41336, 6652, 0, "Network Security"},
        {41318, 7252, 0, "PPP Configuration"},
        {41346, 8501, 0, "PPP Status"},
        {41317, 6752, 0, "Serial Modules"},
        {41321, 6902, 0, "Wiegand Modules"},
        {41354, 8352, 0, "Profibus Modules"},
        {41355, 8602, 0, "Motion Modules"},
        {41378, 9402, 0, "SSI Modules"},
        {41379, 9452, 0, "CAN Modules"},
        {41381, 9552, 0, "HART Modules"},
        {41322, 7002, 0, "Email"},
        {41319, 7052, 0, "Streaming"},
        {41339, 7202, 0, "SNMP"},
        {41320, 7702, 0, "Modbus"},
        {41380, 9502, 0, "DNS Resolver"},
        {41348, 8002, 0, "Communication Port Control"},
        {41349, 6851, 8, "Nokia Terminal Status"},
        {41350, 8052, 0, "M2M Nokia Terminal Communication"},
        {41351, 8102, 0, "M2M Nokia Terminal Bearer Connection"},
        {41352, 8151, 0, "M2M Nokia Terminal SIM Security"},
        {41345, 7801, 0, "Generic Read/Write"},
        {32821, 7902, 0, "Brevant Configuration"},
        {32822, 6851, 7, "Brevant Status"},
        {32825, 7951, 0, "Ethernet Physical Link"},
    };
    std::size_t listed = 0;
    for (const auto& row : table) {
        // The command is traced so that a failing check names its row.
        SCOPED_TRACE(row.command);
        const InspectAreaCommand* area = FindInspectAreaCommand(row.command);
        // ASSERT ends the test at the first command the lookup does not know, since area is used
        // right after.
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->pane.paneTemplateId, row.paneTemplate);
        EXPECT_EQ(area->thirdArgument, row.third);
        EXPECT_STREQ(area->pane.caption, row.caption);
        ++listed;
    }
    // The legacy wireless pane is the one command of the window's own beyond the table.
    EXPECT_EQ(InspectAreaCommands().size(), listed + 1);
    EXPECT_NE(FindInspectAreaCommand(inspect_commands::kWirelessLegacy), nullptr);
}

}  // namespace
