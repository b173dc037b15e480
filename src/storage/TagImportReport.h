#pragma once
// The "Tag Database Import Errors" report of one read: either the caller's error text or a
// hidden report window. Messages go in as they come; at the end the window is shown when any
// message was reported, errors and warnings alike (every warning tells of a line refused, a
// reference dropped or a value changed, which the user decides about before saving over the
// file), and closed otherwise, so a clean read leaves no window behind. The report is bounded in size: it keeps the first kMaxMessages messages and
// ends with a line that counts the others, errors and warnings apart, and a message quotes at
// most kMaxQuoted bytes of its line and of its value, marking how many characters it left out
// (a damaged file of long lines would otherwise build a report several times its size).

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/TlvTextReportWindow.h"

// One message of the import report: its lead ("\r\nTAG: " or "\r\n\r\nTAG: ") and the text after
// the second value (the reason, with any line ends it carries). The whole message reads
// lead + line + "\r\n  " + value + " - " + reason; a message whose value stands inside its
// text (valueInside) reads lead + line + "\r\n  " + reason + value + tail.
struct TagMessage {
    std::string_view lead;
    std::string_view reason;
    bool valueInside = false;
    std::string_view tail = {};
};

inline constexpr std::string_view kTagLead = "\r\nTAG: ";
inline constexpr std::string_view kTagLeadBlank = "\r\n\r\nTAG: ";
// The value printed for a field that is missing.
inline constexpr std::string_view kMissingField = "(null)";

class TagImportReport {
public:
    static constexpr const char* kTitle = "Tag Database Import Errors";
    static constexpr int kMaxMessages = 10000;
    static constexpr std::size_t kMaxQuoted = 300;

    // With an error text the messages go there (its content replaced by the title line) and no
    // window is made; otherwise a hidden window comes from the factory (none when it is null or
    // gives none: the messages are then only counted).
    TagImportReport(std::string* errorText, TlvTextReportFactory* windows);
    ~TagImportReport();  // closes a window that Finish did not hand over
    TagImportReport(const TagImportReport&) = delete;
    TagImportReport& operator=(const TagImportReport&) = delete;

    // An error message (sets errors seen) or a warning (sets warnings seen).
    void Error(const TagMessage& message, std::string_view line, std::string_view value);
    void Warning(const TagMessage& message, std::string_view line, std::string_view value);
    // Plain text that counts as an error (a file that cannot be read); kept whatever the count.
    void ErrorText(std::string_view text);

    bool ErrorsSeen() const noexcept { return m_errorsSeen; }
    bool WarningsSeen() const noexcept { return m_warningsSeen; }
    bool HasErrorText() const noexcept { return m_errorText != nullptr; }

    // Adds the line counting the messages beyond kMaxMessages, if any; then shows the window when
    // a message was reported, else closes it.
    void Finish();

    // The message as the report shows it, the line and the value cut to kMaxQuoted bytes.
    static std::string Compose(const TagMessage& message, std::string_view line, std::string_view value);
    // The text cut to kMaxQuoted bytes (never inside a UTF-8 character) with a mark counting
    // the characters left out (a line keeps its end).
    static std::string Quoted(std::string_view text);

private:
    void Append(std::string_view text);
    // Counts a message; true while the report still keeps messages.
    bool Keeps(long long& hidden) noexcept {
        if (m_messages < kMaxMessages) {
            ++m_messages;
            return true;
        }
        ++hidden;
        return false;
    }

    std::string* m_errorText;
    TlvTextReportWindow* m_window = nullptr;
    bool m_errorsSeen = false;
    bool m_warningsSeen = false;
    long long m_messages = 0;        // kept
    long long m_hiddenErrors = 0;    // left out
    long long m_hiddenWarnings = 0;  // left out
};
