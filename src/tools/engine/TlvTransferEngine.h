#pragma once
// One device's transfer engine as the windows that run many of them see it: the start
// operations, the status poll and the results of CFileManager. Windows hold engines through this
// interface so that tests and benchmarks can give them fakes; CFileManagerTransferEngine is the
// real one.

#include <memory>
#include <string>
#include <vector>

#include "tools/engine/CFileManager.h"

class TlvTransferEngine {
public:
    virtual ~TlvTransferEngine() = default;

    // Start operations: as CFileManager's (0 started, another status when refused).
    virtual int StartInstallFirmware(const std::string& ip, const std::string& firmwarePath, int installTimeoutMs,
                                     int port, int timeoutMs, bool syncTime) = 0;
    virtual int StartInstallModuleFirmware(const std::string& ip, const std::string& firmwarePath,
                                           int modulePosition, int port, int timeoutMs) = 0;
    virtual int StartInstallIoCoprocessorFirmware(const std::string& ip, const std::string& firmwarePath, int port,
                                                  int timeoutMs) = 0;
    virtual int StartReadFilenames(const std::string& ip, int port, int timeoutMs) = 0;
    virtual int StartReadFile(const std::string& ip, const std::string& remoteName, const std::string& localPath,
                              int port, int timeoutMs) = 0;
    virtual int StartWriteFile(const std::string& ip, const std::string& localPath, const std::string& remoteName,
                               int port, int timeoutMs, bool saveToFlash, bool restart) = 0;
    virtual int StartDeleteFile(const std::string& ip, const std::string& remoteName, int port, int timeoutMs) = 0;
    virtual int StartSaveToFlash(const std::string& ip, int port, int timeoutMs) = 0;
    virtual int StartClearFlash(const std::string& ip, int port, int timeoutMs) = 0;
    virtual int StartReadFromFlash(const std::string& ip, int port, int timeoutMs) = 0;

    // 1 while an operation runs, else its final status; the step text of the moment.
    virtual int GetStatus(std::string* stepText) const = 0;
    virtual std::string GetStatusText(int status) const = 0;
    virtual std::string GetErrorDetail() const = 0;
    virtual void GetFileNames(std::vector<std::string>& names) const = 0;
    virtual std::string GetIpAddress() const = 0;
    // Asks the running operation to end; it ends with its own status at its next check.
    virtual void Abort() = 0;
};

// The real engine: a CFileManager made with these settings. Destroying it aborts a running
// operation and joins the engine's worker (every wait of the worker watches the abort flag).
class CFileManagerTransferEngine final : public TlvTransferEngine {
public:
    explicit CFileManagerTransferEngine(CFileManagerSettings settings);
    ~CFileManagerTransferEngine() override;

    int StartInstallFirmware(const std::string& ip, const std::string& firmwarePath, int installTimeoutMs, int port,
                             int timeoutMs, bool syncTime) override;
    int StartInstallModuleFirmware(const std::string& ip, const std::string& firmwarePath, int modulePosition,
                                   int port, int timeoutMs) override;
    int StartInstallIoCoprocessorFirmware(const std::string& ip, const std::string& firmwarePath, int port,
                                          int timeoutMs) override;
    int StartReadFilenames(const std::string& ip, int port, int timeoutMs) override;
    int StartReadFile(const std::string& ip, const std::string& remoteName, const std::string& localPath, int port,
                      int timeoutMs) override;
    int StartWriteFile(const std::string& ip, const std::string& localPath, const std::string& remoteName, int port,
                       int timeoutMs, bool saveToFlash, bool restart) override;
    int StartDeleteFile(const std::string& ip, const std::string& remoteName, int port, int timeoutMs) override;
    int StartSaveToFlash(const std::string& ip, int port, int timeoutMs) override;
    int StartClearFlash(const std::string& ip, int port, int timeoutMs) override;
    int StartReadFromFlash(const std::string& ip, int port, int timeoutMs) override;

    int GetStatus(std::string* stepText) const override;
    std::string GetStatusText(int status) const override;
    std::string GetErrorDetail() const override;
    void GetFileNames(std::vector<std::string>& names) const override;
    std::string GetIpAddress() const override;
    void Abort() override;

    CFileManager& Manager() { return *m_manager; }

private:
    std::unique_ptr<CFileManager> m_manager;
};
