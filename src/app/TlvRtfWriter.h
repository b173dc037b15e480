#pragma once
// A small rich-text (RTF) writer for the report window: one font, runs of text with the bold,
// italic, underline and strike-out effects, line ends as paragraph marks. Text is 8-bit;
// bytes above 127 (and control bytes) are written as \'hh, and the characters RTF reserves are
// escaped, so any text round-trips.

#include <string>
#include <string_view>
#include <vector>

struct TlvTextRun {
    std::string text;  // 8-bit text; '\n' ends a line
    int effects = 0;   // TlvRtfWriter effect bits
};

class TlvRtfWriter {
public:
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kUnderline = 4;
    static constexpr int kStrikeOut = 8;

    // The whole document: the font table with the one font (fixed pitch), its size in points,
    // then the runs.
    static std::string Write(const std::vector<TlvTextRun>& runs, std::string_view fontName, int points);
    // The text with the reserved characters escaped and line ends as paragraph marks.
    static std::string Escape(std::string_view text);
};
