/*
 * Decides which characters a text field may hold. FaultOf scans the text once and returns
 * Separator at the first separator it meets, even if a control character came earlier; otherwise
 * it reports any control character it saw. Refusal turns that fault into a message.
 */
#include "storage/TagTextCheck.h"

#include "model/IoUnitChecks.h"

namespace tagtext {

Fault FaultOf(std::string_view text, Field field) {
    const bool refusesComma = field != Field::Quoted;
    const bool refusesQuote = field != Field::Bare;
    bool control = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || (refusesComma && c == ',') || (refusesQuote && c == '"')) return Fault::Separator;
        control = control || IsControlCharacter(c);
    }
    return control ? Fault::ControlCharacter : Fault::None;
}

std::string Refusal(std::string_view text, Field field) {
    switch (FaultOf(text, field)) {
        case Fault::None: return {};
        case Fault::ControlCharacter: return "cannot hold a control character";
        case Fault::Separator: break;
    }
    // Name every kind the field refuses, so one correction is enough.
    std::string what;
    if (field != Field::Quoted) what = "a comma";
    // For BareAndQuoted both tests hold, giving "cannot hold a comma, a double quote or a line
    // break".
    if (field != Field::Bare) what += what.empty() ? "a double quote" : ", a double quote";
    return "cannot hold " + what + " or a line break";
}

}  // namespace tagtext
