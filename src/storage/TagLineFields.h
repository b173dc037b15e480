#pragma once
// What the import report asks of a record to quote its line with secrets masked: how the line
// is cut into fields, the kind of each field before the first free text, and whether a field
// holds a valid value of its kind. The read context asks it; the record descriptions answer.

#include <string_view>

// How a record's line is cut into numbered fields (the keyword is field 1), for the report's
// masking of secret fields.
enum class TagFieldSplit {
    Tokens,  // the file's rule: any run of "," and "\n" separates (TagLineTokenizer)
    Quoted,  // every "," outside double quotes ends a field, as GetDelimitedField picks them
    Commas,  // every "," ends a field; empty fields count
};

struct TagFieldCore;

// The kinds of a record's fields, for the report's check of the fields it shows.
class TagLineFields {
public:
    // Field n of the line (the keyword is field 1); null past the record's fields.
    virtual const TagFieldCore* FieldAt(int n) const = 0;
    // How many fields (the keyword counted) a line of the record must have, and has when all
    // its optional fields are there too.
    virtual int RequiredFields() const = 0;
    virtual int AllFields() const = 0;

protected:
    ~TagLineFields() = default;
};

// Whether the token is a valid value of the field's kind, strictly: a number of its form with
// nothing after it, a dotted address, one of the field's words, a text that is not empty (in
// double quotes where the line's fields are picked quote-aware). The import report shows a
// field before a secret only when it passes.
bool TagFieldHoldsValidValue(const TagFieldCore& field, std::string_view token, TagFieldSplit split);
