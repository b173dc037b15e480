#pragma once
// Reading a number from an edit box in a dialog's OK handler. Each validator trims the box's
// text, checks that it is a number of its kind and lies in minimum..maximum (both included),
// and only then stores it in the caller's variable. On refusal the user is told why (through
// the hooks, naming the field by its label when one is given), the box gets the focus with its
// whole text selected, and the result is false; the caller's variable is left untouched.
//
// Numbers are read in the C locale whatever the user's locale. The integer validators read a
// box as hexadecimal when it tells (TlvInputKindSource) that its input kind is kInputHex; every
// other box is decimal.
//
// Floats are shown in seven significant digits, which do not carry every float: the text read
// back would be a neighbouring value, and an editor confirmed without a change would store a
// value nobody typed. A box filled through ShowFloatInEdit remembers the value with its text;
// while the text is still the filled one, the box reads back as that value bit for bit (also
// through ValidateFloatEdit, which still checks the text first). Any other text is read as typed.

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;

namespace platform {
class UiHooks;
}

// Shows the value in seven significant digits (C locale) and remembers it with the text.
void ShowFloatInEdit(QLineEdit* edit, float value);
// The value the box was filled with while its text is still the filled one; none otherwise.
std::optional<float> UntouchedFloat(const QLineEdit* edit);

// A box may show a stored text otherwise than it is held (a name box turns other characters into
// '_', a length limit cuts). ShowStoredText fills the box and remembers the stored text;
// TextToStore gives it back while the box still shows what it was filled with, else the text as
// typed.
void ShowStoredText(QLineEdit* edit, const std::string& stored);
std::string TextToStore(const QLineEdit* edit);

bool ValidateFloatEdit(float* value, QLineEdit* edit, const char* label, float minimum, float maximum,
                       platform::UiHooks& ui);
bool ValidateIntegerEdit(std::int32_t* value, QLineEdit* edit, const char* label, std::int32_t minimum,
                         std::int32_t maximum, platform::UiHooks& ui);
// A signed decimal text passes the number test and is then refused with the range message.
bool ValidateUnsignedEdit(std::uint32_t* value, QLineEdit* edit, const char* label, std::uint32_t minimum,
                          std::uint32_t maximum, platform::UiHooks& ui);
