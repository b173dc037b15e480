/*
 * Holds a whole definition file in memory and hands it out piece by piece. Open finds the file by
 * a case-blind name, reads it within kMaxFileSize and passes the text to OpenText, which resets
 * the cursor. ReadInt, ReadWord and ReadLine all advance the one shared position m_pos, so callers
 * use them in the file's own order: header numbers and words first, then record lines.
 */
#include "definitions/TlvDefinitionFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "definitions/TlvRecordFields.h"
#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"
#include "platform/RegularFile.h"

std::string ResolveFileNoCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return {};
    // An exact path that exists is returned at once; the folder is scanned only when it is
    // missing.
    if (fs::is_regular_file(path, ec)) return path;
    const fs::path p(path);
    const std::string wanted = p.filename().string();
    fs::path folder = p.parent_path();
    // A bare file name has no parent, so the working folder is searched.
    if (folder.empty()) folder = ".";
    std::vector<std::string> matches;
    // An error while iterating ends the scan; matches found before it still count.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (AsciiEqualNoCase(name, wanted) && it->is_regular_file(ec)) matches.push_back(it->path().string());
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

bool TlvDefinitionFile::Open(const std::string& path) {
    // Cleared first, so a failed open leaves a closed, empty file rather than the previous text.
    m_data.clear();
    m_pos = 0;
    m_open = false;
    const std::string resolved = ResolveFileNoCase(path);
    if (resolved.empty()) return false;
    std::string data;
    std::string reason;
    if (!platform::ReadRegularFile(resolved, data, reason, kMaxFileSize)) return false;
    OpenText(std::move(data));
    return true;
}

void TlvDefinitionFile::OpenText(std::string text) {
    m_data = std::move(text);
    m_pos = 0;
    m_open = true;
}

void TlvDefinitionFile::SkipWhiteSpace() noexcept {
    while (m_pos < m_data.size() && IsAsciiSpace(m_data[m_pos])) ++m_pos;
}

bool TlvDefinitionFile::ReadInt(int& value) {
    const std::size_t start = m_pos;
    SkipWhiteSpace();
    const std::size_t used = DefinitionFields::ScanDecimal(std::string_view(m_data).substr(m_pos), value);
    if (used == 0) {
        // Restoring start also undoes the leading white-space skip.
        m_pos = start;
        return false;
    }
    m_pos += used;
    SkipWhiteSpace();
    return true;
}

bool TlvDefinitionFile::ReadWord(std::string& word, std::size_t limit) {
    SkipWhiteSpace();
    std::size_t end = m_pos;
    while (end < m_data.size() && !IsAsciiSpace(m_data[end])) ++end;
    // A refused word leaves the position after the skipped white space.
    if (end == m_pos || end - m_pos > limit) return false;
    word.assign(m_data, m_pos, end - m_pos);
    m_pos = end;
    return true;
}

TlvDefinitionFile::LineResult TlvDefinitionFile::ReadLine(std::string& line, std::size_t limit,
                                                         bool withLineEnd) {
    if (m_pos >= m_data.size()) return LineResult::End;
    const std::size_t newline = m_data.find('\n', m_pos);
    const bool hasEnd = newline != std::string::npos;
    std::size_t contentEnd = hasEnd ? newline : m_data.size();
    const std::size_t next = hasEnd ? newline + 1 : m_data.size();
    // Only a CR directly before '\n' is dropped. For "ab\r\ncd", the first call gives "ab\n" and
    // moves to 4, the second gives "cd" with no line end, and the third returns End.
    if (hasEnd && contentEnd > m_pos && m_data[contentEnd - 1] == '\r') --contentEnd;
    if (contentEnd - m_pos > limit) return LineResult::TooLong;
    line.assign(m_data, m_pos, contentEnd - m_pos);
    if (hasEnd && withLineEnd) line.push_back('\n');
    m_pos = next;
    return LineResult::Ok;
}

