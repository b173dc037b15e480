/*
 * Keeps every device connection, the recently-used list and the current device, and reads and
 * writes them as a tab-separated text file. LoadDeviceList parses lines with Tokens and ParseLine,
 * falls back to the settings import when no file was read, then appends catalogue controllers.
 * During loading m_loading mutes Notify, so listeners hear one Lists change and one CurrentDevice
 * change at the end. SaveDeviceList checks every text with FindUnwritableText, then writes the
 * recent connections followed by the rest through WriteDeviceListLine into an atomic file. Each
 * mutator ends by calling Notify, which calls every listener of a copy of the listener list.
 */
#include "model/TlvDeviceList.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <sstream>

#include "definitions/TlvRecordFields.h"
#include "framework/util/ProgramFolders.h"
#include "platform/AtomicFile.h"
#include "platform/ControllerCatalogue.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"
#include "platform/UiHooks.h"

namespace {

// Fields a line of each kind needs after kind, name and time-out.
int FieldsNeeded(int kind) {
    // The counts match the token indexes ParseLine reads. Ethernet uses tokens 3 to 4, serial 3 to
    // 5, and pass-through 3 to 8, so a pass-through line needs 3 + 6 = 9 tokens. -1 rejects every
    // other kind.
    switch (kind) {
    case TlvDeviceConnection::kTypeEthernet: return 2;
    case TlvDeviceConnection::kTypeSerial: return 3;
    case TlvDeviceConnection::kTypePassThrough: return 6;
    default: return -1;
    }
}

// Tokens of a line: separated by runs of tabs and line breaks.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    // Runs of separators collapse and leading or trailing ones give no token, so "1\t\tA" yields
    // {"1", "A"}. An empty field therefore vanishes and shifts the later fields left.
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of("\t\r\n", at);
        if (start == std::string::npos) break;
        const std::size_t end = line.find_first_of("\t\r\n", start);
        tokens.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // With no separator after the token, at jumps to the end and the loop stops.
        at = end == std::string::npos ? line.size() : end;
    }
    return tokens;
}

int Number(const std::string& token) { return DefinitionFields::Decimal(token); }

// Whether a text can stand as one field of a line and read back the same.
bool IsWritableField(const std::string& text) {
    // An empty text would vanish when Tokens reads the line back, and a tab or line break would
    // split it into two fields.
    return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos;
}

// The older list kept a host text in 44 bytes with its terminator; a longer value was not read.
constexpr std::size_t kRegistryHostBytes = 44;

// The dotted form of an address whose lowest-order byte is the first number.
std::string DottedLowByteFirst(std::uint32_t value) {
    return std::to_string(value & 0xFF) + "." + std::to_string((value >> 8) & 0xFF) + "." +
           std::to_string((value >> 16) & 0xFF) + "." + std::to_string(value >> 24);
}

void AppendField(std::string& out, const std::string& text) {
    out += '\t';
    out += text;
}

void AppendField(std::string& out, std::int64_t value) { AppendField(out, std::to_string(value)); }

}  // namespace

TlvDeviceList::TlvDeviceList(std::string folder, platform::Settings& settings,
                             const platform::ControllerCatalogue& catalogue, platform::UiHooks& ui)
    : m_folder(std::move(folder)), m_settings(settings), m_catalogue(catalogue), m_ui(ui) {}

std::string TlvDeviceList::DefaultFolder() { return GetSuiteFolder(); }

std::string TlvDeviceList::GetFilePath() const {
    if (m_folder.empty()) return {};
    return m_folder + "/" + kFileName;
}

void TlvDeviceList::SetCurrentDevice(Connection connection) {
    m_current = std::move(connection);
    Notify(Change::CurrentDevice);
}

// With a limit of 0, UseDevice erases the entry it has just inserted, so the recently-used list
// stays empty.
void TlvDeviceList::SetRecentLimit(int limit) { m_recentLimit = std::max(limit, 0); }

void TlvDeviceList::AddDevice(Connection connection) {
    if (!connection) return;
    m_devices.push_back(std::move(connection));
    Notify(Change::Lists);
}

void TlvDeviceList::RemoveDevice(const TlvDeviceConnection* connection) {
    // Matching is by pointer identity, so only that exact object goes, never another connection
    // with the same name or values.
    const auto same = [connection](const Connection& c) { return c.get() == connection; };
    std::erase_if(m_devices, same);
    std::erase_if(m_recent, same);
    Notify(Change::Lists);
    // Listeners hear the Lists change first and then the CurrentDevice change that
    // SetCurrentDevice sends.
    if (m_current.get() == connection) SetCurrentDevice(nullptr);
}

void TlvDeviceList::UseDevice(Connection connection) {
    if (!connection) return;
    // shared_ptr equality compares pointers, so a connection already in the device list is not
    // added twice.
    if (std::find(m_devices.begin(), m_devices.end(), connection) == m_devices.end()) m_devices.push_back(connection);
    std::erase(m_recent, connection);
    m_recent.insert(m_recent.begin(), connection);
    // Erasing before inserting moves an existing entry to the front. Only the one entry at index
    // limit is dropped: with limit 5 and [A,B,C,D,E], using F gives [F,A,B,C,D,E], and E is
    // erased.
    if (static_cast<int>(m_recent.size()) > m_recentLimit) m_recent.erase(m_recent.begin() + m_recentLimit);
    Notify(Change::Lists);
    SetCurrentDevice(std::move(connection));
}

void TlvDeviceList::TopUpRecentDevices() {
    const auto limit = static_cast<std::size_t>(m_recentLimit);
    // When the device list is no longer than the recently-used list, nothing can be missing from
    // it, so the method returns without a notification.
    if (m_recent.size() >= limit || m_devices.size() <= m_recent.size()) return;
    for (const Connection& connection : m_devices) {
        if (m_recent.size() >= limit) break;
        if (std::find(m_recent.begin(), m_recent.end(), connection) == m_recent.end()) m_recent.push_back(connection);
    }
    Notify(Change::Lists);
}

void TlvDeviceList::Clear() {
    m_devices.clear();
    m_recent.clear();
    Notify(Change::Lists);
    SetCurrentDevice(nullptr);
}

TlvDeviceList::Connection TlvDeviceList::ParseLine(const std::string& line, bool& markedCurrent) {
    std::vector<std::string> tokens = Tokens(line);
    markedCurrent = false;
    if (tokens.empty()) return nullptr;
    std::string& first = tokens[0];
    // Tokens never yields an empty token, so first[0] exists.
    if (first[0] == '*') {
        markedCurrent = true;
        first.erase(0, 1);
    }
    const int kind = Number(first);
    const int needed = FieldsNeeded(kind);
    // Tokens beyond those the kind needs are ignored.
    if (needed < 0 || tokens.size() < static_cast<std::size_t>(3 + needed)) return nullptr;

    const std::string& name = tokens[1];
    // The file holds the time-out as a signed number; it is kept bit for bit.
    const auto timeout = static_cast<unsigned>(Number(tokens[2]));
    switch (kind) {
    case TlvDeviceConnection::kTypeEthernet:
        return std::make_shared<TlvEthernetConnection>(name, timeout, tokens[3], Number(tokens[4]));
    case TlvDeviceConnection::kTypeSerial:
        return std::make_shared<TlvSerialConnection>(name, timeout, Number(tokens[3]), Number(tokens[4]),
                                                     Number(tokens[5]));
    default:
        // The default case stands for pass-through, because any kind FieldsNeeded refuses has
        // already returned null. The two-wire flag is set only for exactly 1.
        return std::make_shared<TlvPassThroughConnection>(name, timeout, tokens[3], Number(tokens[4]),
                                                          Number(tokens[5]), Number(tokens[6]), Number(tokens[7]),
                                                          Number(tokens[8]) == 1);
    }
}

void TlvDeviceList::LoadDeviceList() {
    // Set first so that no Notify made during the load reaches the listeners, including those from
    // ImportRegistryDeviceList.
    m_loading = true;
    int accepted = 0;
    std::string bytes;
    bool read = false;
    if (const std::string path = GetFilePath(); !path.empty()) {
        std::string reason;
        bool missing = false;
        read = platform::ReadRegularFile(path, bytes, reason, kMaxFileBytes, &missing);
        // A file that is there but cannot be read (a named pipe, a device, one far too large)
        // is told; the older list stands in for it as for a missing one.
        if (!read && !missing)
            m_ui.Message("The device list " + path + " cannot be read: " + reason + ".", "Talvane",
                         platform::MessageIcon::Warning, platform::Buttons::Ok);
    }
    // An empty path also lands here, so a list without a folder is filled from the settings.
    if (!read) {
        ImportRegistryDeviceList();
    } else {
        // Lines end in LF, with or without a CR before it; a line is read whole, however long.
        std::istringstream file(std::move(bytes));
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool marked = false;
            Connection connection = ParseLine(line, marked);
            if (!connection) continue;
            m_devices.push_back(connection);
            ++accepted;
            // A marked line goes to the front of the recently-used list and becomes current, so
            // with several marked lines the last one wins.
            if (marked) {
                m_recent.insert(m_recent.begin(), connection);
                if (static_cast<int>(m_recent.size()) > m_recentLimit) m_recent.erase(m_recent.begin() + m_recentLimit);
                m_current = connection;
            } else if (accepted <= m_recentLimit) {
                m_recent.push_back(connection);
            }
            // The first accepted line is current until a marked line replaces it.
            if (accepted == 1) m_current = connection;
        }
    }
    // The count is passed by reference so that controllers continue filling the recently-used list
    // up to the limit. After a settings import the count is 0, because imported connections do not
    // enter that list.
    AddControllers(accepted);
    // Cleared before the two Notify calls, which would otherwise be muted.
    m_loading = false;
    Notify(Change::Lists);
    Notify(Change::CurrentDevice);
}

void TlvDeviceList::AddControllers(int& acceptedLines) {
    std::vector<std::string> names;
    // A catalogue that gives no names adds nothing and shows no message.
    if (!m_catalogue.GetControllerNames(names)) return;
    std::vector<std::string> refused;
    for (const std::string& name : names) {
        // Matching is by name only, so a controller whose name is already in the list is skipped
        // even when its host differs.
        const bool known = std::any_of(m_devices.begin(), m_devices.end(),
                                       [&name](const Connection& c) { return c->GetName() == name; });
        if (known) continue;
        platform::ControllerDefinition definition;
        if (!m_catalogue.ReadControllerDefinition(name, definition)) continue;
        // The catalogue belongs to other tools and may hold what a line of the file cannot:
        // taking such a controller would make every later save of the list fail.
        if (!IsWritableField(name) || !IsWritableField(definition.host)) {
            refused.push_back(name);
            continue;
        }
        auto connection = std::make_shared<TlvEthernetConnection>(name, static_cast<unsigned>(definition.timeoutMs),
                                                                  definition.host, kControllerPort);
        m_devices.push_back(connection);
        // The pre-increment counts this controller before comparing it with the limit.
        if (++acceptedLines <= m_recentLimit) m_recent.push_back(connection);
    }
    if (refused.empty()) return;
    std::string text = "These controllers of the controller catalogue were left out of the device list: their name or "
                       "IP address is empty or holds a tab or line break.\n";
    for (const std::string& name : refused) text += "\n\"" + name + "\"";
    m_ui.Message(text, "Talvane", platform::MessageIcon::Warning, platform::Buttons::Ok);
}

void TlvDeviceList::ImportRegistryDeviceList() {
    Connection last;
    // Counting down appends entry 0 last, which makes it the current device.
    for (int i = 9; i >= 0; --i) {
        const std::string n = std::to_string(i);
        std::string host;
        // A text that cannot be written back as a field of a line counts as absent, and so does
        // one too long for the older list's 44-byte field (its terminator included).
        if (auto text = m_settings.ReadText(kSettingsGroup, "IP Address String " + n);
            text && text->size() < kRegistryHostBytes && IsWritableField(*text)) {
            host = *text;
        } else {
            const auto number = m_settings.ReadNumber(kSettingsGroup, "IP Address " + n);
            // An entry with neither a usable text nor a nonzero number is skipped.
            if (!number || *number == 0) continue;
            host = DottedLowByteFirst(*number);
        }
        const int port = static_cast<int>(m_settings.ReadNumber(kSettingsGroup, "Port " + n).value_or(2001));
        const unsigned timeout = m_settings.ReadNumber(kSettingsGroup, "Timeout " + n).value_or(3000);
        // The host text also serves as the connection's name.
        last = std::make_shared<TlvEthernetConnection>(host, timeout, host, port);
        m_devices.push_back(last);
    }
    // Nothing is notified when no entry was found; within LoadDeviceList these calls are muted
    // anyway.
    if (last) {
        m_current = last;
        Notify(Change::Lists);
        Notify(Change::CurrentDevice);
    }
}

void TlvDeviceList::WriteDeviceListLine(std::string& out, const TlvDeviceConnection* connection) {
    if (connection == nullptr) return;
    const int kind = connection->GetConnectionType();
    const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(connection);
    const auto* serial = dynamic_cast<const TlvSerialConnection*>(connection);
    const auto* passThrough = dynamic_cast<const TlvPassThroughConnection*>(connection);
    // The type code and the dynamic class must agree, so the casts used below are not null for the
    // kind they serve.
    const bool fits = (kind == TlvDeviceConnection::kTypeEthernet && ethernet) ||
                      (kind == TlvDeviceConnection::kTypeSerial && serial) ||
                      (kind == TlvDeviceConnection::kTypePassThrough && passThrough);
    if (!fits) return;

    std::string line = std::to_string(kind);
    AppendField(line, connection->GetName());
    // The cast writes time-outs above INT32_MAX as negative numbers, which ParseLine turns back
    // into the same unsigned value: 4294967295 is written as "-1".
    AppendField(line, static_cast<std::int32_t>(connection->GetTimeout()));
    if (kind == TlvDeviceConnection::kTypeSerial) {
        AppendField(line, serial->GetSerialAddress());
        AppendField(line, serial->GetComPort());
        AppendField(line, serial->GetBaudRate());
    } else {
        AppendField(line, ethernet->GetIPAddress());
        AppendField(line, ethernet->GetPort());
        // Pass-through lines add four fields after host and port, matching FieldsNeeded's 6.
        if (passThrough) {
            AppendField(line, passThrough->GetSerialAddress());
            AppendField(line, passThrough->GetControllerPort());
            AppendField(line, passThrough->GetBaudRate());
            AppendField(line, passThrough->IsTwoWire() ? 1 : 0);
        }
    }
    out += line;
    out += "\r\n";
}

std::string TlvDeviceList::FindUnwritableText() const {
    int number = 0;
    for (const Connection& c : m_devices) {
        // number counts every connection, skipped kinds included, so the message names the
        // connection's position in the device list.
        ++number;
        std::string line;
        WriteDeviceListLine(line, c.get());
        if (line.empty()) continue;  // a kind the file does not hold is left out
        const std::string which = "connection " + std::to_string(number) + " (\"" + c->GetName() + "\")";
        if (!IsWritableField(c->GetName())) return "The display name of " + which + " is empty or holds a tab or line break.";
        const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(c.get());
        // Only connections that cast to TlvEthernetConnection have a host to check.
        if (ethernet && !IsWritableField(ethernet->GetIPAddress()))
            return "The IP address or host name of " + which + " is empty or holds a tab or line break.";
    }
    return {};
}

bool TlvDeviceList::SaveDeviceList() {
    const std::string path = GetFilePath();
    // Without a folder the message names the bare file name.
    const std::string couldNotWrite = "Could not write " + (path.empty() ? std::string(kFileName) : path);
    const auto fail = [&](const std::string& detail) {
        m_ui.Message(detail.empty() ? couldNotWrite : couldNotWrite + "\n\n" + detail, "Talvane",
                     platform::MessageIcon::Warning, platform::Buttons::Ok);
        return false;
    };
    if (path.empty()) return fail({});
    // The texts are checked before anything is written, so a refused list leaves the old file
    // untouched.
    if (const std::string bad = FindUnwritableText(); !bad.empty()) return fail(bad);

    std::string text;
    // The current device is normally at the front of the recent list, so it is written first. On
    // reload it becomes the first accepted line, which LoadDeviceList makes current, and the first
    // lines up to the limit refill the recent list in the same order.
    for (const Connection& c : m_recent) WriteDeviceListLine(text, c.get());
    for (const Connection& c : m_devices)
        if (std::find(m_recent.begin(), m_recent.end(), c) == m_recent.end()) WriteDeviceListLine(text, c.get());

    // A nonzero result is treated as an error number for strerror.
    if (const int error = CreatePrivateFolder(m_folder); error != 0)
        return fail("Cannot create the folder " + m_folder + ": " + std::strerror(error));
    platform::AtomicFile file;
    // m_writeLimit starts at the largest size_t, so writes are limited only after FailWritesAfter.
    file.FailWritesAfter(m_writeLimit);
    std::string reason;
    if (!file.Open(path, reason)) return fail(reason);
    file.Write(text);
    if (!file.Commit(reason)) return fail(reason);
    return true;
}

int TlvDeviceList::AddListener(Listener listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    // Handles start at 1 and only grow, so a removed handle is never handed out again.
    return m_nextListener++;
}

void TlvDeviceList::RemoveListener(int handle) {
    // An unknown handle removes nothing.
    std::erase_if(m_listeners, [handle](const auto& entry) { return entry.first == handle; });
}

void TlvDeviceList::Notify(Change change) {
    if (m_loading) return;
    // A listener may remove itself while being told.
    const auto listeners = m_listeners;
    // Iterating over a copy means a listener removed during the loop is still told this change,
    // and one added during it is not.
    for (const auto& [handle, listener] : listeners) listener(change);
}
