/*
 * Checks the status read page: the rule file that adds user warnings, the warning line format, and
 * the two stages of Read. Read first takes 92 page values and applies the loaded rules to them as
 * they arrive. It then runs fixed checks that read port settings and flags from the security and
 * status-write areas and add built-in warnings. A stopping code during the page returns before the
 * fixed checks; one during the fixed checks is reported only after all of them have run. Rules
 * come from a file in the folder given to the constructor and are not copied with the object.
 */
#include "memmap/areas/CMM_StatusRead.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sstream>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

using areatest::R;
using Lines = std::vector<std::string>;
using Rule = CMM_StatusRead::CheckRule;

// This is the number of reads in the page stage. The fixed checks start at this index: six reads,
// or seven when the unit type adds the control engine port read.
constexpr std::size_t kPageReads = 92;

// Feeds the text through ParseCheckRules as if it came from the rule file.
std::vector<Rule> Parse(const std::string& text) {
    std::istringstream in(text);
    return CMM_StatusRead::ParseCheckRules(in);
}

TEST(StatusReadRules, FileFormat) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Rule> rules;
    };
    const std::string longMessage(600, 'm');
    // Each line holds an address, operator, value and message. The address is hex in any case,
    // with an optional 0x. The other fields keep their blanks, empty fields are skipped, and
    // fields past the fourth are dropped. In the overlong case the prefix "F0300000,=,1," is 13
    // characters, so the first 510-character piece keeps 497 'm's. The 103 left over then form a
    // one-field line, which ends the loading.
    const Case cases[] = {
        {"two rules", "F0300054,>,5000,Watchdog is long\nF0300000,<,7,Memory map version is older than 7.\n",
         {{0xF0300054, ">", "5000", "Watchdog is long"},
          {0xF0300000, "<", "7", "Memory map version is older than 7."}}},
        {"blanks belong to the field", "f0300000, =, 1 ,a message\n", {{0xF0300000, " =", " 1 ", "a message"}}},
        {"empty fields are skipped", ",F0300000,,=,,1,msg,extra", {{0xF0300000, "=", "1", "msg"}}},
        {"a prefix and Windows line ends", "0xF0300004,=,1,x\r\nF0300008,=,0,y\r\n",
         {{0xF0300004, "=", "1", "x"}, {0xF0300008, "=", "0", "y"}}},
        {"a short line ends the loading", "F0300000,=,1,kept\nF0300004,=,1\nF0300008,=,1,ignored\n",
         {{0xF0300000, "=", "1", "kept"}}},
        {"an empty line ends the loading", "\nF0300000,=,1,ignored\n", {}},
        // A line over the limit is read in pieces: the rest of it lacks fields and ends the loading.
        {"an overlong line", "F0300000,=,1," + longMessage + "\nF0300004,=,1,ignored\n",
         {{0xF0300000, "=", "1", std::string(510 - 13, 'm')}}},
    };
    for (const auto& c : cases) {
        const auto rules = Parse(c.text);
        ASSERT_EQ(c.rules.size(), rules.size()) << c.name;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            EXPECT_EQ(c.rules[i].address, rules[i].address) << c.name;
            EXPECT_EQ(c.rules[i].op, rules[i].op) << c.name;
            EXPECT_EQ(c.rules[i].value, rules[i].value) << c.name;
            EXPECT_EQ(c.rules[i].message, rules[i].message) << c.name;
        }
    }
}

// A folder without the rule file gives no rules and no error.
TEST(StatusReadRules, LoadedFromTheProgramFolderAndNotCopied) {
    testsupport::ScratchFolder folder;
    CMM_StatusRead none(folder.Str());
    EXPECT_TRUE(none.Rules().empty());

    folder.Write("Korelix_StatusRead.cmp", "F0300000,<,7,Old map\n");
    CMM_StatusRead status(folder.Str());
    ASSERT_EQ(1u, status.Rules().size());
    EXPECT_EQ("Old map", status.Rules()[0].message);

    status.memoryMapVersion.value = 5;
    // Copy construction and assignment carry over the page values but start with an empty rule
    // list.
    CMM_StatusRead copy(status);
    EXPECT_TRUE(copy.Rules().empty());
    EXPECT_EQ(5, copy.memoryMapVersion.value);
    none = status;
    EXPECT_TRUE(none.Rules().empty());
    EXPECT_EQ(5, none.memoryMapVersion.value);
    none.memoryMapVersion.value = 6;
    EXPECT_EQ(none, status);  // a status page always compares equal
}

TEST(StatusReadRules, WarningLineFormat) {
    // The address is split into two groups of four upper-case hex digits after 0x, followed by a
    // tab and the message.
    EXPECT_EQ("0xF030 0054\tWatchdog is long",
              CMM_StatusRead::FormatWarningLine(0xF0300054, "Watchdog is long"));
    EXPECT_EQ("0xFFFF F050\tx", CMM_StatusRead::FormatWarningLine(0xFFFFF050, "x"));
}

class StatusReadTest : public areatest::SimDeviceTest {
protected:
    // A device whose ports and settings are the usual ones: no fixed warnings.
    void UsualSettings() {
        // The word at 0xF03A0000 stays zero because the fixed checks never read it. They read
        // 0xF03A0004 to 0xF03A0010, 0xF03A0074 on some unit types, and two status-write words.
        device.SetQuadlet(0xF03A0004, 2001);
        device.SetQuadlet(0xF03A0008, 502);
        device.SetQuadlet(0xF03A000C, 161);
        device.SetQuadlet(0xF03A0010, 21);
        device.SetQuadlet(0xF03A0074, 22001);
    }

    // The rule file is written before the object is built, since the constructor is where the
    // rules are loaded.
    CMM_StatusRead WithRules(const std::string& text) {
        folder.Write("Korelix_StatusRead.cmp", text);
        return CMM_StatusRead(folder.Str());
    }

    testsupport::ScratchFolder folder;
};

TEST_F(StatusReadTest, RulesApplyToQuadletBoolAndFloatValuesAsTheyAreRead) {
    UsualSettings();
    device.SetQuadlet(0xF0300004, 0x00000001);  // power-up clear needed
    device.SetQuadlet(0xF0300024, 0);           // month byte
    // Read as unsigned, 0xFFFFFFFE is above 5, so the rule fires; a signed compare would see -2.
    device.SetQuadlet(0xF0300044, 0xFFFFFFFE);
    device.SetQuadlet(0xF0300054, 10000);
    device.SetQuadlet(0xF0300058, 0xFFFFFFFF);  // not available
    device.SetText(0xF0300080, "unit");
    device.SetFloat(0xF0300140, 1.25f);
    // Each rule marked never must not fire. These cover an unknown operator, a byte field, a text
    // field, the not-available value 0xFFFFFFFF, and a second rule for an address already checked.
    // The rule with "yes" fires against the zero bool, and the float rules compare 1.25 < 2.5 and
    // 0 > 0.5.
    CMM_StatusRead status = WithRules(
        "F0300000,>=,0,never: unknown operator\n"
        "F0300004,=,TRUE,PUC needed\n"
        "F0300008,=,yes,Busy reads as false\n"
        "F0300024,=,0,never: byte\n"
        "F0300044,>,5,unsigned compare\n"
        "F0300054,>,5000,Watchdog is long\n"
        "F0300054,>,1,never: second rule for the address\n"
        "F0300058,=,-1,never: not available\n"
        "F0300080,!=,x,never: text\n"
        "F0300140,<,2.5,Scanner fast\n"
        "F0300144,>,0.5,never: scanner time 0\n");

    ASSERT_EQ(1, status.Read(&client));
    EXPECT_TRUE(status.ruleWarnings);
    // The lines follow the order in which the page is read, one per address.
    EXPECT_EQ((Lines{"0xF030 0004\tPUC needed", "0xF030 0008\tBusy reads as false",
                     "0xF030 0044\tunsigned compare", "0xF030 0054\tWatchdog is long",
                     "0xF030 0140\tScanner fast"}),
              status.ruleWarningLines);
    EXPECT_FALSE(status.tcpMinRto.valid);
    EXPECT_FALSE(status.fixedWarnings);

    // A new Read starts the lines afresh.
    device.SetQuadlet(0xF0300054, 100);
    // With the watchdog at 100 its rule no longer fires, which leaves 4 lines instead of 5.
    ASSERT_EQ(1, status.Read(&client));
    EXPECT_EQ(4u, status.ruleWarningLines.size());
}

TEST_F(StatusReadTest, ReadsThePageThenTheFixedChecks) {
    UsualSettings();
    // This is discovery count 15 of the 16 words from 0xF03000C0, which are logged as log[33] to
    // log[48].
    device.SetQuadlet(0xF03000C0 + 4 * 15, 3);
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x01, 0x02, 0x03};
    device.SetBytes(0xF030002E, mac);
    CMM_StatusRead status("");
    ASSERT_EQ(1, status.Read(&client));
    const auto log = Requests();
    ASSERT_EQ(kPageReads + 6, log.size());
    EXPECT_EQ(R(0xF0300000, 4), log[0]);
    EXPECT_EQ(R(0xF030002E, 6), log[10]);
    EXPECT_EQ(R(0xF03000C0, 4), log[33]);
    EXPECT_EQ(R(0xF03000FC, 4), log[48]);
    EXPECT_EQ(R(0xF7004018, 4), log[kPageReads - 1]);
    // With unit type 0, the fixed stage reads the four ports and then the BootP and scanner-flag
    // words, with no control engine port read.
    EXPECT_EQ((Lines{R(0xF03A0004, 4), R(0xF03A0008, 4), R(0xF03A000C, 4), R(0xF03A0010, 4),
                     R(0xF0380004, 4), R(0xF0380054, 4)}),
              Lines(log.begin() + kPageReads, log.end()));
    EXPECT_EQ(3, status.timesDiscovered[15].value);
    EXPECT_TRUE(status.DiscoveryCountsValid());
    // The MAC address is held in reverse byte order.
    EXPECT_EQ((std::array<std::uint8_t, 6>{0x03, 0x02, 0x01, 0x00, 0x00, 0x02}),
              status.ethernet1Mac.value);
    EXPECT_EQ(8, CMM_StatusRead("").digitalModulesSupported.value);
    EXPECT_EQ(230400, CMM_StatusRead("").serialBaudRate.value);
}

TEST_F(StatusReadTest, FixedWarnings) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> quadlets;
        Lines lines;
    };
    // Scanner warnings carry the address of the scanner flags word, 0xF0380054.
    const std::string scanner = "0xF038 0054\tWarning!  ";
    // A port value of 0 counts as off for Modbus and SNMP but warns for FTP. The control engine
    // port warns with unit type 78 but not 77. Flags 0xE give three scanner lines. A coprocessor
    // word of 0x030001FF warns, while 0x03000200, 0, and an old word on unit type 0x107 do not.
    const Case cases[] = {
        {"usual settings", {}, {}},
        {"Modbus and SNMP off", {{0xF03A0008, 0}, {0xF03A000C, 0}}, {}},
        {"FTP off", {{0xF03A0010, 0}},
         {"0xF03A 0010\tWarning!  The FTP server port is not set to the default value of 21."}},
        {"every port moved", {{0xF03A0004, 2000}, {0xF03A0008, 503}, {0xF03A000C, 162}, {0xF03A0010, 22}},
         {"0xF03A 0004\tWarning!  The TalvaneQXR port is not set to the default value of 2001.",
          "0xF03A 0008\tWarning!  The Modbus port is not set to the default value of 502.",
          "0xF03A 000C\tWarning!  The SNMP port is not set to the default value of 161.",
          "0xF03A 0010\tWarning!  The FTP server port is not set to the default value of 21."}},
        {"control engine port on a control engine unit", {{0xF0300020, 78}, {0xF03A0074, 22000}},
         {"0xF03A 0074\tWarning!  The Control Engine port is not set to the default value of 22001."}},
        {"control engine port on another unit", {{0xF0300020, 77}, {0xF03A0074, 22000}}, {}},
        {"always BootP", {{0xF0380004, 1}},
         {"0xF038 0004\tWarning!  This device is set to Always BootP on Powerup."}},
        {"scanner flags", {{0xF0380054, 0x000E}},
         {scanner + "The analog and high density digital scanner is turned off. Examine the "
                    "Scanner Flags setting on the Status Write page.",
          scanner + "The digital 4-channel scanner is turned off. Examine the Scanner Flags "
                    "setting on the Status Write page.",
          scanner + "The control engine is turned off. Examine the Scanner Flags setting on the "
                    "Status Write page. For more information, see the knowledge base article "
                    "about the Scanner Flags setting on the Talvane website."}},
        {"old coprocessor firmware", {{0xF030024C, 0x030001FF}},
         {"0xF030 024C\tWarning!  The I/O Coprocessor firmware in this device needs to be "
          "updated. Please refer to the Frell Korel I/O Coprocessor Firmware README page on the "
          "Talvane website for more details."}},
        {"current coprocessor firmware", {{0xF030024C, 0x03000200}}, {}},
        {"no coprocessor", {{0xF030024C, 0}}, {}},
        {"old coprocessor on a newer unit", {{0xF0300020, 0x107}, {0xF030024C, 0x01000000}}, {}},
    };
    for (const auto& c : cases) {
        // Memory is cleared for each case so that one case's words do not carry into the next.
        device.ClearMemory();
        UsualSettings();
        for (auto [address, value] : c.quadlets) device.SetQuadlet(address, value);
        CMM_StatusRead status("");
        EXPECT_EQ(1, status.Read(&client)) << c.name;
        EXPECT_EQ(c.lines, status.fixedWarningLines) << c.name;
        EXPECT_EQ(!c.lines.empty(), status.fixedWarnings) << c.name;
    }
    // The control engine port is read only for control engine units.
    device.ClearLog();
    // Unit type 82 also gets the control engine port read, placed after the four port reads at
    // kPageReads + 4.
    device.SetQuadlet(0xF0300020, 82);
    CMM_StatusRead status("");
    status.Read(&client);
    EXPECT_EQ(R(0xF03A0074, 4), Requests()[kPageReads + 4]);
}

TEST_F(StatusReadTest, AStopInTheFixedChecksIsReportedAndTheOtherChecksStillRun) {
    UsualSettings();
    device.SetQuadlet(0xF03A0010, 0);
    // Two fixed reads answer with stopping rcodes 1 and 3, and the first one, 0xE001, becomes the
    // result. All six fixed reads are still sent, so the FTP warning survives.
    device.SetReadRcode(0xF03A0008, 0xF03A000B, 1);
    device.SetReadRcode(0xF0380004, 0xF0380007, 3);
    CMM_StatusRead status("");
    EXPECT_EQ(0xE001, status.Read(&client));  // the first stopping code
    EXPECT_EQ(0xE001, status.GetStatus());
    EXPECT_EQ(kPageReads + 6, Requests().size());
    EXPECT_EQ((Lines{"0xF03A 0010\tWarning!  The FTP server port is not set to the default value of 21."}),
              status.fixedWarningLines);
}

TEST_F(StatusReadTest, ATimeOutInTheFixedChecksIsNotHiddenBehindSuccess) {
    UsualSettings();
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    // The Modbus port word gets no reply; it is the second fixed read, at kPageReads + 1.
    noReply.first = noReply.last = 0xF03A0008;
    device.AddFault(noReply);
    // The usual time-out: a shorter one could run out on one of the answered page reads of a
    // busy machine.
    CMM_StatusRead status("");
    // The -2 from the fixed stage is both returned and kept as the status, in place of the page's
    // success.
    EXPECT_EQ(-2, status.Read(&client));
    EXPECT_EQ(-2, status.GetStatus());
    ASSERT_TRUE(device.WaitForRequests(kPageReads + 2, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ(R(0xF03A0008, 4), Requests().at(kPageReads + 1));
}

TEST_F(StatusReadTest, FixedChecksTheDeviceLacksMakeThePartialResult) {
    UsualSettings();
    // With the whole security range unsupported, the fixed checks yield -13 and add no warning.
    Unsupported(0xF03A0000, 0xF03A00FF);
    CMM_StatusRead status("");
    EXPECT_EQ(-13, status.Read(&client));
    EXPECT_FALSE(status.fixedWarnings);
}

TEST_F(StatusReadTest, AStopInThePageReturnsBeforeTheFixedChecks) {
    // A scanner flags value of 0xE makes the first Read raise fixed warnings, so the second Read
    // can be shown to clear them.
    device.SetQuadlet(0xF0380054, 0xE);
    CMM_StatusRead status = WithRules("F0300000,<,7,Old map\n");
    ASSERT_EQ(1, status.Read(&client));
    ASSERT_TRUE(status.fixedWarnings);

    device.ClearLog();
    // The unit type word, the sixth page read, now stops the page after six requests. The rule
    // line from the first word is kept, the fixed checks are skipped, and their earlier warnings
    // are cleared.
    device.SetReadRcode(0xF0300020, 0xF0300023, 1);
    EXPECT_EQ(0xE001, status.Read(&client));
    EXPECT_EQ(6u, Requests().size());
    EXPECT_EQ((Lines{"0xF030 0000\tOld map"}), status.ruleWarningLines);
    EXPECT_FALSE(status.fixedWarnings);
    EXPECT_TRUE(status.fixedWarningLines.empty());
    EXPECT_EQ(1, status.Write(&client));  // a status page sends nothing
    EXPECT_EQ(6u, Requests().size());
}

}  // namespace
