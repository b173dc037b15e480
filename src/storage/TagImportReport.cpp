#include "storage/TagImportReport.h"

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

std::string TagImportReport::Compose(const TagMessage& message, std::string_view line, std::string_view value) {
    std::string text;
    text.reserve(message.lead.size() + line.size() + value.size() + message.reason.size() + message.tail.size() + 8);
    text.append(message.lead).append(line).append("\r\n  ");
    if (message.valueInside)
        text.append(message.reason).append(value).append(message.tail);
    else
        text.append(value).append(" - ").append(message.reason);
    return text;
}

void TagImportReport::Append(std::string_view text) {
    if (m_window) m_window->AppendText(TlvTalvaneString(text), 0, 0);
    if (m_errorText) m_errorText->append(text);
}

void TagImportReport::Error(const TagMessage& message, std::string_view line, std::string_view value) {
    if (Keeps()) Append(Compose(message, line, value));
    m_errorsSeen = true;
}

void TagImportReport::Warning(const TagMessage& message, std::string_view line, std::string_view value) {
    if (Keeps()) Append(Compose(message, line, value));
    m_warningsSeen = true;
}

void TagImportReport::ErrorText(std::string_view text) {
    Append(text);  // the read itself failed: always told
    m_errorsSeen = true;
}

void TagImportReport::Finish() {
    if (m_messages > kMaxMessages) {
        Append("\r\n\r\n" + std::to_string(m_messages - kMaxMessages) + " more messages are not shown (the report keeps the first " +
               std::to_string(kMaxMessages) + ").\r\n");
        m_messages = kMaxMessages;
    }
    if (!m_window) return;
    TlvTextReportWindow* window = m_window;
    m_window = nullptr;
    if (m_errorsSeen)
        window->ShowAndRaise();
    else
        window->Close();
}
