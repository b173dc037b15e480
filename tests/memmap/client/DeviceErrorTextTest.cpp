#include "memmap/client/ErrorCodeText.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>
#include <cstdlib>

namespace {

struct TextCase {
    int code;
    const char* text;
};

TEST(DeviceErrorText, EveryCodeHasItsText) {
    const TextCase cases[] = {
        {-2, "Timeout"},
        {-3, "Cannot access sockets interface"},
        {-4, "Cannot create socket"},
        {-5, "Cannot connect socket"},
        {-6, "Bad response from I/O Unit"},
        {-7, "Not connected to I/O Unit yet"},
        {-8, "The computer is out of memory"},
        {-9, "Communication error"},
        {-23, "The serial port is in use"},
        {-24, "Mismatched serial CRC"},
        {-25, "Serial timeout"},
        {-26, "Use Quillo Manage to access ZANTIS devices"},
        {0xE001, "Undefined I/O Unit command"},
        {0xE002, "Invalid point type"},
        {0xE003, "Invalid float"},
        {0xE004, "PUC expected"},
        {0xE005, "The I/O Unit does not support this area."},
        {0xE006, "Invalid command length"},
        {0xE007, "Undefined error E007"},
        {0xE008, "The I/O Unit is busy"},
        {0xE009, "Cannot erase I/O Unit flash memory"},
        {0xE00A, "Cannot program I/O Unit flash memory"},
        {0xE00B, "Downloaded image too small"},
        {0xE00C, "Image CRC mismatch"},
        {0xE00D, "Image length mismatch"},
        {0xE00E, "Brain feature not implemented"},
        {0xE00F, "Brain communication watchdog timeout"},
        // Codes without a text of their own read as their unsigned hexadecimal value.
        {-1, "0xFFFFFFFF"},
        {-10, "0xFFFFFFF6"},
        {-17, "0xFFFFFFEF"},
        {-22, "0xFFFFFFEA"},
        {-27, "0xFFFFFFE5"},
        {0, "0x0"},
        {1, "0x1"},
        {10060, "0x274C"},
        {0xE000, "0xE000"},
        {0xE010, "0xE010"},
        // A system error number passed through reads as the system's text and the code.
        {ECONNREFUSED, "Connection refused (0x6F)"},
        {ETIMEDOUT, "Connection timed out (0x6E)"},
        {EHOSTUNREACH, "No route to host (0x71)"},
        {ENOENT, "No such file or directory (0x2)"},
        {EBUSY, "Device or resource busy (0x10)"},
        // A failed name look-up reads as the resolver's text and the code.
        {MemMapLookupError(EAI_NONAME), "Name or service not known (0x10002)"},
        {MemMapLookupError(EAI_FAIL), "Non-recoverable failure in name resolution (0x10004)"},
        {kMemMapLookupErrorLimit, "0x11000"},
    };
    for (const TextCase& c : cases) {
        std::string text = "previous";
        FormatDeviceErrorText(c.code, &text);
        EXPECT_EQ(c.text, text) << "code " << c.code;
    }
}

// A caller with no place for the text passes null: the call returns normally, for a code
// with a text of its own and for one formatted as hexadecimal alike.
TEST(DeviceErrorText, NullTextIsAcceptedAndLeftAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FormatDeviceErrorText(-26, nullptr);
            FormatDeviceErrorText(-17, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DeviceErrorText, ZantisWarningNamesTheWayToTheDevicesOwnTool) {
    const std::string& warning = ZantisWarningText();
    EXPECT_EQ(0u, warning.find("You have attempted to access an Talvane Quillo ZANTIS device. You must use "
                               "Quillo Manage instead, which is built into Quillo ZANTIS devices. "));
    EXPECT_NE(std::string::npos, warning.find("https://"));
    EXPECT_EQ(std::string::npos, warning.find('\n'));
}

// The texts that carry a code inside a sentence of their own take the system's text too.
TEST(DeviceErrorText, ErrorCodeTextNamesSystemErrorsAndKeepsOtherCodesInHex) {
    EXPECT_EQ("Connection refused (0x6F)", ErrorCodeText(ECONNREFUSED));
    EXPECT_EQ("0xE002", ErrorCodeText(0xE002));
    EXPECT_EQ("0xFFFFFFFE", ErrorCodeText(-2));
    EXPECT_EQ("0x1", ErrorCodeText(1));
}

}  // namespace
