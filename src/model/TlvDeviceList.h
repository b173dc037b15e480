#pragma once
// The device list of the Inspect window: every stored device connection, the most recently
// used ones (most recent first, at most the recently-used limit of them) and the current
// device. The application owns one; it is read once at start-up from "DeviceNames.ini" (or,
// while no such file exists, from the older per-user list in the settings), completed with the
// controllers of the controller catalogue, and written back when an Inspect window closes.
//
// Windows share the connections: the lists hold shared pointers, so a connection deleted from
// the list stays valid for a window still using it. The recently-used list and the current
// device refer to connections of the device list. Listeners (plain callbacks) hear of every
// change, so every window showing the lists follows.
//
// The file: one connection per line, fields separated by one tab, lines ending in CR LF:
//   1 <name> <time-out ms> <host> <port>
//   2 <name> <time-out ms> <serial address> <COM port> <baud>
//   3 <name> <time-out ms> <host> <port> <serial address> <controller port> <baud> <two-wire 0/1>
// A '*' before the kind marks the current connection (read, never written: the writer puts the
// recently-used list first, whose front is normally the current device).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memmap/client/TlvDeviceConnection.h"

namespace platform {
class ControllerCatalogue;
class Settings;
class UiHooks;
}  // namespace platform

class TlvDeviceList {
public:
    using Connection = std::shared_ptr<TlvDeviceConnection>;
    enum class Change { Lists, CurrentDevice };
    using Listener = std::function<void(Change)>;

    static constexpr const char* kFileName = "DeviceNames.ini";
    static constexpr int kDefaultRecentLimit = 5;
    // Far beyond any list a person keeps (a line is some 60 bytes).
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    // The settings group of the older device list.
    static constexpr const char* kSettingsGroup = "Inspect";
    // The port of connections made for catalogue controllers.
    static constexpr int kControllerPort = 2001;

    // folder: where the file lives (see DefaultFolder); empty means there is none to read or
    // write. The references must outlive the list.
    TlvDeviceList(std::string folder, platform::Settings& settings, const platform::ControllerCatalogue& catalogue,
                  platform::UiHooks& ui);
    TlvDeviceList(const TlvDeviceList&) = delete;
    TlvDeviceList& operator=(const TlvDeviceList&) = delete;

    // <per-user data folder>/Talvane/Korel Project; the program's own folder when there is no
    // per-user data folder (no HOME, no XDG_DATA_HOME, no entry in the user database).
    static std::string DefaultFolder();
    // The full name of the file; empty without a folder.
    std::string GetFilePath() const;

    // --- the lists
    const std::vector<Connection>& GetDevices() const noexcept { return m_devices; }
    const std::vector<Connection>& GetRecentDevices() const noexcept { return m_recent; }
    Connection GetCurrentDevice() const { return m_current; }
    // Null is allowed.
    void SetCurrentDevice(Connection connection);
    int GetRecentLimit() const noexcept { return m_recentLimit; }
    // A negative limit counts as 0. The lists are not trimmed until the next use.
    void SetRecentLimit(int limit);

    // Appends a connection to the device list (not to the recently-used list).
    void AddDevice(Connection connection);
    // Takes the connection out of both lists; when it was current, the current device
    // becomes null.
    void RemoveDevice(const TlvDeviceConnection* connection);
    // The user picked or added the connection: it moves to the front of the recently-used list
    // (the list keeps at most the limit) and becomes the current device. A connection not yet
    // in the device list is added to it.
    void UseDevice(Connection connection);
    // After deletions: while the recently-used list holds fewer than the limit, appends the
    // connections of the device list it lacks, in device-list order.
    void TopUpRecentDevices();
    // Empties both lists and sets the current device to null (the program's exit).
    void Clear();

    // --- the file
    // Fills the lists from the file, else from the older list in the settings, then adds the
    // catalogue's controllers. A file that is there but no regular file of at most
    // kMaxFileBytes is told (with the reason) and passed over as a missing one is. Bad lines
    // are skipped without a message; a controller whose name
    // or host could not be written as a field of a line is left out, and the user is told
    // which (one warning for all), so that saving the list still works.
    void LoadDeviceList();
    // Adds the connections of the older list (settings group "Inspect", entries 9 down to 0);
    // the one added last becomes the current device.
    void ImportRegistryDeviceList();
    // Writes the file atomically: the recently-used list first, then the other connections in
    // device-list order. On failure tells the user "Could not write <file>" (with the
    // connection and field when a text cannot be written as a line), leaves the old file whole
    // and returns false.
    bool SaveDeviceList();
    // Appends the line of one connection (with its CR LF); nothing for a null connection or a
    // kind other than 1, 2 or 3.
    static void WriteDeviceListLine(std::string& out, const TlvDeviceConnection* connection);

    // --- listeners
    // Returns a handle for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int handle);

    // Tests: writes of the file beyond this many bytes fail as a full disk would.
    void FailWritesAfter(std::size_t bytes) noexcept { m_writeLimit = bytes; }

private:
    // Reads one line of the file; the new connection and whether it was marked current, or
    // null for a line that gives none.
    static Connection ParseLine(const std::string& line, bool& markedCurrent);
    void AddControllers(int& acceptedLines);
    // The first connection (and field) whose texts cannot be written as a line; empty when
    // all can.
    std::string FindUnwritableText() const;
    void Notify(Change change);

    std::string m_folder;
    platform::Settings& m_settings;
    const platform::ControllerCatalogue& m_catalogue;
    platform::UiHooks& m_ui;

    std::vector<Connection> m_devices;
    std::vector<Connection> m_recent;
    Connection m_current;
    int m_recentLimit = kDefaultRecentLimit;

    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
    bool m_loading = false;
    std::size_t m_writeLimit = static_cast<std::size_t>(-1);
};
