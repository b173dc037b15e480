/*
 * Records every log call as an Entry under one mutex, so a reader on another thread always gets a
 * consistent copy. Text and BoldLines rebuild their output from the entries on each call.
 */
#include "send/engine/RecordingSendLog.h"

void RecordingSendLog::Line(std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({std::string(text), false, false});
}

void RecordingSendLog::BoldLine(std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({std::string(text), true, false});
}

void RecordingSendLog::BeginPending(std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({std::string(text), false, true});
}

// If the last entry is still pending it is replaced, so the pending text and its final text show
// as one line. Otherwise the text is appended as a new entry.
void RecordingSendLog::EndPending(std::string_view text, bool bold) {
    std::lock_guard lock(m_mutex);
    if (!m_entries.empty() && m_entries.back().pending) {
        m_entries.back() = {std::string(text), bold, false};
        return;
    }
    m_entries.push_back({std::string(text), bold, false});
}

std::string RecordingSendLog::Text() const {
    std::lock_guard lock(m_mutex);
    std::string out;
    for (const Entry& e : m_entries) {
        out += e.text;
        // A pending entry gets no line break, as it is shown before being replaced.
        if (!e.pending) out += "\r\n";
    }
    return out;
}

std::vector<std::string> RecordingSendLog::BoldLines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const Entry& e : m_entries)
        if (e.bold) out.push_back(e.text);
    return out;
}

std::vector<RecordingSendLog::Entry> RecordingSendLog::Entries() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so later writes do not change it.
    return m_entries;
}

void RecordingSendLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}
