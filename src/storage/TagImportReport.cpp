#include "storage/TagImportReport.h"

#include <algorithm>

namespace {

constexpr bool IsContinuationByte(unsigned char c) noexcept { return (c & 0xC0u) == 0x80u; }

// The length of the character that starts at text[i]: that of a well-formed UTF-8 sequence,
// else 1 (a byte of no valid character, a Latin-1 letter for one, counts as a character of its
// own).
std::size_t CharacterLength(std::string_view text, std::size_t i) noexcept {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 1;
    }
    if (text.size() - i < length || at(i + 1) < low || at(i + 1) > high) return 1;
    for (std::size_t k = 2; k < length; ++k)
        if (!IsContinuationByte(at(i + k))) return 1;
    return length;
}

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
    // Not inside a UTF-8 character: the cut falls before the character that would cross it.
    // A continuation byte belongs to one only when a lead byte stands before it, so the text is
    // walked from its start.
    const std::string_view body = text.substr(0, text.size() - (lineEnd ? 1 : 0));
    if (body.size() <= kMaxQuoted) return std::string(text);
    std::size_t cut = 0;
    for (std::size_t next; cut < body.size() && (next = cut + CharacterLength(body, cut)) <= kMaxQuoted;) cut = next;
    // The characters left out.
    long long left = 0;
    for (std::size_t i = cut; i < body.size(); i += CharacterLength(body, i)) ++left;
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
    if (m_errorsSeen || m_warningsSeen)
        window->ShowAndRaise();
    else
        window->Close();
}
