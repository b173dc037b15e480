/*
 * Splits a path text into a prefix (server or drive), a directory and a file name by scanning for
 * either separator, and rebuilds the text when one part changes. GetDirectory starts after the
 * prefix and GetExtension reads GetFileName. Each setter joins the current parts around its
 * argument and assigns the result back.
 */
#include "framework/text/TlvFileName.h"

#include <string_view>

namespace {

std::size_t FindFirstSeparator(std::string_view s, std::size_t from = 0) {
    return s.find_first_of("\\/", from);
}

std::size_t FindLastSeparator(std::string_view s) {
    return s.find_last_of("\\/");
}

}  // namespace

std::unique_ptr<TlvFileName> TlvFileName::Clone() const {
    return std::make_unique<TlvFileName>(*this);
}

bool TlvFileName::IsUncPath() const {
    const std::string_view s = view();
    return s.size() >= 2 && s[0] == '\\' && s[1] == '\\';
}

TlvTalvaneString TlvFileName::GetDrive() const {
    return view().find(':') == 1 ? Left(2) : TlvTalvaneString();
}

TlvTalvaneString TlvFileName::GetServer() const {
    if (!IsUncPath()) return {};
    const std::size_t k = FindFirstSeparator(view(), 2);
    // "\\srv\share\f.txt" gives "\\srv"; "\\srv" alone, with no further separator, gives empty.
    return k == std::string_view::npos ? TlvTalvaneString() : Left(static_cast<int>(k));
}

TlvTalvaneString TlvFileName::GetDirectory() const {
    const std::string_view s = view();
    std::size_t first;
    if (IsUncPath()) {
        first = FindFirstSeparator(s, 2);
    } else {
        // Everything after the drive, so a relative folder keeps its first name.
        first = GetDrive().GetLength();
        if (FindFirstSeparator(s, first) == std::string_view::npos) return {};
    }
    if (first == std::string_view::npos) return {};
    const std::size_t last = FindLastSeparator(s);
    if (last == std::string_view::npos || last < first) return {};
    // "C:\a\b.txt" gives Mid(2, 3) = "\a\"; "\\srv\share\f.txt" gives "\share\".
    return Mid(static_cast<int>(first), static_cast<int>(last - first + 1));
}

TlvTalvaneString TlvFileName::GetFolderPath() const {
    // A UNC path has '\' at index 1, so its drive is empty and only one prefix appears.
    return GetServer() + GetDrive() + GetDirectory();
}

TlvTalvaneString TlvFileName::GetFileName(bool withExtension) const {
    const std::size_t last = FindLastSeparator(view());
    TlvTalvaneString name = last == std::string_view::npos ? Mid(GetDrive().GetLength())
                                                           : Mid(static_cast<int>(last + 1));
    if (!withExtension) {
        const int dot = name.ReverseFind('.');
        // "x.tar.gz" becomes "x.tar" and "a.txt" becomes "a"; "a.html" stays whole.
        if (dot >= 0 && name.GetLength() - dot <= 4) name.Truncate(dot);
    }
    return name;
}

TlvTalvaneString TlvFileName::GetExtension() const {
    const TlvTalvaneString name = GetFileName(true);
    const int dot = name.ReverseFind('.');
    if (dot < 0) return {};
    const int length = name.GetLength() - dot;
    // ".c" through ".txt" pass; ".html" gives empty.
    return length >= 2 && length <= 4 ? name.Mid(dot) : TlvTalvaneString();
}

// The extension must carry its dot: "b.txt" with ".log" becomes "b.log".
void TlvFileName::SetExtension(const TlvTalvaneString& extension) {
    *this = GetPrefix() + GetDirectory() + GetFileName(false) + extension;
}

void TlvFileName::SetBaseName(const TlvTalvaneString& name, bool nameHasExtension) {
    TlvTalvaneString text = GetPrefix() + GetDirectory() + name;
    // Without nameHasExtension the old ending stays: "b.txt" with "c" gives "c.txt".
    if (!nameHasExtension) text += GetExtension();
    *this = text;
}

void TlvFileName::SetDirectory(const TlvTalvaneString& directory) {
    *this = GetPrefix() + directory + GetFileName(true);
}

// A UNC server is dropped: "\\srv\share\f" with "D:" becomes "D:\share\f".
void TlvFileName::SetDrive(const TlvTalvaneString& drive) {
    *this = drive + GetDirectory() + GetFileName(true);
}

void TlvFileName::SetDriveLetter(char letter) {
    // GetAt gives '\0' past the end, so a one-character text stays as it is.
    if (GetAt(1) == ':') SetAt(0, letter);
}
