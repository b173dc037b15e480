/*
 * Fills the simulator's feature-pane areas with demo contents: PID loops, event messages, e-mail,
 * SNMP, streaming, module records and PPP. Each preset writes at fixed addresses or at a base plus
 * index times stride, and some also make a range answer kRcodeUnsupportedArea. PppCommands
 * registers a write hook and keeps the command words it captures in state it shares with that
 * hook. ApplyDemoValues layers the presets onto separate module positions, then adds the event
 * areas and the log points.
 */
#include "sim/FeaturePanePresets.h"

#include "sim/DataLoggingPresets.h"
#include "sim/EventAreaPresets.h"

namespace devsim {

namespace {

// Indexed by loop % 9: loop 0 gets 5, loop 8 gets 0, and loop 9 starts again at 5.
constexpr std::uint32_t kAlgorithms[] = {5, 6, 7, 8, 1, 2, 3, 4, 0};

}  // namespace

void FeaturePanePresets::PidLoops(DeviceSimulator& device, std::uint32_t countWord) {
    device.SetQuadlet(kPidLoopCount, countWord);
    // A count word of 0 still fills 16 loops, and larger words are capped at 256. The count word
    // itself is stored as given, so 300 is kept while only 256 loops are written.
    const std::uint32_t loops = countWord == 0 ? 16 : (countWord > 256 ? 256 : countWord);
    for (std::uint32_t n = 0; n < loops; ++n) {
        const std::uint32_t c = kPidConfigs + 128 * n;
        const std::uint32_t s = kPidStatus + 80 * n;
        // Input and setpoint are offset by the loop index so each loop differs: loop 2 reads 43.5
        // and 47.0.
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
        // The input cycles through 64 points 64 bytes apart (loop 3 uses 0xF0A000C0). The output
        // address runs 8 points ahead, so loop 60 uses point 4, 0xF0A00100.
        device.SetQuadlet(c + 0x44, 0xF0A00000 + 64 * (n % 64));  // input address
        device.SetQuadlet(c + 0x48, 0xF0D81000 + 4 * n);          // setpoint address
        device.SetQuadlet(c + 0x4C, 0xF0A00000 + 64 * ((n + 8) % 64));
        device.SetQuadlet(c + 0x50, kAlgorithms[n % 9]);
        // Loops 3, 7, 11 and so on get mode 1; all other loops get 0.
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
    // Message records are 192 bytes apart, so message 3 starts at kEventMessages + 576. Its copy
    // record (16-byte stride), GSM record (144-byte stride) and 260-byte text slot below are
    // indexed by the same number.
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
    // Message 70 gets only its text at +0x40; its other words are left untouched.
    device.SetText(kEventMessages + 192 * 70 + 0x40, "Pump 7 stopped", 128);
}

void FeaturePanePresets::Email(DeviceSimulator& device) {
    device.SetQuadlet(0xF1300000, 0x0A00000A);  // 10.0.0.10
    device.SetQuadlet(0xF1300004, 25);
    // The three 50-byte text fields are contiguous: 0x08 + 0x32 = 0x3A, and 0x3A + 0x32 = 0x6C.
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
    // Each community slot is 32 bytes: a 20-byte name, then three flag quadlets at +20, +24 and
    // +28. Community 1 sets the +24 flag and community 2 sets the +28 flag.
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t at = kSnmpCommunities + 32 * i;
        device.SetText(at, communities[i], 20);
        device.SetQuadlet(at + 20, 1);
        device.SetQuadlet(at + 24, i == 1 ? 1 : 0);
        device.SetQuadlet(at + 28, i == 2 ? 1 : 0);
    }
    // 0xF03C0168 is kSnmpCommunities + 0x100, eight community slots past the base.
    device.SetText(0xF03C0168, "traps", 20);
    device.SetQuadlet(0xF03C0168 + 20, 0x0A000001);  // 10.0.0.1
    device.SetQuadlet(0xF03C0308, 162);
    device.SetQuadlet(0xF03C030C, 1);
    if (refuseOneFlag) {
        // Refuses community 2's +24 word, all four bytes, for both reads and writes.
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

void FeaturePanePresets::SerialModules(DeviceSimulator& device) {
    struct Module {
        std::uint32_t position;
        std::uint32_t type;
        std::uint8_t subtype;
    };
    // Seven modules on positions 0..6. Every module, including the 0xFC one at position 5, gets an
    // information record and port settings.
    const Module modules[] = {{0, 240, 1}, {1, 240, 0}, {2, 241, 0}, {3, 241, 2}, {4, 243, 0}, {5, 0xFC, 0}, {6, 240, 0}};
    const char parities[] = {'N', 'E', 'O', 'M', 'S'};
    for (const Module& m : modules) {
        const std::uint32_t n = m.position;
        device.SetQuadlet(kModuleTypes + 256 * n, m.type);
        const std::uint32_t info = kModuleInfo + 16 * n;
        // Module 1 keeps no hardware date and no loader version.
        const std::uint8_t dated = n == 1 ? 0 : 1;
        // Byte 3 holds 4 + n and byte 13 holds n, so each module's record differs. The dated
        // factor zeroes bytes 4..7 for module 1 only.
        const std::uint8_t record[14] = {0x01, m.subtype, 0x07, static_cast<std::uint8_t>(4 + n),
                                         static_cast<std::uint8_t>(dated * 0x07), static_cast<std::uint8_t>(dated * 0xE3),
                                         static_cast<std::uint8_t>(dated * 0x01), static_cast<std::uint8_t>(dated * 0x02),
                                         0x00, 0x00,  // loader 1.2
                                         0x03, 0x01, 0x00, static_cast<std::uint8_t>(n)};  // firmware 3.1
        device.SetBytes(info, record);
        for (std::uint32_t port = 0; port < 2; ++port) {
            // Each module has a 32-byte slot: port A at +0 and port B at +0x10.
            const std::uint32_t p = kSerialPorts + 32 * n + 0x10 * port;
            // Port numbers are 22500 + 2n + port: module 3 port B gets 22507.
            device.SetQuadlet(p + 0x00, 22500 + 2 * n + port);
            device.SetQuadlet(p + 0x04, port == 0 ? 9600 : 19200);
            // The parity character is parities[(n + port) % 5], so module 2 port B gets 'M'.
            // Module 4 port A gets byte 0 instead. Port A uses stop bits 1, port B uses 2.
            const std::uint8_t settings[5] = {
                static_cast<std::uint8_t>(n == 4 && port == 0 ? 0 : parities[(n + port) % 5]), 8,
                static_cast<std::uint8_t>(port == 0 ? 1 : 2), static_cast<std::uint8_t>(port), 1};
            device.SetBytes(p + 0x08, settings);
            const std::uint8_t eom[4] = {0x0D, 0x0A, 0x00, 0x00};
            device.SetBytes(kSerialEom + 32 * n + 0x10 * port, eom);
        }
        // The mode byte is 1 only on module 3.
        device.SetBytes(kSerialModes + n, std::vector<std::uint8_t>{static_cast<std::uint8_t>(n == 3 ? 1 : 0)});
    }
    // Module 6's end-of-message bytes were written above, but reads of its whole 32-byte block
    // answer kRcodeUnsupportedArea; writes are left accepted.
    device.SetReadRcode(kSerialEom + 32 * 6, kSerialEom + 32 * 6 + 0x1F, kRcodeUnsupportedArea);
}

void FeaturePanePresets::ModuleSlots(DeviceSimulator& device, std::uint32_t first) {
    const std::uint32_t types[] = {252, 42, 248, 246, 208, 0};
    const std::uint8_t subtypes[] = {1, 2, 1, 0, 1, 0};
    for (std::uint32_t k = 0; k < 6; ++k) {
        const std::uint32_t n = first + k;
        device.SetQuadlet(kModuleTypes + 256 * n, types[k]);
        // Hardware date 2021-03-<9 + k>, loader 1.2, firmware 3.1.0.<k>.
        const std::uint8_t record[14] = {0x00, subtypes[k], 0x03, static_cast<std::uint8_t>(9 + k), 0x07, 0xE5,
                                         0x01, 0x02, 0x00, 0x00, 0x03, 0x01, 0x00, static_cast<std::uint8_t>(k)};
        // The empty slot (type 0) gets fourteen zero bytes instead of a record.
        device.SetBytes(kModuleInfo + 16 * n, types[k] == 0 ? std::vector<std::uint8_t>(14, 0)
                                                            : std::vector<std::uint8_t>(record, record + 14));
    }
    // The CAN record is indexed by first, while the HART record below uses first + 1 and the PID
    // module uses first + 4.
    const std::uint32_t can = first;
    const std::uint32_t c = kCanRecords + 44 * can;
    device.SetQuadlet(c + 0x00, 22600 + can);
    device.SetQuadlet(c + 0x04, 125000);
    // Words 2..9 follow 0x10000000 * (q - 1) + q: word 2 is 0x10000002 and word 9 is 0x80000009.
    for (std::uint32_t q = 2; q < 10; ++q) device.SetQuadlet(c + 4 * q, 0x10000000 * (q - 1) + q);
    device.SetQuadlet(kCanTransmit + 20 * can, 1);

    const std::uint32_t h = kHartRecords + 96 * (first + 1);
    for (std::uint32_t port = 0; port < 2; ++port) {
        // The two HART ports are 0x30 apart, with six words each.
        const std::uint32_t p = h + 0x30 * port;
        const std::uint32_t words[6] = {22700 + port, 1, 3 + port, 0, 1, 7 + port};
        for (std::uint32_t q = 0; q < 6; ++q) device.SetQuadlet(p + 4 * q, words[q]);
    }

    // Only port A of positions first + 2 and first + 3 is written.
    for (std::uint32_t n = first + 2; n <= first + 3; ++n) {
        const std::uint32_t p = kSerialPorts + 32 * n;
        device.SetQuadlet(p + 0x00, 22800 + n);
        device.SetQuadlet(p + 0x04, 9600);
        device.SetBytes(p + 0x08, std::vector<std::uint8_t>{'N', 8, 1, 0, 1});
        device.SetBytes(kSerialEom + 32 * n, std::vector<std::uint8_t>{0x0D, 0x0B, 0x0C, 0x0E});
    }

    const std::uint32_t pid = kPidModules + 256 * (first + 4);
    device.SetQuadlet(pid, 0x00000011);
    device.SetQuadlet(pid + 4, 0x00000003);
    const std::uint32_t settings[18] = {9, 50, 3, 1200, 300, 900, 10, 15000, 14850, 2, 0, 27500, 0, 27500, 0, 4095, 500, 5};
    // These are words 2..19, ending at pid + 0x4F, so word 20 below follows directly.
    for (std::uint32_t q = 0; q < 18; ++q) device.SetQuadlet(pid + 8 + 4 * q, settings[q]);
    // Words 20..27 hold 1000 + q, except word 23, which holds -100 in two's complement.
    for (std::uint32_t q = 20; q < 28; ++q) device.SetQuadlet(pid + 4 * q, q == 23 ? 0xFFFFFF9C : 1000 + q);  // -100
}

void FeaturePanePresets::SsiModule(DeviceSimulator& device, std::uint32_t position) {
    device.SetQuadlet(kModuleTypes + 256 * position, 250);
    // Frame length, divider, delay, MSB offset, data bits, error bit offset and level, encoding,
    // scanning.
    const std::uint32_t ports[2][9] = {{25, 100, 4, 24, 24, 25, 2, 1, 1}, {13, 0, 0, 12, 12, 0, 0, 0, 0}};
    // The two ports are 0x40 apart, with nine words each in the order of the comment above.
    for (std::uint32_t port = 0; port < 2; ++port)
        for (std::uint32_t q = 0; q < 9; ++q)
            device.SetQuadlet(kSsiRecords + 256 * position + 0x40 * port + 4 * q, ports[port][q]);
}

void FeaturePanePresets::WiegandModule(DeviceSimulator& device, std::uint32_t position) {
    device.SetQuadlet(kModuleTypes + 256 * position, 249);
    // Hardware date 2022-05-17, loader 1.2, firmware 3.1.0.4.
    device.SetBytes(kWiegandInfo + 16 * position, std::vector<std::uint8_t>{0x00, 0x00, 0x05, 0x11, 0x07, 0xE6, 0x01,
                                                                            0x02, 0x00, 0x00, 0x03, 0x01, 0x00, 0x04});
    // Port number, format, data length, site position and length, badge position and length,
    // parity check ('Y'), even and odd parity positions.
    const std::uint32_t ports[2][10] = {{22500 + 2 * position, 26, 26, 2, 8, 10, 16, 'Y', 1, 26},
                                        {23001, 67, 48, 2, 16, 18, 30, 78, 0, 0}};
    for (std::uint32_t port = 0; port < 2; ++port)
        for (std::uint32_t q = 0; q < 10; ++q)
            device.SetQuadlet(kWiegandRecords + 128 * position + 0x40 * port + 4 * q, ports[port][q]);
    // Position 15 has no next slot, so the neighbouring module is written only below 16. In the
    // demo, position 14 puts a 252 module on 15.
    if (position + 1 < 16) device.SetQuadlet(kModuleTypes + 256 * (position + 1), 252);
}

void FeaturePanePresets::Ppp(DeviceSimulator& device, PppLogins logins) {
    device.SetQuadlet(0xF03E0000, 0xC0A80A01);  // 192.168.10.1
    device.SetQuadlet(0xF03E0004, 0xC0A80A02);
    device.SetQuadlet(0xF03E0008, 57600);
    device.SetQuadlet(0xF03E000C, 1);  // no code of the lists: shown "Even"
    device.SetQuadlet(0xF03E0010, 1);
    device.SetQuadlet(0xF03E0014, 8);
    device.SetText(0xF03E0018, "AT&D0^M~~~~", 64);
    device.SetQuadlet(0xF03E0058, 0xFFFFFF00);
    device.SetQuadlet(0xF03E005C, 3);
    device.SetQuadlet(0xF03E0060, 2);  // shown "Hardware"
    device.SetText(0xF03E0064, "~~~+++~~~ATH0^M~~~", 64);
    device.SetQuadlet(0xF03E00A8, 10);
    device.SetQuadlet(0xF03E00AC, 3);
    device.SetQuadlet(0xF03E00B0, 60);
    device.SetQuadlet(0xF03E6000, 1);
    device.SetQuadlet(0xF03E6004, 0);
    device.SetText(0xF03E600C, "ATS0=1^M~", 64);
    device.SetQuadlet(0xF03E604C, 30);
    device.SetQuadlet(0xF03EB000, 1);
    device.SetQuadlet(0xF03EB004, 0);
    device.SetQuadlet(0xF03EB008, 1);
    device.SetQuadlet(0xF03EB030, 30);
    device.SetText(0xF03EB034, "5551234", 64);
    device.SetQuadlet(0xF03EB074, 3600);
    device.SetQuadlet(0xF03EB078, 3);
    device.SetQuadlet(0xF03EB07C, 60);
    device.SetQuadlet(0xF03EB080, 300);
    device.SetQuadlet(0xF03EB084, 0);
    // Login and password fields: incoming login, password, outgoing login, password.
    const std::uint32_t longFields[] = {0xF03E6070, 0xF03E60B0, 0xF03EB088, 0xF03EB0C8};
    const std::uint32_t shortFields[] = {0xF03E6050, 0xF03E6060, 0xF03EB010, 0xF03EB020};
    const char* const texts[] = {"dialin", "in-secret", "dialout", "out-secret"};
    for (int i = 0; i < 4; ++i) {
        // Long writes only the 64-byte fields, Short writes only the 16-byte ones, and Both writes
        // both.
        if (logins != PppLogins::Short) device.SetText(longFields[i], texts[i], 64);
        if (logins != PppLogins::Long) device.SetText(shortFields[i], texts[i], 16);
        // With Short, reads of the whole 64-byte field are refused; writes still go through.
        if (logins == PppLogins::Short) device.SetReadRcode(longFields[i], longFields[i] + 63, kRcodeUnsupportedArea);
    }
}

void FeaturePanePresets::PppStatus(DeviceSimulator& device, std::uint32_t unitType, bool withAddress) {
    // A type of 0 leaves the stored unit type as it is.
    if (unitType != 0) device.SetQuadlet(kUnitType, unitType);
    const std::uint32_t words[] = {3, 0, 2, 15, 0, 0, 42, 1, 0, 0x0A000105};  // ... 10.0.1.5
    for (std::uint32_t i = 0; i < 10; ++i) device.SetQuadlet(kPppStatus + 4 * i, words[i]);
    // The tenth word, at +0x24, is the local address; only its reads are refused.
    if (!withAddress) device.SetReadRcode(kPppStatus + 0x24, kPppStatus + 0x27, kRcodeUnsupportedArea);
}

FeaturePanePresets::PppCommands::PppCommands(DeviceSimulator& device) {
    // The hook captures its own copy of the shared_ptr, so the state outlives this object for as
    // long as the hook is registered.
    device.OnWrite(kPppCommand, kPppCommand + 3, [state = m_state](DeviceSimulator&, const HookCall& call) {
        // Only a four-byte write starting exactly at the command word is recorded. Partial or
        // offset writes are dropped but still get 0 back.
        if (call.address == kPppCommand && call.data.size() == 4) {
            const std::lock_guard lock(state->mutex);
            // The bytes are assembled with the first as most significant: 00 00 00 05 becomes 5.
            state->words.push_back(std::uint32_t{call.data[0]} << 24 | std::uint32_t{call.data[1]} << 16 |
                                   std::uint32_t{call.data[2]} << 8 | call.data[3]);
        }
        return std::uint8_t{0};
    });
}

std::vector<std::uint32_t> FeaturePanePresets::PppCommands::Words() const {
    // Takes the same mutex as the hook and returns a copy, so the caller never sees the vector
    // while it is being appended to.
    const std::lock_guard lock(m_state->mutex);
    return m_state->words;
}

void FeaturePanePresets::ApplyDemoValues(DeviceSimulator& device) {
    PidLoops(device, 24);
    EventMessages(device);
    Email(device);
    Snmp(device);
    Streaming(device);
    // The module positions do not overlap: serial modules on 0..6, SSI on 7, module slots on
    // 8..13, Wiegand on 14, and its neighbour on 15.
    SerialModules(device);
    ModuleSlots(device, 8);
    SsiModule(device, 7);
    WiegandModule(device, 14);
    Ppp(device);
    // Type 0 keeps the stored unit type, which the event-area presets then read to choose the
    // serial record size.
    PppStatus(device, 0);
    EventAreaPresets::ApplyDemoValues(device);
    DataLoggingPresets::LogPoints(device);
}

}  // namespace devsim
