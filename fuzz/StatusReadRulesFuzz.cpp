// The status-read rules file of the program folder: its lines are parsed, and the rules are then
// applied as the status page is read from a device (the simulator on loopback, started once),
// which compares each rule's value text with the field's value by the field's type.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "support/ScratchFolder.h"

namespace {

struct Device {
    devsim::DeviceSimulator simulator;
    TlvFrellIoMemMap client;  // after the simulator: closed before it stops
    bool open = false;

    Device() {
        // Every input reads the whole page: a kept request log would grow for as long as the
        // run lasts.
        simulator.EnableLog(false);
        if (!simulator.Start()) return;
        client.OpenEthernet("127.0.0.1", simulator.TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
        int result;
        do {
            result = client.PollConnect();
        } while (result == kMemMapNotConnected);
        client.SetTimeout(1000);
        open = result == kMemMapSuccess;
    }
};

// One rules line as the file holds it.
std::string RuleLine(std::uint32_t address, const char* op, const char* value, const char* message) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", address);
    return std::string(hex) + "," + op + "," + value + "," + message + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const testsupport::ScratchFolder folder;
    static Device device;
    FUZZ_CHECK(device.open);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(folder.Path() / CMM_StatusRead::kRulesFileName, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::istringstream in(text);
    const auto parsed = CMM_StatusRead::ParseCheckRules(in);
    CMM_StatusRead page(folder.Str());
    FUZZ_CHECK(page.Rules().size() == parsed.size());
    for (const auto& rule : parsed) FUZZ_CHECK(rule.message.size() <= CMM_StatusRead::kRuleLineLimit);
    (void)page.Read(&device.client);
    return 0;
}

// Rules on fields of each type the page holds, with each operator.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    seeds.push_back(fuzzsupport::SeedOf(RuleLine(0xF0300000, "<", "7", "Memory map version is older than 7.") +
                                        RuleLine(0xF0300004, "=", "1", "Power-up clear needed")));
    seeds.push_back(fuzzsupport::SeedOf(RuleLine(0xF0300008, "!=", "0", "Busy") +
                                        RuleLine(0xF0300054, ">", "5000", "Watchdog is long")));
    seeds.push_back(fuzzsupport::SeedOf(RuleLine(0xF0300020, "=", "0x00000098", "Unit type") +
                                        RuleLine(0xF0300028, ">", "1.5e3", "A float rule")));
}
