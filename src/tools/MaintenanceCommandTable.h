#pragma once
// The twelve commands of the I/O Unit Maintenance dialog as one table of data: what each shows
// in the parameter rows, what it needs before it runs and how it starts a transfer engine. The
// dialog's layout, its checks and its starts read this table.

#include <array>
#include <string>

class TlvTransferEngine;

// The arguments a start takes from the dialog's boxes.
struct MaintenanceStartArgs {
    std::string address;
    std::string fileName;     // file name box (a local path or a name on the device)
    std::string destination;  // destination box
    std::string remoteCertificateName;  // "/pki/root-certs/<name>" of a certificate upload
    int restartIntervalMs = 1000;
    int modulePosition = 0;
    int port = 2001;
    int timeoutMs = 1000;
    bool synchronize = false;
    bool restartDevice = false;
};

struct MaintenanceCommand {
    enum Index : int {
        kInstallFirmware = 0,
        kInstallModuleFirmware,
        kInstallIoCoprocessorFirmware,
        kInstallCertificate,
        kDownloadFile,
        kUploadFile,
        kDeleteFile,
        kReadFilenames,
        kSaveToFlash,
        kReadFromFlash,
        kClearFlash,
        kSyncClock,
        kCount
    };
    // What the second parameter row holds.
    enum class SecondRow { Empty, RestartInterval, ModulePosition, DestinationWithBrowse, Destination };
    // Where the Port and Timeout boxes stand.
    enum class PortRow { Third, Second, First };
    enum class Folder { Firmware, Upload };

    const char* text;
    const char* fileLabel;  // null: the file row is hidden (and no file name is needed)
    bool browse;            // the file row's "..." button
    bool link;              // "Get Latest Firmware"
    SecondRow second;
    PortRow portRow;
    bool synchronize;       // "Synchronize to PC Time"
    bool restartDevice;     // "Restart Device *" with its note
    bool singleAddress;     // exactly one address
    int maxTimeoutMs;       // the time-out box accepts 100 .. this
    const char* filter;     // of the file name's browse
    Folder folder;          // where that browse starts
    bool checkBusy;         // skip an address whose engine still runs
    bool checkRedundant;    // skip an address in redundant mode
    // Starts the engine; null for the command that needs none (the clock synchronisation).
    int (*start)(TlvTransferEngine& engine, const MaintenanceStartArgs& args);
};

inline constexpr int kMaintenanceMinTimeoutMs = 100;

const std::array<MaintenanceCommand, MaintenanceCommand::kCount>& MaintenanceCommands();
