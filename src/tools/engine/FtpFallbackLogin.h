#pragma once
// The FTP login the transfer engine uses for a device that has no login area of its own. It is
// a per-user setting with no built-in value: empty (an anonymous login) until the user sets it.
// It lives in its own owner-only file in the per-user data folder ("User=" and "Password="
// lines), saved whole or not at all. The file is usually made by hand, so reading takes it only
// when it is the user's own regular file that no one else can read or change; otherwise it is
// ignored (no login taken from it) with the reason. The password is a secret: it is never logged
// or shown.

#include <string>

struct FtpFallbackLogin {
    static constexpr std::size_t kMaxLength = 63;
    static constexpr const char* kFileName = "FtpLogin.ini";
    static constexpr std::size_t kMaxFileSize = 4096;

    std::string user;
    std::string password;

    ~FtpFallbackLogin() { Clear(); }
    FtpFallbackLogin() = default;
    FtpFallbackLogin(const FtpFallbackLogin&) = default;
    FtpFallbackLogin& operator=(const FtpFallbackLogin&) = default;

    // Wipes both texts.
    void Clear();

    // Over 63 characters, or a line break or zero byte, is refused; the reason tells which.
    static bool IsValid(const std::string& text, std::string& reason);

    // <per-user data folder>/Talvane/Korel Project/FtpLogin.ini; empty when there is none.
    static std::string DefaultPath();

    // A missing file is no login (true, both texts empty). False with a reason for a file that
    // is a link, is not a regular file, belongs to another user, can be read or changed by
    // others, cannot be read or holds a refused value; the login is then empty.
    bool Load(const std::string& path, std::string& reason);
    // Creates the folder owner-only when missing and writes the file 0600, atomically. False
    // with a reason (the old file is then whole) for a refused value or a failed write.
    bool Save(const std::string& path, std::string& reason) const;
};
