#include "sim/FeaturePanePresets.h"

#include "sim/EventAreaPresets.h"

namespace devsim {

namespace {

constexpr std::uint32_t kAlgorithms[] = {5, 6, 7, 8, 1, 2, 3, 4, 0};

}  // namespace

void FeaturePanePresets::PidLoops(DeviceSimulator& device, std::uint32_t countWord) {
    device.SetQuadlet(kPidLoopCount, countWord);
    const std::uint32_t loops = countWord == 0 ? 16 : (countWord > 256 ? 256 : countWord);
    for (std::uint32_t n = 0; n < loops; ++n) {
        const std::uint32_t c = kPidConfigs + 128 * n;
        const std::uint32_t s = kPidStatus + 80 * n;
        const float f = static_cast<float>(n);
        device.SetFloat(c + 0x00, 41.5f + f);   // last scanned input
        device.SetFloat(c + 0x04, 45.0f + f);   // last scanned setpoint
        device.SetFloat(c + 0x0C, 37.25f);      // output
        device.SetFloat(c + 0x10, 1.5f);        // gain
        device.SetFloat(c + 0x14, 0.2f);        // tune I
        device.SetFloat(c + 0x18, 0.05f);       // tune D
        device.SetFloat(c + 0x20, 10.0f);       // maximum output change
        device.SetFloat(c + 0x2C, 100.0f);      // input high range
        device.SetFloat(c + 0x34, 100.0f);      // output upper clamp
        device.SetFloat(c + 0x38, 0.5f);        // scan time
        device.SetQuadlet(c + 0x44, 0xF0A00000 + 64 * (n % 64));  // input address
        device.SetQuadlet(c + 0x48, 0xF0D81000 + 4 * n);          // setpoint address
        device.SetQuadlet(c + 0x4C, 0xF0A00000 + 64 * ((n + 8) % 64));
        device.SetQuadlet(c + 0x50, kAlgorithms[n % 9]);
        device.SetQuadlet(c + 0x54, n % 4 == 3 ? 1 : 0);           // mode
        device.SetQuadlet(c + 0x58, 0x00000011);
        device.SetFloat(c + 0x64, 41.5f + f);   // current input
        device.SetFloat(c + 0x68, 45.0f + f);   // current setpoint
        device.SetFloat(s + 0x00, 3.5f);        // error
        device.SetFloat(s + 0x04, 5.25f);       // P term
        device.SetFloat(s + 0x08, 0.7f);        // I term
        device.SetFloat(s + 0x10, 12.0f);       // integral
        device.SetQuadlet(s + 0x28, 1200 + n);  // scan counter
        device.SetQuadlet(s + 0x2C, 0x00000003);
    }
}

void FeaturePanePresets::EventMessages(DeviceSimulator& device) {
    const std::uint32_t m3 = kEventMessages + 192 * 3;
    device.SetQuadlet(m3 + 0x00, 1);  // active
    device.SetQuadlet(m3 + 0x04, 0x00000000);
    device.SetQuadlet(m3 + 0x08, 0x00000101);
    device.SetQuadlet(m3 + 0x14, 1);
    device.SetQuadlet(m3 + 0x18, 30);
    device.SetQuadlet(m3 + 0x1C, 1);
    device.SetQuadlet(m3 + 0x20, 600);
    device.SetQuadlet(m3 + 0x28, 60);
    device.SetQuadlet(m3 + 0x2C, 6);
    device.SetQuadlet(m3 + 0x3C, 0x00000005);
    device.SetText(m3 + 0x40, "Tank 3 level high", 128);
    const std::uint32_t copy3 = 0xF1208000 + 16 * 3;
    device.SetQuadlet(copy3 + 0x00, 0xF0D81000);
    device.SetQuadlet(copy3 + 0x04, 0x0A000020);  // 10.0.0.32
    device.SetQuadlet(copy3 + 0x08, 2001);
    device.SetQuadlet(copy3 + 0x0C, 1000);
    const std::uint32_t gsm3 = 0xF1300200 + 144 * 3;
    device.SetText(gsm3, "+4915112345678", 128);
    device.SetQuadlet(gsm3 + 0x80, 1);
    device.SetQuadlet(gsm3 + 0x84, 0xF0D81000);
    device.SetQuadlet(gsm3 + 0x88, 64);
    device.SetQuadlet(gsm3 + 0x8C, 30);
    device.SetText(0xF1209000 + 260 * 3, "Tank 3 level high", 128);
    device.SetText(kEventMessages + 192 * 70 + 0x40, "Pump 7 stopped", 128);
}

void FeaturePanePresets::Email(DeviceSimulator& device) {
    device.SetQuadlet(0xF1300000, 0x0A00000A);  // 10.0.0.10
    device.SetQuadlet(0xF1300004, 25);
    device.SetText(0xF1300008, "operator@plant.example", 50);
    device.SetText(0xF130003A, "unit-7@plant.example", 50);
    device.SetText(0xF130006C, "Alarm from unit 7", 50);
    device.SetQuadlet(0xF13000A0, 30000);
}

void FeaturePanePresets::Snmp(DeviceSimulator& device, bool refuseOneFlag) {
    device.SetText(0xF03C0000, "unit-7", 32);
    device.SetText(0xF03C0020, "Boiler house", 32);
    device.SetText(0xF03C0040, "Plant operator", 32);
    device.SetQuadlet(0xF03C0060, 1);
    device.SetQuadlet(0xF03C0064, 0);
    const char* const communities[] = {"public", "private", "traps"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t at = kSnmpCommunities + 32 * i;
        device.SetText(at, communities[i], 20);
        device.SetQuadlet(at + 20, 1);
        device.SetQuadlet(at + 24, i == 1 ? 1 : 0);
        device.SetQuadlet(at + 28, i == 2 ? 1 : 0);
    }
    device.SetText(0xF03C0168, "traps", 20);
    device.SetQuadlet(0xF03C0168 + 20, 0x0A000001);  // 10.0.0.1
    device.SetQuadlet(0xF03C0308, 162);
    device.SetQuadlet(0xF03C030C, 1);
    if (refuseOneFlag) {
        const std::uint32_t flag = kSnmpCommunities + 32 * 2 + 24;
        device.SetReadRcode(flag, flag + 3, kRcodeUnsupportedArea);
        device.SetWriteRcode(flag, flag + 3, kRcodeUnsupportedArea);
    }
}

void FeaturePanePresets::Streaming(DeviceSimulator& device) {
    device.SetQuadlet(0xF03FFFC4, 0);
    device.SetQuadlet(0xF03FFFC8, 0xF0D81000);
    device.SetQuadlet(0xF03FFFCC, 256);
    device.SetQuadlet(0xF03FFFD0, 1);
    device.SetQuadlet(0xF03FFFD4, 500);
    device.SetQuadlet(0xF03FFFD8, 5001);
    device.SetQuadlet(0xF03FFFE0, 0x0A000014);  // 10.0.0.20
    device.SetQuadlet(0xF03FFFE4, 0x0A000015);
}

void FeaturePanePresets::ApplyDemoValues(DeviceSimulator& device) {
    PidLoops(device, 24);
    EventMessages(device);
    Email(device);
    Snmp(device);
    Streaming(device);
    EventAreaPresets::ApplyDemoValues(device);
}

}  // namespace devsim
