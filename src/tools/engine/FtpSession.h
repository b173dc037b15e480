#pragma once
// One FTP conversation with a device, on libcurl: one easy handle (driven through a multi handle
// of its own), so every step of an operation goes over the same control connection (libcurl
// keeps it open between steps). Files move in
// binary (TYPE I) unless text is asked for; names are percent-encoded into the URL path; the
// login reaches libcurl only through its user name and password options.
//
// Every call checks the abort flag through libcurl's progress callback, so an abort ends a
// stalled transfer within about a second; a connect, or a transfer that moves no byte for the
// session's time-out, fails on its own.
//
// Not thread-safe: a session belongs to the worker running one operation.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a folder listing.
struct FtpListEntry {
    std::string name;
    bool isDirectory = false;
    std::optional<std::int64_t> size;  // unknown when the listing carried none
    // Last-write time as the listing gives it (no time-zone conversion); all 0 when unknown.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// What a step came to. code is libcurl's result; localFailure tells a failure of the local
// file apart from one of the transfer, localReason says why in the system's words; reply is the
// server's last reply code (0: none came).
struct FtpOutcome {
    enum Local { kNone = 0, kOpen = 14, kWrite = 15 };  // the engine's status codes
    CURLcode code = CURLE_OK;
    Local localFailure = kNone;
    std::string localReason;
    int reply = 0;
    // A refused upload: the server's answer that refused it (reply holds its code; control
    // characters made '?'), also when the data connection ended early and the answer was read
    // from the control connection afterwards. Empty when none came in time.
    std::string replyText;
    bool Ok() const { return code == CURLE_OK && localFailure == kNone; }
    // The server refused the file for want of room (452 or 552), not a lost connection or any
    // other failure.
    bool RefusedForRoom() const { return !Ok() && localFailure == kNone && (reply == 452 || reply == 552); }
};

struct FtpSessionOptions {
    std::string host;
    int port = 21;
    bool active = false;        // active mode (the client listens); passive otherwise
    int timeoutMs = 10000;      // connect, server answers, and transfers that stall
    const std::atomic<bool>* abort = nullptr;  // set: every step stops at its next check
};

class FtpSession {
public:
    // Listings are untrusted: beyond these the listing fails.
    static constexpr std::size_t kMaxListingBytes = 16u * 1024 * 1024;
    static constexpr std::size_t kMaxListingEntries = 100000;

    // How long the server's answer is waited for after an upload's data connection ended early,
    // and how long a step run after an abort may take (Delete while closing).
    static constexpr int kLateAnswerWaitMs = 5000;

    // libcurl's process-wide start; runs once, before the first session (thread-safe).
    static void GlobalInit();

    // An empty user logs in anonymously.
    FtpSession(FtpSessionOptions options, std::string_view user, std::string_view password);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects and logs in (no transfer).
    CURLcode Connect();

    FtpOutcome UploadFile(const std::string& remoteName, const std::string& localPath);
    FtpOutcome UploadBytes(const std::string& remoteName, std::string_view bytes);
    // The remote file into localPath through a temporary file beside it, renamed only on
    // success: a failure leaves an existing file whole. text: ASCII transfer. A file longer than
    // maxBytes fails (CURLE_FILESIZE_EXCEEDED).
    FtpOutcome Download(const std::string& remoteName, const std::string& localPath, bool text,
                        std::uint64_t maxBytes = UINT64_MAX);
    // The current folder by MLSD, or by LIST (Unix and DOS lines) when the server refuses MLSD.
    CURLcode List(std::vector<FtpListEntry>& entries);
    // The size by SIZE; none when the server does not tell.
    std::optional<std::int64_t> Size(const std::string& remoteName);
    CURLcode Delete(const std::string& remoteName);
    // Delete even after the abort flag was set (the image must not stay taking room on the
    // device), bounded by kLateAnswerWaitMs.
    CURLcode DeleteWhileClosing(const std::string& remoteName);
    // True when the server still answers on the connection of the last step; a lost connection
    // is not opened again for this.
    bool StillConnected();

    bool AbortSeen() const;

private:
    // libcurl takes a control connection whose data connection broke off as unusable and closes
    // it without reading the server's answer; while an upload runs, the session keeps that
    // socket from being closed so that the answer can still be read.
    static int CloseSocket(void* user, curl_socket_t socket);
    bool IsControlSocket(curl_socket_t socket) const;
    FtpOutcome Upload(const std::string& remoteName, curl_read_callback read, void* source, curl_off_t size);
    void ReadLateAnswer(FtpOutcome& outcome);
    CURLcode Perform(const std::string& path);
    int LastReply() const;
    // One command on the control connection (no transfer).
    CURLcode Quote(const std::string& command);
    CURLcode Drive();
    void Reset();

    CURLM* m_multi = nullptr;
    CURL* m_curl = nullptr;
    FtpSessionOptions m_options;
    bool m_mlsdRefused = false;
    bool m_keepControl = false;
    curl_socket_t m_keptControl = CURL_SOCKET_BAD;
};

// Parses one line of a listing: MLSD facts, or a LIST line in Unix or DOS form. False for a line
// that is none of these (or names "." or ".."). currentYear stands in for a Unix line's missing year.
bool ParseMlsdLine(std::string_view line, FtpListEntry& entry);
bool ParseListLine(std::string_view line, int currentYear, FtpListEntry& entry);
// A whole listing's text, line by line (LF or CR LF). False, with no entry, beyond
// kMaxListingBytes of text or kMaxListingEntries entries.
bool ParseListing(std::string_view text, bool mlsd, int currentYear, std::vector<FtpListEntry>& entries);
