#pragma once
// The open text file that definition records are read from (its record lines are split by
// TlvRecordFields). Everything is bounded: a file larger than kMaxFileSize, a header
// word longer than its limit or a line longer than its limit is refused, never cut or split.
// Numbers are read without regard to the process locale.

#include <cstddef>
#include <string>

// The path of an existing file: the path itself when it names a file, else the first entry of
// its folder whose name equals the file name ignoring (ASCII) case, in byte order of the names.
// Empty when there is none. Definition files are named in one spelling by the program and may
// be spelled otherwise on disk.
std::string ResolveFileNoCase(const std::string& path);

class TlvDefinitionFile {
public:
    static constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;
    // Characters of a record line, its line end not counted.
    static constexpr std::size_t kRecordLineLimit = 348;
    // Characters of one header word.
    static constexpr std::size_t kHeaderWordLimit = 79;

    enum class LineResult { Ok, End, TooLong };

    TlvDefinitionFile() = default;
    // Opens the file (case-insensitively, see ResolveFileNoCase) and reads it whole.
    explicit TlvDefinitionFile(const std::string& path) { Open(path); }

    bool Open(const std::string& path);
    bool IsOpen() const noexcept { return m_open; }
    // Reads the text itself (for tests and for content that is not on disk).
    void OpenText(std::string text);

    // Skips white space, reads a decimal number (sign allowed, at least one digit; a value
    // outside int32 is clamped), then skips white space after it. False when no number stands
    // there; the position is then unchanged.
    bool ReadInt(int& value);
    // Skips white space and reads one run of non-blank characters. False at the end of the
    // file or when the word is longer than limit characters.
    bool ReadWord(std::string& word, std::size_t limit = kHeaderWordLimit);
    void SkipWhiteSpace() noexcept;
    bool AtEnd() const noexcept { return m_pos >= m_data.size(); }

    // Reads the next line. A CR LF pair counts as one line end, which the line keeps as "\n"
    // when withLineEnd is set. End at the end of the file; TooLong (position unchanged) when
    // the line holds more than limit characters.
    LineResult ReadLine(std::string& line, std::size_t limit, bool withLineEnd = true);

private:
    std::string m_data;
    std::size_t m_pos = 0;
    bool m_open = false;
};
