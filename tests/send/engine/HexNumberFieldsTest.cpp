// The hexadecimal numbers a unit keeps as typed texts (an event message's MemMap copy address and
// serial ports mask, the streaming data address) reach the device as the numbers they show: a
// short text is a smaller number, as if padded on the left with zeros, never the first bytes of
// the word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "send/engine/FieldSenders.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;

struct HexCase {
    const char* text;
    std::uint32_t sent;
};

// As the dialogs' hexadecimal boxes take them: bare digits of any length up to 8, an "0x" in
// front, leading zeros, blanks around.
const std::vector<HexCase> kCases = {
    {"12345", 0x12345},       {"D82000", 0xD82000},     {"3", 0x3},
    {"F0D81000", 0xF0D81000}, {"0x12345", 0x12345},     {"0X00ff", 0xFF},
    {"  1A  ", 0x1A},         {"000012345678", 0x12345678}, {"", 0},
};

class HexNumberFields : public SenderTest {};

TEST_F(HexNumberFields, AnEventMessageSendsItsCopyAddressAndPortsMaskAsTheNumbersTheyShow) {
    TlvEventMessage& message = Add(std::make_unique<TlvEventMessage>(unitId, 0));
    message.memMapCopyEnabled = 1;
    message.serialModuleEnabled = 1;
    for (const HexCase& c : kCases) {
        message.memMapCopyAddress = c.text;
        message.serialPortsMask = std::string(c.text).empty() ? "0" : c.text;
        Run(&SendEventMessages);
        EXPECT_EQ(Word(0xF1208000), c.sent) << "copy address " << c.text;
        EXPECT_EQ(Word(0xF120003C), c.sent) << "ports mask " << c.text;
    }
}

TEST_F(HexNumberFields, StreamingSendsItsDataAddressAsTheNumberItShows) {
    auto stream = std::make_unique<TlvStreamObject>(unitId);
    stream->used = 1;
    stream->useDefaultDataArea = 0;
    TlvStreamObject& stored = Add(std::move(stream));
    for (const HexCase& c : kCases) {
        stored.dataAddress = c.text;
        Run(&SendStreaming);
        EXPECT_EQ(Word(0xF03FFFC8), c.sent) << c.text;
    }
}

}  // namespace
