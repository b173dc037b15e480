#pragma once
// What a text field of the tag database file can hold. The file keeps one record per line with
// its fields split at commas: a bare field cannot hold a comma, and a quoted one (modem strings,
// phone numbers) cannot hold the double quote that ends it; no field can hold a line break.
// Dialogs check typed texts with this before they store them, so that what is saved reads back
// the same.

#include <string>
#include <string_view>

namespace tagtext {

enum class Field {
    Bare,           // refuses ',', CR and LF
    Quoted,         // refuses '"', CR and LF
    BareAndQuoted,  // a bare field of a line whose readers also strip quotes: ',', '"', CR and LF
};

// Why the text cannot be stored in such a field ("cannot hold a comma or a line break"); empty
// when it can.
std::string Refusal(std::string_view text, Field field);

}  // namespace tagtext
