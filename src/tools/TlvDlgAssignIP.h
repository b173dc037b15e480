#pragma once
// "Assign IP Address": runs the DHCP/BootP server on the network interface the user chose and
// lists every unit that asks for an address. The user keeps MAC-to-IP mappings (edited with
// TlvDlgEditMacToIpMapping, kept in a map file); a unit whose MAC has a mapping becomes Mapped
// and can be assigned its address (BootP reply or DHCP offer), have a DHCP address stored in the
// unit, be tested, inspected or maintained.
//
// The server reports on its worker thread; each report is posted to this window as a copy and
// merged here (AssignIpUnitRows), so only the window's thread touches its lists. Reports that
// arrive once the window is closing, or from a server of an interface no longer chosen, are
// dropped. Every address test runs as a job on the window's worker, through the address probe.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/TlvAddressProbe.h"
#include "tools/TlvDeviceToolDialog.h"
#include "tools/engine/AssignIpUnitRows.h"
#include "tools/engine/Ipv4Interfaces.h"
#include "tools/engine/TlvDhcpBootpServer.h"
#include "tools/engine/TlvMacToIpMapFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TlvListViewControl;

class TlvDlgAssignIP : public TlvDeviceToolDialog {
public:
    enum : int {
        kTestId = 6811,
        kUnitsListId = 6804,
        kStatusId = 6814,
        kAssignId = 6816,
        kAutoAssignId = 6817,
        kAssignAllId = 6818,
        kMappingsListId = 6819,
        kAddId = 6820,
        kModifyId = 6821,
        kDeleteId = 6822,
        kSaveListId = 6823,
        kLoadListId = 6824,
        kMappingsLabelId = 6825,
        kSetStaticId = 6826,
        kSetAllStaticId = 6827,
        kInterfaceId = 6828,
        kCloseId = 2,
    };
    static const DialogDefinition kSpec;
    static constexpr int kMinWidth = 704;
    static constexpr int kMinHeight = 418;
    static constexpr int kStoreTimeoutMs = 20000;
    static constexpr int kInspectPort = 2001;
    static constexpr int kInspectTimeoutMs = 3000;
    static constexpr const char* kSettingsGroup = "Defaults";
    static constexpr const char* kInterfaceKey = "Assign IP Interface";
    static constexpr const char* kMapFileKey = "Map Filename";
    static constexpr const char* kChooseInterfaceText = "Choose the network interface to serve.";

    // What the window serves and probes with. The program's lists the interfaces that are up and
    // not loopback, makes servers on the real ports with the vendor MAC prefix of the settings,
    // and probes the device port with the probe's own time-out; tests give loopback servers on
    // ports the system picks and fake probes.
    struct Engine {
        std::function<std::vector<Ipv4InterfaceInfo>()> interfaces;
        std::function<std::unique_ptr<TlvDhcpBootpServer>(const std::string& interfaceName,
                                                          TlvDhcpBootpServer::ReportCallback report)>
            makeServer;
        std::function<platform::TlvAddressProbe::Result(std::uint32_t address)> probe;
        int probeTimeoutMs = platform::TlvAddressProbe::kDefaultTimeoutMs;  // named by "Test"
    };
    static Engine ProgramEngine(DialogServices& app);

    TlvDlgAssignIP(DialogServices& app, Engine engine, QWidget* parent = nullptr);
    ~TlvDlgAssignIP() override;

    // What the controls run.
    void OnAssign();
    void OnAssignAll();
    void OnSetStaticIp();
    void OnSetAllStaticIps();
    void OnTest();
    void OnAutoAssignClicked();
    void OnAdd();
    void OnModify();
    void OnDelete();
    // False when cancelled or failed.
    bool OnSaveList();
    void OnLoadList();
    void OnUnitDoubleClick(int row);
    void OnUnitRightDoubleClick(int row);
    void OnInterfaceChosen(int index);
    // A report of the server, on the window's thread (also for screens).
    void OnServerReport(const TlvDhcpUnitRecord& record);

    const AssignIpUnitRows& Units() const { return m_rows; }
    const std::vector<MacToIpMapping>& Mappings() const { return m_mappings; }
    const std::string& MapPath() const { return m_mapPath; }
    bool IsModified() const { return m_modified; }
    bool IsServing() const { return m_server != nullptr; }
    // The running server (tests send to its port); null while none runs.
    TlvDhcpBootpServer* Server() const { return m_server.get(); }
    TlvListViewControl* UnitsList() const { return m_units; }
    TlvListViewControl* MappingsList() const { return m_mappingsList; }
    QPointer<QWidget> LastInspectWindow() const { return m_lastInspect; }

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void UpdateActions() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Probed;
    using ProbesDone = std::function<void(const std::vector<Probed>&)>;

    void BuildControls();
    bool StartServer(const std::string& interfaceName, bool atOpening);
    void StopServer();
    void ReceiveReport(unsigned generation, const TlvDhcpUnitRecord& record);
    void FillUnitRow(int row);
    void FillMappingRow(int row);
    void AppendUnitRow();
    void MatchMappings();
    // Every row, or the rows given, that is Mapped and not yet answered nor found in use.
    void AutoAssign();
    void AutoAssign(const std::vector<int>& candidates);
    void QueueAnswerFor(int row, bool alwaysHostName);
    // Assign and Assign All: each address is probed first.
    void AssignTested(const std::vector<int>& rows);
    // Probes the rows' addresses in a job, in order (stopping at the first in use when asked);
    // false when the worker is busy.
    bool RunProbes(const std::vector<int>& rows, bool stopAtInUse, ProbesDone done);
    // The row a probe was for, if it still stands where it was probed: -1 otherwise.
    int RowOfProbe(const Probed& probed) const;
    void MappingsChanged();
    bool LoadMappingFile(const std::string& path);
    void UpdateLabel();
    void ShowStatus(const std::string& text);
    void Warn(const std::string& text);
    // Loading or editing a map that gives one address to two MAC addresses warns.
    void WarnOfAddressesGivenTwice();
    bool Ask(const std::string& text);
    int SelectedUnit() const;
    int SelectedMapping() const;
    std::vector<std::string> DiscoveredMacs() const;
    void RunMappingDialog(bool add, int mappingRow, MacToIpMapping mapping);

    Engine m_engine;
    AssignIpUnitRows m_rows;
    std::vector<MacToIpMapping> m_mappings;
    std::string m_mapPath = TlvMacToIpMapFile::kDefaultFileName;
    bool m_modified = false;
    bool m_initialised = false;
    bool m_closing = false;       // questions answered: reports are dropped from now on
    bool m_autoPending = false;   // automatic assignment asked for while a job ran
    unsigned m_generation = 0;    // of the server whose reports are taken
    std::vector<Ipv4InterfaceInfo> m_interfaces;
    QPointer<QWidget> m_lastInspect;

    QComboBox* m_interface = nullptr;
    TlvListViewControl* m_units = nullptr;
    QLineEdit* m_status = nullptr;
    QLabel* m_label = nullptr;
    TlvListViewControl* m_mappingsList = nullptr;
    QPushButton* m_assign = nullptr;
    QPushButton* m_setStatic = nullptr;
    QPushButton* m_assignAll = nullptr;
    QPushButton* m_setAllStatic = nullptr;
    QPushButton* m_test = nullptr;
    QCheckBox* m_autoAssign = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_saveList = nullptr;
    QPushButton* m_help = nullptr;

    // Last: stopped (its worker joined) before anything it reports to goes.
    std::unique_ptr<TlvDhcpBootpServer> m_server;
};
