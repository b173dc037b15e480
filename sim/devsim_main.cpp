// devsim: a simulated I/O unit on the loopback interface, for trying the program without a
// device. Prints what a client needs to reach it (TCP and UDP ports, the serial device path and
// address, or the pass-through controller's ports) and runs until interrupted.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"
#include "sim/FirmwareTransferBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/PassThroughController.h"
#include "sim/PointBehaviour.h"
#include "sim/PointLayouts.h"
#include "sim/ReportImages.h"
#include "sim/SerialFrontEnd.h"
#include "sim/WirelessStatusArea.h"

namespace {

const char kUsage[] =
    "Usage: devsim [options]\n"
    "Serves a simulated I/O unit's memory map over TCP and UDP, and on request on a serial\n"
    "line or behind a pass-through controller.\n"
    "\n"
    "  --tcp-port N          TCP port (default 0: the system picks one)\n"
    "  --udp-port N          UDP port (default 0: the system picks one)\n"
    "  --bind ADDRESS        IPv4 address to serve on (default 127.0.0.1)\n"
    "  --no-tcp, --no-udp    serve only the other protocol\n"
    "  --quadlet ADDR=VALUE  preset a 32-bit value (numbers may be 0x-prefixed)\n"
    "  --float ADDR=VALUE    preset a float\n"
    "  --text ADDR=TEXT      preset a zero-terminated text\n"
    "  --unsupported FIRST-LAST\n"
    "                        answer reads and writes of that range with response code 5\n"
    "  --error-data          answer a read with a response code other than 0 with the data\n"
    "                        area it asked for (length field and data), as some units do\n"
    "  --status-page         preset a status page (versions, unit description, network\n"
    "                        settings, counters), as the Inspect window's Status Read shows it\n"
    "  --point-layout 64|4096\n"
    "                        answer as a unit with that point layout (default 4096)\n"
    "  --demo                preset a demo unit laid out as the rich sample's demo rack:\n"
    "                        digital input and output, temperature input and current\n"
    "                        output modules whose points answer writes and commands\n"
    "  --serial              also serve the unit on a pseudo-terminal, as a serial device\n"
    "                        at serial address 1; prints the terminal's path\n"
    "  --pass-through        put the unit behind a simulated controller: the controller is\n"
    "                        served over TCP and UDP (the port and bind options apply to it)\n"
    "                        and each of its serial ports leads to a line with the unit at\n"
    "                        serial address 1 and a plain second unit at address 2; the\n"
    "                        preset options set up the first unit\n"
    "  --firmware-absent     the unit has no firmware transfer block of the program\n"
    "  --firmware-bad-crc    the unit's first CRC read-back after a transfer is wrong\n"
    "  --firmware-silent-after N\n"
    "                        the unit stops answering after N pieces of a firmware image\n"
    "  --firmware-slow-install N\n"
    "                        the unit says \"installing\" for N state reads after an install\n"
    "  --log                 print every request the unit answers\n"
    "  --help                show this text\n";

// The unit's address on the serial line, for the serial and the pass-through faces.
constexpr std::uint8_t kSerialAddress = 1;
// The plain second unit on the controller's serial line.
constexpr std::uint8_t kSecondSerialAddress = 2;

// Reads decimal, or hexadecimal after a 0x or 0X prefix. It succeeds only when from_chars consumes
// every character: "12" gives 12 and "0x1F" gives 31, while "12a", "-1", "0x" and an empty text
// fail, as does a value beyond 64 bits.
bool ParseNumber(std::string_view text, std::uint64_t* value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Rejects anything above 0xFFFFFFFF instead of letting the narrowing cast wrap it.
bool ParseAddress(std::string_view text, std::uint32_t* address) {
    std::uint64_t value;
    if (!ParseNumber(text, &value) || value > 0xFFFFFFFFu) return false;
    *address = static_cast<std::uint32_t>(value);
    return true;
}

// Splits "ADDR<separator>REST".
bool SplitAssignment(std::string_view text, char separator, std::uint32_t* address, std::string_view* rest) {
    // Splits at the first separator, so the rest may itself contain it: "0x10=a=b" gives address
    // 0x10 and text "a=b", and "0x10-0x20" gives 0x10 and "0x20".
    const auto at = text.find(separator);
    if (at == std::string_view::npos) return false;
    *rest = text.substr(at + 1);
    return ParseAddress(text.substr(0, at), address);
}

// Prints one logged request on one line: transport, kind, label, address, length and up to the
// first 16 data bytes. Any kind other than read or write shows as "other", and any transport other
// than TCP or UDP shows as "serial".
void PrintRequest(const devsim::LoggedRequest& entry) {
    const char* kind = entry.kind == devsim::RequestKind::Read    ? "read "
                       : entry.kind == devsim::RequestKind::Write ? "write"
                                                                  : "other";
    const char* via = entry.transport == devsim::Transport::Tcp   ? "tcp"
                      : entry.transport == devsim::Transport::Udp ? "udp"
                                                                  : "serial";
    std::printf("%-6s %s label %2u address 0x%08X length %u", via, kind, unsigned{entry.label},
                unsigned{entry.address}, unsigned{entry.length});
    // The first byte carries the "data" heading; each later byte gets only a leading space. " ..."
    // marks data cut off after 16 bytes.
    for (std::size_t i = 0; i < entry.data.size() && i < 16; ++i) std::printf(i ? " %02X" : "  data %02X", entry.data[i]);
    if (entry.data.size() > 16) std::printf(" ...");
    std::printf("\n");
}

// Writes the message to stderr and returns 2, which main returns as its exit status for every bad
// option and every start failure.
int Fail(const std::string& message) {
    std::fprintf(stderr, "devsim: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Presets the demo unit's settings first; the options then write over them in the order given, so
// a later preset to the same address wins.
int main(int argc, char** argv) {
    devsim::SimulatorOptions options;
    devsim::DeviceSimulator device;
    bool printLog = false;
    bool serial = false;
    bool passThrough = false;
    devsim::FirmwareTransferOptions firmware;
    // The demo unit's general settings and its device commands; the presets below may change them.
    devsim::DeviceCommandBehaviour::ApplyDemoValues(device);
    devsim::FeaturePanePresets::ApplyDemoValues(device);
    // Kept as a local, so the command behaviour lives for all of main.
    devsim::DeviceCommandBehaviour commands(device);
    devsim::ScratchPadBehaviour::ApplyDemoValues(device);
    devsim::ScratchPadBehaviour::ApplyMaskWrites(device);
    devsim::WirelessStatus{}.ApplyTo(device);

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Consumes the next argument as the option's value and advances i past it. At the end of
        // the list it yields an empty view, which the number and assignment parsers reject and
        // --bind takes as given.
        auto value = [&]() -> std::string_view { return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view(); };
        std::uint64_t number;
        std::uint32_t address;
        std::string_view rest;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--tcp-port" || arg == "--udp-port") {
            // Port 0 is accepted and leaves the choice to the system, as the usage text says;
            // anything above 65535 is refused.
            if (!ParseNumber(value(), &number) || number > 65535) return Fail("bad port for " + std::string(arg));
            (arg == "--tcp-port" ? options.tcpPort : options.udpPort) = static_cast<std::uint16_t>(number);
        } else if (arg == "--bind") {
            options.bindAddress = std::string(value());
        } else if (arg == "--status-page") {
            devsim::PresetStatusPage(device);
        } else if (arg == "--no-tcp") {
            options.tcp = false;
        } else if (arg == "--no-udp") {
            options.udp = false;
        } else if (arg == "--quadlet") {
            // The value gets its own 32-bit bound, since ParseNumber alone accepts up to 64 bits.
            if (!SplitAssignment(value(), '=', &address, &rest) || !ParseNumber(rest, &number) || number > 0xFFFFFFFFu) {
                return Fail("--quadlet needs ADDR=VALUE");
            }
            device.SetQuadlet(address, static_cast<std::uint32_t>(number));
        } else if (arg == "--float") {
            float f;
            if (!SplitAssignment(value(), '=', &address, &rest) ||
                std::from_chars(rest.data(), rest.data() + rest.size(), f).ec != std::errc()) {
                return Fail("--float needs ADDR=VALUE");
            }
            device.SetFloat(address, f);
        } else if (arg == "--text") {
            if (!SplitAssignment(value(), '=', &address, &rest)) return Fail("--text needs ADDR=TEXT");
            device.SetText(address, rest);
        } else if (arg == "--unsupported") {
            std::uint32_t last;
            // Splitting at the first '-' means neither bound can carry a sign. The same range is
            // refused for reads and for writes.
            if (!SplitAssignment(value(), '-', &address, &rest) || !ParseAddress(rest, &last)) {
                return Fail("--unsupported needs FIRST-LAST");
            }
            device.SetReadRcode(address, last, devsim::kRcodeUnsupportedArea);
            device.SetWriteRcode(address, last, devsim::kRcodeUnsupportedArea);
        } else if (arg == "--error-data") {
            device.SetErrorRepliesCarryData(true);
        } else if (arg == "--point-layout") {
            const std::string_view layout = value();
            // Only the exact texts "64" and "4096" are accepted.
            if (layout != "64" && layout != "4096") return Fail("--point-layout needs 64 or 4096");
            devsim::SetPointLayout(device, layout == "64" ? devsim::PointLayout::Points64
                                                          : devsim::PointLayout::Points4096);
        } else if (arg == "--demo") {
            devsim::PresetDemoUnit(device);
        } else if (arg == "--serial") {
            serial = true;
        } else if (arg == "--pass-through") {
            passThrough = true;
        } else if (arg == "--firmware-absent") {
            firmware.blockPresent = false;
        } else if (arg == "--firmware-bad-crc") {
            // Only the first CRC read-back after a transfer is made wrong.
            firmware.wrongCrcReadBacks = 1;
        } else if (arg == "--firmware-silent-after" || arg == "--firmware-slow-install") {
            // Counts above one million are refused for both firmware options.
            if (!ParseNumber(value(), &number) || number > 1000000) return Fail("bad count for " + std::string(arg));
            if (arg == "--firmware-silent-after") {
                firmware.silentAfterPieces = static_cast<std::size_t>(number);
            } else {
                firmware.installBusyReads = static_cast<int>(number);
            }
        } else if (arg == "--log") {
            printLog = true;
        } else {
            std::fputs(kUsage, stderr);
            return Fail("unknown option " + std::string(arg));
        }
    }

    // Wait for the end signals synchronously; the server thread inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask is set before Start or StartPty creates any thread, so every such thread inherits
    // it. Otherwise a signal could reach one of them and end the process through its default
    // action, instead of ending the wait below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    device.EnableLog(printLog);
    // The transfer block is installed after parsing, so the firmware options take effect, and
    // before anything is served.
    devsim::FirmwareTransferBehaviour transferBlock(device, firmware);
    transferBlock.Install();
    // The second unit has default firmware options and none of the presets, and is reached only
    // behind the pass-through controller.
    devsim::DeviceSimulator secondUnit;
    devsim::FirmwareTransferBehaviour secondTransferBlock(secondUnit);
    secondTransferBlock.Install();
    // Declared after the devices they lead to, so that they stop before those go.
    std::optional<devsim::SerialFrontEnd> front, secondFront;
    std::optional<devsim::PassThroughController> controller;
    // Both --serial and --pass-through need the unit's serial face; with --pass-through alone it
    // is never given a pty.
    if (serial || passThrough) front.emplace(device, kSerialAddress);
    if (serial) {
        std::string error;
        if (!front->StartPty(&error)) return Fail(error);
        std::printf("Serial device %s (COM port %d with device prefix %s), serial address %u\n",
                    front->TerminalPath().c_str(), front->ComPortNumber(),
                    devsim::SerialFrontEnd::kPtyDevicePrefix, unsigned{kSerialAddress});
    }
    if (passThrough) {
        controller.emplace(*front);
        // emplace returns the new front end for the unit at address 2, which is handed to the
        // controller as a second device on its line.
        controller->AddSerialDevice(secondFront.emplace(secondUnit, kSecondSerialAddress));
    }
    // With --pass-through, the port and bind options apply to the controller's own simulator, and
    // the unit is reachable only through the controller's serial ports.
    devsim::DeviceSimulator& served = passThrough ? controller->Controller() : device;
    if (!served.Start(options)) return Fail(served.ErrorText());
    const char* what = passThrough ? "Pass-through controller " : "";
    if (options.tcp) std::printf("%sTCP port %u\n", what, unsigned{served.TcpPort()});
    if (options.udp) std::printf("%sUDP port %u\n", what, unsigned{served.UdpPort()});
    if (passThrough) {
        std::printf("Each controller serial port leads to serial addresses %u and %u\n",
                    unsigned{kSerialAddress}, unsigned{kSecondSerialAddress});
    }
    // stdout is fully buffered when it is not a terminal, so without this flush a script reading
    // the ports from a pipe would wait.
    std::fflush(stdout);

    for (;;) {
        // Waits at most 200 ms for SIGINT or SIGTERM. A timeout returns -1, so the loop goes on
        // and prints the log.
        const timespec wait{0, 200 * 1000 * 1000};
        if (sigtimedwait(&signals, nullptr, &wait) > 0) break;
        if (printLog) {
            // Printed requests leave the log: it holds only what came since the last print.
            for (const auto& entry : device.TakeLog()) PrintRequest(entry);
            std::fflush(stdout);
        }
    }
    return 0;  // the controller, the serial face and the unit stop in that order
}
