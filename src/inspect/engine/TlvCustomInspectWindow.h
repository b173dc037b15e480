#pragma once
// A custom inspect window: a list of device memory-map values that a user describes in a text
// file of their own (".ciw"): titles, blank rows and data lines, each data line naming a device,
// an address, a data type, a display form, its access and a label; groups repeat lines at
// increasing addresses, and counters number the labels. The Inspect window makes one per file
// it finds and offers it in its "Other" menu; the custom pane shows, reads and writes it. The
// file is never written.
//
// The file is outside input: it is read as 8-bit text, numbers are read and counters written
// in the C form whatever the locale, and every limit is checked while parsing. A line that is
// refused or ignored for a reason the user should know is recorded as a problem ("File problem
// at line %d: %s"), which the pane shows above the window's rows.
//
// File syntax, in short (see Load): each line is prepared first (blanks outside double quotes
// removed, or made field separators when the delimiter is a blank; quotes removed; delimiters
// outside quotes become TABs), then the first keyword it holds decides: DELIM=, MENU=,
// DEFDEVICENAME=, CATEGORY=, BLANK=, BEGINGROUP=, ENDGROUP=, IVAR=, FVAR=; anything else is a
// data line "device, address, type[;size], display[;true;false], access, label".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/engine/TlvCustomDataLine.h"

class TlvDeviceConnection;
class TlvFrellIoMemMap;

class TlvCustomInspectWindow {
public:
    static constexpr int kMaxIterations = 4096;
    static constexpr std::size_t kMaxLines = 10000;
    static constexpr std::size_t kMaxCounters = 1000;  // of each kind
    static constexpr std::size_t kReadPiece = 510;  // characters taken by one read of the file
    // A file larger than this is no window description and is not read.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxDisplayPart = 15;
    static constexpr std::size_t kMaxBooleanText = 31;
    static constexpr int kAddressPort = 2001;
    static constexpr unsigned kAddressTimeoutMs = 1000;

    explicit TlvCustomInspectWindow(std::string path);
    ~TlvCustomInspectWindow();
    TlvCustomInspectWindow(const TlvCustomInspectWindow&) = delete;
    TlvCustomInspectWindow& operator=(const TlvCustomInspectWindow&) = delete;

    // Reads and parses the file; true when at least one of its lines was recognised. An empty
    // path does nothing; a file that cannot be opened leaves the window without lines.
    bool Load();
    // The same on the file's bytes.
    bool LoadText(std::string_view bytes);

    const std::string& GetPath() const { return m_path; }
    // The text of the window's item in the Inspect window's "Other" menu and the pane's
    // caption: the path until a "MENU=" line sets it.
    const std::string& GetMenuText() const { return m_menuText; }
    bool HasMenuLine() const { return m_hasMenuLine; }
    std::vector<TlvCustomDataLine>& Lines() { return m_lines; }
    const std::vector<TlvCustomDataLine>& Lines() const { return m_lines; }
    bool IsWritable() const { return m_writable; }
    // "File problem at line %d: %s", in file order.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // Every device name a data line uses, in name order, with the client attached to it for the
    // length of one refresh or write (null otherwise).
    std::map<std::string, std::unique_ptr<TlvFrellIoMemMap>>& Devices() { return m_devices; }
    const std::map<std::string, std::unique_ptr<TlvFrellIoMemMap>>& Devices() const { return m_devices; }
    // Detaches (and so closes) every client.
    void DetachClients();

    // The connection this window keeps for a device name that is a dotted IPv4 address and no
    // listed device: made on first use (the port below, 1000 ms), used by this window alone and
    // never entered in the application's device list.
    std::shared_ptr<TlvDeviceConnection> AddressConnection(const std::string& address);
    // The port of such connections (2001; tests point it at a simulator).
    void SetAddressPort(int port) { m_addressPort = port; }

private:
    void ParseLine(const std::string& line);
    void ParseDataLine(const std::string& line);
    void BeginGroup(std::string line);
    void EndGroup();
    void DefineCounter(const std::string& line, bool isFloat);
    void ApplyCounters();
    bool AddLine(TlvCustomDataLine line);
    void AddProblem(const std::string& text);
    std::string Prepare(const std::string& raw) const;

    struct IntCounter {
        std::string name;
        std::int32_t value;
        std::int32_t step;
    };
    struct FloatCounter {
        std::string name;
        float value;
        float step;
    };

    std::string m_path;
    std::string m_menuText;
    bool m_hasMenuLine = false;
    std::vector<TlvCustomDataLine> m_lines;
    std::map<std::string, std::unique_ptr<TlvFrellIoMemMap>> m_devices;
    std::map<std::string, std::shared_ptr<TlvDeviceConnection>> m_addressConnections;
    int m_addressPort = kAddressPort;
    bool m_writable = false;
    std::string m_defaultDevice;
    char m_delimiter = ',';
    std::int32_t m_addressIncrement = 0;
    std::int32_t m_iterations = 1;
    bool m_groupOpen = false;
    std::vector<IntCounter> m_intCounters;
    std::vector<FloatCounter> m_floatCounters;
    std::vector<std::string> m_problems;
    int m_lineNumber = 0;        // of the file line being parsed
    bool m_recognised = false;   // a line of the file was recognised
    bool m_linesDropped = false; // the line cap was reached
};

// The custom windows of the program folder: the ".ciw" files of its "custom" folder, or, when
// that holds none, those of the program folder itself; in file-name order (extension case
// ignored), each loaded. A window whose file cannot be read is still listed.
std::vector<std::unique_ptr<TlvCustomInspectWindow>> LoadCustomInspectWindows(const std::string& programFolder);
