/*
 * Tests the one-shot device probes, each of which opens an Ethernet connection to the local
 * simulator through DeviceAccessSettings and UI hooks, makes a few reads or writes and returns a
 * code, flag or FirmwareCheck. The probes cover restart detection, the power-up flag, the stored
 * login, the device kind, redundancy mode, single commands, the device clock, the second Ethernet
 * settings and firmware image checks. The fixture starts the simulator, writes image files into a
 * scratch folder and counts logged requests by kind and address. Most probes are also run against
 * an unused loopback port to test failure, and ui.shown must stay empty, so no probe is expected
 * to put anything before the user.
 */
#include "memmap/client/DeviceProbes.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "memmap/client/DeviceErrorText.h"
#include "sim/DeviceSimulator.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"
#include "support/UnusedLoopbackPort.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Firmware-check outcomes must not slip into the device result table as plain numbers.
static_assert(!std::is_convertible_v<FirmwareCheck, int>);

constexpr std::uint32_t kUnitType = 0xF0300020;
constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
constexpr std::uint32_t kCommandWord = 0xF0380000;
constexpr std::uint32_t kUptime = 0xF030010C;
constexpr std::uint32_t kLoader = 0xF0300018;
constexpr std::uint32_t kHardwareDate = 0xF0300024;
constexpr std::uint32_t kLoginUser = 0xF03D0000;
constexpr std::uint32_t kLoginPassword = 0xF03D0040;
constexpr std::uint32_t kDateTime = 0xF0350000;

// Hardware revision date quadlet: month in the high byte, day, then the year.
constexpr std::uint32_t HardwareDate(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    // The year takes the low 16 bits: month 4, day 2 of year 2018 (0x7E2) gives 0x040207E2.
    return month << 24 | day << 16 | year;
}

class DeviceProbes : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulator must be running before its TCP port can be read and connected to.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        port = device.TcpPort();
        ASSERT_FALSE(files.Path().empty());
    }

    // An image of `size` bytes with the given big-endian fields.
    std::string Image(const char* name, std::size_t size, std::uint16_t typeCode,
                      std::uint32_t versionWord) {
        // The file is zero-filled, with the type code big-endian at offsets 1010–1011 and the
        // version word at 1012–1015.
        std::vector<char> bytes(size, 0);
        const std::uint8_t fields[] = {
            std::uint8_t(typeCode >> 8),     std::uint8_t(typeCode),
            std::uint8_t(versionWord >> 24), std::uint8_t(versionWord >> 16),
            std::uint8_t(versionWord >> 8),  std::uint8_t(versionWord)};
        // Bytes past the file's end are dropped, so a 1015-byte image loses the last byte of the
        // version word.
        for (std::size_t i = 0; i < sizeof fields && 1010 + i < size; ++i)
            bytes[1010 + i] = static_cast<char>(fields[i]);
        const auto path = (files.Path() / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
        return path;
    }
    // Never created, so the probes meet a file they cannot open.
    std::string Missing() const { return (files.Path() / "missing.bin").string(); }

    // The requests of one kind the device saw at an address.
    std::size_t Requests(devsim::RequestKind kind, std::uint32_t address) const {
        std::size_t n = 0;
        // The bool adds as 0 or 1.
        for (const auto& r : device.Log()) n += r.kind == kind && r.address == address;
        return n;
    }

    // Opens a client the way the tools do and runs f on it.
    template <class F>
    auto OnClient(F f) {
        // Each call opens a fresh client, which is destroyed when f returns, so each probe sees a
        // new open.
        TlvFrellIoMemMap client;
        EXPECT_EQ(OpenEthernetConnection(settings, ui, client, "127.0.0.1", port, kTimeoutMs, true,
                                         false),
                  1);
        return f(client);
    }

    static constexpr int kTimeoutMs = 300;
    devsim::DeviceSimulator device;
    DeviceAccessSettings settings;
    testsupport::RecordingUiHooks ui;
    int port = 0;
    testsupport::ScratchFolder files;
};

// An uptime below 60000 counts as a restart and 60000 does not. Without an uptime counter, a unit
// type that answers still counts as a restart; when neither answers the result is false.
TEST_F(DeviceProbes, RestartDetection) {
    struct Case {
        const char* what;
        std::function<void(devsim::DeviceSimulator&)> arrange;
        bool allowZantis;
        bool expected;
    };
    const Case cases[] = {
        {"up for 59 s", [](auto& d) { d.SetQuadlet(kUptime, 59999); }, false, true},
        {"up for 60 s", [](auto& d) { d.SetQuadlet(kUptime, 60000); }, false, false},
        {"no uptime counter, unit type answers",
         [](auto& d) { d.SetReadRcode(kUptime, kUptime + 3, 5); }, false, true},
        {"neither answers",
         [](auto& d) {
             d.SetReadRcode(kUptime, kUptime + 3, 5);
             d.SetReadRcode(kUnitType, kUnitType + 3, 5);
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no rcodes and an empty log, so rcodes from the earlier cases
        // cannot leak in.
        device.ClearRcodes();
        device.ClearLog();
        c.arrange(device);
        device.SetQuadlet(kPowerUpFlag, 1);
        // The last case needs the access switch on, because its open cannot read the unit type.
        settings.allowZantisAccess = c.allowZantis;
        EXPECT_EQ(IsDeviceRestarted(settings, ui, "127.0.0.1", port, kTimeoutMs), c.expected);
        // The restart check is skipped: a set power-up flag is left alone, nobody is asked.
        EXPECT_EQ(Requests(devsim::RequestKind::Write, kCommandWord), 0u);
    }
    // An unreachable device reads as not restarted.
    EXPECT_FALSE(IsDeviceRestarted(settings, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs));
    EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(DeviceProbes, PowerUpClear) {
    // A device that keeps its flag set: the open's silent clear did not take, so it is sent again.
    device.SetQuadlet(kPowerUpFlag, 1);
    // The flag stays set, so the probe sends the command again after the open's own attempt: two
    // writes and a result of 1.
    EXPECT_EQ(ClearDevicePowerUpFlag(settings, ui, "127.0.0.1", port, kTimeoutMs), 1);
    EXPECT_EQ(Requests(devsim::RequestKind::Write, kCommandWord), 2u);

    // A device that clears its flag on command 1: the open did it, nothing is left to do.
    device.ClearLog();
    device.OnWrite(kCommandWord, kCommandWord + 3, [](auto& d, const devsim::HookCall& call) {
        // The hook clears the flag on a 4-byte write whose last byte is 1, the big-endian value 1,
        // and answers with rcode 0.
        if (call.data.size() == 4 && call.data[3] == 1) d.SetQuadlet(kPowerUpFlag, 0);
        return std::uint8_t{0};
    });
    // Here the open's write already cleared the flag, so the probe sends nothing more and returns
    // 0.
    EXPECT_EQ(ClearDevicePowerUpFlag(settings, ui, "127.0.0.1", port, kTimeoutMs), 0);
    EXPECT_EQ(Requests(devsim::RequestKind::Write, kCommandWord), 1u);
    EXPECT_EQ(device.GetQuadlet(kPowerUpFlag), 0u);

    EXPECT_EQ(ClearDevicePowerUpFlag(settings, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs), 0);
    EXPECT_THAT(ui.shown, IsEmpty());
}

// Set cuts each field at its first zero byte and at 64 bytes: "user\0junk" keeps "user", and 70
// characters keep 64.
TEST(DeviceLogin, CutsFieldsAtZeroOrSixtyFourBytes) {
    DeviceLogin login;
    const std::string seventy(70, 'p');
    login.Set(std::string_view("user\0junk", 9), seventy);
    EXPECT_EQ(login.UserName(), "user");
    EXPECT_EQ(login.Password(), std::string(64, 'p'));
    // Passes the login's own user name back into Set; the name must come out unchanged.
    login.Set(login.UserName(), "other");  // keeping its own user name
    EXPECT_EQ(login.UserName(), "user");
    EXPECT_EQ(login.Password(), "other");
    login.Set({}, "");
    EXPECT_EQ(login.UserName(), "");
    EXPECT_EQ(login.Password(), "");
    login.Set("user", "password");
    login.Clear();
    EXPECT_EQ(login.UserName(), "");
    EXPECT_EQ(login.Password(), "");
}

TEST_F(DeviceProbes, DeviceLogin) {
    device.SetText(kLoginUser, "operator", 64);
    // With all 64 bytes used, the read must stop at the field's length instead of at a zero byte,
    // or the quadlet that follows would end up in the password.
    device.Fill(kLoginPassword, 64, 'x');  // a full field carries no terminating zero
    device.SetQuadlet(kLoginPassword + 64, 0x41414141);  // what follows must not leak in
    {
        DeviceLogin login;
        EXPECT_EQ(ReadDeviceLogin(settings, ui, "127.0.0.1", port, kTimeoutMs, login), 1);
        EXPECT_EQ(login.UserName(), "operator");
        EXPECT_EQ(login.Password(), std::string(64, 'x'));
    }

    // A failed read leaves the caller's fallback login as it was.
    struct Case {
        const char* what;
        std::uint32_t unsupportedFrom;
    };
    for (const auto& c : {Case{"no login area", kLoginUser}, Case{"no password", kLoginPassword}}) {
        SCOPED_TRACE(c.what);
        device.ClearRcodes();
        // Rcode 5 comes back from the probe as 0xE005, whether the whole login area or just the
        // password is unsupported.
        device.SetReadRcode(c.unsupportedFrom, kLoginPassword + 63, 5);
        DeviceLogin login;
        login.Set("fallback", "secret");
        EXPECT_EQ(ReadDeviceLogin(settings, ui, "127.0.0.1", port, kTimeoutMs, login), 0xE005);
        EXPECT_EQ(login.UserName(), "fallback");
        EXPECT_EQ(login.Password(), "secret");
    }

    DeviceLogin login;
    // A fresh login stays empty when the open fails.
    EXPECT_NE(ReadDeviceLogin(settings, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs, login), 1);
    EXPECT_EQ(login.UserName(), "");
    EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(DeviceProbes, DeviceKind) {
    struct Case {
        std::uint32_t unitType;
        int result;
        bool isController, hasIo;
    };
    // Unit types 78 and 147 are controllers with I/O, 96 and 403 controllers without, 100 and 0
    // neither; 257 is refused by the open, and its -26 is returned.
    const Case cases[] = {
        {78, 1, true, true},    {147, 1, true, true},   {96, 1, true, false},
        {403, 1, true, false},  {100, 1, false, false}, {0, 1, false, false},
        {257, -26, false, false},  // refused by the open: its code comes back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        device.SetQuadlet(kUnitType, c.unitType);
        // The flags start opposite to the expected values, so each case proves the probe writes
        // both.
        bool isController = !c.isController, hasIo = !c.hasIo;
        EXPECT_EQ(GetDeviceKind(settings, ui, "127.0.0.1", port, kTimeoutMs, isController, hasIo),
                  c.result);
        EXPECT_EQ(isController, c.isController);
        EXPECT_EQ(hasIo, c.hasIo);
    }

    // With the access switch on the open reads no unit type; the probe's own read fails.
    settings.allowZantisAccess = true;
    device.SetReadRcode(kUnitType, kUnitType + 3, 5);
    bool isController = true, hasIo = true;
    // The failed read returns 0xE005 and sets both flags to false.
    EXPECT_EQ(GetDeviceKind(settings, ui, "127.0.0.1", port, kTimeoutMs, isController, hasIo),
              0xE005);
    EXPECT_FALSE(isController);
    EXPECT_FALSE(hasIo);
}

TEST_F(DeviceProbes, RedundancyProbe) {
    constexpr std::uint32_t kMode = 0xF4080004, kState = 0xF8001000;
    struct Case {
        std::uint32_t mode, state;
        bool unsupportedState;
        bool expected;
    };
    // Only mode 3 with an answered state of 2 counts as redundant; an unsupported state word reads
    // as not redundant.
    for (const auto& c : {Case{3, 2, false, true}, Case{3, 1, false, false},
                          Case{2, 2, false, false}, Case{3, 2, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.state << "/" << c.unsupportedState);
        device.ClearRcodes();
        device.ClearLog();
        device.SetQuadlet(kMode, c.mode);
        device.SetQuadlet(kState, c.state);
        if (c.unsupportedState) device.SetReadRcode(kState, kState + 3, 5);
        EXPECT_EQ(IsDeviceInRedundantMode(settings, ui, "127.0.0.1", port, kTimeoutMs), c.expected);
        // The state word is asked only of a device in redundancy mode 3.
        EXPECT_EQ(Requests(devsim::RequestKind::Read, kState), c.mode == 3 ? 1u : 0u);
    }
    EXPECT_FALSE(IsDeviceInRedundantMode(settings, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs));
}

TEST_F(DeviceProbes, OneShotCommand) {
    device.SetQuadlet(kPowerUpFlag, 1);
    EXPECT_TRUE(OpenAndSendCommand(settings, ui, DeviceCommand::StoreToFlash, "127.0.0.1", port, kTimeoutMs));
    // Only the command itself: the open skips the restart check and leaves the flag alone.
    std::vector<std::uint32_t> written;
    for (const auto& r : device.Log())
        if (r.kind == devsim::RequestKind::Write) written.push_back(r.address);
    EXPECT_THAT(written, ElementsAre(kCommandWord));
    // StoreToFlash writes the value 3 to the command word, and the set power-up flag draws no
    // other write.
    EXPECT_EQ(device.GetQuadlet(kCommandWord), 3u);

    // Rcode 1 on the command word makes the probe report failure.
    device.SetWriteRcode(kCommandWord, kCommandWord + 3, 1);
    EXPECT_FALSE(OpenAndSendCommand(settings, ui, DeviceCommand::Restart, "127.0.0.1", port, kTimeoutMs));
    EXPECT_FALSE(OpenAndSendCommand(settings, ui, DeviceCommand::Restart, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs));
    EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(DeviceProbes, DeviceClock) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 1;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // tm_mon counts from 0, so month 1 is written as 02; the 22 characters plus a zero byte make
    // the 23-byte write, the last request logged.
    EXPECT_EQ(OnClient([&](TlvFrellIoMemMap& c) { return WriteTimeToDevice(c, t); }), 1);
    const std::string expected = "2024-02-03 09:05:07.00";
    auto written = device.GetBytes(kDateTime, 24);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 22), expected);
    EXPECT_EQ(written[22], 0);
    const auto log = device.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().address, kDateTime);
    EXPECT_EQ(log.back().length, 23);

    // Filling with 0xFF means the pattern below can only match if the sync wrote the whole field.
    device.Fill(kDateTime, 23, 0xFF);
    EXPECT_EQ(SyncDeviceClockToPc(settings, ui, "127.0.0.1", port, kTimeoutMs), 1);
    EXPECT_THAT(device.GetText(kDateTime, 23),
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.00"));

    device.SetWriteRcode(kDateTime, kDateTime + 22, 5);
    EXPECT_EQ(SyncDeviceClockToPc(settings, ui, "127.0.0.1", port, kTimeoutMs), 0xE005);
    // An unreachable device gives a code that is neither success nor the device's refusal.
    const int closed = SyncDeviceClockToPc(settings, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), kTimeoutMs);
    EXPECT_NE(closed, 1);
    EXPECT_NE(closed, 0xE005);
}

TEST_F(DeviceProbes, Ethernet2Settings) {
    constexpr std::uint32_t kIp = 0xFFFFF050, kMask = 0xFFFFF058, kGateway = 0xFFFFF068,
                            kDns = 0xFFFFF070;
    // Absent: address 0, whatever the other values.
    device.SetQuadlet(kMask, 0xFFFFFF00);
    Ethernet2Settings s;
    s.mask = 7;
    // An IP address of 0 marks the settings absent and zeroes the mask, even though the device
    // holds one and s.mask was 7.
    EXPECT_EQ(OnClient([&](auto& c) { return ReadEthernet2Settings(c, "10.0.0.5", s); }), 1);
    EXPECT_FALSE(s.present);
    EXPECT_FALSE(s.sameAddress);
    EXPECT_EQ(s.mask, 0u);

    device.SetQuadlet(kIp, 0x0A000005);
    device.SetQuadlet(kGateway, 0x0A000001);
    device.SetQuadlet(kDns, 0x0A000002);
    struct Case {
        const char* address;
        bool same;
    };
    for (const auto& c : {Case{"10.0.0.5", true}, Case{"010.000.000.005", true},
                          Case{"10.0.0.6", false}, Case{"device-b", false}}) {
        SCOPED_TRACE(c.address);
        // The log is cleared per case, so after the loop it holds only the last case's four reads.
        device.ClearLog();
        EXPECT_EQ(OnClient([&](auto& c2) { return ReadEthernet2Settings(c2, c.address, s); }), 1);
        EXPECT_TRUE(s.present);
        EXPECT_EQ(s.sameAddress, c.same);
        EXPECT_EQ(s.ip, 0x0A000005u);
        EXPECT_EQ(s.mask, 0xFFFFFF00u);
        EXPECT_EQ(s.gateway, 0x0A000001u);
        EXPECT_EQ(s.dns, 0x0A000002u);
    }
    std::vector<std::uint32_t> reads;
    for (const auto& r : device.Log())
        if (r.address >= kIp) reads.push_back(r.address);  // after the open's own reads
    EXPECT_THAT(reads, ElementsAre(kIp, kMask, kGateway, kDns));

    // A failing read ends the reading: 0 and nothing kept.
    device.ClearLog();
    device.SetReadRcode(kGateway, kGateway + 3, 5);
    // A failing gateway read returns 0, leaves the settings cleared (present false, ip 0) and
    // skips the DNS read.
    EXPECT_EQ(OnClient([&](auto& c) { return ReadEthernet2Settings(c, "10.0.0.5", s); }), 0);
    EXPECT_FALSE(s.present);
    EXPECT_EQ(s.ip, 0u);
    EXPECT_EQ(Requests(devsim::RequestKind::Read, kDns), 0u);
}

TEST_F(DeviceProbes, FirmwareVersionCheck) {
    // The files differ only in the version word.
    const auto newWord = Image("new.bin", 2048, 0, 0x09050106);     // third byte ignored
    const auto oldWord = Image("old.bin", 2048, 0, 0x09050005);
    const auto exactWord = Image("exact.bin", 2048, 0, 0x09010302);
    const auto shortFile = Image("short.bin", 1015, 0, 0x09050106);  // word cut off
    // A FIFO with no writer; the case expects Incompatible, so the check must not block on opening
    // it.
    const auto pipe = (files.Path() / "pipe.bin").string();  // no writer: a blocking open hangs
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::uint32_t unitType;
        std::uint32_t date;
        std::string path;
        FirmwareCheck expected;
    };
    // Unit 92 is not checked, and the earlier hardware date passes without opening the file; from
    // the next day on, the image's version word decides, and an image cut short or a pipe counts
    // as incompatible.
    const Case cases[] = {
        {"unit type not checked", 92, HardwareDate(2020, 1, 1), Missing(),
         FirmwareCheck::Compatible},
        {"hardware of 2018-04-01, file never opened", 120, HardwareDate(2018, 4, 1), Missing(),
         FirmwareCheck::Compatible},
        {"newer hardware, image above 9.5f", 120, HardwareDate(2018, 4, 2), newWord,
         FirmwareCheck::Compatible},
        {"newer hardware, image 9.5f", 120, HardwareDate(2018, 4, 2), oldWord,
         FirmwareCheck::Incompatible},
        {"newer hardware, the one older image that fits", 78, HardwareDate(2019, 1, 1), exactWord,
         FirmwareCheck::Compatible},
        {"newer hardware, word unreadable", 124, HardwareDate(2019, 1, 1), shortFile,
         FirmwareCheck::Incompatible},
        {"newer hardware, a named pipe", 124, HardwareDate(2019, 1, 1), pipe,
         FirmwareCheck::Incompatible},
        {"newer hardware, no file", 100, HardwareDate(2019, 1, 1), Missing(),
         FirmwareCheck::FileUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.SetQuadlet(kUnitType, c.unitType);
        device.SetQuadlet(kHardwareDate, c.date);
        EXPECT_EQ(OnClient([&](auto& cl) { return CheckFirmwareFileVersion(cl, c.path); }),
                  c.expected);
    }

    // An unreadable hardware date gives DeviceUnreadable, and so does an unreadable unit type once
    // the access switch lets the open go without it.
    device.SetReadRcode(kHardwareDate, kHardwareDate + 3, 5);
    EXPECT_EQ(OnClient([&](auto& cl) { return CheckFirmwareFileVersion(cl, newWord); }),
              FirmwareCheck::DeviceUnreadable);
    settings.allowZantisAccess = true;  // so that the open does not need the unit type
    device.SetReadRcode(kUnitType, kUnitType + 3, 5);
    EXPECT_EQ(OnClient([&](auto& cl) { return CheckFirmwareFileVersion(cl, newWord); }),
              FirmwareCheck::DeviceUnreadable);
}

TEST_F(DeviceProbes, FirmwareTypeCheck) {
    const auto code143 = Image("143.bin", 2048, 143, 0);
    const auto code145 = Image("145.bin", 2048, 145, 0);
    const auto code139 = Image("139.bin", 2048, 139, 0);
    const auto code0 = Image("0.bin", 2048, 0, 0);
    const auto code255 = Image("255.bin", 2048, 255, 0);
    const auto tooShort = Image("1011.bin", 1011, 143, 0);
    struct Case {
        std::uint32_t unitType;
        std::uint32_t loader;
        std::string path;
        FirmwareCheck expected;
    };
    // The outcome depends on the unit type, the loader word and the image's type code. Images
    // whose code cannot be read, including a missing file, still pass for unit 147, and units
    // outside the checked families pass whatever the image holds.
    const Case cases[] = {
        {146, 0x03000205, code143, FirmwareCheck::Incompatible},
        {146, 0x03000205, code145, FirmwareCheck::Compatible},
        {146, 0x03000206, Missing(), FirmwareCheck::Compatible},  // loader not checked
        {146, 0x03000305, code143, FirmwareCheck::Compatible},
        {140, 0x03000200, code139, FirmwareCheck::Compatible},
        {140, 0x03000200, code143, FirmwareCheck::Incompatible},
        {127, 0x03000201, code143, FirmwareCheck::Compatible},
        {138, 0x03000201, code145, FirmwareCheck::Incompatible},
        {147, 0x03000201, code0, FirmwareCheck::Compatible},
        {147, 0x03000201, code255, FirmwareCheck::Compatible},
        {147, 0x03000201, tooShort, FirmwareCheck::Compatible},
        {147, 0x03000201, Missing(), FirmwareCheck::Compatible},
        {100, 0x03000201, code143, FirmwareCheck::Compatible},  // other families
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitType << " loader " << std::hex << c.loader << " "
                                        << c.path);
        device.SetQuadlet(kUnitType, c.unitType);
        device.SetQuadlet(kLoader, c.loader);
        const auto check = OnClient([&](auto& cl) { return CheckFirmwareFileType(cl, c.path); });
        EXPECT_EQ(check.result, c.expected);
        // The unit type read from the device is returned with every result.
        EXPECT_EQ(check.unitType, static_cast<int>(c.unitType));
    }

    device.SetQuadlet(kUnitType, 146);
    // An unreadable loader word does not block the image, while an unreadable unit type does.
    device.SetReadRcode(kLoader, kLoader + 3, 5);
    EXPECT_EQ(OnClient([&](auto& cl) { return CheckFirmwareFileType(cl, code143); }).result,
              FirmwareCheck::Compatible);
    settings.allowZantisAccess = true;
    device.SetReadRcode(kUnitType, kUnitType + 3, 5);
    EXPECT_EQ(OnClient([&](auto& cl) { return CheckFirmwareFileType(cl, code143); }).result,
              FirmwareCheck::DeviceUnreadable);
}

TEST_F(DeviceProbes, FirmwareCheckThroughStoredConnection) {
    const auto oldWord = Image("old.bin", 2048, 0, 0x09050005);
    device.SetQuadlet(kUnitType, 120);
    device.SetQuadlet(kHardwareDate, HardwareDate(2018, 4, 2));
    device.SetQuadlet(kPowerUpFlag, 1);
    TlvEthernetConnection connection("unit", kTimeoutMs, "127.0.0.1", port);
    // Each call opens the stored connection anew, and each open clears the set flag silently,
    // which gives the two command-word writes.
    EXPECT_EQ(CheckFirmwareFileForConnection(settings, ui, &connection, oldWord),
              FirmwareCheck::Incompatible);
    EXPECT_EQ(CheckFirmwareFileForConnection(settings, ui, &connection, Missing()),
              FirmwareCheck::FileUnreadable);
    // The open cleared the flag silently.
    EXPECT_EQ(Requests(devsim::RequestKind::Write, kCommandWord), 2u);
    EXPECT_THAT(ui.shown, IsEmpty());

    // A null connection and an unreachable one both give DeviceUnreadable.
    EXPECT_EQ(CheckFirmwareFileForConnection(settings, ui, nullptr, oldWord),
              FirmwareCheck::DeviceUnreadable);
    TlvEthernetConnection nobody("gone", kTimeoutMs, "127.0.0.1", testsupport::UnusedLoopbackPort());
    EXPECT_EQ(CheckFirmwareFileForConnection(settings, ui, &nobody, oldWord),
              FirmwareCheck::DeviceUnreadable);
}

}  // namespace
