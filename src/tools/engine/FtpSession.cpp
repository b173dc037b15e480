/*
 * Runs FTP steps against one server over a libcurl easy handle, driven by the session's own multi
 * handle. Each step resets the per-step options, sets its own, then goes through Perform. Perform
 * builds the URL from host, port and the percent-encoded path, and Drive runs the transfer in
 * short polls so the shared abort flag is seen within milliseconds. Connections stay in the multi
 * handle's cache, so later steps can reuse the control connection. Uploads keep the control socket
 * from being closed so a late refusal can still be read. Listings are parsed from MLSD or LIST
 * text into entries, bounded in bytes and count.
 */
#include "tools/engine/FtpSession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/SecretMemory.h"

namespace {

// Both libcurl buffers, for downloads and for uploads, are set to this size.
constexpr long kBufferBytes = 512 * 1024;
// How long Drive waits for socket activity before it checks the abort flag again.
constexpr int kPollMs = 5;

// Each '/'-separated part of a remote name, percent-encoded.
std::string EncodePath(const std::string& name) {
    // Separators are kept as they are and empty parts stay empty, so "a//b c" gives "a//b%20c". A
    // part that fails to encode is left out.
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            char* escaped = curl_easy_escape(nullptr, part.data(), static_cast<int>(part.size()));
            if (escaped) {
                out += escaped;
                curl_free(escaped);
            }
        }
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

// libcurl stops the transfer with an abort error when this returns nonzero, which happens once the
// shared flag is set; a null flag never aborts.
int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abort = static_cast<const std::atomic<bool>*>(user);
    return abort && abort->load() ? 1 : 0;
}

// The default writer set by Reset. Any body a step did not ask for is dropped, but counted as
// taken so libcurl sees no error.
size_t DiscardCallback(char*, size_t size, size_t count, void*) { return size * count; }

struct MemorySource {
    std::string_view bytes;
    std::size_t offset = 0;
};

// Hands out at most what the buffer holds of the bytes not yet given; a 0 once the offset reaches
// the end tells libcurl the upload is complete.
size_t ReadMemory(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<MemorySource*>(user);
    const std::size_t n = std::min(size * count, source->bytes.size() - source->offset);
    std::memcpy(buffer, source->bytes.data() + source->offset, n);
    source->offset += n;
    return n;
}

struct FileSource {
    int fd = -1;
    int error = 0;  // the read's errno once it failed
};

// Retries a read cut short by a signal, and a 0 from read ends the upload as complete. Any other
// read error is kept for UploadFile and aborts the upload.
size_t ReadFileSource(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<FileSource*>(user);
    for (;;) {
        const ssize_t n = ::read(source->fd, buffer, size * count);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        source->error = errno;
        return CURL_READFUNC_ABORT;
    }
}

// The first final reply of the text ("ddd text", or "ddd" alone; "ddd-" opens a multi-line
// reply whose lines are passed over): its code, and the line as text.
bool FinalReply(const std::string& text, int& code, std::string& line) {
    // Example: "150-Opening\r\n150 Ok\r\n" skips the first line for its '-' and gives code 150 and
    // "150 Ok". A line that has no newline yet is not looked at, so false means no complete final
    // reply so far.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;
        std::string_view candidate(text.data() + start, end - start);
        start = end + 1;
        if (!candidate.empty() && candidate.back() == '\r') candidate.remove_suffix(1);
        if (candidate.size() < 3 || (candidate.size() > 3 && candidate[3] != ' ')) continue;
        int value = 0;
        const auto [last, ec] = std::from_chars(candidate.data(), candidate.data() + 3, value);
        if (ec != std::errc() || last != candidate.data() + 3 || value < 100) continue;
        code = value;
        // The kept text is cut to 200 characters, and control characters become '?' so it can be
        // shown as it is.
        line.assign(candidate.substr(0, 200));
        for (char& c : line) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F) c = '?';
        }
        return true;
    }
}

// The server's last final reply on the control connection, from the lines libcurl passes on
// (one line a call).
struct LastFinalReply {
    int code = 0;
    std::string line;
};

// Always takes the whole header line, so libcurl never fails because of it; only a final reply
// replaces the kept one.
size_t KeepFinalReply(char* data, size_t size, size_t count, void* user) {
    auto* kept = static_cast<LastFinalReply*>(user);
    int code = 0;
    std::string line;
    if (FinalReply(std::string(data, size * count), code, line)) {
        kept->code = code;
        kept->line = std::move(line);
    }
    return size * count;
}

struct FileSink {
    platform::AtomicFile file;
    // The bytes the download may still write; the default leaves no bound.
    std::uint64_t room = UINT64_MAX;
    bool failed = false;
    bool tooLong = false;
};

size_t WriteFileSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    // A chunk that would go past the limit is refused whole, with none of it written. Returning
    // less than given makes libcurl stop the transfer, and Download reports the size limit.
    if (size * count > sink->room) {
        sink->tooLong = true;
        return 0;
    }
    sink->room -= size * count;
    if (!sink->file.Write(std::string_view(data, size * count))) {
        sink->failed = true;
        return 0;
    }
    return size * count;
}

struct ListingSink {
    std::string text;
    bool tooLarge = false;
};

size_t WriteListing(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ListingSink*>(user);
    // The listing grows only up to kMaxListingBytes; a larger one stops the transfer, and List
    // reports it as too large.
    if (sink->text.size() + size * count > FtpSession::kMaxListingBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->text.append(data, size * count);
    return size * count;
}

// True only when the whole text is a number, so "12a" and "" both fail.
bool ParseInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInt64(std::string_view text, std::int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Negative values are refused as well.
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Returns the next run of non-space characters and leaves rest starting at the space after it,
// which ParseUnixLine relies on to find where the name begins.
std::string_view NextField(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    return field;
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

int MonthOf(std::string_view name) {
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    if (name.size() != 3) return 0;
    for (int i = 0; i < 12; ++i) {
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            // ORing with 0x20 lowers ASCII letters, so "JAN", "Jan" and "jan" all give 1.
            if ((name[k] | 0x20) != months[i][k]) same = false;
        }
        if (same) return i + 1;
    }
    return 0;
}

// "HH:MM" into hour and minute.
bool ParseClock(std::string_view text, int& hour, int& minute) {
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && ParseInt(text.substr(0, colon), hour) &&
           ParseInt(text.substr(colon + 1), minute);
}

// Example with a group: "drwxr-xr-x 2 own grp 4096 Mar 7 12:30 logs" gives fields "grp", "4096"
// and "Mar". "4096" is no month, so the size is 4096, the month 3 and the day 7, and the clock
// form takes the current year. Without a group, the second field is the month and the first is the
// size.
bool ParseUnixLine(std::string_view line, int currentYear, FtpListEntry& entry) {
    std::string_view rest = line;
    const std::string_view mode = NextField(rest);
    // The mode must have at least ten characters and start with a known file kind.
    if (mode.size() < 10 || std::string_view("-dlbcps").find(mode[0]) == std::string_view::npos) return false;
    NextField(rest);  // links
    NextField(rest);  // owner
    // Some servers leave the group out: the size is the last number before the month.
    std::string_view fields[3] = {NextField(rest), NextField(rest), NextField(rest)};
    std::string_view sizeText, monthText, dayText;
    if (MonthOf(fields[1]) != 0) {
        sizeText = fields[0];
        monthText = fields[1];
        dayText = fields[2];
    } else {
        sizeText = fields[1];
        monthText = fields[2];
        dayText = NextField(rest);
    }
    const std::string_view timeText = NextField(rest);
    // The name must follow a space after the time or year field; a line that ends there is
    // refused.
    if (rest.empty() || rest[0] != ' ') return false;
    std::string_view name = rest.substr(1);
    std::int64_t size = 0;
    int day = 0;
    entry = {};
    entry.month = MonthOf(monthText);
    if (entry.month == 0 || !ParseInt64(sizeText, size) || !ParseInt(dayText, day)) return false;
    entry.day = day;
    if (timeText.find(':') != std::string_view::npos) {
        if (!ParseClock(timeText, entry.hour, entry.minute)) return false;
        entry.year = currentYear;
    } else if (!ParseInt(timeText, entry.year)) {
        return false;
    }
    // For a link, only the part before " -> " is the name.
    if (mode[0] == 'l') {
        const std::size_t arrow = name.find(" -> ");
        if (arrow != std::string_view::npos) name = name.substr(0, arrow);
    }
    if (name.empty() || IsDotName(name)) return false;
    entry.name = std::string(name);
    entry.isDirectory = mode[0] == 'd';
    entry.size = size;
    return true;
}

// "MM-DD-YY  HH:MMAM  <DIR>|size  name"
bool ParseDosLine(std::string_view line, FtpListEntry& entry) {
    std::string_view rest = line;
    const std::string_view date = NextField(rest);
    const std::string_view clock = NextField(rest);
    const std::string_view kind = NextField(rest);
    // The date needs '-' at offsets 2 and 5, and a space must follow the third field for a name to
    // come after it.
    if (date.size() < 8 || date[2] != '-' || date[5] != '-' || rest.empty() || rest[0] != ' ') return false;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    if (!ParseInt(date.substr(0, 2), month) || !ParseInt(date.substr(3, 2), day) ||
        !ParseInt(date.substr(6), year)) {
        return false;
    }
    if (clock.size() < 6) return false;
    const std::string_view half = clock.substr(clock.size() - 2);
    if (!ParseClock(clock.substr(0, clock.size() - 2), hour, minute)) return false;
    const bool pm = (half[0] | 0x20) == 'p';
    if ((half[0] | 0x20) != 'a' && !pm) return false;
    // 12AM gives hour 0, 12PM gives 12, and 1PM gives 13.
    hour = hour % 12 + (pm ? 12 : 0);
    // Only an eight-character date has a two-digit year. Values below 70 gain 2000 and the others
    // 1900; a four-digit year is kept.
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    const std::string_view name = rest.substr(start);
    entry = {};
    // The third field is either "<DIR>" or the size; a size that is not a whole non-negative
    // number refuses the line.
    entry.isDirectory = kind == "<DIR>";
    if (!entry.isDirectory) {
        std::int64_t size = 0;
        if (!ParseInt64(kind, size)) return false;
        entry.size = size;
    }
    if (IsDotName(name)) return false;
    entry.name = std::string(name);
    entry.year = year;
    entry.month = month;
    entry.day = day;
    entry.hour = hour;
    entry.minute = minute;
    return true;
}

}  // namespace

// The facts are the text before the first space, separated by ';' as "key=value", with keys and
// type matched without regard to case; the name is everything after that space. Lines for the
// current or parent folder ("cdir", "pdir") give no entry, and a line without a type fact is
// refused.
bool ParseMlsdLine(std::string_view line, FtpListEntry& entry) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view name = line.substr(space + 1);
    std::string_view facts = line.substr(0, space);
    entry = {};
    bool typed = false;
    while (!facts.empty()) {
        const std::size_t end = std::min(facts.find(';'), facts.size());
        const std::string_view fact = facts.substr(0, end);
        facts.remove_prefix(std::min(end + 1, facts.size()));
        const std::size_t equals = fact.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(fact.substr(0, equals));
        for (char& c : key) c = static_cast<char>(c | 0x20);
        const std::string_view value = fact.substr(equals + 1);
        if (key == "type") {
            std::string type(value);
            for (char& c : type) c = static_cast<char>(c | 0x20);
            if (type == "cdir" || type == "pdir") return false;
            // A Unix symbolic link counts as a directory entry here.
            entry.isDirectory = type == "dir" || type.rfind("os.unix=slink", 0) == 0;
            typed = true;
        } else if (key == "size") {
            std::int64_t size = 0;
            if (ParseInt64(value, size)) entry.size = size;
        } else if (key == "modify" && value.size() >= 14) {
            int parts[6] = {};
            const std::size_t offsets[6] = {0, 4, 6, 8, 10, 12};
            const std::size_t lengths[6] = {4, 2, 2, 2, 2, 2};
            bool good = true;
            for (int i = 0; i < 6; ++i) good = good && ParseInt(value.substr(offsets[i], lengths[i]), parts[i]);
            if (good) {
                entry.year = parts[0];
                entry.month = parts[1];
                entry.day = parts[2];
                entry.hour = parts[3];
                entry.minute = parts[4];
                entry.second = parts[5];
            }
        }
    }
    if (!typed || name.empty() || IsDotName(name)) return false;
    entry.name = std::string(name);
    return true;
}

bool ParseListLine(std::string_view line, int currentYear, FtpListEntry& entry) {
    if (line.empty()) return false;
    // A line starting with a digit is taken as the DOS form, any other as the Unix form.
    if (line[0] >= '0' && line[0] <= '9') return ParseDosLine(line, entry);
    return ParseUnixLine(line, currentYear, entry);
}

// Lines that match no form, such as a "total" line, are skipped. The entries are left empty and
// false is returned when the text is over the byte limit or more than kMaxListingEntries lines
// parse.
bool ParseListing(std::string_view text, bool mlsd, int currentYear, std::vector<FtpListEntry>& entries) {
    entries.clear();
    if (text.size() > FtpSession::kMaxListingBytes) return false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FtpListEntry entry;
        if (mlsd ? ParseMlsdLine(line, entry) : ParseListLine(line, currentYear, entry)) {
            if (entries.size() >= FtpSession::kMaxListingEntries) {
                entries.clear();
                return false;
            }
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

// curl_global_init runs once for the whole process, however many sessions are made and on
// whichever threads.
void FtpSession::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FtpSession::FtpSession(FtpSessionOptions options, std::string_view user, std::string_view password)
    : m_options(std::move(options)) {
    GlobalInit();
    m_multi = curl_multi_init();
    // Without a multi handle no easy handle is made, and a null m_curl makes every later Perform
    // fail with CURLE_FAILED_INIT.
    m_curl = m_multi ? curl_easy_init() : nullptr;
    if (!m_curl) return;
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // "-" asks for active mode on the default interface; null keeps passive mode.
    curl_easy_setopt(m_curl, CURLOPT_FTPPORT, m_options.active ? "-" : nullptr);
    // Rounded up to whole seconds, at least 1, for the options that take seconds: 1500 ms gives 2,
    // and 0 gives 1.
    const long seconds = std::max(1L, (static_cast<long>(m_options.timeoutMs) + 999) / 1000);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.timeoutMs));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // A transfer that moves less than 1 byte a second for that long is stopped.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_options.timeoutMs));
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_options.abort);
    // Routes every socket close through CloseSocket, so an upload's control connection can be kept
    // open.
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE, kBufferBytes);
    if (!user.empty()) {
        // libcurl keeps its own copies; ours are wiped at once.
        std::string u(user);
        std::string p(password);
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, u.c_str());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, p.c_str());
        platform::WipeSecret(u);
        platform::WipeSecret(p);
    }
}

FtpSession::~FtpSession() {
    // The connections live in the multi handle's cache: the easy handle goes first.
    if (m_curl) curl_easy_cleanup(m_curl);
    if (m_multi) curl_multi_cleanup(m_multi);
    if (m_keptControl != CURL_SOCKET_BAD) ::close(m_keptControl);
}

int FtpSession::CloseSocket(void* user, curl_socket_t socket) {
    // A socket is kept only while an upload runs, only if none is kept yet, and only if it leads
    // to the server's FTP port. That socket is kept for ReadLateAnswer and reported to libcurl as
    // closed; every other one is closed.
    auto* session = static_cast<FtpSession*>(user);
    if (session && session->m_keepControl && session->m_keptControl == CURL_SOCKET_BAD &&
        session->IsControlSocket(socket)) {
        session->m_keptControl = socket;
        return 0;
    }
    return ::close(socket);
}

// The control connection leads to the server's FTP port; a passive data connection to another.
bool FtpSession::IsControlSocket(curl_socket_t socket) const {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
    int port = -1;
    if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
    if (peer.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
    // A socket whose peer cannot be read counts as not the control one.
    return port == m_options.port;
}

// A server that refuses a file part-way (no room, or any other reason) closes the data
// connection and then answers on the control connection; that answer decides what the failure
// was. Read within a bounded time, and only up to a few kilobytes.
void FtpSession::ReadLateAnswer(FtpOutcome& outcome) {
    // Waits at most the shorter of kLateAnswerWaitMs and the session timeout, and at least 1 ms.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(std::min(kLateAnswerWaitMs, std::max(m_options.timeoutMs, 1)));
    std::string text;
    for (;;) {
        int code = 0;
        std::string line;
        if (FinalReply(text, code, line)) {
            outcome.reply = code;
            outcome.replyText = line;
            return;
        }
        // Gives up when over 4096 bytes have come with no final reply, or when an abort is seen.
        if (text.size() > 4096 || AbortSeen()) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd wanted{m_keptControl, POLLIN, 0};
        // Polls in slices of at most 50 ms, so the deadline and the abort flag are checked again
        // soon.
        const int ready = ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (ready == 0) continue;
        char buffer[512];
        const ssize_t n = ::recv(m_keptControl, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return;  // closed without an answer
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool FtpSession::AbortSeen() const { return m_options.abort && m_options.abort->load(); }

void FtpSession::Reset() {
    // Brings the handle back to a plain download with the discarding writer, so options one step
    // set do not carry into the next.
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, DiscardCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, nullptr);
    // -1 marks the upload size as unknown.
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
}

CURLcode FtpSession::Perform(const std::string& path) {
    if (!m_curl) return CURLE_FAILED_INIT;
    if (AbortSeen()) return CURLE_ABORTED_BY_CALLBACK;
    CURLU* url = curl_url();
    if (!url) return CURLE_OUT_OF_MEMORY;
    const std::string port = std::to_string(m_options.port);
    // The path is made root-relative; an empty one gives "/".
    const std::string fullPath = "/" + path;
    CURLcode result = CURLE_URL_MALFORMAT;
    // The parts are set one at a time, so host and port are never parsed out of a joined text.
    if (curl_url_set(url, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_HOST, m_options.host.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PORT, port.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PATH, fullPath.c_str(), 0) == CURLUE_OK) {
        curl_easy_setopt(m_curl, CURLOPT_CURLU, url);
        result = Drive();
        // Unset before the URL handle is freed below, so the easy handle keeps no pointer to it.
        curl_easy_setopt(m_curl, CURLOPT_CURLU, nullptr);
    }
    curl_url_cleanup(url);
    return result;
}

// libcurl's own blocking loop can sit out a whole second in a state that waits on no socket
// (between a passive-mode answer and the data connection); our loop looks again every few
// milliseconds, and checks the abort flag each time.
CURLcode FtpSession::Drive() {
    // The handle is added for this one step and removed before returning, so the next step can add
    // it again.
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            // Stays CURLE_GOT_NOTHING when no completion message names this handle.
            result = CURLE_GOT_NOTHING;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl) result = message->data.result;
            }
            break;
        }
        if (AbortSeen()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns after kPollMs at most, even when no socket is active.
        curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
    }
    curl_multi_remove_handle(m_multi, m_curl);
    return result;
}

CURLcode FtpSession::Connect() {
    Reset();
    // With no body and an empty path, this only connects and logs in.
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return Perform("");
}

FtpOutcome FtpSession::Upload(const std::string& remoteName, curl_read_callback read, void* source,
                              curl_off_t size) {
    FtpOutcome outcome;
    Reset();
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, read);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, source);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, size);
    LastFinalReply answer;
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, KeepFinalReply);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &answer);
    // Lets CloseSocket keep the control socket only for the time of this transfer.
    m_keepControl = true;
    outcome.code = Perform(EncodePath(remoteName));
    m_keepControl = false;
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, nullptr);
    outcome.reply = LastReply();
    // Only a send error while a control socket is kept counts as broken off part-way; other
    // failures use what libcurl read.
    const bool brokeOff = m_keptControl != CURL_SOCKET_BAD && outcome.code == CURLE_SEND_ERROR;
    if (brokeOff) {
        // The data connection broke off while the file was still being sent: the reply libcurl
        // saw last was the one that opened the transfer, not its answer.
        outcome.reply = 0;
        ReadLateAnswer(outcome);
    } else if (outcome.code != CURLE_OK && outcome.reply >= 400 && answer.code == outcome.reply) {
        // A refusal libcurl read itself (the whole file already sent, or none of it): the
        // server's own words, as for a file refused part-way.
        outcome.replyText = answer.line;
    }
    // The kept socket is closed here in every case, so it never outlives the step.
    if (m_keptControl != CURL_SOCKET_BAD) {
        ::close(m_keptControl);
        m_keptControl = CURL_SOCKET_BAD;
    }
    return outcome;
}

FtpOutcome FtpSession::UploadFile(const std::string& remoteName, const std::string& localPath) {
    FileSource source;
    std::string reason;
    // The file is opened as a regular file, and fstat gives the size libcurl announces to the
    // server.
    source.fd = platform::OpenRegularFile(localPath, reason);
    struct stat info {};
    if (source.fd < 0 || ::fstat(source.fd, &info) != 0) {
        FtpOutcome outcome;
        outcome.localReason = "Cannot read " + localPath + ": " + (source.fd < 0 ? reason : std::strerror(errno));
        if (source.fd >= 0) ::close(source.fd);
        outcome.localFailure = FtpOutcome::kOpen;
        return outcome;
    }
    FtpOutcome outcome = Upload(remoteName, ReadFileSource, &source, static_cast<curl_off_t>(info.st_size));
    ::close(source.fd);
    // A local read error replaces the transfer's own failure as the reported cause.
    if (source.error != 0) {
        outcome.localFailure = FtpOutcome::kWrite;
        outcome.localReason = "Reading " + localPath + " failed: " + std::strerror(source.error);
    }
    return outcome;
}

FtpOutcome FtpSession::UploadBytes(const std::string& remoteName, std::string_view bytes) {
    MemorySource source{bytes, 0};
    // The bytes are read only during this call, so the caller's view needs to live just that long.
    return Upload(remoteName, ReadMemory, &source, static_cast<curl_off_t>(bytes.size()));
}

FtpOutcome FtpSession::Download(const std::string& remoteName, const std::string& localPath, bool text,
                                std::uint64_t maxBytes) {
    FtpOutcome outcome;
    FileSink sink;
    sink.room = maxBytes;
    // The local file is opened first; if that fails, nothing is asked of the server.
    if (!sink.file.Open(localPath, outcome.localReason)) {
        outcome.localFailure = FtpOutcome::kOpen;
        return outcome;
    }
    Reset();
    // Text mode asks for an ASCII transfer, otherwise binary.
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteFileSink);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
    outcome.code = Perform(EncodePath(remoteName));
    // A write refused by the limit shows as the size limit, not as a write error.
    if (sink.tooLong) outcome.code = CURLE_FILESIZE_EXCEEDED;
    // A failed write is told by the commit, which then leaves nothing behind.
    if ((sink.failed || outcome.code == CURLE_OK) && !sink.file.Commit(outcome.localReason))
        outcome.localFailure = FtpOutcome::kWrite;
    // An outcome that is not Ok discards the atomic file.
    if (!outcome.Ok()) sink.file.Discard();
    return outcome;
}

CURLcode FtpSession::List(std::vector<FtpListEntry>& entries) {
    entries.clear();
    ListingSink sink;
    // Each try starts from an empty sink and reset options; a null custom request leaves libcurl's
    // own listing command.
    auto run = [&](bool mlsd) {
        sink = {};
        Reset();
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, mlsd ? "MLSD" : nullptr);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteListing);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
        return Perform("");
    };
    CURLcode result = CURLE_OK;
    // Once a server has refused MLSD and LIST has worked, later listings go straight to LIST.
    bool mlsd = !m_mlsdRefused;
    if (mlsd) {
        result = run(true);
        // A server that refuses MLSD answers it before any data connection: try LIST instead.
        if (result != CURLE_OK && !sink.tooLarge && result != CURLE_ABORTED_BY_CALLBACK &&
            sink.text.empty()) {
            const CURLcode listed = run(false);
            // Remembered only when LIST then works, so a failure with another cause does not
            // switch the session for good.
            if (listed == CURLE_OK) m_mlsdRefused = true;
            // The text is parsed as LIST output from here on, whether or not LIST worked.
            mlsd = false;
            result = listed;
        }
    } else {
        result = run(false);
    }
    // Checked before the result, since the stopped transfer's own code only says the writer
    // failed.
    if (sink.tooLarge) return CURLE_FILESIZE_EXCEEDED;
    if (result != CURLE_OK) return result;

    // Unix lines that give a clock instead of a year take the current local year.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Too many entries is reported as the size limit too.
    return ParseListing(sink.text, mlsd, local.tm_year + 1900, entries) ? CURLE_OK : CURLE_FILESIZE_EXCEEDED;
}

std::optional<std::int64_t> FtpSession::Size(const std::string& remoteName) {
    Reset();
    // Without a body, the size comes back as the content length, which is -1 when unknown.
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    if (Perform(EncodePath(remoteName)) != CURLE_OK) return std::nullopt;
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(length);
}

// 0 when there is no handle or the code cannot be read.
int FtpSession::LastReply() const {
    long reply = 0;
    if (!m_curl || curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &reply) != CURLE_OK) return 0;
    return static_cast<int>(reply);
}

bool FtpSession::StillConnected() {
    const CURLcode result = Quote("NOOP");
    // A step that had to connect again did not run on the old connection.
    long connects = 1;
    if (m_curl) curl_easy_getinfo(m_curl, CURLINFO_NUM_CONNECTS, &connects);
    return result == CURLE_OK && connects == 0;
}

// The name goes into the command as given, not percent-encoded as in a URL.
CURLcode FtpSession::Delete(const std::string& remoteName) { return Quote("DELE " + remoteName); }

CURLcode FtpSession::DeleteWhileClosing(const std::string& remoteName) {
    if (!m_curl) return CURLE_FAILED_INIT;
    // The abort flag is set aside so a delete still runs during an abort, limited by its own total
    // time instead; both are put back afterwards.
    const std::atomic<bool>* abort = m_options.abort;
    m_options.abort = nullptr;
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kLateAnswerWaitMs));
    const CURLcode result = Delete(remoteName);
    // Reset does not touch the total timeout, so it is cleared here; 0 means no limit.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, abort);
    m_options.abort = abort;
    return result;
}

CURLcode FtpSession::Quote(const std::string& command) {
    // The command is sent before the step's own request, which here transfers nothing.
    curl_slist* quote = curl_slist_append(nullptr, command.c_str());
    if (!quote) return CURLE_OUT_OF_MEMORY;
    Reset();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quote);
    const CURLcode result = Perform("");
    // Unset before the list is freed, so the handle holds no pointer to it.
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    return result;
}
