#include "storage/TagDatabaseReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

constexpr TagMessage kSyntaxIncorrect{kTagLeadBlank, "Syntax of tag is incorrect"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file; false with the system's reason when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reason = std::strerror(errno ? errno : ENOENT);
        return false;
    }
    // The text is held while the model is built: room for exactly the file, not the doubling
    // growth of appended blocks (up to twice the file).
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size < (std::uintmax_t{1} << 30)) text.reserve(static_cast<std::size_t>(size) + 1);
    }
    char block[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, file.get());
        text.append(block, n);
        if (n < sizeof block) break;
    }
    if (std::ferror(file.get())) {
        reason = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

class KeywordIndex {
public:
    explicit KeywordIndex(std::span<const TagRecordRow> rows) {
        for (const TagRecordRow& row : rows)
            if (row.Reads()) m_rows.emplace(row.keyword, &row);
    }
    const TagRecordRow* Find(std::string_view keyword) const {
        const auto it = m_rows.find(keyword);
        return it == m_rows.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const TagRecordRow*> m_rows;
};

void ReadLine(TagReadContext& context, const KeywordIndex& index, std::string_view line) {
    context.BeginLine(line);
    const auto keyword = context.Next();
    if (!keyword) {
        context.ErrorAtField(kSyntaxIncorrect);
        return;
    }
    const TagRecordRow* row = index.Find(*keyword);
    if (!row) return;
    if (!row->changesUnitInPlace) context.StoreCurrentUnit();
    if (row->secretFields) {
        context.BeginLine(line, row->Secrets());
        context.Next();
    }
    if (row->Read(context) == TagOutcome::Failed) context.ErrorAtField(kSyntaxIncorrect);
}

// Reads the lines of text (changed in place) into the model, reporting to report.
void ReadLines(TagFileModel& model, TagImportReport& report, std::string& text, std::span<const TagRecordRow> rows) {
    TagReadContext context(model, report);
    const KeywordIndex index(rows);
    std::size_t pos = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool hasNewLine = end != std::string::npos;
        if (!hasNewLine) end = text.size();
        std::size_t length = end - pos;
        // The line as the report quotes it: without the CR of a CR LF end, with its "\n".
        if (length > 0 && text[end - 1] == '\r') {
            --length;
            if (hasNewLine) text[pos + length] = '\n';
        }
        if (length > 0) ReadLine(context, index, std::string_view(text).substr(pos, length + (hasNewLine ? 1 : 0)));
        pos = end + 1;
    }
    context.StoreCurrentUnit();
    for (const TagRecordRow& row : rows)
        if (row.afterLastLine) row.afterLastLine(context);
}

int Finish(TagImportReport& report, int result) {
    if (report.HasErrorText()) {
        if (report.ErrorsSeen()) result |= kTagReadFailed;
        if (report.WarningsSeen()) result |= kTagReadWarnings;
    }
    report.Finish();
    return result;
}

}  // namespace

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports) {
    return ReadTagDatabaseFile(model, path, errorText, reports, TagRecordRows());
}

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports, std::span<const TagRecordRow> rows) {
    TagImportReport report(errorText, reports);
    std::string text;
    std::string reason;
    if (!ReadWholeFile(path, text, reason)) {
        report.ErrorText("\r\nThe tag database " + path + " cannot be read: " + reason + "\r\n");
        return Finish(report, kTagReadFailed);
    }
    ReadLines(model, report, text, rows);
    return Finish(report, 0);
}

int ReadTagDatabaseText(TagFileModel& model, std::string& text, std::string* errorText, TlvTextReportFactory* reports) {
    TagImportReport report(errorText, reports);
    ReadLines(model, report, text, TagRecordRows());
    return Finish(report, 0);
}
