#pragma once
// A path text that splits into drive or server, directory, file name and extension, and
// rebuilds itself when one part is replaced. Purely textual: nothing touches the file system.
// Both '\' and '/' separate parts; a UNC path begins with two backslashes.

#include <memory>

#include "framework/text/TlvTalvaneString.h"

class TlvFileName : public TlvTalvaneString {
public:
    TlvFileName() = default;
    TlvFileName(const TlvFileName&) = default;
    TlvFileName(TlvFileName&&) noexcept = default;
    TlvFileName(const TlvTalvaneString& text) : TlvTalvaneString(text) {}
    TlvFileName(const char* text) : TlvTalvaneString(text) {}
    TlvFileName(const std::string& text) : TlvTalvaneString(text) {}
    TlvFileName(const char* text, int length) : TlvTalvaneString(text, length) {}
    explicit TlvFileName(const wchar_t* text) : TlvTalvaneString(text) {}
    explicit TlvFileName(const unsigned char* text) : TlvTalvaneString(text) {}

    TlvFileName& operator=(const TlvFileName&) = default;
    TlvFileName& operator=(TlvFileName&&) noexcept = default;
    TlvFileName& operator=(const TlvTalvaneString& text) {
        TlvTalvaneString::operator=(text);
        return *this;
    }
    TlvFileName& operator=(const char* text) {
        TlvTalvaneString::operator=(text);
        return *this;
    }

    // A heap copy. A path is kept as a TlvFileName, never through a pointer to the text it
    // adds to (the text has no virtual destructor).
    std::unique_ptr<TlvFileName> Clone() const;

    static bool IsSeparator(char c) noexcept { return c == '\\' || c == '/'; }

    bool IsUncPath() const;
    // "X:" when the first ':' is the second character; else empty.
    TlvTalvaneString GetDrive() const;
    // UNC paths: the two backslashes and the server name; else empty.
    TlvTalvaneString GetServer() const;
    // From the first separator after the drive or server through the last separator.
    TlvTalvaneString GetDirectory() const;
    // Server, drive and directory.
    TlvTalvaneString GetFolderPath() const;
    // The text after the last separator (after the drive when there is none); without
    // extension: cut at the last '.' when that ending is at most 4 characters long.
    TlvTalvaneString GetFileName(bool withExtension = true) const;
    // The file name's ending from its last '.', when 2 to 4 characters long; else empty.
    TlvTalvaneString GetExtension() const;

    // Each builds the new text from the current parts and the argument (used unchanged).
    void SetExtension(const TlvTalvaneString& extension);
    void SetBaseName(const TlvTalvaneString& name, bool nameHasExtension);
    void SetDirectory(const TlvTalvaneString& directory);
    void SetDrive(const TlvTalvaneString& drive);
    void SetDriveLetter(char letter);

private:
    TlvTalvaneString GetPrefix() const { return IsUncPath() ? GetServer() : GetDrive(); }
};
