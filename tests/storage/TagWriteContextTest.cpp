/*
 * Checks TagLine, which writes one comma-separated record into a TagWriteContext and ends it with
 * CRLF, each field call formatting one value. Also checks that a text which would not read back
 * fails the whole save, keeping only the lines written before it.
 */
#include "storage/TagWriteContext.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/TagFileModel.h"

namespace {

class TagLineTest : public ::testing::Test {
protected:
    TagFileModel model;
    // Declared after model so the model is constructed first, since the context is made from it.
    TagWriteContext context{model, nullptr};
};

TEST_F(TagLineTest, FieldsFollowTheKeywordAndTheLineEndsWithCrLf) {
    // Label turns the comma into a blank, and Label and Text both write an empty text as one
    // blank; Hex writes no padding, while Hex8 pads to eight digits.
    TagLine(context, "DIN", "point", "P1")
        .Int(-5).HexLower(0x1F).Hex(0xAB).Hex8(0x2A).Fixed(0.5).Exponent(1.5).Bool(true).Word("Yes")
        .Label("a,b", "name").Label("", "description").Text("", "address").Text("host-1", "address");
    EXPECT_EQ(context.Text(), "DIN,-5,0x1f,0xAB,0x0000002A,0.500000,1.500000e+00,TRUE,Yes,a b, , ,host-1\r\n");
    EXPECT_FALSE(context.Failed());
}

TEST_F(TagLineTest, TextsThatWouldNotReadBackFailTheSave) {
    struct Case {
        const char* text;
        int kind;  // 0 Label, 1 ItemName, 2 Text
        const char* what;
    };
    const Case cases[] = {
        {"a\nb", 0, "its description holds a line break"},
        {"a,b", 2, "its description holds a comma or a line break"},
        {"a\rb", 2, "its description holds a comma or a line break"},
        {"", 1, "its description is empty, longer than 50 characters or holds a control character"},
        {",", 1, "its description is empty, longer than 50 characters or holds a control character"},
        {"tab\there", 1, "its description is empty, longer than 50 characters or holds a control character"},
        {"123456789012345678901234567890123456789012345678901", 1,
         "its description is empty, longer than 50 characters or holds a control character"},
    };
    for (const Case& c : cases) {
        TagFileModel m;
        TagWriteContext ctx(m, nullptr);
        // A finished line before the bad one; the check shows it stays, while the bad line, even
        // its Int(7), is dropped.
        TagLine(ctx, "IOUNIT", "I/O unit", "Pump").Int(1).Word("x");  // a good line stays
        {
            TagLine line(ctx, "IOUNIT", "I/O unit", "Pump");
            line.Int(7);
            if (c.kind == 0) line.Label(c.text, "description");
            if (c.kind == 1) line.ItemName(c.text, "description");
            if (c.kind == 2) line.Text(c.text, "description");
            line.Int(8);
        }
        TagLine(ctx, "IOUNIT", "I/O unit", "Later").Int(2);  // nothing after a failure
        EXPECT_EQ(ctx.Text(), "IOUNIT,1,x\r\n") << c.text;
        // The reason names the line's kind and its name in quotes, then the case's own wording.
        EXPECT_EQ(ctx.Reason(), std::string("Cannot save the I/O unit \"Pump\": ") + c.what + ".") << c.text;
    }
    // Exactly 50 characters and an inner blank still pass, against the 51 characters refused
    // above.
    EXPECT_TRUE(IsReadableItemName("with blank"));
    EXPECT_TRUE(IsReadableItemName(std::string(50, 'n')));
}

}  // namespace
