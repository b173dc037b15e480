// The serial firmware transfer against simulated units on a pseudo-terminal (reached as COM1
// through a scratch folder's "tty0" link) and behind a simulated controller whose serial line
// carries two units.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "sim/FirmwareTransferBehaviour.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/engine/DescribeToolError.h"
#include "memmap/client/FirmwareTransferBlock.h"
#include "tools/engine/TlvSerialFirmwareTransfer.h"

namespace {

// The road to the unit: straight to the pseudo-terminal, or through the pass-through controller
// over loopback TCP. Every parameterised test runs once per road.
enum class Face { Pty, Controller };
using Options = devsim::FirmwareTransferOptions;

// A captureless lambda converts to this function pointer, so a case can set one option inline.
Options With(void (*configure)(Options&)) {
    Options options;
    configure(options);
    return options;
}

// A fixed pattern where byte i is (i * 31 + seed) & 0xFF. With seed 7 it starts 7, 38, 69, so a
// piece written out of place changes the installed image.
std::string Bytes(std::size_t count, unsigned seed = 7) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

// Counts writes that land in [kWindowAddress, kWindowAddress + kWindowLimitBytes), which are the
// image pieces. When largest is given, it is raised to the longest such write, so the caller must
// start it at 0.
std::size_t ImageWrites(const devsim::DeviceSimulator& device, std::uint16_t* largest = nullptr) {
    std::size_t writes = 0;
    for (const auto& request : device.Log()) {
        if (request.kind != devsim::RequestKind::Write || request.address < fwxfer::kWindowAddress ||
            request.address >= fwxfer::kWindowAddress + fwxfer::kWindowLimitBytes) {
            continue;
        }
        ++writes;
        if (largest) *largest = std::max(*largest, request.length);
    }
    return writes;
}

// Counts every write, whatever its address; the bool comparison adds 0 or 1.
std::size_t AllWrites(const devsim::DeviceSimulator& device) {
    std::size_t writes = 0;
    for (const auto& request : device.Log()) writes += request.kind == devsim::RequestKind::Write;
    return writes;
}

// Two units (serial addresses 1 and 2), each with its own transfer block, reached on one face.
class SerialFirmwareTransfer : public ::testing::TestWithParam<Face> {
protected:
    // Both units get a transfer block. On the Pty road, the terminal is linked as "tty0" under the
    // folder, and the settings' prefix makes COM1 resolve to it. On the Controller road, the
    // controller serves both units on its serial port 1. The image is written before Open, and
    // Open must return 0 before any Transfer.
    void Prepare(devsim::FirmwareTransferOptions options = {}) {
        behaviour = std::make_unique<devsim::FirmwareTransferBehaviour>(unit, options);
        behaviour->Install();
        otherBehaviour.Install();
        if (GetParam() == Face::Pty) {
            std::string error;
            ASSERT_TRUE(front.StartPty(&error)) << error;
            std::filesystem::create_symlink(front.TerminalPath(), folder.Path() / "tty0");
            settings.serialDevicePrefix = (folder.Path() / "tty").string();
        } else {
            controller.AddSerialDevice(otherFront);
            ASSERT_TRUE(controller.Start());
            record.mode = SerialFirmwareTransferRecord::kModePassThrough;
            record.controllerHost = "127.0.0.1";
            record.controllerPort = controller.TcpPort();
            record.controllerSerialPort = 1;
        }
        record.serialAddress = 1;
        record.comPort = 1;
        record.timeoutMs = 400;
        record.firmwarePath = (folder.Path() / "image.bin").string();
        folder.Write("image.bin", image);
        // The second argument is the time limit in ms for polling the install; the failure cases
        // lower it to 20 to make a busy install time out.
        transfer.SetInstallPolling(1, 2000);
        ASSERT_EQ(transfer.Open(), 0);
    }
    // The largest piece each road carries. A 5000-byte image takes ceil(5000/1024) = 5 writes over
    // the terminal and ceil(5000/996) = 6 through the controller, since 5 × 996 = 4980.
    std::uint16_t Piece() const { return GetParam() == Face::Pty ? 1024 : 996; }

    testsupport::ScratchFolder folder;
    std::string image = Bytes(5000);
    devsim::DeviceSimulator unit, other;
    std::unique_ptr<devsim::FirmwareTransferBehaviour> behaviour;
    devsim::FirmwareTransferBehaviour otherBehaviour{other};
    devsim::SerialFrontEnd front{unit, 1}, otherFront{other, 2};
    devsim::PassThroughController controller{front};
    DeviceAccessSettings settings;
    testsupport::RecordingUiHooks ui;
    TlvSerialFirmwareTransfer transfer{settings, ui};
    SerialFirmwareTransferRecord record;
};

TEST_P(SerialFirmwareTransfer, SendsTheImageInTheRoadsLargestPiecesAndInstallsIt) {
    // The install reports busy for three polls, so the transfer must keep polling until it ends.
    Prepare(With([](Options& o) { o.installBusyReads = 3; }));
    ASSERT_EQ(transfer.Transfer(record), 0);

    ASSERT_EQ(behaviour->Installs(), 1);
    const auto installed = behaviour->LastInstalledImage();
    EXPECT_EQ(std::string(installed.begin(), installed.end()), image);
    std::uint16_t largest = 0;
    // The ceiling division gives the piece count, and the largest write must be a full piece.
    EXPECT_EQ(ImageWrites(unit, &largest), (image.size() + Piece() - 1) / Piece());
    EXPECT_EQ(largest, Piece());
    EXPECT_EQ(transfer.GetProgress(), "Sent 5000 of 5000 bytes");
    EXPECT_EQ(AllWrites(other), 0u);  // the other unit on the line saw nothing of it
    EXPECT_EQ(transfer.Close(), 0);
}

TEST_P(SerialFirmwareTransfer, AWrongCrcIsWorthARetryWhichThenSucceeds) {
    // One wrong CRC read-back makes the first run ask for a retry without installing; the option
    // is then used up, so the second run installs.
    Prepare(With([](Options& o) { o.wrongCrcReadBacks = 1; }));
    EXPECT_EQ(transfer.Transfer(record), tool_errors::kTransferRetry);
    EXPECT_EQ(behaviour->Installs(), 0);
    EXPECT_EQ(transfer.Transfer(record), 0);
    EXPECT_EQ(behaviour->Installs(), 1);
}

TEST_P(SerialFirmwareTransfer, ADeviceWithoutTheBlockIsRefusedBeforeAnythingIsWritten) {
    // Without the block, the transfer is refused before any write reaches the unit.
    Prepare(With([](Options& o) { o.blockPresent = false; }));
    EXPECT_EQ(transfer.Transfer(record), tool_errors::kTransferNotAccepted);
    EXPECT_EQ(AllWrites(unit), 0u);
    EXPECT_EQ(DescribeToolError(tool_errors::kTransferNotAccepted).message,
              "This device does not accept firmware from this program.");
}

TEST_P(SerialFirmwareTransfer, AbortStopsBetweenPieces) {
    Prepare();
    // The hook fires on the first byte of the second piece. It calls Abort once and returns 0. The
    // flag is shared through a shared_ptr, so the rerun below is not aborted again.
    unit.OnWrite(fwxfer::kWindowAddress + Piece(), fwxfer::kWindowAddress + Piece(),
                 [this, once = std::make_shared<bool>(true)](devsim::DeviceSimulator&,
                                                             const devsim::HookCall&) {
                     if (*once) transfer.Abort();
                     *once = false;
                     return std::uint8_t{0};
                 });
    EXPECT_EQ(transfer.Transfer(record), tool_errors::kTransferAborted);
    // The second piece is still logged; the abort takes effect before the third piece.
    EXPECT_EQ(ImageWrites(unit), 2u);
    EXPECT_EQ(behaviour->Installs(), 0);
    // The flag belongs to one transfer: the next one runs through.
    EXPECT_EQ(transfer.Transfer(record), 0);
}

// Each case builds its own unit, line and controller. The cases show that 1016 bytes is the
// smallest image accepted and 1015 is refused, that an image larger than the window fails, that a
// unit gone silent asks for a retry, and that an install still busy at the 20 ms limit fails.
TEST_P(SerialFirmwareTransfer, FailuresGiveTheirResults) {
    struct Case {
        const char* name;
        Options options;
        std::string image;
        bool opened;
        std::uint32_t pollLimitMs;
        int expected;
    };
    const Case cases[] = {
        {"image larger than the window", With([](Options& o) { o.windowBytes = 4000; }), Bytes(5000),
         true, 2000, tool_errors::kTransferFailed},
        {"image below the smallest size", {}, Bytes(1015), true, 2000, tool_errors::kTransferFailed},
        {"smallest image", {}, Bytes(1016), true, 2000, 0},
        {"silent after two pieces", With([](Options& o) { o.silentAfterPieces = 2; }), Bytes(5000),
         true, 2000, tool_errors::kTransferRetry},
        {"install never ends", With([](Options& o) { o.installBusyReads = 1000; }), Bytes(2000), true,
         20, tool_errors::kTransferFailed},
        {"transfer not opened", {}, Bytes(2000), false, 2000, tool_errors::kTransferFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line per case: a unit gone silent stays silent.
        devsim::DeviceSimulator device, second;
        devsim::FirmwareTransferBehaviour blockOfDevice(device, c.options);
        blockOfDevice.Install();
        // On the Controller road, the box carries unit 1 on line and unit 2 on secondLine; on the
        // Pty road only line is used.
        devsim::SerialFrontEnd line{device, 1}, secondLine{second, 2};
        devsim::PassThroughController box{line};
        testsupport::ScratchFolder scratch;
        scratch.Write("image.bin", c.image);
        SerialFirmwareTransferRecord r;
        r.serialAddress = 1;
        r.timeoutMs = 300;
        r.firmwarePath = (scratch.Path() / "image.bin").string();
        DeviceAccessSettings access;
        if (GetParam() == Face::Pty) {
            ASSERT_TRUE(line.StartPty());
            std::filesystem::create_symlink(line.TerminalPath(), scratch.Path() / "tty0");
            access.serialDevicePrefix = (scratch.Path() / "tty").string();
        } else {
            box.AddSerialDevice(secondLine);
            ASSERT_TRUE(box.Start());
            r.mode = SerialFirmwareTransferRecord::kModePassThrough;
            r.controllerHost = "127.0.0.1";
            r.controllerPort = box.TcpPort();
        }
        TlvSerialFirmwareTransfer t{access, ui};
        t.SetInstallPolling(1, c.pollLimitMs);
        // Open is skipped for the "transfer not opened" case, which must fail, and its return
        // value is not checked.
        if (c.opened) t.Open();
        EXPECT_EQ(t.Transfer(r), c.expected);
    }
}

TEST_P(SerialFirmwareTransfer, AMissingImageFailsAndARoadThatDoesNotOpenKeepsItsCode) {
    Prepare();
    // A missing image fails before any write reaches the unit.
    record.firmwarePath = (folder.Path() / "missing.bin").string();
    EXPECT_EQ(transfer.Transfer(record), tool_errors::kTransferFailed);
    EXPECT_EQ(AllWrites(unit), 0u);

    record.firmwarePath = (folder.Path() / "image.bin").string();
    // When the road itself cannot be opened, its own code is passed back unchanged: the serial
    // open's code for the absent "tty1", or ECONNREFUSED for a loopback port with no listener.
    if (GetParam() == Face::Pty) {
        record.comPort = 2;  // no "tty1" in the folder: the serial open's own code
        EXPECT_EQ(transfer.Transfer(record), -9);
    } else {
        record.controllerPort = testsupport::UnusedLoopbackPort();
        EXPECT_EQ(transfer.Transfer(record), ECONNREFUSED);
    }
}

// Names each instance "Pty" or "Controller" after its road.
INSTANTIATE_TEST_SUITE_P(Faces, SerialFirmwareTransfer, ::testing::Values(Face::Pty, Face::Controller),
                         [](const auto& info) { return info.param == Face::Pty ? "Pty" : "Controller"; });

}  // namespace
