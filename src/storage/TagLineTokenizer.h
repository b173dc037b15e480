#pragma once
// Splits one line of the tag database file into its fields. Fields are separated by any run
// of "," and "\n", so consecutive separators collapse and an empty field is invisible: every
// later field moves one place forward. The line itself is never changed; it stays available
// whole for the import report and for records that pick their fields another way.

#include <cstddef>
#include <optional>
#include <string_view>

class TagLineTokenizer {
public:
    TagLineTokenizer() = default;
    explicit TagLineTokenizer(std::string_view line) : m_line(line) {}

    // The next field, or nothing when the line has no more (the field is missing).
    std::optional<std::string_view> Next() {
        // A plain loop: find_first_of would search the separators once per byte of the line.
        std::size_t start = m_pos;
        while (start < m_line.size() && IsSeparator(m_line[start])) ++start;
        if (start == m_line.size()) {
            m_pos = m_line.size();
            m_last.reset();
            return std::nullopt;
        }
        std::size_t end = start;
        while (end < m_line.size() && !IsSeparator(m_line[end])) ++end;
        m_pos = end;
        ++m_count;
        m_last = m_line.substr(start, end - start);
        if (m_count == 1) m_first = *m_last;
        return m_last;
    }

    // The line as read (with its "\n" when it had one).
    std::string_view Line() const noexcept { return m_line; }
    // The field most recently asked for; nothing when that field was missing.
    const std::optional<std::string_view>& Last() const noexcept { return m_last; }
    // The first field (the keyword) once it has been taken.
    std::string_view First() const noexcept { return m_first; }
    // How many fields have been taken (the keyword is field 1).
    int Count() const noexcept { return m_count; }

    static constexpr bool IsSeparator(char c) noexcept { return c == ',' || c == '\n'; }

private:
    std::string_view m_line;
    std::size_t m_pos = 0;
    int m_count = 0;
    std::optional<std::string_view> m_last;
    std::string_view m_first;
};
