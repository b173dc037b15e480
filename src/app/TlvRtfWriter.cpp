/*
 * Builds an RTF document from runs of 8-bit text. Write emits the header with one fixed-pitch font
 * and its size, then passes each run's text through Escape. A run with effects goes inside its own
 * group that sets them.
 */
#include "app/TlvRtfWriter.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

std::string TlvRtfWriter::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            // CR is dropped so that a CR LF pair gives a single paragraph mark, from its '\n'.
            case '\r': break;
            case '\n': out += "\\par\r\n"; break;
            case '\t': out += "\\tab "; break;
            default:
                // Control bytes and bytes 0x80 and up become a hex escape, for example byte 0xE9
                // becomes \'e9 (high nibble e, low nibble 9).
                if (byte < 0x20 || byte > 0x7F) {
                    out += "\\'";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string TlvRtfWriter::Write(const std::vector<TlvTextRun>& runs, std::string_view fontName, int points) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    out += Escape(fontName);
    // \fs counts half-points, so 8 points gives \fs16.
    out += ";}}\r\n\\f0\\fs" + std::to_string(points * 2) + " ";
    for (const TlvTextRun& run : runs) {
        if (run.text.empty()) continue;
        if (run.effects == 0) {
            out += Escape(run.text);
            continue;
        }
        // The group ends the effects with the run, so the next run starts plain.
        out += '{';
        if (run.effects & kBold) out += "\\b";
        if (run.effects & kItalic) out += "\\i";
        if (run.effects & kUnderline) out += "\\ul";
        if (run.effects & kStrikeOut) out += "\\strike";
        out += ' ';
        out += Escape(run.text);
        out += '}';
    }
    out += "}\r\n";
    return out;
}
