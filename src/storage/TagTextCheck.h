#pragma once
// What a text field of the tag database file can hold. The file keeps one record per line with
// its fields split at commas: a bare field cannot hold a comma, and a quoted one (modem strings,
// phone numbers) cannot hold the double quote that ends it; no field can hold a line break.
// No field can hold another control character either (a tab, a NUL, ...: IsControlCharacter),
// which the reader refuses. The file writer and the dialogs check texts with this one rule, so
// that what a dialog stores is saved and reads back the same.

#include <string>
#include <string_view>

namespace tagtext {

enum class Field {
    Bare,           // refuses ',', CR and LF
    Quoted,         // refuses '"', CR and LF
    BareAndQuoted,  // a bare field of a line whose readers also strip quotes: ',', '"', CR and LF
};

enum class Fault {
    None,
    Separator,         // a character that ends the field or the line
    ControlCharacter,  // another control character
};
// The first kind of fault the text has for such a field (a separator wins).
Fault FaultOf(std::string_view text, Field field);

// Why the text cannot be stored in such a field ("cannot hold a comma or a line break", "cannot hold a control character"); empty
// when it can.
std::string Refusal(std::string_view text, Field field);

}  // namespace tagtext
