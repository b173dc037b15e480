/*
 * Implements the real engine as a thin forwarder. Each start operation, status query and Abort
 * passes its arguments unchanged to the CFileManager that the constructor builds from the given
 * settings, and hands back that manager's answer as it is. The engine owns the manager alone
 * through a unique pointer, so the manager lives exactly as long as the engine. A window starts
 * one operation, polls GetStatus while it reports 1, then reads the final status, GetErrorDetail
 * or GetFileNames.
 */
#include "tools/engine/TlvTransferEngine.h"

// The settings arrive by value and are moved straight into the manager's constructor; the engine
// keeps no copy of its own.
CFileManagerTransferEngine::CFileManagerTransferEngine(CFileManagerSettings settings)
    : m_manager(std::make_unique<CFileManager>(std::move(settings))) {}

// Destroying the engine destroys the manager it owns; whatever happens then to an operation still
// running is up to the manager's destructor.
CFileManagerTransferEngine::~CFileManagerTransferEngine() = default;

// installTimeoutMs and timeoutMs are separate budgets and are passed on untouched, as is syncTime;
// the result is the manager's start status, 0 when the operation began.
int CFileManagerTransferEngine::StartInstallFirmware(const std::string& ip, const std::string& firmwarePath,
                                                     int installTimeoutMs, int port, int timeoutMs, bool syncTime) {
    return m_manager->StartInstallFirmware(ip, firmwarePath, installTimeoutMs, port, timeoutMs, syncTime);
}

int CFileManagerTransferEngine::StartInstallModuleFirmware(const std::string& ip, const std::string& firmwarePath,
                                                           int modulePosition, int port, int timeoutMs) {
    return m_manager->StartInstallModuleFirmware(ip, firmwarePath, modulePosition, port, timeoutMs);
}

int CFileManagerTransferEngine::StartInstallIoCoprocessorFirmware(const std::string& ip,
                                                                  const std::string& firmwarePath, int port,
                                                                  int timeoutMs) {
    return m_manager->StartInstallIoCoprocessorFirmware(ip, firmwarePath, port, timeoutMs);
}

int CFileManagerTransferEngine::StartReadFilenames(const std::string& ip, int port, int timeoutMs) {
    return m_manager->StartReadFilenames(ip, port, timeoutMs);
}

int CFileManagerTransferEngine::StartReadFile(const std::string& ip, const std::string& remoteName,
                                              const std::string& localPath, int port, int timeoutMs) {
    return m_manager->StartReadFile(ip, remoteName, localPath, port, timeoutMs);
}

int CFileManagerTransferEngine::StartWriteFile(const std::string& ip, const std::string& localPath,
                                               const std::string& remoteName, int port, int timeoutMs,
                                               bool saveToFlash, bool restart) {
    return m_manager->StartWriteFile(ip, localPath, remoteName, port, timeoutMs, saveToFlash, restart);
}

int CFileManagerTransferEngine::StartDeleteFile(const std::string& ip, const std::string& remoteName, int port,
                                                int timeoutMs) {
    return m_manager->StartDeleteFile(ip, remoteName, port, timeoutMs);
}

int CFileManagerTransferEngine::StartSaveToFlash(const std::string& ip, int port, int timeoutMs) {
    return m_manager->StartSaveToFlash(ip, port, timeoutMs);
}

int CFileManagerTransferEngine::StartClearFlash(const std::string& ip, int port, int timeoutMs) {
    return m_manager->StartClearFlash(ip, port, timeoutMs);
}

int CFileManagerTransferEngine::StartReadFromFlash(const std::string& ip, int port, int timeoutMs) {
    return m_manager->StartReadFromFlash(ip, port, timeoutMs);
}

// stepText is handed on as given, and the manager decides what a null pointer means.
int CFileManagerTransferEngine::GetStatus(std::string* stepText) const { return m_manager->GetStatus(stepText); }

std::string CFileManagerTransferEngine::GetStatusText(int status) const { return m_manager->GetStatusText(status); }

std::string CFileManagerTransferEngine::GetErrorDetail() const { return m_manager->GetErrorDetail(); }

// The manager fills the caller's vector; whether entries already in it are kept is the manager's
// rule.
void CFileManagerTransferEngine::GetFileNames(std::vector<std::string>& names) const {
    m_manager->GetFileNames(names);
}

std::string CFileManagerTransferEngine::GetIpAddress() const { return m_manager->GetIpAddress(); }

// This only asks the operation to stop. The operation ends at its next check with its own status,
// so a caller keeps polling GetStatus after Abort until it no longer reports 1.
void CFileManagerTransferEngine::Abort() { m_manager->Abort(); }
