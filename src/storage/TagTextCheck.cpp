#include "storage/TagTextCheck.h"

namespace tagtext {

std::string Refusal(std::string_view text, Field field) {
    const bool refusesComma = field != Field::Quoted;
    const bool refusesQuote = field != Field::Bare;
    bool lineBreak = false;
    bool comma = false;
    bool quote = false;
    for (const char c : text) {
        lineBreak = lineBreak || c == '\r' || c == '\n';
        comma = comma || (refusesComma && c == ',');
        quote = quote || (refusesQuote && c == '"');
    }
    if (!lineBreak && !comma && !quote) return {};
    // Name every kind the field refuses, so one correction is enough.
    std::string what;
    if (refusesComma) what = "a comma";
    if (refusesQuote) what += what.empty() ? "a double quote" : ", a double quote";
    return "cannot hold " + what + " or a line break";
}

}  // namespace tagtext
