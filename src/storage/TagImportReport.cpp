#include "storage/TagImportReport.h"

#include <algorithm>

namespace {

constexpr bool IsContinuationByte(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// "1 error", "2 errors".
std::string Counted(long long count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

}  // namespace

TagImportReport::TagImportReport(std::string* errorText, TlvTextReportFactory* windows) : m_errorText(errorText) {
    if (m_errorText) {
        *m_errorText = std::string(kTitle) + "\r\n";
        return;
    }
    if (windows) m_window = windows->CreateHiddenReport();
    if (m_window) {
        m_window->SetMargins(100, 100, 100, 100);
        m_window->SetTitle(kTitle);
        m_window->NewLine();
    }
}

TagImportReport::~TagImportReport() {
    if (m_window) m_window->Close();
}

std::string TagImportReport::Quoted(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    const bool lineEnd = text.ends_with('\n');
    std::size_t cut = kMaxQuoted;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
    // The characters left out: every byte that starts one (a stray byte counts as one).
    const std::string_view rest = text.substr(cut, text.size() - cut - (lineEnd ? 1 : 0));
    const auto left = std::count_if(rest.begin(), rest.end(), [](char c) { return !IsContinuationByte(c); });
    std::string quoted(text.substr(0, cut));
    quoted.append(" [... ").append(std::to_string(left)).append(left == 1 ? " more character cut]" : " more characters cut]");
    if (lineEnd) quoted.push_back('\n');
    return quoted;
}

std::string TagImportReport::Compose(const TagMessage& message, std::string_view line, std::string_view value) {
    const std::string quotedLine = Quoted(line);
    const std::string quotedValue = Quoted(value);
    std::string text;
    text.reserve(message.lead.size() + quotedLine.size() + quotedValue.size() + message.reason.size() +
                 message.tail.size() + 8);
    text.append(message.lead).append(quotedLine).append("\r\n  ");
    if (message.valueInside)
        text.append(message.reason).append(quotedValue).append(message.tail);
    else
        text.append(quotedValue).append(" - ").append(message.reason);
    return text;
}

void TagImportReport::Append(std::string_view text) {
    if (m_window) m_window->AppendText(TlvTalvaneString(text), 0, 0);
    if (m_errorText) m_errorText->append(text);
}

void TagImportReport::Error(const TagMessage& message, std::string_view line, std::string_view value) {
    if (Keeps(m_hiddenErrors)) Append(Compose(message, line, value));
    m_errorsSeen = true;
}

void TagImportReport::Warning(const TagMessage& message, std::string_view line, std::string_view value) {
    if (Keeps(m_hiddenWarnings)) Append(Compose(message, line, value));
    m_warningsSeen = true;
}

void TagImportReport::ChangeWarning(const TagMessage& message, std::string_view line, std::string_view value) {
    Warning(message, line, value);
    m_changesSeen = true;
}

void TagImportReport::ErrorText(std::string_view text) {
    Append(text);  // the read itself failed: always told
    m_errorsSeen = true;
}

void TagImportReport::Finish() {
    if (m_hiddenErrors + m_hiddenWarnings > 0) {
        Append("\r\n\r\n" + Counted(m_hiddenErrors + m_hiddenWarnings, "more message") + " not shown: " +
               Counted(m_hiddenErrors, "error") + " and " + Counted(m_hiddenWarnings, "warning") +
               " (the report keeps the first " + std::to_string(kMaxMessages) + ").\r\n");
        m_hiddenErrors = m_hiddenWarnings = 0;
    }
    if (!m_window) return;
    TlvTextReportWindow* window = m_window;
    m_window = nullptr;
    if (m_errorsSeen || m_changesSeen)
        window->ShowAndRaise();
    else
        window->Close();
}
