/*
 * Builds the one table of maintenance commands and hands it out by reference. Entries stand in the
 * order of MaintenanceCommand::Index, so an Index value is the subscript of its command, and each
 * entry is initialised by position in the order of MaintenanceCommand's fields, from text to
 * start. Each start is a lambda without captures, which converts to the start function pointer; it
 * passes the dialog's MaintenanceStartArgs on to one TlvTransferEngine method and returns that
 * method's int. The clock synchronisation has no start.
 */
#include "tools/MaintenanceCommandTable.h"

#include "tools/engine/TlvTransferEngine.h"

namespace {

using C = MaintenanceCommand;
using A = MaintenanceStartArgs;
using E = TlvTransferEngine;

// File-dialog filters as pairs of a label and its patterns, every part ended by '|' and the whole
// list by an empty pair; several patterns in one pair are split by ';'.
constexpr const char* kFirmwareFilter =
    "All Compatible File Types (*.bin, *.wxo)|*.bin;*.wxo|Frell Korel, QM-093/QM-094 Firmware (*.bin)|*.bin|"
    "Wexar I/O Firmware (*.wxo)|*.wxo|All Files (*.*)|*.*||";
constexpr const char* kModuleFilter = "Module Firmware (*.kvo)|*.kvo|All Files (*.*)|*.*||";
constexpr const char* kCoprocessorFilter = "I/O Coprocessor Firmware (*.bin)|*.bin|All Files (*.*)|*.*||";
constexpr const char* kCertificateFilter =
    "Certificate Files (*.cer, *.crt, *.pem)|*.cer;*.crt;*.pem|All Files (*.*)|*.*||";
constexpr const char* kAllFilter = "All Files (*.*)|*.*||";

// Highest time-out in milliseconds the time-out box takes: 120000 for Install Firmware, 100000 for
// every other command; the lowest is kMaintenanceMinTimeoutMs.
constexpr int kFirmwareMaxTimeout = 120000;
constexpr int kMaxTimeout = 100000;

}  // namespace

const std::array<MaintenanceCommand, MaintenanceCommand::kCount>& MaintenanceCommands() {
    // A function-local static, built once on the first call and returned to every caller after. A
    // command added to Index needs its entry here at the same place, or every later index names
    // the wrong command.
    static const std::array<MaintenanceCommand, MaintenanceCommand::kCount> commands{{
        {"Install Firmware", "Firmware Filename:", true, true, C::SecondRow::RestartInterval, C::PortRow::Third,
         true, false, false, kFirmwareMaxTimeout, kFirmwareFilter, C::Folder::Firmware, true, true,
         [](E& e, const A& a) {
             // The only command that passes a restart interval and the synchronise choice to its
             // engine; both rows appear only in this entry.
             return e.StartInstallFirmware(a.address, a.fileName, a.restartIntervalMs, a.port, a.timeoutMs,
                                           a.synchronize);
         }},
        {"Install Module Firmware", "Module Firmware Filename:", true, true, C::SecondRow::ModulePosition,
         C::PortRow::Third, false, false, false, kMaxTimeout, kModuleFilter, C::Folder::Firmware, false, false,
         [](E& e, const A& a) {
             return e.StartInstallModuleFirmware(a.address, a.fileName, a.modulePosition, a.port, a.timeoutMs);
         }},
        {"Install I/O Coprocessor Firmware", "I/O Coprocessor Firmware Filename:", true, true, C::SecondRow::Empty,
         C::PortRow::Second, false, false, false, kMaxTimeout, kCoprocessorFilter, C::Folder::Firmware, false, false,
         [](E& e, const A& a) {
             return e.StartInstallIoCoprocessorFirmware(a.address, a.fileName, a.port, a.timeoutMs);
         }},
        {"Install CA Root Certificate", "CA Root Certificate Filename:", true, false, C::SecondRow::Empty,
         C::PortRow::Second, false, true, false, kMaxTimeout, kCertificateFilter, C::Folder::Firmware, false, false,
         [](E& e, const A& a) {
             // A certificate goes up as a file write to the remote certificate name, with the
             // sixth argument true and the Restart Device choice passed on; Upload File To I/O
             // Unit uses the same write with both false and the destination box as the name.
             return e.StartWriteFile(a.address, a.fileName, a.remoteCertificateName, a.port, a.timeoutMs, true,
                                     a.restartDevice);
         }},
        {"Download File From I/O Unit", "Filename:", false, false, C::SecondRow::DestinationWithBrowse,
         C::PortRow::Third, false, false, true, kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) { return e.StartReadFile(a.address, a.fileName, a.destination, a.port, a.timeoutMs); }},
        {"Upload File To I/O Unit", "Filename:", true, false, C::SecondRow::Destination, C::PortRow::Third, false,
         false, false, kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) {
             return e.StartWriteFile(a.address, a.fileName, a.destination, a.port, a.timeoutMs, false, false);
         }},
        {"Delete File On I/O Unit", "Filename:", false, false, C::SecondRow::Empty, C::PortRow::Second, false, false,
         false, kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) { return e.StartDeleteFile(a.address, a.fileName, a.port, a.timeoutMs); }},
        {"Read Filenames On I/O Unit", nullptr, false, false, C::SecondRow::Empty, C::PortRow::First, false, false,
         true, kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) { return e.StartReadFilenames(a.address, a.port, a.timeoutMs); }},
        {"Save Files To Flash", nullptr, false, false, C::SecondRow::Empty, C::PortRow::First, false, false, false,
         kMaxTimeout, kAllFilter, C::Folder::Upload, false, true,
         [](E& e, const A& a) { return e.StartSaveToFlash(a.address, a.port, a.timeoutMs); }},
        {"Read Files From Flash", nullptr, false, false, C::SecondRow::Empty, C::PortRow::First, false, false, false,
         kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) { return e.StartReadFromFlash(a.address, a.port, a.timeoutMs); }},
        {"Clear Flash Files", nullptr, false, false, C::SecondRow::Empty, C::PortRow::First, false, false, false,
         kMaxTimeout, kAllFilter, C::Folder::Upload, false, false,
         [](E& e, const A& a) { return e.StartClearFlash(a.address, a.port, a.timeoutMs); }},
        {"Sync I/O Unit to PC Time", nullptr, false, false, C::SecondRow::Empty, C::PortRow::First, false, false,
         false, kMaxTimeout, kAllFilter, C::Folder::Upload, false, false, nullptr},
    }};
    return commands;
}
