/*
 * Tests reading a configuration image from a simulated unit into text, writing and reading image
 * files, and sending image text back to a unit. The fixture starts a DeviceSimulator per test and
 * connects to it over TCP. ImageText builds the expected text independently of the code under
 * test, so comparing texts checks the format. Writes turns the simulator's request log into
 * address/length strings, which show which blocks reached the unit and whether the store write
 * came last. Every failure is pinned to the numeric result and messages it must give.
 */
#include "tools/engine/ConfigurationImage.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "memmap/client/TlvDeviceConnection.h"
#include "platform/UiHooks.h"
#include "sim/DeviceSimulator.h"
#include "support/ScratchFolder.h"
#include "tools/ConfigurationImageSupport.h"
#include "tools/FileTransferFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A successful send ends with a 4-byte write here, and the unit's value at this address is read
// back afterwards.
constexpr std::uint32_t kCommandWord = 0xF0380000;

// Gives eight upper-case hex digits, zero-padded: Hex8(0xF0350000) is "F0350000" and Hex8(3) is
// "00000003".
std::string Hex8(std::uint32_t v) {
    char t[12];
    std::snprintf(t, sizeof t, "%8.8X", v);
    return t;
}

using Entry = ImageTextEntry;
using imagetest::kArea;

// Byte i is seed + 13*i modulo 256, so Bytes(3, 9) is 9, 22, 35. Different seeds keep blocks
// apart.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 13);
    return b;
}

// The text form of an image of these entries in the area.
std::string ImageText(const std::vector<Entry>& entries, std::uint32_t area = kArea, std::uint32_t second = 0x12345678) {
    // The header is "FFFF", the area, ": ", the length and the second quadlet, 30 characters in
    // all. The length therefore sits at 14..21, the second quadlet at 22..29 and the first entry's
    // address at 30. For the fixture's entries the length is 1008 + 11 + 8 = 1027, written as
    // "00000403".
    std::string body;
    std::uint32_t length = 0;
    for (const auto& e : entries) {
        body += Hex8(e.address) + Hex8(static_cast<std::uint32_t>(e.data.size()));
        for (auto b : e.data) {
            char t[4];
            std::snprintf(t, sizeof t, "%2.2X", b);
            body += t;
        }
        length += static_cast<std::uint32_t>(e.data.size()) + 8;
    }
    return "FFFF" + Hex8(area) + ": " + Hex8(length) + Hex8(second) + body;
}

class ConfigurationImage : public ::testing::Test {
public:
    void SetUp() override {
        // A simulator that fails to start stops the test here and prints its reason.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        // Points the connection at the simulator's TCP port on loopback, under the name "Unit 7"
        // that the expected messages quote.
        connection = TlvEthernetConnection("Unit 7", 1000, "127.0.0.1", device.TcpPort());
    }

    // Puts the image into the unit's image area.
    void StoreImage(const std::vector<Entry>& entries, std::uint32_t second = 0x12345678) {
        imagetest::StoreImage(device, entries, second);
    }

    // Keeps only writes, in log order, as "ADDRESS length". Reads are left out.
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(Hex8(r.address) + " " + std::to_string(r.length));
        return out;
    }

    devsim::DeviceSimulator device;
    TlvEthernetConnection connection;
    platform::SilentUiHooks ui;
    DeviceAccessSettings access;
    testsupport::ScratchFolder scratch;
    // The last entry has no data, so the round trip also covers a zero-length entry.
    const std::vector<Entry> entries{{0xF0C00000, Bytes(1000, 1)}, {0xF0350000, Bytes(3, 9)}, {0xF0200000, {}}};
};

TEST_F(ConfigurationImage, UnitToTextToFileAndBackByteForByte) {
    StoreImage(entries);
    std::string text;
    ASSERT_EQ(ReadImageAsText(access, ui, &connection, &text), 0);
    // The text read from the unit must equal the independently built text exactly.
    EXPECT_EQ(text, ImageText(entries));
    const std::string path = (scratch.Path() / "unit7.img").string();
    std::string reason;
    ASSERT_EQ(WriteImageFile(path, text, reason), 0) << reason;
    // The file must hold the text byte for byte, and reading it back must give the same text.
    EXPECT_EQ(transfertest::ReadAll(path), text);
    std::string back;
    ASSERT_EQ(ReadImageFile(path, &back), 0);
    EXPECT_EQ(back, text);
}

TEST_F(ConfigurationImage, ReadingAUnitRefusesWhatIsNoImage) {
    struct Case {
        const char* name;
        std::function<void(ConfigurationImage&)> arrange;
        int result;
    };
    const std::vector<Case> cases = {
        {"no image", [](ConfigurationImage& t) { t.device.SetQuadlet(kArea, 0); }, 3},
        {"length beyond any image", [](ConfigurationImage& t) { t.device.SetQuadlet(kArea, 0x0FFFFFFF); }, 2},
        {"an entry past the end",
         [](ConfigurationImage& t) {
             t.StoreImage({{0xF0350000, Bytes(16, 1)}});
             // kArea+12 is the first entry's size field, so the entry claims far more bytes than
             // the image length allows.
             t.device.SetQuadlet(kArea + 12, 0xFFFFFFF8);
         },
         2},
        {"no image area",
         [](ConfigurationImage& t) { t.device.SetReadRcode(0xF0360000, 0xF2200003, devsim::kRcodeUnsupportedArea); }, 2},
        {"a failed entry read",
         [](ConfigurationImage& t) {
             t.StoreImage({{0xF0350000, Bytes(16, 1)}});
             // kArea+16 is where the first entry's data begins, so the header reads succeed and
             // only the entry read fails.
             t.device.SetReadRcode(kArea + 16, kArea + 16, devsim::kRcodeUndefinedError);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears memory and injected errors before each case, so one case's setup cannot leak into
        // the next.
        device.ClearMemory();
        device.ClearRcodes();
        c.arrange(*this);
        // Preset to "old" to show that the output is emptied on every failure.
        std::string text = "old";
        EXPECT_EQ(ReadImageAsText(access, ui, &connection, &text), c.result);
        EXPECT_EQ(text, "");
    }
    // A null connection and null output give 4.
    EXPECT_EQ(ReadImageAsText(access, ui, nullptr, nullptr), 4);
    device.Stop();
    std::string text;
    // With the simulator stopped the connection fails, and the result is 1.
    EXPECT_EQ(ReadImageAsText(access, ui, &connection, &text), 1);
}

TEST_F(ConfigurationImage, ImageFilesThatAreNoImages) {
    const std::string good = ImageText(entries);
    struct Case {
        const char* name;
        std::string content;
        int result;
    };
    std::string colon = good;
    // Index 12 is the colon after "FFFF" and the eight-digit area.
    colon[12] = ';';
    const std::vector<Case> cases = {
        {"13th character not ':'", colon, 2},
        {"shorter than its length says", good.substr(0, good.size() - 1), 2},
        {"claims 0x0FFFFFFF bytes", good.substr(0, 14) + "0FFFFFFF" + good.substr(22), 2},
        {"claims 1 MiB", good.substr(0, 14) + "00100000" + good.substr(22), 2},
        {"length not hexadecimal", good.substr(0, 14) + "0000X000" + good.substr(22), 2},
        {"header only", good.substr(0, 10), 2},
        {"trailing bytes are left out", good + "\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = scratch.Path() / "f.img";
        transfertest::WriteAll(path, c.content);
        std::string text = "old";
        EXPECT_EQ(ReadImageFile(path.string(), &text), c.result);
        EXPECT_EQ(text, c.result == 0 ? good : "");
    }
    std::string text;
    // A missing file gives 1, not the 2 of a malformed one.
    EXPECT_EQ(ReadImageFile((scratch.Path() / "absent.img").string(), &text), 1);
}

struct SendCase {
    const char* name;
    std::vector<Entry> entries;
    std::function<void(devsim::DeviceSimulator&)> arrange;
    int result;
    // Holds the messages expected after the one already in the list, in order.
    std::vector<std::string> messages;
    // Says whether the send's final write was the 4-byte write to kCommandWord.
    bool storeSent;
};

class SendImage : public ConfigurationImage, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendImage, WritesEachBlockThenStores) {
    const SendCase& c = GetParam();
    if (c.arrange) c.arrange(device);
    // Starts non-empty to prove that SendImageToUnit appends instead of replacing.
    std::vector<std::string> messages{"earlier"};
    EXPECT_EQ(SendImageToUnit(access, ui, &connection, ImageText(c.entries), messages), c.result);
    std::vector<std::string> expected{"earlier"};
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(messages, expected);
    const auto writes = Writes();
    // The store counts as sent only when it is the very last write.
    EXPECT_EQ(!writes.empty() && writes.back() == Hex8(kCommandWord) + " 4", c.storeSent);
    if (c.result == 0) {
        // After a successful send, the command word reads 3.
        EXPECT_EQ(device.GetQuadlet(kCommandWord), 3u);
    }
}

// This is the message for a send with no warnings. The unit's name comes from the connection.
const std::string kSent = "Image successfully sent to I/O Unit Unit 7.";
// An unsupported-area write is skipped with a warning at 0xF0100000 (768 of the block's 800 bytes
// rejected), at 0xF03B0000 (with its own message) and at 0xF0310408 (only the second 8 bytes of a
// 16-byte block rejected). At 0xF0350000 the same code aborts with 4 and no store. A failed store
// gives 3, yet the store write is still the last one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendImage,
    ::testing::Values(
        SendCase{"Clean", {{0xF0C00000, Bytes(1000, 1)}, {0xF0350000, Bytes(4, 2)}}, nullptr, 0, {kSent}, true},
        SendCase{"PointRangeSkipped",
                 {{0xF0100000, Bytes(800, 1)}, {0xF0350000, Bytes(4, 2)}},
                 [](devsim::DeviceSimulator& d) { d.SetWriteRcode(0xF0100000, 0xF01002FF, devsim::kRcodeUnsupportedArea); },
                 0,
                 {"- Block at address 0xF0100000 could not be written and was skipped.",
                  "Image sent to I/O Unit Unit 7 with 1 warnings."},
                 true},
        SendCase{"WebSecuritySkipped",
                 {{0xF03B0000, Bytes(1000, 1)}, {0xF0350000, Bytes(4, 2)}},
                 [](devsim::DeviceSimulator& d) { d.SetWriteRcode(0xF03B0000, 0xF03BFFFF, devsim::kRcodeUnsupportedArea); },
                 0,
                 {"- QM-139 Web Security is not supported on the destination I/O Unit.",
                  "Image sent to I/O Unit Unit 7 with 1 warnings."},
                 true},
        SendCase{"CutTo8Bytes",
                 {{0xF0310400, Bytes(16, 1)}},
                 [](devsim::DeviceSimulator& d) { d.SetWriteRcode(0xF0310408, 0xF031040F, devsim::kRcodeUnsupportedArea); },
                 0,
                 {"- Block at address 0xF0310408 could not be written and was skipped.",
                  "Image sent to I/O Unit Unit 7 with 1 warnings."},
                 true},
        SendCase{"OtherFailure",
                 {{0xF0350000, Bytes(4, 2)}},
                 [](devsim::DeviceSimulator& d) { d.SetWriteRcode(0xF0350000, 0xF0350003, devsim::kRcodeUnsupportedArea); },
                 4,
                 {"- An error occurred while writing to address 0xF0350000. A common reason for this type of error is "
                  "incompatible firmware versions."},
                 false},
        SendCase{"StoreFails",
                 {{0xF0350000, Bytes(4, 2)}},
                 [](devsim::DeviceSimulator& d) { d.SetWriteRcode(kCommandWord, kCommandWord + 3, devsim::kRcodeUndefinedError); },
                 3,
                 {"- An error occurred while saving to flash memory for I/O Unit Unit 7."},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationImage, AMalformedTextWritesNothing) {
    const std::string good = ImageText(entries);
    // Each text breaks in a different place. The texts are: cut short, an entry of size FFFFFFFF
    // past the image, a length of 0x01000001, non-hex characters inside the first entry's size
    // field (characters 38..45), and a bare "FFFF".
    const std::vector<std::string> bad = {
        good.substr(0, good.size() - 2),            // entries end early
        good.substr(0, 30) + "F0C00000FFFFFFFF",    // an entry longer than the image
        good.substr(0, 14) + "01000001" + good.substr(22),  // beyond any image
        good.substr(0, 40) + "ZZ" + good.substr(42),
        "FFFF",
    };
    for (const auto& text : bad) {
        // Clears the log so each case's write check sees only its own requests.
        device.ClearLog();
        std::vector<std::string> messages;
        EXPECT_EQ(SendImageToUnit(access, ui, &connection, text, messages), 2) << text.substr(0, 60);
        EXPECT_THAT(messages, ElementsAre("- The source image was not formatted correctly or has been corrupted. Image "
                                          "transfer aborted."));
        // A malformed text is rejected before any block is written.
        EXPECT_TRUE(Writes().empty());
    }
    device.Stop();
    std::vector<std::string> messages;
    // With the simulator stopped, even a well-formed text fails with 1 and the connection message.
    EXPECT_EQ(SendImageToUnit(access, ui, &connection, good, messages), 1);
    EXPECT_THAT(messages, ElementsAre("- An error occurred while connecting to I/O Unit Unit 7."));
}

}  // namespace
