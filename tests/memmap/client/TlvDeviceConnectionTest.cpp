/*
 * Checks the three connection kinds: their default values and type codes, the range checks that
 * make setters refuse a value, field-by-field equality, and copying. Every test builds connections
 * directly, with no device or transport involved, so a failure here points at the connection
 * classes alone.
 */
#include "memmap/client/TlvDeviceConnection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The type codes 1, 2 and 3 mark Ethernet, serial and pass-through. The pass-through kind shares
// the Ethernet port default of 2001 and the serial baud-rate default of 230400.
TEST(TlvDeviceConnection, DefaultsOfEachKind) {
    TlvEthernetConnection eth;
    EXPECT_EQ(eth.GetConnectionType(), 1);
    EXPECT_EQ(eth.GetPort(), 2001);
    EXPECT_EQ(eth.GetTimeout(), 1000u);
    EXPECT_EQ(eth.GetName(), "");

    TlvSerialConnection serial;
    EXPECT_EQ(serial.GetConnectionType(), 2);
    EXPECT_EQ(serial.GetSerialAddress(), 0);
    EXPECT_EQ(serial.GetComPort(), 1);
    EXPECT_EQ(serial.GetBaudRate(), 230400);

    TlvPassThroughConnection pass;
    EXPECT_EQ(pass.GetConnectionType(), 3);
    EXPECT_EQ(pass.GetPort(), 2001);
    EXPECT_EQ(pass.GetControllerPort(), 1);
    EXPECT_EQ(pass.GetBaudRate(), 230400);
    EXPECT_TRUE(pass.IsTwoWire());

    // A connection made from an address alone is named after it.
    TlvEthernetConnection fromText("10.0.0.5");
    EXPECT_EQ(fromText.GetName(), "10.0.0.5");
    EXPECT_STREQ(fromText.GetIPAddressChars(), "10.0.0.5");
    EXPECT_EQ(fromText.GetPort(), 2001);
    EXPECT_EQ(fromText.GetTimeout(), 1000u);

    // The full constructor stores the time-out unchecked.
    TlvEthernetConnection fast("dev", 5, "host", 2002);
    // A time-out of 5 is below the setter's minimum of 10 checked in the next test, yet the
    // constructor keeps it.
    EXPECT_EQ(fast.GetTimeout(), 5u);
}

// A refused call returns false and the getter still returns the earlier value. Each pair below
// sits on a boundary, for example a time-out of 9 is refused and 10 is taken.
TEST(TlvDeviceConnection, SettersRefuseOutOfRangeValuesAndKeepTheOld) {
    TlvPassThroughConnection pass;
    EXPECT_FALSE(pass.SetTimeout(9));
    EXPECT_EQ(pass.GetTimeout(), 1000u);
    EXPECT_TRUE(pass.SetTimeout(10));
    EXPECT_EQ(pass.GetTimeout(), 10u);

    // Ports span 0 through 65535. After 65536 is refused, the last accepted value, 65535, remains.
    EXPECT_TRUE(pass.SetPort(0));
    EXPECT_TRUE(pass.SetPort(65535));
    EXPECT_FALSE(pass.SetPort(65536));
    EXPECT_EQ(pass.GetPort(), 65535);

    // Serial addresses take 0 through 255, here on the pass-through kind and below on the serial
    // kind.
    EXPECT_TRUE(pass.SetSerialAddress(255));
    EXPECT_FALSE(pass.SetSerialAddress(256));
    EXPECT_EQ(pass.GetSerialAddress(), 255);
    // SetTwoWire takes an int and treats any non-zero value, here 7, as true.
    EXPECT_TRUE(pass.SetTwoWire(0));
    EXPECT_FALSE(pass.IsTwoWire());
    EXPECT_TRUE(pass.SetTwoWire(7));
    EXPECT_TRUE(pass.IsTwoWire());

    TlvSerialConnection serial;
    // COM ports start at 1, so 0 is refused and the default 1 stays.
    EXPECT_FALSE(serial.SetComPort(0));
    EXPECT_EQ(serial.GetComPort(), 1);
    EXPECT_TRUE(serial.SetComPort(12));
    EXPECT_EQ(serial.GetComPort(), 12);
    EXPECT_TRUE(serial.SetSerialAddress(0));
    EXPECT_FALSE(serial.SetSerialAddress(1000));
    EXPECT_EQ(serial.GetSerialAddress(), 0);

    TlvEthernetConnection eth;
    // The number is read most significant byte first: 0x0A010203 gives 10.1.2.3.
    EXPECT_TRUE(eth.SetIPAddressNumber(0x0A010203));
    EXPECT_EQ(eth.GetIPAddress(), "10.1.2.3");
    // A null name is accepted and stored as the empty string.
    EXPECT_TRUE(eth.SetName(static_cast<const char*>(nullptr)));
    EXPECT_EQ(eth.GetName(), "");
}

// Each case differs from base in one field. Name and host compare case-sensitively, and != must
// give the opposite of == in every case.
TEST(TlvDeviceConnection, EthernetEqualityLooksAtEveryField) {
    const TlvEthernetConnection base("Boiler", 1000, "10.0.0.5", 2001);
    struct Case {
        const char* what;
        TlvEthernetConnection other;
        bool equal;
    };
    const Case cases[] = {
        {"same fields", TlvEthernetConnection("Boiler", 1000, "10.0.0.5", 2001), true},
        {"time-out", TlvEthernetConnection("Boiler", 1001, "10.0.0.5", 2001), false},
        {"one letter of the name", TlvEthernetConnection("Boilex", 1000, "10.0.0.5", 2001), false},
        {"case of the name", TlvEthernetConnection("boiler", 1000, "10.0.0.5", 2001), false},
        {"host", TlvEthernetConnection("Boiler", 1000, "10.0.0.6", 2001), false},
        {"case of the host", TlvEthernetConnection("Boiler", 1000, "Host", 2001), false},
        {"port", TlvEthernetConnection("Boiler", 1000, "10.0.0.5", 2002), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.what;
        EXPECT_EQ(base != c.other, !c.equal) << c.what;
    }
    // The base comparison sees the type too.
    const TlvSerialConnection serial("Boiler", 1000, 0, 1, 9600);
    // Compared through the base class, an Ethernet and a serial connection with the same name and
    // time-out are unequal.
    EXPECT_FALSE(static_cast<const TlvDeviceConnection&>(base) == serial);
}

// Assignment must carry name, time-out, host and port. Self-assignment must leave the strings
// intact.
TEST(TlvDeviceConnection, CopyTakesEveryEthernetField) {
    TlvEthernetConnection target("old", 50, "1.1.1.1", 1);
    const TlvEthernetConnection source("new", 3000, "host.example", 502);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.GetName(), "new");
    EXPECT_EQ(target.GetTimeout(), 3000u);
    const TlvEthernetConnection& same = target;
    target = same;  // self-assignment keeps the values
    EXPECT_EQ(target.GetIPAddress(), "host.example");

    // Deleted through the base, as the device list owns them.
    std::unique_ptr<TlvDeviceConnection> owned =
        std::make_unique<TlvPassThroughConnection>("p", 1000, "ctl", 2001, 3, 2, 9600, false);
    // The call through the base pointer gives 3, the pass-through code.
    EXPECT_EQ(owned->GetConnectionType(), 3);
}

}  // namespace
