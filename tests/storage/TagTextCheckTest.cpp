// The texts a tag database field can hold.

#include <gtest/gtest.h>

#include "storage/TagTextCheck.h"

namespace {

using tagtext::Field;

// Each case pairs a text and a field kind with the exact refusal Refusal must return; an empty
// refusal means the text is accepted.
TEST(TagTextCheckTest, EachFieldRefusesWhatEndsItOrALine) {
    struct Case {
        const char* text;
        Field field;
        const char* refusal;
    };
    // Bare fields refuse commas but take double quotes, and Quoted fields do the reverse.
    // BareAndQuoted fields refuse both, and every field refuses a line break. An empty text
    // passes, as does a byte above 0x7F.
    const Case cases[] = {
        {"user name", Field::Bare, ""},
        {"a,b", Field::Bare, "cannot hold a comma or a line break"},
        {"say \"hi\"", Field::Bare, ""},
        {"line\r", Field::Bare, "cannot hold a comma or a line break"},
        {"AT,S0=1", Field::Quoted, ""},
        {"AT\"", Field::Quoted, "cannot hold a double quote or a line break"},
        {"two\nlines", Field::Quoted, "cannot hold a double quote or a line break"},
        {"a,b", Field::BareAndQuoted, "cannot hold a comma, a double quote or a line break"},
        {"\"", Field::BareAndQuoted, "cannot hold a comma, a double quote or a line break"},
        {"", Field::BareAndQuoted, ""},
        // Another control character: the reader refuses the line, so every field refuses it; a
        // separator is named first.
        {"a\tb", Field::Bare, "cannot hold a control character"},
        {"a\x01" "b", Field::Quoted, "cannot hold a control character"},
        {"a\x7F" "b", Field::BareAndQuoted, "cannot hold a control character"},
        {"a\t,b", Field::Bare, "cannot hold a comma or a line break"},
        {"caf\xE9", Field::Bare, ""},
    };
    // The text is streamed into the failure message so a failing case is named, since several
    // cases share one refusal.
    for (const Case& c : cases) EXPECT_EQ(c.refusal, tagtext::Refusal(c.text, c.field)) << c.text;
}

}  // namespace
