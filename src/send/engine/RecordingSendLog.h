#pragma once
// A send log that keeps what was written: the report as the user reads it (each line followed
// by "\r\n", a pending text without one) and each line with its boldness. Thread-safe, so a
// test may read it while a send runs on a worker.

#include <mutex>
#include <string>
#include <vector>

#include "send/engine/TlvSendLog.h"

class RecordingSendLog : public TlvSendLog {
public:
    struct Entry {
        std::string text;
        bool bold = false;
        bool pending = false;  // shown without a line break, not replaced yet
    };

    void Line(std::string_view text) override;
    void BoldLine(std::string_view text) override;
    void BeginPending(std::string_view text) override;
    void EndPending(std::string_view text, bool bold) override;

    // The report: every line and "\r\n", a pending text without a line break.
    std::string Text() const;
    // The bold lines, in order.
    std::vector<std::string> BoldLines() const;
    std::vector<Entry> Entries() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
