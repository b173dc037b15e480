/*
 * Keeps an INI text as its list of lines, so reading or changing one value leaves every other
 * line, comment and blank as it was. Parse splits the text into lines. Get and Set find sections
 * and keys by name regardless of ASCII case; a section name that recurs gives several bodies,
 * searched in file order. Text joins the lines again with newline_, which becomes a lone LF when
 * the parsed text's first line ending had no CR. Load reads through ReadRegularFile, and Save
 * writes through AtomicFile, so a save replaces the file as a whole or not at all.
 */
#include "platform/IniFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Only ASCII letters are folded, so non-ASCII bytes in names must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    bool sawNewline = false;
    bool crlf = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos) {
            // Only the first line ending decides newline_: a file whose first line ends in CRLF
            // keeps the class's newline_ even if later lines end in LF alone.
            if (!sawNewline) crlf = !line.empty() && line.back() == '\r';
            sawNewline = true;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            text.remove_prefix(end + 1);
        } else {
            // The last line without a newline is kept as it is, including any trailing CR.
            text = {};
        }
        // A text that ends in a newline gives no empty last line: "a\n" yields the single line
        // "a".
        file.lines_.emplace_back(line);
    }
    if (sawNewline && !crlf) file.newline_ = "\n";
    return file;
}

bool IniFile::Load(const std::string& path, std::string& reason) {
    *this = IniFile{};
    std::string text;
    bool missing = false;
    if (!ReadRegularFile(path, text, reason, kMaxFileBytes, &missing)) {
        if (missing) return true;
        reason = path + ": " + reason;
        return false;
    }
    *this = Parse(text);
    return true;
}

bool IniFile::Save(const std::string& path, std::string& reason) const {
    AtomicFile out;
    if (!out.Open(path, reason)) return false;
    // The result of Write is not checked: a failed write is kept inside AtomicFile and reported by
    // Commit, which then removes the temporary file.
    out.Write(Text());
    return out.Commit(reason);
}

std::string IniFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        // Every line gets a newline, the last one too, so "a\nb" parsed with LF comes back as
        // "a\nb\n".
        text += newline_;
    }
    return text;
}

bool IniFile::SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return false;
    line.remove_prefix(1);
    // Any line whose first non-blank character is '[' counts as a header. The name is the trimmed
    // text up to the first ']', or to the line's end when there is none, so "[ Main " names
    // "Main".
    name = Trim(line.substr(0, line.find(']')));
    return true;
}

bool IniFile::KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Trim(line);
    // Blank lines, ';' comments and headers are not key lines. A line without '=' is skipped, and
    // an empty key, as in "=x", counts as none. Only the first '=' splits, so "a=b=c" has the
    // value "b=c".
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return false;
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return !key.empty();
}

std::vector<std::pair<std::size_t, std::size_t>> IniFile::SectionBodies(std::string_view section) const {
    std::vector<std::pair<std::size_t, std::size_t>> bodies;
    bool inside = false;
    // A body ends only when the next header of any name is seen, so its end starts at
    // lines_.size(). For lines "[A]", "x=1", "[B]", "[a]" and section "A", the bodies are (1,2)
    // and (4,4).
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (!SectionName(lines_[i], name)) continue;
        if (inside) bodies.back().second = i;
        inside = EqualsIgnoringCase(name, Trim(section));
        if (inside) bodies.emplace_back(i + 1, lines_.size());
    }
    return bodies;
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const {
    // The first matching key in file order wins, across repeated sections; with no match the
    // default is returned as given.
    for (const auto& [first, end] : SectionBodies(section)) {
        for (std::size_t i = first; i < end; ++i) {
            std::string_view name, value;
            if (KeyLine(lines_[i], name, value) && EqualsIgnoringCase(name, Trim(key)))
                return std::string(value);
        }
    }
    return std::string(defaultValue);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // The key is trimmed but the value is stored as given, and any CR or LF becomes a space, so
    // one Set never adds more than one line.
    std::string line = std::string(Trim(key)) + "=" + std::string(value);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    const auto bodies = SectionBodies(section);
    for (const auto& [first, end] : bodies) {
        for (std::size_t i = first; i < end; ++i) {
            std::string_view name, old;
            // Only the first matching line is replaced; later duplicates stay, and Get never
            // reaches them.
            if (KeyLine(lines_[i], name, old) && EqualsIgnoringCase(name, Trim(key))) {
                lines_[i] = line;
                return;
            }
        }
    }
    // The key goes into the first section of that name. With lines "[A]", "x=1", "", "[B]", the
    // body is 1 to 3, the blank line at 2 is stepped over, and the new line lands at 2, before the
    // blank.
    if (!bodies.empty()) {
        // After the section's last non-blank line, so a blank line before the next stays.
        std::size_t at = bodies.front().second;
        while (at > bodies.front().first && Trim(lines_[at - 1]).empty()) --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
        return;
    }
    // A missing section is appended at the end, after one blank line unless the file is empty or
    // already ends in a blank line.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    std::string header = "[" + std::string(Trim(section)) + "]";
    for (char& c : header)
        if (c == '\r' || c == '\n') c = ' ';
    lines_.push_back(header);
    lines_.push_back(line);
}

}  // namespace platform
