/*
 * Checks the filtering edit boxes. Typed keys are accepted or refused by input kind, and pastes on
 * each of the four roads are reshaped into names or refused as a whole. A combo's text is matched
 * to an entry, and Enter and Escape are routed inside a dialog. The middle-button road needs
 * WithSelection, so every box that loops over kRoads is wrapped in it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "controls/TlvAlphaNumericEditControl.h"
#include "controls/TlvComboBox.h"
#include "controls/TlvEditControl.h"
#include "controls/TlvHexEdit.h"
#include "framework/text/TlvTalvaneString.h"
#include "tests/controls/EditInputHelpers.h"

using namespace controlstest;

namespace {

// All four roads, so each paste check runs once per road and reports the failing road by its name.
constexpr PasteRoad kRoads[] = {PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::ContextMenu,
                                PasteRoad::MiddleButton};

TEST(AlphaNumericEdit, BlanksAndPastesBecomeUnderscores) {
    WithSelection<TlvAlphaNumericEditControl> box;
    QTest::keyClicks(&box, QStringLiteral("a b-c.d!"));
    // Typed, a blank becomes an underscore, while '-', '.' and '!' are dropped.
    EXPECT_EQ(QStringLiteral("a_bcd"), box.text());
    for (PasteRoad road : kRoads) {
        box.clear();
        // A paste goes further than typing: '-', '.' and the blank each become an underscore,
        // giving "p_q_r_s".
        Paste(box, road, QStringLiteral("p-q.r s"));
        EXPECT_EQ(QStringLiteral("p_q_r_s"), box.text()) << RoadName(road);
    }
    // setText is filtered too: the blank and the last character each turn into an underscore.
    box.setText(QStringLiteral("x y\xe9"));
    EXPECT_EQ(QStringLiteral("x_y_"), box.text());
}

// One typed key: the kind bit mask, the starting text, a selection given as start and length (a
// length of 0 only places the caret), the key, and whether the text should change.
struct KindCase {
    int kind;
    const char* text;
    int start;
    int length;
    char typed;
    bool accepted;
};

TEST(EditControl, TypedCharactersFollowTheKind) {
    // For example, {kInputFloat, "1.5", 1, 2, '.'} selects ".5", so typing the point leaves "1."
    // with a single point, and the key is accepted.
    const KindCase cases[] = {
        {kInputFloat, "1.5", 3, 0, '.', false},   // a second point
        {kInputFloat, "1.5", 1, 2, '.', true},    // replacing the point
        {kInputFloat, "15", 2, 0, 'e', true},     // exponent after a digit
        {kInputFloat, "1.", 2, 0, 'E', true},     // after a point that follows a digit
        {kInputFloat, ".", 1, 0, 'e', false},     // point without a digit before it
        {kInputFloat, "15", 0, 0, 'e', false},    // at the start
        {kInputFloat, "", 0, 0, 'e', false},      // empty text
        {kInputFloat, "15", 0, 2, 'e', false},    // whole text selected
        {kInputFloat, "1e5", 3, 0, 'e', false},   // a second exponent
        {kInputFloat, "1-", 2, 0, 'e', false},    // after a sign
        {kInputFloat, "15", 1, 0, '-', true},     // a sign anywhere
        {kInputFloat, "15", 2, 0, 'a', false},
        {kInputHex, "0", 1, 0, 'x', true},        // the 0x prefix
        {kInputHex, "05", 1, 0, 'X', true},
        {kInputHex, "1", 1, 0, 'x', false},
        {kInputHex, "0x1", 3, 0, 'x', false},
        {kInputHex, "", 0, 0, 'x', false},
        {kInputHex, "0", 0, 1, 'x', false},
        {kInputHex, "0x", 2, 0, 'f', true},
        {kInputHex, "0x", 2, 0, 'g', false},
        {kInputInteger, "1", 1, 0, '.', false},
        {kInputInteger, "1", 0, 0, '-', true},
        {kInputFloat | kInputInteger, "1.5", 3, 0, '.', false},  // the point rule holds for any float kind
        {kInputFloat | kInputInteger, "15", 0, 0, 'e', true},     // the exponent rule only for kind 4
    };
    for (const KindCase& c : cases) {
        TlvEditControl box(c.kind);
        Prepare(box, QString::fromLatin1(c.text), c.start, c.length);
        const QString before = box.text();
        QTest::keyClick(&box, c.typed);
        // A refused key shows as unchanged text, so the test compares the text before and after
        // rather than reading any flag.
        EXPECT_EQ(c.accepted, box.text() != before) << c.kind << " '" << c.text << "' + " << c.typed;
    }
}

TEST(EditControl, RefusedNumberPastesRestoreTheTextOnEveryRoad) {
    WithSelection<TlvEditControl> integer(kInputInteger);
    WithSelection<TlvEditControl> real(kInputFloat);
    for (PasteRoad road : kRoads) {
        // The caret goes to the end so that every road, the middle button included, pastes at the
        // same spot and yields the same expected text.
        Prepare(integer, QStringLiteral("12"), 2);
        Paste(integer, road, QStringLiteral("ab"));
        EXPECT_EQ(QStringLiteral("12"), integer.text()) << RoadName(road);
        Paste(integer, road, QStringLiteral("34"));
        EXPECT_EQ(QStringLiteral("1234"), integer.text()) << RoadName(road);

        Prepare(real, QStringLiteral("1.5"), 3);
        // ".2" would give a second point, so the whole paste is undone. "e3" follows a digit, so
        // it is kept, giving "1.5e3".
        Paste(real, road, QStringLiteral(".2"));
        EXPECT_EQ(QStringLiteral("1.5"), real.text()) << RoadName(road);
        Paste(real, road, QStringLiteral("e3"));
        EXPECT_EQ(QStringLiteral("1.5e3"), real.text()) << RoadName(road);
    }
    // A hex box gets no repair of refused pastes, and no WithSelection is needed because only
    // Ctrl+V is used.
    TlvEditControl hex(kInputHex);
    Paste(hex, PasteRoad::CtrlV, QStringLiteral("zz"));
    EXPECT_EQ(QStringLiteral("zz"), hex.text());  // other kinds keep what was pasted
}

TEST(EditControl, KindIsReadThroughTheValidatorsInterfaceAndBoundTextIsKept) {
    TlvTalvaneString bound("0x1F");
    {
        TlvEditControl box(kInputHex, &bound);
        EXPECT_EQ(QStringLiteral("0x1F"), box.text());
        // The cast goes through QLineEdit, so the interface is reached by a cross cast at run
        // time.
        const auto* source = dynamic_cast<const TlvInputKindSource*>(static_cast<const QLineEdit*>(&box));
        ASSERT_NE(nullptr, source);
        EXPECT_EQ(kInputHex, source->GetInputKind());
        box.SetInputKind(kInputInteger);
        EXPECT_EQ(kInputInteger, source->GetInputKind());
        box.setText(QStringLiteral("42"));
    }
    // Once the box is gone, the bound string holds the last text the box was given.
    EXPECT_EQ("42", bound.str());
}

// A plain QComboBox with a TlvComboBox attached. Keys sent to the combo reach the attached box,
// whose text the tests read.
class ComboBoxFilter : public ::testing::Test {
protected:
    // No entry is chosen and the text is emptied, so each test starts from a blank box.
    void SetUp() override {
        combo.addItems({QStringLiteral("Valve"), QStringLiteral("Pump_1")});
        combo.setCurrentIndex(-1);
        box->clear();
    }
    QComboBox combo;
    // combo is declared above box, so it already exists when box is constructed with it.
    WithSelection<TlvComboBox>* box = new WithSelection<TlvComboBox>(&combo);
};

TEST_F(ComboBoxFilter, IdentifierTypingCompletesAndDropsALeadingDigit) {
    QTest::keyClick(&combo, '7');
    EXPECT_EQ(QString(), box->text());
    // A leading digit is dropped, then 'P' completes to the first entry that starts with it. The
    // completed rest stays selected, so the next key replaces it.
    QTest::keyClick(&combo, 'P');
    EXPECT_EQ(QStringLiteral("Pump_1"), box->text());
    EXPECT_EQ(QStringLiteral("ump_1"), box->selectedText());
    QTest::keyClick(&combo, 'x');  // overwrites the completed rest; no entry matches
    EXPECT_EQ(QStringLiteral("Px"), box->text());
    EXPECT_FALSE(box->hasSelectedText());

    box->clear();
    // With spaces not allowed, a blank becomes an underscore, and '-' is dropped.
    box->SetAllowSpaces(false);
    QTest::keyClicks(&combo, QStringLiteral("a b-"));
    EXPECT_EQ(QStringLiteral("a_b"), box->text());
}

TEST_F(ComboBoxFilter, PastesBecomeNamesOnEveryRoad) {
    for (PasteRoad road : kRoads) {
        box->clear();
        // The pasted text becomes a name: a leading digit gets "A_" before it, and the blank
        // becomes an underscore.
        Paste(*box, road, QStringLiteral("9 lives"));
        EXPECT_EQ(QStringLiteral("A_9_lives"), box->text()) << RoadName(road);
    }
    box->SetFilterKind(kInputFreeText);
    box->clear();
    Paste(*box, PasteRoad::CtrlV, QStringLiteral("9 lives"));
    EXPECT_EQ(QStringLiteral("9 lives"), box->text());
    // Even free text refuses the double quote.
    QTest::keyClick(&combo, '"');
    EXPECT_EQ(QStringLiteral("9 lives"), box->text());
    // An unknown kind leaves the box at free text.
    box->SetFilterKind(99);
    EXPECT_EQ(kInputFreeText, box->GetFilterKind());
}

// The entry a combo's text names: letter case ignored; where names repeat, the one spelt as shown
// and then the chosen one.
TEST(ComboBoxEntries, TheEntryNamedIsTheOneShown) {
    QComboBox combo;
    combo.addItems({QStringLiteral("Pump"), QStringLiteral("Valve"), QStringLiteral("PUMP"), QStringLiteral("Valve")});
    // Only attached, so that EntryNamed below can be asked about this combo.
    new TlvComboBox(&combo);
    struct Case {
        int chosen;
        const char* text;
        int entry;
    } cases[] = {
        {-1, "valve", 1}, {-1, "Gauge", -1}, {-1, "", -1}, {1, "Gauge", -1},
        {0, "PUMP", 2},   {2, "Pump", 0},    {2, "pump", 2}, {-1, "pump", 0}, {3, "Valve", 3},
    };
    // Traces: {2, "pump"} spells no entry exactly, and both Pump and PUMP match when case is
    // ignored, so the chosen 2 wins. {-1, "pump"} has nothing chosen and takes the first match, 0.
    // {0, "PUMP"} has an exact spelling, 2, which beats the chosen 0.
    for (const Case& c : cases) {
        combo.setCurrentIndex(c.chosen);
        combo.lineEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(TlvComboBox::EntryNamed(&combo), c.entry) << c.chosen << " " << c.text;
    }
}

// Enter typed in these boxes stays there and never presses the dialog's default button; Escape
// in the hexadecimal field reaches the dialog, which closes.
TEST(FilterEdits, EnterStaysInTheBoxesAndEscapeClosesTheDialog) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // A hex box starting from eight zeros; the -1 is passed as it stands.
    auto* hex = new TlvHexEdit(QStringLiteral("00000000"), -1, &dialog);
    auto* combo = new QComboBox(&dialog);
    new TlvComboBox(combo);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(hex);
    layout->addWidget(combo);
    layout->addWidget(ok);
    dialog.show();
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Enter in the hex box still emits returnPressed once, yet the default OK button is never
    // clicked.
    QSignalSpy returned(hex, &QLineEdit::returnPressed);
    hex->setFocus();
    QTest::keyClick(hex, Qt::Key_Return);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(0, clicked.count());
    EXPECT_EQ(1, returned.count());
    EXPECT_EQ(0, combo->count());  // Enter added no entry
    EXPECT_TRUE(dialog.isVisible());

    hex->setFocus();
    // Escape is not kept by the hex box, so it reaches the dialog, which rejects and hides.
    QTest::keyClick(hex, Qt::Key_Escape);
    EXPECT_EQ(1, rejected.count());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(0, clicked.count());
}

}  // namespace
