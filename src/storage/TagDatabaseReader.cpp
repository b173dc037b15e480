#include "storage/TagDatabaseReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "platform/RegularFile.h"
#include "storage/IoUnitRecords.h"

namespace {

constexpr TagMessage kSyntaxIncorrect{kTagLeadBlank, "Syntax of tag is incorrect"};
constexpr TagMessage kControlCharacter{kTagLead, "The field holds a carriage return or another control character"};
constexpr TagMessage kLineBreak{kTagLead, "The line holds a line break (a carriage return alone)"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The file is read block by block and each line is read as soon as it is whole, so the text
// never stands whole in memory beside the database built from it.
constexpr std::size_t kBlockSize = 256 * 1024;

using LineSink = std::function<void(std::string_view)>;

// Hands each whole line of text from pos on to sink, as the report quotes it: without the CR of
// a CR LF or an LF CR end, with "\n" in place of its end (the text is changed in place); blank
// lines are skipped. Lines end with end ('\n', or '\r' in a file without any LF). Without atEnd an
// unfinished last line is kept for later; scanned is how far the text is known to hold no line
// end, so a long line is not searched again with every block. Returns where the unread rest
// starts.
std::size_t SplitLines(std::string& text, std::size_t pos, std::size_t& scanned, char end, bool atEnd,
                       const LineSink& sink) {
    while (pos < text.size()) {
        std::size_t stop = text.find(end, std::max(pos, scanned));
        if (stop == std::string::npos) {
            scanned = text.size();
            if (!atEnd) return pos;
            stop = text.size();
        }
        const bool ended = stop < text.size();
        // The CR of an LF CR end stands at the start of the next line (every line of such a
        // file would start with it, and so match no keyword).
        const std::size_t first = end == '\n' && pos < stop && text[pos] == '\r' ? pos + 1 : pos;
        std::size_t length = stop - first;
        if (end == '\n' && length > 0 && text[stop - 1] == '\r') --length;
        if (ended) text[first + length] = '\n';
        if (length > 0) sink(std::string_view(text).substr(first, length + (ended ? 1 : 0)));
        pos = stop + 1;
        scanned = pos;
    }
    return text.size();
}

std::size_t AfterByteOrderMark(const std::string& text) {
    return text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
}

// The lines of text, all of it in memory.
void SplitText(std::string& text, const LineSink& sink) {
    const std::size_t start = AfterByteOrderMark(text);
    std::size_t scanned = start;
    // A file that holds no LF at all ends its lines with CR alone.
    const char end = text.find('\n') == std::string::npos ? '\r' : '\n';
    SplitLines(text, start, scanned, end, true, sink);
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    ~FileDescriptor() { Reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const noexcept { return m_fd; }
    void Reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Opens the file for reading: false with the reason when it cannot be opened or is no regular
// file of at most kMaxTagDatabaseFileBytes bytes. The file is read block by block, so it goes
// through the shared opening (which never blocks nor takes anything but a regular file) and its
// size is checked here.
bool OpenTagFile(const std::string& path, FileDescriptor& file, std::string& reason) {
    file.Reset(platform::OpenRegularFile(path, reason));
    if (file.Get() < 0) return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxTagDatabaseFileBytes) {
        reason = "The file is larger than 1 GiB";
        return false;
    }
    return true;
}

// Reads up to size bytes into buffer, again when a signal broke the read off: the count read (0
// at the end of the file), or -1 with the system's reason.
ssize_t ReadBlock(int fd, char* buffer, std::size_t size, std::string& reason) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) {
            reason = std::strerror(errno);
            return -1;
        }
    }
}

// The line end of the open file: '\n', or '\r' when it holds no LF at all. Reads until the
// first LF, a block at a time, and leaves the file at its start again; false with the system's
// reason when a read fails.
bool FindLineEnd(int fd, char& end, std::string& reason) {
    std::string block(kBlockSize, '\0');
    end = '\r';
    for (;;) {
        const ssize_t n = ReadBlock(fd, block.data(), block.size(), reason);
        if (n < 0) return false;
        if (n == 0) break;
        if (std::memchr(block.data(), '\n', static_cast<std::size_t>(n))) {
            end = '\n';
            break;
        }
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// Reads the open file block by block, handing its lines to sink; false with the system's reason
// when a read fails. The line end is known before the first line is read, so a file that ends
// its lines with CR alone is read block by block too, never whole.
bool SplitFile(int fd, const LineSink& sink, std::string& reason) {
    char end = '\n';
    if (!FindLineEnd(fd, end, reason)) return false;
    std::string pending;
    std::size_t start = 0;
    std::size_t scanned = 0;
    bool atStart = true;
    for (;;) {
        const std::size_t have = pending.size();
        pending.resize(have + kBlockSize);
        const ssize_t n = ReadBlock(fd, pending.data() + have, kBlockSize, reason);
        if (n < 0) return false;
        pending.resize(have + static_cast<std::size_t>(n));
        const bool atEnd = n == 0;
        if (atStart && (pending.size() >= kByteOrderMark.size() || atEnd)) {
            start = scanned = AfterByteOrderMark(pending);
            atStart = false;
        }
        if (atStart) continue;
        start = SplitLines(pending, start, scanned, end, atEnd, sink);
        if (atEnd) return true;
        pending.erase(0, start);
        scanned -= start;
        start = 0;
    }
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
    // No field can hold a control character: the writer could not write it back, and a stray
    // CR would end the line in another reader.
    if (const auto field = context.FieldWithControlCharacter()) {
        // A refused unit record leaves no current unit, as one that fails does.
        if (row->read == ReadIoUnitRecord) context.State().currentUnitId = -1;
        context.Error(context.HoldsLineBreak() ? kLineBreak : kControlCharacter, *field);
        return;
    }
    if (row->Read(context) == TagOutcome::Failed) context.ErrorAtField(kSyntaxIncorrect);
}

// Reads the lines that split hands over into the model, reporting to report; false with the
// reason when the text could not be read.
template <typename Split>
bool ReadLines(TagFileModel& model, TagImportReport& report, std::span<const TagRecordRow> rows, Split split,
               std::string& reason) {
    try {
        TagReadContext context(model, report);
        const KeywordIndex index(rows);
        if (!split([&](std::string_view line) { ReadLine(context, index, line); }, reason)) return false;
        context.StoreCurrentUnit();
        for (const TagRecordRow& row : rows)
            if (row.afterLastLine) row.afterLastLine(context);
        return true;
    } catch (const std::bad_alloc&) {
        reason = std::strerror(ENOMEM);
        return false;
    }
}

int Finish(TagImportReport& report, int result) {
    if (report.HasErrorText()) {
        if (report.ErrorsSeen()) result |= kTagReadFailed;
        if (report.WarningsSeen()) result |= kTagReadWarnings;
    }
    report.Finish();
    return result;
}

int CannotRead(TagImportReport& report, std::string_view what, const std::string& reason) {
    report.ErrorText("\r\nThe tag database " + std::string(what) + " cannot be read: " + reason + "\r\n");
    return Finish(report, kTagReadFailed);
}

}  // namespace

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports) {
    return ReadTagDatabaseFile(model, path, errorText, reports, TagRecordRows());
}

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports, std::span<const TagRecordRow> rows) {
    TagImportReport report(errorText, reports);
    std::string reason;
    FileDescriptor file;
    if (!OpenTagFile(path, file, reason)) return CannotRead(report, path, reason);
    const auto split = [&file](const LineSink& sink, std::string& why) { return SplitFile(file.Get(), sink, why); };
    if (!ReadLines(model, report, rows, split, reason)) return CannotRead(report, path, reason);
    return Finish(report, 0);
}

int ReadTagDatabaseText(TagFileModel& model, std::string& text, std::string* errorText, TlvTextReportFactory* reports) {
    TagImportReport report(errorText, reports);
    std::string reason;
    const auto split = [&text](const LineSink& sink, std::string&) {
        SplitText(text, sink);
        return true;
    };
    if (!ReadLines(model, report, TagRecordRows(), split, reason)) return CannotRead(report, "text", reason);
    return Finish(report, 0);
}
