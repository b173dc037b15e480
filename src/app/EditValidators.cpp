/*
 * Implements the edit-box validators and the helpers that remember a filled value. Each validator
 * trims the text and tests its characters with IsNumberText. It then checks the range on the text
 * through the TlvTalvaneString checks, and only after that converts the number. A refusal goes
 * through Refuse, which shows the message, selects the text and focuses the box. The float and
 * stored-text helpers keep the filled text and the original value as dynamic properties on the
 * QLineEdit. A later read compares the current text with the filled one to decide whether to give
 * back the remembered value.
 */
#include "app/EditValidators.h"

#include <QLineEdit>
#include <QVariant>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "app/DialogServices.h"
#include "controls/EditInputKind.h"
#include "controls/TextCodec.h"
#include "framework/util/ConversionUtils.h"
#include "framework/util/NumberTextChecks.h"
#include "model/TlvAnalogScaling.h"
#include "platform/UiHooks.h"

namespace {

// The messages of one validator: with a label ("%s" stands first) and without.
struct Messages {
    // The label forms begin with a space because the label is prepended directly: label "Gain"
    // gives "Gain must be a valid floating point value."
    const char* notNumberLabel;
    const char* notNumber;
    const char* rangeLabel;  // "<label>" then this, then "<min> to <max>."
    const char* range;       // this, then "<min> to <max>."
};

constexpr Messages kFloatMessages{
    " must be a valid floating point value.", "Please enter a valid floating point value.",
    " must be a valid floating point value in the range of ", "Please enter a valid floating point value in the range of "};
constexpr Messages kIntegerMessages{
    " must be a valid signed long integer value.", "Please enter a valid integer value.",
    " must be a valid integer in the range of ", "Please enter a valid integer value in the range of "};
constexpr Messages kUnsignedMessages{
    " must be a valid unsigned long integer value.", "Please enter a valid unsigned integer value.",
    " must be a valid unsigned integer value in the range of ",
    "Please enter a valid unsigned integer value in the range of "};

// Where a box filled with a float keeps the text and the value.
constexpr const char* kFilledText = "filledFloatText";
constexpr const char* kFilledStoredText = "filledStoredText";
constexpr const char* kStoredText = "storedText";
constexpr const char* kFilledValue = "filledFloatValue";

// Returns false in every case, so a validator can return its result directly.
bool Refuse(QLineEdit* edit, platform::UiHooks& ui, std::string message) {
    ui.Message(message, DialogServices::kCaption, platform::MessageIcon::None, platform::Buttons::Ok);
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool RefuseNotNumber(QLineEdit* edit, platform::UiHooks& ui, const char* label, const Messages& messages) {
    return Refuse(edit, ui, label ? std::string(label) + messages.notNumberLabel : std::string(messages.notNumber));
}

bool RefuseRange(QLineEdit* edit, platform::UiHooks& ui, const char* label, const Messages& messages,
                 const std::string& minimum, const std::string& maximum) {
    std::string text = label ? std::string(label) + messages.rangeLabel : std::string(messages.range);
    return Refuse(edit, ui, text + minimum + " to " + maximum + ".");
}

std::string TrimmedText(const QLineEdit* edit) { return ToBytes(edit->text().trimmed()); }

// Only a box whose class also derives from TlvInputKindSource can be read as hex; a plain
// QLineEdit fails the cast and is read as decimal.
bool IsHexBox(const QLineEdit* edit) {
    const auto* source = dynamic_cast<const TlvInputKindSource*>(edit);
    return source && source->GetInputKind() == kInputHex;
}

// Succeeds only when the whole text is consumed, so "12x" fails. from_chars ignores the locale.
template <typename T>
bool ReadDecimal(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void ShowFloatInEdit(QLineEdit* edit, float value) {
    if (!edit) return;
    edit->setText(QString::fromLatin1(FormatScaleValue(value)));
    // The text as the box holds it (a length limit may have cut it) is the one that counts.
    edit->setProperty(kFilledText, edit->text());
    edit->setProperty(kFilledValue, QVariant::fromValue(value));
}

std::optional<float> UntouchedFloat(const QLineEdit* edit) {
    if (!edit) return std::nullopt;
    const QVariant filled = edit->property(kFilledText);
    // A box that was never filled, or whose text changed since the fill, gives no value.
    if (!filled.isValid() || filled.toString() != edit->text()) return std::nullopt;
    return edit->property(kFilledValue).value<float>();
}

void ShowStoredText(QLineEdit* edit, const std::string& stored) {
    if (!edit) return;
    edit->setText(FromBytes(stored));
    edit->setProperty(kFilledStoredText, edit->text());
    edit->setProperty(kStoredText, QByteArray::fromStdString(stored));
}

std::string TextToStore(const QLineEdit* edit) {
    if (!edit) return {};
    const QVariant filled = edit->property(kFilledStoredText);
    // The stored bytes come back only while the box shows exactly the filled text; any edit
    // switches to the typed text.
    if (filled.isValid() && filled.toString() == edit->text()) return edit->property(kStoredText).toByteArray().toStdString();
    return ToBytes(edit->text());
}

bool ValidateFloatEdit(float* value, QLineEdit* edit, const char* label, float minimum, float maximum,
                       platform::UiHooks& ui) {
    if (!edit) return false;
    std::string text = TrimmedText(edit);
    std::string_view number = text;
    if (!IsNumberText(number, kNumberFloat)) return RefuseNotNumber(edit, ui, label, kFloatMessages);
    // A leading '+' is part of the number as the user wrote it; the reader does not take one.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
    // A text of number characters that denotes no number ("-", ".") is not a number; one too
    // large for a float is out of range.
    float read = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || end != number.data() + number.size())
        return RefuseNotNumber(edit, ui, label, kFloatMessages);
    // A typed number too small for a float is out of range too: it would be stored as 0 or a few
    // digits. A stored value shown untouched is kept as it is.
    const std::optional<float> kept = UntouchedFloat(edit);
    // The range test runs on the trimmed text, including any leading '+', not on the parsed value.
    TlvTalvaneString checked(text);
    // An untouched box skips the result_out_of_range and FloatHoldsValue tests, so a remembered
    // value passes a confirm without a change; the text range test still applies to it.
    if (!IsFloatTextInRange(checked, minimum, maximum) ||
        (!kept && (ec == std::errc::result_out_of_range || !FloatHoldsValue(read))))
        return RefuseRange(edit, ui, label, kFloatMessages, FormatScaleValue(minimum), FormatScaleValue(maximum));
    // A kept value is returned bit for bit in place of the parsed neighbour.
    if (value) *value = kept.value_or(read);
    return true;
}

bool ValidateIntegerEdit(std::int32_t* value, QLineEdit* edit, const char* label, std::int32_t minimum,
                         std::int32_t maximum, platform::UiHooks& ui) {
    if (!edit) return false;
    const std::string text = TrimmedText(edit);
    const bool hex = IsHexBox(edit);
    if (!IsNumberText(text, hex ? kNumberHex : kNumberSigned)) return RefuseNotNumber(edit, ui, label, kIntegerMessages);
    TlvTalvaneString checked(text);
    // The range is checked on the text before anything is read, so an overlong number is refused
    // with the range message and never converted.
    const bool inRange = hex ? IsHexTextInRange(checked, minimum, maximum) : IsSignedTextInRange(checked, minimum, maximum);
    if (!inRange)
        return RefuseRange(edit, ui, label, kIntegerMessages, std::to_string(minimum), std::to_string(maximum));
    std::int32_t read = 0;
    if (hex)
        read = static_cast<std::int32_t>(HexTextNumber(text));
    else
        ReadDecimal(std::string_view(text), read);
    if (value) *value = read;
    return true;
}

bool ValidateUnsignedEdit(std::uint32_t* value, QLineEdit* edit, const char* label, std::uint32_t minimum,
                          std::uint32_t maximum, platform::UiHooks& ui) {
    if (!edit) return false;
    const std::string text = TrimmedText(edit);
    const bool hex = IsHexBox(edit);
    if (!IsNumberText(text, hex ? kNumberHex : kNumberSigned))
        return RefuseNotNumber(edit, ui, label, kUnsignedMessages);
    TlvTalvaneString checked(text);
    const bool inRange =
        hex ? IsUnsignedHexTextInRange(checked, minimum, maximum) : IsUnsignedTextInRange(checked, minimum, maximum);
    if (!inRange)
        return RefuseRange(edit, ui, label, kUnsignedMessages, std::to_string(minimum), std::to_string(maximum));
    std::uint32_t read = 0;
    // A hex box skips ReadDecimal and takes HexTextNumber's reading as is.
    if (hex)
        read = HexTextNumber(text);
    else
        ReadDecimal(std::string_view(text), read);
    if (value) *value = read;
    return true;
}
