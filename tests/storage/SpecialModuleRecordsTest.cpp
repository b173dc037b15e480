/*
 * Checks the serial, CAN, SSI and HART module records of an I/O unit. Each test reads a unit head
 * plus module lines through the fixture, inspects the stored areas with At<T>, and searches the
 * text from Written() for the line expected in the save. Profibus and motion ports have some
 * serial settings forced on reading, CAN masks and filters accept hex or decimal, and a HART line
 * with fewer than twelve values is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/SpecialModuleRecords.h"
#include "storage/StorageTestSupport.h"

namespace {

using storagetest::TagFileTest;

const std::string kUnit = "IOUNIT,1,QM-131,U,d,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

template <class T>
T& At(storagetest::OpenDatabase& db, int i = 0) {
    // Returns the i-th stored object of type T; at() throws when fewer than i+1 were stored.
    return *db.storage.Objects<T>().Entries().at(static_cast<std::size_t>(i));
}

TEST_F(TagFileTest, ProfibusAndMotionSerialSettingsAreForcedOnReading) {
    // The Profibus line asks for Odd parity, 8 data bits and 2 stop bits, and the motion line for
    // 9600 baud, 7 data bits and 1 stop bit; neither request survives the read.
    ASSERT_EQ(Read(kUnit + "PROFIBUSMODULE,3,22500,19200,Odd,8,2,Yes,No,0D0A\n" +
                   "MOTIONMODULE,20,22502,9600,None,7,1,Yes,Yes,0D0A0000\n"),
              0)
        << report;
    const auto& profibus = At<TlvProfibusModule>(db());
    EXPECT_EQ(profibus.GetIndex(), 3);
    const auto& p = profibus.GetArea().portA;
    EXPECT_EQ(p.portNumber.value, 22500);
    EXPECT_EQ(p.baudRate.value, 19200);
    // Whatever the line gives, Profibus parity is forced to E, with 7 data bits and 1 stop bit;
    // the port number and baud rate are kept.
    EXPECT_EQ(p.parity.value, 'E');
    EXPECT_EQ(p.dataBits.value, 7);
    EXPECT_EQ(p.stopBits.value, 1);
    EXPECT_EQ(p.hardwareFlowControl.value, 1);
    EXPECT_EQ(p.powerUpTestMessage.value, 0);
    // The end-of-message text is hex byte pairs, zero-padded to four bytes, so 0D0A saves as
    // 0D0A0000.
    EXPECT_EQ(p.eomCharacters.value, (CMM_SerialPortModuleBase::Eom{0x0D, 0x0A, 0, 0}));
    const auto& motion = At<TlvMotionModule>(db());
    EXPECT_EQ(motion.GetIndex(), 0);
    const auto& m = motion.GetArea().portA;
    // The motion port is forced to 115200 baud, 8 data bits, 2 stop bits, no hardware flow control
    // and the power-up test message on.
    EXPECT_EQ(m.baudRate.value, 115200);
    EXPECT_EQ(m.dataBits.value, 8);
    EXPECT_EQ(m.stopBits.value, 2);
    EXPECT_EQ(m.hardwareFlowControl.value, 0);
    EXPECT_EQ(m.powerUpTestMessage.value, 1);

    // Parity letters other than N, O, M and S are written "Even".
    for (const std::uint8_t letter : {'E', 'X'}) {
        // The letter is set directly on the stored area before each save; both E and the unknown X
        // save as Even.
        At<TlvProfibusModule>(db()).GetArea().portA.parity.value = letter;
        EXPECT_NE(Written().find("PROFIBUSMODULE,3,22500,19200,Even,7,1,Yes,No,0D0A0000\r\n"), std::string::npos);
    }
    At<TlvProfibusModule>(db()).GetArea().portA.parity.value = 'S';
    EXPECT_NE(Written().find("PROFIBUSMODULE,3,22500,19200,Space,"), std::string::npos);
}

TEST_F(TagFileTest, CanFiltersInEitherBaseAndAnOptionalTransmitFlag) {
    // The first CAN line gives its first mask in hex and its first filter in decimal (536870911),
    // both 0x1FFFFFFF, and has no transmit flag. The second line ends with ENABLED.
    ASSERT_EQ(Read(kUnit + "CANMODULE,1,22600,250000,0x1FFFFFFF,536870911,0x0,0x7FF,0x1,0x2,0x3,0x4\n" +
                   "CANMODULE,2,22600,250000,0,0,0,0,0,0,0,0,ENABLED\n" + "SSIMODULE,4,enabled,1,2,3,4,5,6,7,8,Disabled," +
                   "9,10,11,12,13,14,15,16\n"),
              0)
        << report;
    const CMM_CANModule& can = At<TlvCANModule>(db()).GetArea();
    EXPECT_EQ(can.dataMasks[0].value, 0x1FFFFFFF);
    EXPECT_EQ(can.filters[0].value, 0x1FFFFFFF);
    EXPECT_EQ(can.dataMasks[1].value, 0x7FF);
    EXPECT_EQ(can.filters[5].value, 4);
    // An absent transmit flag reads as false and saves as Disabled.
    EXPECT_FALSE(can.enableTransmit.value);
    EXPECT_TRUE(At<TlvCANModule>(db(), 1).GetArea().enableTransmit.value);
    const CMM_SSIModule& ssi = At<TlvSSIModule>(db()).GetArea();
    // The lower-case enabled is matched for SSI scanning. Each port takes eight numbers: the first
    // goes to dataFrameLength and the last to dataEncoding.
    EXPECT_EQ(ssi.ports[0].enableScanning.value, 1);
    EXPECT_EQ(ssi.ports[0].dataFrameLength.value, 1);
    EXPECT_EQ(ssi.ports[0].dataEncoding.value, 8);
    EXPECT_EQ(ssi.ports[1].enableScanning.value, 0);
    EXPECT_EQ(ssi.ports[1].dataEncoding.value, 16);
    const std::string text = Written();
    // The decimal filter saves in hex, and the absent flag saves as Disabled.
    EXPECT_NE(text.find("CANMODULE,1,22600,250000,0x1FFFFFFF,0x1FFFFFFF,0x0,0x7FF,0x1,0x2,0x3,0x4,Disabled\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("SSIMODULE,4,Enabled,1,2,3,4,5,6,7,8,Disabled,9,10,11,12,13,14,15,16\r\n"), std::string::npos);
}

TEST_F(TagFileTest, HartModuleNeedsAllTwelveValues) {
    const std::string twelve = "HARTMODULE,15,1,2,3,4,5,6,7,8,9,10,11,12\n";
    const std::string eleven = "HARTMODULE,14,1,2,3,4,5,6,7,8,9,10,11\n";
    // The eleven-value line is refused as a syntax error (result 2); only the twelve-value line is
    // stored.
    EXPECT_EQ(Read(kUnit + twelve + eleven), 2);
    EXPECT_EQ(Messages(), "\r\n\r\nTAG: " + eleven + "\r\n  (null) - Syntax of tag is incorrect");
    ASSERT_EQ(db().storage.Objects<TlvHARTModule>().GetSize(), 1);
    const CMM_HARTModule& hart = At<TlvHARTModule>(db()).GetArea();
    EXPECT_EQ(hart.ports[0].portNumber.value, 1);
    EXPECT_EQ(hart.ports[1].preamblesCount.value, 12);
    EXPECT_NE(Written().find(twelve.substr(0, twelve.size() - 1) + "\r\n"), std::string::npos);
}

}  // namespace
