// The unit-owned settings objects, the scratch-pad elements and the event messages: defaults,
// ownership and the equality rules the dialogs rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/TlvEmailObject.h"
#include "model/TlvEventMessage.h"
#include "model/TlvPPPObject.h"
#include "model/TlvSNMPAgent.h"
#include "model/TlvScratchPadBitsObject.h"
#include "model/TlvScratchPadString.h"
#include "model/TlvScratchPadValue.h"
#include "model/TlvSerialModule.h"
#include "model/TlvStreamObject.h"

// Each settings object is built with owner unit id 4, and the checks pin down every default the
// dialogs start from.
TEST(UnitOwnedObjects, Defaults) {
    const TlvPPPObject ppp(4);
    EXPECT_EQ(ppp.ownerUnitId, 4);
    EXPECT_EQ(ppp.used, 0);
    EXPECT_EQ(ppp.localAddress, 0xC0A80001u);
    EXPECT_EQ(ppp.remoteAddress, 0xC0A80002u);
    EXPECT_EQ(ppp.baudRate, 19200);
    EXPECT_EQ(ppp.dataBits, 8);
    EXPECT_EQ(ppp.stopBits, 1);
    EXPECT_EQ(ppp.parity, "None");
    EXPECT_EQ(ppp.flowControl, "None");
    // The modem strings are compared as literal stored text, with their caret and tilde characters
    // included.
    EXPECT_EQ(ppp.modemInitString, "AT&D0^M~~~~");
    EXPECT_EQ(ppp.modemHangupString, "~~~+++~~~ATH0^M~~~");
    EXPECT_EQ(ppp.modemListenString, "ATS0=1^M~");
    EXPECT_EQ(ppp.maxAuthenticationRetries, 3);
    EXPECT_EQ(ppp.connectTimeout, 60);
    EXPECT_EQ(ppp.echoRequestPeriod, 10);
    EXPECT_EQ(ppp.echoRequestRetries, 3);

    const TlvEmailObject email(4);
    EXPECT_EQ(email.smtpPort, 25);
    EXPECT_EQ(email.timeoutMs, 30000);
    EXPECT_EQ(email.used, 0);

    // The checks show the argument order: id 4, module number 2, name "B", used 1.
    const TlvSerialModule port(4, 2, "B", 1);
    EXPECT_EQ(port.GetId(), 4);
    EXPECT_EQ(port.GetName(), "B");
    EXPECT_EQ(port.moduleNumber, 2);
    EXPECT_EQ(port.used, 1);
    EXPECT_EQ(port.endOfMessage, "0D0A0000");
    EXPECT_EQ(port.baudRate, 9600);
    EXPECT_EQ(port.dataBits, 8);
    EXPECT_EQ(port.stopBits, 1);
    EXPECT_EQ(port.parity, "None");
    EXPECT_EQ(port.tcpPort, 0);
    EXPECT_EQ(port.sendTestMessage, 1);

    const TlvStreamObject stream(4);
    EXPECT_EQ(stream.useDefaultDataArea, 1);
    EXPECT_EQ(stream.intervalMs, 1000);
    EXPECT_EQ(stream.port, 5001);
    // The expected value is a value-initialized array, so all eight targets must be zero.
    EXPECT_EQ(stream.targets, (std::array<std::uint32_t, 8>{}));
    EXPECT_TRUE(stream.dataAddress.empty());

    // The first argument becomes the id and the second becomes messageIndex.
    const TlvEventMessage message(4, 17);
    EXPECT_EQ(message.GetId(), 4);
    EXPECT_EQ(message.messageIndex, 17);
    EXPECT_EQ(message.snmpTrapPriorityHigh, 1);
    EXPECT_EQ(message.memMapCopyPort, 2001);
    // Adding the five enable flags checks them all in one expectation.
    EXPECT_EQ(message.streamingEnabled + message.emailEnabled + message.serialModuleEnabled + message.snmpTrapEnabled +
                  message.memMapCopyEnabled,
              0);
    // An OR of the four unsigned masks is zero only if each mask is zero.
    EXPECT_EQ(message.scratchPadOnMaskLow | message.scratchPadOnMaskHigh | message.scratchPadOffMaskLow |
                  message.scratchPadOffMaskHigh,
              0u);
    EXPECT_TRUE(message.messageText.empty() && message.serialPortsMask.empty() && message.memMapCopyAddress.empty());
}

// The agent has 8 community slots and 16 host slots, all empty until filled. Because the slots are
// unique_ptr, destroying the agent frees whatever the slots hold.
TEST(UnitOwnedObjects, SnmpAgentOwnsWhatItsSlotsHold) {
    auto agent = std::make_unique<TlvSNMPAgent>(4);
    EXPECT_EQ(agent->communities.size(), 8u);
    EXPECT_EQ(agent->hosts.size(), 16u);
    EXPECT_EQ(agent->trapPort, 162);
    for (const auto& slot : agent->communities) EXPECT_EQ(slot, nullptr);
    for (const auto& slot : agent->hosts) EXPECT_EQ(slot, nullptr);

    agent->communities[3] = std::make_unique<TlvCommunityGroup>();
    agent->hosts[0] = std::make_unique<TlvManagementHost>();
    // A freshly made community group allows reading and writing and has trap off.
    EXPECT_EQ(agent->communities[3]->readAccess, 1);
    EXPECT_EQ(agent->communities[3]->writeAccess, 1);
    EXPECT_EQ(agent->communities[3]->trap, 0);
    // Resetting the agent frees the two filled slots through their unique_ptr, so a leak checker
    // sees nothing left.
    agent.reset();  // the sanitizer run reports anything left behind
}

TEST(ScratchPadObjects, EqualityLooksAtIndexAndValueOnly) {
    // The second constructor argument is the index, which is why setting b.index to 3 later makes
    // the two objects equal.
    TlvScratchPadInteger a(1, 3), b(1, 4);
    a.value = b.value = 5;
    // The values match but the indexes (3 and 4) differ, so the objects are unequal.
    EXPECT_NE(a, b);
    b.index = 3;
    b.modified = 1;
    b.ownerUnitId = 9;
    // modified and ownerUnitId now differ, yet the objects are equal, because only index and value
    // count.
    EXPECT_EQ(a, b);

    TlvScratchPad64BitInteger wide1(1, 0), wide2(1, 0);
    // This value's only set bit lies above the low 32 bits, so equality has to compare the whole
    // 64-bit value.
    wide1.value = 0x100000000LL;
    EXPECT_NE(wide1, wide2);
    wide2.value = 0x100000000LL;
    EXPECT_EQ(wide1, wide2);
}

TEST(ScratchPadObjects, FloatNaNIsNeverEqual) {
    TlvScratchPadFloat nan(1, 2);
    nan.value = std::numeric_limits<float>::quiet_NaN();
    // `same` is the very same object, so the inequality shows the comparison applies float == to
    // the values, with no shortcut for identity; NaN compares unequal even to itself.
    const TlvScratchPadFloat& same = nan;
    EXPECT_FALSE(nan == same);
    EXPECT_TRUE(nan != same);
    TlvScratchPadFloat zero(1, 2), negativeZero(1, 2);
    // Float == treats -0.0f and +0.0f as equal, so these two objects compare equal.
    negativeZero.value = -0.0f;
    EXPECT_EQ(zero, negativeZero);
}

TEST(ScratchPadObjects, StringsCompareWithCaseAndLength) {
    TlvScratchPadString lower(1, 6), upper(1, 6);
    lower.text = "abc";
    upper.text = "ABC";
    lower.length = upper.length = 3;
    // Text is compared with case: "abc" and "ABC" differ.
    EXPECT_NE(lower, upper);
    upper.text = "abc";
    EXPECT_EQ(lower, upper);
    // The texts are now the same, but the length field is compared on its own, so 3 against 4
    // still makes them unequal.
    upper.length = 4;
    EXPECT_NE(lower, upper);
}

TEST(ScratchPadObjects, AssignedStringCopiesObjectPartAndOwnsItsText) {
    TlvScratchPadString source(5, 12);
    source.SetName("name");
    source.length = 5;
    source.text = "hello";
    source.modified = 1;
    TlvScratchPadString target(1, 1);
    // Assignment copies the id, name, index, length and modified, including the modified flag that
    // equality ignores.
    target = source;
    EXPECT_EQ(target.GetName(), "name");
    EXPECT_EQ(target.GetId(), 5);
    EXPECT_EQ(target.index, 12);
    EXPECT_EQ(target.length, 5);
    EXPECT_EQ(target.modified, 1);
    // Changing the source afterwards leaves the target's text as it was, so the target holds its
    // own copy.
    source.text[0] = 'j';
    EXPECT_EQ(target.text, "hello");
}

TEST(ScratchPadObjects, BitsObjectsDifferInAnyOneWord) {
    TlvScratchPadBitsObject a(1), b(1);
    EXPECT_EQ(a, b);
    // The loop goes over pointers to members. Each pass changes exactly one of the six words in a
    // copy of b and expects it to differ from a.
    for (std::uint32_t TlvScratchPadBitsObject::*word :
         {&TlvScratchPadBitsObject::bitsLow, &TlvScratchPadBitsObject::bitsHigh, &TlvScratchPadBitsObject::onMaskLow,
          &TlvScratchPadBitsObject::onMaskHigh, &TlvScratchPadBitsObject::offMaskLow,
          &TlvScratchPadBitsObject::offMaskHigh}) {
        // The copy starts equal to a, so the one word set below is the only difference.
        TlvScratchPadBitsObject c(b);
        c.*word = 0x80000000u;
        EXPECT_NE(a, c);
    }
    // modified is not compared, so b still equals a.
    b.modified = 1;
    EXPECT_EQ(a, b);
}
