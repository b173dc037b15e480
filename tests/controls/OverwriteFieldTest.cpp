/*
 * Tests the fixed-layout digit fields: hex or binary groups of eight separated by two-space gaps,
 * where typing overwrites in place. The caret skips the gaps, and a key that does not fit beeps.
 * Walk types one key at a time and checks the caret and the beep count after each key, and then
 * the final text. PasteForms checks the static parser that turns clipboard text into a whole
 * field, and the last test sends a paste through each route a user has.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/TlvHexEdit.h"
#include "controls/TlvOverwriteField.h"
#include "tests/controls/EditInputHelpers.h"

using namespace controlstest;

namespace {

// Two eight-digit groups with a two-space gap: 18 characters.
const QString kTwoGroups = QStringLiteral("00000000  00000000");

// A key and where the caret is after it, for a walk through one field.
struct Step {
    // Codes below 0x100 are sent as characters. Qt::Key_Space is 0x20, so it goes through the
    // character branch as ' '.
    int key;  // a Qt key, or a character typed
    int caret;
    int beeps = 0;
};

void Walk(TlvOverwriteField& field, const QString& text, int start, std::initializer_list<Step> steps,
          const QString& end) {
    // Prepare sets the text and the caret before the first key.
    Prepare(field, text, start);
    int index = 0;
    for (const Step& step : steps) {
        // A fresh counter for each step, so each step's beeps are counted on their own.
        BeepCounter beeps;
        if (step.key < 0x100) QTest::keyClick(&field, static_cast<char>(step.key));
        else QTest::keyClick(&field, static_cast<Qt::Key>(step.key));
        EXPECT_EQ(step.caret, field.cursorPosition()) << "step " << index;
        EXPECT_EQ(step.beeps, beeps.Beeps()) << "step " << index;
        ++index;
    }
    EXPECT_EQ(end, field.text());
}

TEST(OverwriteField, HexTwoGroupsWalk) {
    TlvHexEdit field(kTwoGroups);
    ASSERT_EQ(18, field.FieldWidth());
    // '8' fills position 7 and the caret jumps past the gap to 10. Backspace and Delete move the
    // caret but leave the digits, as the final text shows. Space jumps over the gap, 'g' is
    // refused, and typing or Right at the end beeps.
    Walk(field, kTwoGroups, 0,
         {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7}, {'8', 10},
          {Qt::Key_Backspace, 7}, {Qt::Key_Delete, 7}, {Qt::Key_Right, 10}, {Qt::Key_Left, 7},
          {Qt::Key_Space, 10}, {'a', 11}, {'g', 11, 1}, {Qt::Key_End, 18}, {'1', 18, 1}, {Qt::Key_Right, 18, 1},
          {Qt::Key_Backspace, 17}},
         QStringLiteral("12345678  a0000000"));
}

TEST(OverwriteField, OneGroupEndsAtItsWidth) {
    TlvHexEdit field(QString(), -1);
    ASSERT_EQ(8, field.FieldWidth());
    Walk(field, QString(), 0,
         {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7}, {'8', 8}, {'9', 8, 1}},
         QStringLiteral("12345678"));
    // The width comes from the initial text: nine characters widen the field to two groups, while
    // three characters stay at 3.
    EXPECT_EQ(18, TlvHexEdit(QStringLiteral("123456789")).FieldWidth());
    EXPECT_EQ(3, TlvHexEdit(QStringLiteral("123")).FieldWidth());
}

TEST(OverwriteField, BinaryFourGroupsAndCapitals) {
    const QString four = QStringLiteral("00000000  00000000  00000000  00000000");
    TlvOverwriteField binary(OverwriteFieldOptions::Binary(-1, four));
    ASSERT_EQ(38, binary.FieldWidth());
    // The groups start at 0, 10, 20 and 30. Starting at 16, the first '1' moves the caret to 17
    // and the second jumps it to 20; '2' is not binary.
    Walk(binary, four, 16,
         {{'1', 17}, {'1', 20}, {'2', 20, 1}, {Qt::Key_Left, 17}, {Qt::Key_Right, 20}, {Qt::Key_Backspace, 17}},
         QStringLiteral("00000000  00000011  00000000  00000000"));

    // A click that leaves the caret in a gap puts it after the gap.
    for (const auto& [in, out] : {std::pair{8, 10}, std::pair{19, 20}, std::pair{28, 30}, std::pair{5, 5}}) {
        binary.setCursorPosition(in);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), binary.mapToGlobal(QPointF(1, 1)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&binary, &release);
        EXPECT_EQ(out, binary.cursorPosition()) << in;
    }

    // The third option makes letters capitals: 'a' becomes 'A'. A plain TlvHexEdit keeps the case
    // typed.
    TlvOverwriteField upper(OverwriteFieldOptions::Hex(8, QString(), true));
    Walk(upper, QStringLiteral("00000000"), 0, {{'a', 1}, {'B', 2}}, QStringLiteral("AB000000"));
    TlvHexEdit keeps(QStringLiteral("00000000"));
    Walk(keeps, QStringLiteral("00000000"), 0, {{'a', 1}}, QStringLiteral("a0000000"));
}

// Capitals are typed with Shift held: over a selection (a double-click, or a field reached by
// Tab) they overwrite from the selection's start as lower-case letters do, while Shift with an
// arrow still extends the selection.
TEST(OverwriteField, CharactersTypedWithShiftOverwriteFromTheSelectionsStart) {
    struct Case {
        OverwriteFieldOptions options;
        const char* text;
        int start, length;
        const char* typed;
        const char* field;
    };
    // Each case selects some text, types the listed characters and expects no beep. Writing starts
    // at the selection's start and overwrites one character at a time, so "EF" typed over a
    // selection from 4 fills positions 4 and 5.
    const Case cases[] = {
        {OverwriteFieldOptions::Hex(8, QString(), true), "11111111", 0, 8, "ABCD0001", "ABCD0001"},
        {OverwriteFieldOptions::Hex(18), "00000000  00000000", 0, 18, "ABCD", "ABCD0000  00000000"},
        {OverwriteFieldOptions::Hex(18), "00000000  00000000", 4, 8, "EF", "0000EF00  00000000"},
        {OverwriteFieldOptions::Hex(8), "11111111", 0, 8, "a0B", "a0B11111"},
    };
    for (const Case& c : cases) {
        TlvOverwriteField field(c.options);
        Prepare(field, QString::fromLatin1(c.text), c.start, c.length);
        BeepCounter beeps;
        for (const char* t = c.typed; *t; ++t) {
            const bool capital = *t >= 'A' && *t <= 'Z';
            QTest::keyClick(&field, *t, capital ? Qt::ShiftModifier : Qt::NoModifier);
        }
        EXPECT_EQ(QString::fromLatin1(c.field), field.text()) << c.typed;
        EXPECT_EQ(0, beeps.Beeps()) << c.typed;
    }

    TlvOverwriteField field(OverwriteFieldOptions::Hex(8));
    Prepare(field, QStringLiteral("12345678"), 2);
    // Two Shift+Right presses from caret 2 select "34".
    QTest::keyClick(&field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("34"), field.selectedText());
}

// Escape is not the field's: it goes on to the widget around it.
TEST(OverwriteField, EscapeGoesOnToTheParent) {
    struct Parent : QWidget {
        int escapes = 0;
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_Escape) ++escapes;
        }
    } parent;
    // Both a hex field and a binary field must pass Escape on to the parent.
    for (auto* field : {static_cast<TlvOverwriteField*>(new TlvHexEdit(kTwoGroups, -1, &parent)),
                        new TlvOverwriteField(OverwriteFieldOptions::Binary(8), &parent)}) {
        const int before = parent.escapes;
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(before + 1, parent.escapes);
    }
}

struct PasteCase {
    const char* clipboard;
    OverwriteFieldOptions options;
    // A null field means the paste is refused.
    const char* field;  // null: refused
};

TEST(OverwriteField, PasteForms) {
    const auto hex8 = OverwriteFieldOptions::Hex(8);
    const auto hex18 = OverwriteFieldOptions::Hex(18);
    const auto hex4 = OverwriteFieldOptions::Hex(4);
    const auto bin8 = OverwriteFieldOptions::Binary(8);
    const auto bin38 = OverwriteFieldOptions::Binary(38);
    // Reading down the table: a "0x" prefix is dropped and letters become capitals. A single group
    // fills the last group of a wider field, and each word is right-aligned with zeros. A hex word
    // longer than 8 digits is refused, and Hex(4) keeps only the first four digits. Binary words
    // fill the field's groups from the last one backwards, and each must fit one group.
    const PasteCase cases[] = {
        {"F0A0 0004", hex8, "F0A00004"},
        {"F0A0 0004", hex18, "00000000  F0A00004"},
        {"1234 ABCD", hex18, "00000000  1234ABCD"},
        {"12345678 9abcdef0", hex18, "12345678  9ABCDEF0"},
        {"12345678 9abcdef0", hex8, "12345678"},
        {"FF", hex18, "00000000  000000FF"},
        {"FF\n", hex8, "000000FF"},
        {"0xF0D81000", hex8, "F0D81000"},
        {"12345678", hex4, "1234"},
        {"1 2", hex8, "00010002"},
        {"12 zz", hex8, nullptr},
        {"hello", hex8, nullptr},
        {"123456789", hex8, nullptr},  // a word longer than 8 digits
        {"   ", hex8, nullptr},
        {"101 1", bin38, "00000000  00000000  00000101  00000001"},
        {"11111111 0 1 10", bin38, "11111111  00000000  00000001  00000010"},
        {"1 0 1 0 1", bin38, "00000001  00000000  00000001  00000000"},
        {"101", bin38, "00000000  00000000  00000000  00000101"},
        {"101", bin8, "00000101"},
        {"101 1", bin8, nullptr},  // two groups do not fit one
        {"2", bin38, nullptr},
        {"101010101", bin38, nullptr},
    };
    for (const PasteCase& c : cases) {
        const std::optional<QString> field = TlvOverwriteField::PastedText(QString::fromLatin1(c.clipboard), c.options);
        if (c.field) {
            ASSERT_TRUE(field.has_value()) << c.clipboard << " into " << c.options.width;
            EXPECT_EQ(QString::fromLatin1(c.field), *field) << c.clipboard << " into " << c.options.width;
        } else {
            EXPECT_FALSE(field.has_value()) << c.clipboard << " into " << c.options.width;
        }
    }
}

TEST(OverwriteField, EveryPasteRoadReplacesTheField) {
    WithSelection<TlvHexEdit> field(kTwoGroups);
    // Every paste route must give the same result, and a refused paste must leave the field as it
    // was.
    for (PasteRoad road : {PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::ContextMenu, PasteRoad::MiddleButton}) {
        Prepare(field, kTwoGroups, 3);
        Paste(field, road, QStringLiteral("F0A0 0004"));
        EXPECT_EQ(QStringLiteral("00000000  F0A00004"), field.text()) << RoadName(road);
        Paste(field, road, QStringLiteral("not hex"));
        EXPECT_EQ(QStringLiteral("00000000  F0A00004"), field.text()) << RoadName(road);
    }
    // Keys that would break the layout do nothing.
    Prepare(field, kTwoGroups, 0, 5);
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(kTwoGroups, field.text());
}

}  // namespace
