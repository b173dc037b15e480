/*
 * Table-driven tests for the edit validators. Each case puts text in a plain or hexadecimal box
 * and calls the float, signed or unsigned validator with an optional label and a range. An
 * accepted case must store the expected value and show nothing. A refused case must leave the
 * variable at its sentinel, show exactly one message with only an OK button, and select the whole
 * text. A second test checks that a float shown with ShowFloatInEdit reads back exactly only while
 * the box still holds the text it was filled with.
 */
#include "app/EditValidators.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>
#include <string>

#include "controls/EditInputKind.h"
#include "controls/TlvEditControl.h"
#include "support/RecordingUiHooks.h"

namespace {

enum class Kind { Float, Integer, Unsigned };

// A null label gives the "Please enter a valid ..." wording, while a label gives "<label> must be
// a valid ...".
struct Case {
    const char* name;
    Kind kind;
    bool hex;
    const char* text;
    const char* label;
    double minimum, maximum;
    std::optional<double> stored;  // empty: refused, variable untouched
    const char* message;           // the message shown on refusal
};

// A text that fails to parse gets a message naming the type alone; a parsed value outside the
// bounds also gets the range. Float bounds print with up to six decimals, so 3.3333333 appears as
// 3.333333 and 0.125 stays 0.125.
const Case kCases[] = {
    {"blanks", Kind::Integer, false, "   ", nullptr, 0, 100, {}, "Please enter a valid integer value."},
    {"empty", Kind::Float, false, "", "Gain", 0, 100, {}, "Gain must be a valid floating point value."},
    {"blanks around", Kind::Integer, false, " 12 ", nullptr, 0, 100, 12, nullptr},
    {"letters after digits", Kind::Integer, false, "12a\nb", "Scan Rate", 0, 100, {},
     "Scan Rate must be a valid signed long integer value."},
    {"float above range", Kind::Float, false, "1e3", nullptr, 0, 100, {},
     "Please enter a valid floating point value in the range of 0 to 100."},
    {"float in range", Kind::Float, false, "-2.5E1", nullptr, -100, 0.5, -25, nullptr},
    {"float range with label", Kind::Float, false, "7", "Gain", 0.125, 3.3333333, {},
     "Gain must be a valid floating point value in the range of 0.125 to 3.333333."},
    {"lone sign is no number", Kind::Float, false, "-", nullptr, 0, 1, {}, "Please enter a valid floating point value."},
    {"integer below range", Kind::Integer, false, "-5", "Index", 0, 100, {},
     "Index must be a valid integer in the range of 0 to 100."},
    {"integer leading zero", Kind::Integer, false, "012", nullptr, 0, 100, {},
     "Please enter a valid integer value in the range of 0 to 100."},
    {"unsigned minus one", Kind::Unsigned, false, "-1", nullptr, 0, 65535, {},
     "Please enter a valid unsigned integer value in the range of 0 to 65535."},
    {"unsigned top", Kind::Unsigned, false, "4294967295", nullptr, 0, 4294967295.0, 4294967295.0, nullptr},
    {"unsigned letters", Kind::Unsigned, false, "x1", "Port", 0, 10, {},
     "Port must be a valid unsigned long integer value."},
    {"hex upper", Kind::Integer, true, "1F", nullptr, 0, 255, 31, nullptr},
    {"hex prefixed lower", Kind::Integer, true, "0x1f", nullptr, 0, 255, 31, nullptr},
    {"hex above range", Kind::Integer, true, "100", nullptr, 0, 255, {},
     "Please enter a valid integer value in the range of 0 to 255."},
    {"hex unsigned", Kind::Unsigned, true, "0XFFFFFFFF", nullptr, 0, 4294967295.0, 4294967295.0, nullptr},
    {"hex text in a decimal box", Kind::Integer, false, "1F", nullptr, 0, 255, {}, "Please enter a valid integer value."},
};

class EditValidators : public ::testing::TestWithParam<Case> {};

TEST_P(EditValidators, StoreOnlyWhatPassesBothChecks) {
    const Case& c = GetParam();
    testsupport::RecordingUiHooks ui;
    // A plain box is decimal; only a box of the hexadecimal input kind reads hexadecimal.
    std::unique_ptr<QLineEdit> edit(c.hex ? new TlvEditControl(kInputHex) : new QLineEdit);
    edit->setText(QString::fromLatin1(c.text));
    edit->show();

    bool ok = false;
    double stored = 0;
    // 777 fits all three variable types exactly, so an untouched variable reads back as 777
    // whichever validator ran.
    constexpr double kUntouched = 777;
    switch (c.kind) {
        case Kind::Float: {
            float value = kUntouched;
            ok = ValidateFloatEdit(&value, edit.get(), c.label, static_cast<float>(c.minimum),
                                   static_cast<float>(c.maximum), ui);
            stored = value;
            break;
        }
        case Kind::Integer: {
            std::int32_t value = kUntouched;
            // Bounds are narrowed from the table's doubles. 4294967295.0 converts exactly to the
            // largest uint32 value for the unsigned cases.
            ok = ValidateIntegerEdit(&value, edit.get(), c.label, static_cast<std::int32_t>(c.minimum),
                                     static_cast<std::int32_t>(c.maximum), ui);
            stored = value;
            break;
        }
        case Kind::Unsigned: {
            std::uint32_t value = kUntouched;
            ok = ValidateUnsignedEdit(&value, edit.get(), c.label, static_cast<std::uint32_t>(c.minimum),
                                      static_cast<std::uint32_t>(c.maximum), ui);
            stored = value;
            break;
        }
    }
    if (c.stored) {
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(stored, *c.stored);
        EXPECT_TRUE(ui.shown.empty());
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(stored, kUntouched);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::Ok);
    // The refused text is selected whole for the correction.
    EXPECT_EQ(edit->selectedText(), edit->text());
}

// gtest accepts only letters, digits and underscores in names, so every other character becomes
// '_'; "hex above range" turns into hex_above_range.
INSTANTIATE_TEST_SUITE_P(Cases, EditValidators, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A filled box reads back as the value it was filled with, bit for bit, while its text is the
// filled one (also after an edit that restores it); any other text is read as typed, and a text
// out of range is still refused.
TEST(FilledFloatBox, KeepsTheValueOnlyWhileItsTextIsTheFilledOne) {
    testsupport::RecordingUiHooks ui;
    QLineEdit edit;
    // 4095.9375 is shown rounded to three decimals as "4095.938". Parsed as typed, that text gives
    // a different float.
    ShowFloatInEdit(&edit, 4095.9375f);
    ASSERT_EQ(edit.text(), "4095.938");
    // The default bounds are wide enough that only parsing and the kept value matter.
    const auto read = [&](float minimum = -1e6f, float maximum = 1e6f) {
        float value = 0;
        return ValidateFloatEdit(&value, &edit, nullptr, minimum, maximum, ui) ? std::optional<float>(value)
                                                                               : std::nullopt;
    };
    EXPECT_EQ(read(), 4095.9375f);
    EXPECT_EQ(UntouchedFloat(&edit), 4095.9375f);
    // A leading blank makes the text differ from the filled one. It is then parsed as typed,
    // giving 4095.938f, and UntouchedFloat has no value.
    edit.setText(" 4095.938");
    EXPECT_EQ(read(), 4095.938f);
    EXPECT_EQ(UntouchedFloat(&edit), std::nullopt);
    // Restoring the exact filled text brings the kept value back.
    edit.setText("4095.938");
    EXPECT_EQ(read(), 4095.9375f);
    // The kept value is still range checked: 4095.9375 lies outside 0..100, so it is refused.
    EXPECT_EQ(read(0, 100), std::nullopt);
    ShowFloatInEdit(&edit, 0.5f);
    EXPECT_EQ(read(), 0.5f);
    // A box that was never filled keeps no value, even with the same text.
    QLineEdit plain;
    plain.setText("4095.938");
    EXPECT_EQ(UntouchedFloat(&plain), std::nullopt);
}

}  // namespace
