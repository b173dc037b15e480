/*
 * Each binding method looks up its control by id and returns silently when the control is missing
 * or of another widget type. Otherwise it appends a pair of lambdas: one shows the member, one
 * reads it back. The lambdas hold the widget pointer and a reference to the member, so both must
 * outlive any later Load or Save. Save runs the readers in declaration order and stops at the
 * first one that returns false; Refuse produces that false after warning the user and selecting
 * the box.
 */
#include "app/TlvDataExchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/DialogServices.h"
#include "app/EditValidators.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "framework/util/ConversionUtils.h"
#include "model/IoUnitChecks.h"
#include "platform/UiHooks.h"

namespace {

// Optional sign, then decimal digits.
bool ParseInteger(const QString& text, long long& value) {
    // At most 18 digits keeps the text below the long long limit, so toLongLong cannot overflow
    // and the range check against int comes afterwards. "+007" is accepted as 7, while an empty
    // text or "1.0" is rejected.
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!kInteger.match(text).hasMatch()) return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool ParseFloat(const QString& text, double& value) {
    // Parsing in the C locale means '.' is the decimal point; group separators are refused, so
    // "1,000" fails, while exponents such as "1e3" parse.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = c.toDouble(text, &ok);
    // "inf" and "nan" are words, not numbers a box takes.
    return ok && std::isfinite(value);
}

}  // namespace

QWidget* TlvDataExchange::Control(int controlId) const { return FindControl(m_dialog, controlId); }

std::string TlvDataExchange::IntegerMessage(int minimum, int maximum) {
    // 96 bytes hold the fixed text of 38 characters plus two ints of at most 11 characters each.
    char text[96];
    std::snprintf(text, sizeof text, "Please enter an integer between %d and %d.", minimum, maximum);
    return text;
}

std::string TlvDataExchange::FloatMessage(float minimum, float maximum) {
    // The C locale's decimal point whatever the user's locale: format by hand with Qt's C locale.
    const QLocale c = QLocale::c();
    // 'g' with 7 significant digits prints 0.5 as "0.5" and 100000000 as "1e+08".
    return "Please enter a number between " + ToBytes(c.toString(minimum, 'g', 7)) + " and " +
           ToBytes(c.toString(maximum, 'g', 7)) + ".";
}

void TlvDataExchange::RestrictToPrintable(QLineEdit* edit, int maxLength) {
    // Allows space through tilde and 0xA0 through 0xFF, so C0 controls, DEL and 0x80 to 0x9F are
    // blocked. The validator is parented to the edit, which deletes it.
    static const QRegularExpression kPrintable(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]*"));
    edit->setValidator(new QRegularExpressionValidator(kPrintable, edit));
    edit->setMaxLength(maxLength);
}

// Always returns false, so a save lambda can end with return Refuse(...) and stop Save.
bool TlvDataExchange::Refuse(QLineEdit* edit, const std::string& message) {
    m_ui.Message(message, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

// The length limit and character filter are installed once, at binding time. On Save a text with a
// control character is refused and the member keeps its old value.
void TlvDataExchange::Text(int controlId, std::string& member, int maxLength) {
    auto* edit = qobject_cast<QLineEdit*>(Control(controlId));
    if (edit == nullptr) return;
    RestrictToPrintable(edit, maxLength);
    // Left as it was filled, the stored text stays (the box may show it otherwise).
    m_bindings.push_back({[edit, &member] { ShowStoredText(edit, member); },
                          [this, edit, &member] {
                              std::string text = TextToStore(edit);
                              if (HasControlCharacter(text)) return Refuse(edit, kControlCharacter);
                              member = std::move(text);
                              return true;
                          }});
}

void TlvDataExchange::Integer(int controlId, int& member, int minimum, int maximum, Condition inUse) {
    auto* edit = qobject_cast<QLineEdit*>(Control(controlId));
    if (edit == nullptr) return;
    // A condition that does not hold skips the box entirely; it reports success and leaves the
    // member alone.
    m_bindings.push_back({[edit, &member] { edit->setText(QString::number(member)); },
                          [this, edit, &member, minimum, maximum, inUse = std::move(inUse)] {
                              if (inUse && !inUse()) return true;
                              long long value = 0;
                              if (!ParseInteger(edit->text().trimmed(), value)) return Refuse(edit, kNotInteger);
                              // The range is checked on the long long before narrowing, so a typed
                              // 5000000000 is refused rather than wrapped. With minimum 0 and
                              // maximum 100, "150" gives "Please enter an integer between 0 and
                              // 100."
                              if (value < minimum || value > maximum)
                                  return Refuse(edit, IntegerMessage(minimum, maximum));
                              member = static_cast<int>(value);
                              return true;
                          }});
}

void TlvDataExchange::Float(int controlId, float& member, float minimum, float maximum, Condition inUse) {
    auto* edit = qobject_cast<QLineEdit*>(Control(controlId));
    if (edit == nullptr) return;
    m_bindings.push_back({[edit, &member] { ShowFloatInEdit(edit, member); },
                          [this, edit, &member, minimum, maximum, inUse = std::move(inUse)] {
                              if (inUse && !inUse()) return true;
                              double value = 0;
                              if (!ParseFloat(edit->text().trimmed(), value)) return Refuse(edit, kNotNumber);
                              // A typed value too small for a float would be stored as 0 or a few
                              // digits; a stored value shown untouched is kept as it is.
                              const std::optional<float> kept = UntouchedFloat(edit);
                              // The range test is written as a negated conjunction so a comparison
                              // that fails for any reason counts as out of range. The float-fit
                              // test applies only to a typed value, not to one kept untouched.
                              if (!(value >= minimum && value <= maximum) || (!kept && !FloatHoldsValue(value)))
                                  return Refuse(edit, FloatMessage(minimum, maximum));
                              // An untouched box stores the kept float exactly; otherwise the
                              // parsed double is narrowed.
                              member = kept.value_or(static_cast<float>(value));
                              return true;
                          }});
}

// Ids whose control is missing are dropped, so indices count only the buttons found. Load checks
// the button at the member's index and unchecks the rest; an out-of-range member leaves none
// checked. Save takes the last checked button, or -1 if none is checked, and never refuses.
void TlvDataExchange::Radio(std::initializer_list<int> controlIds, int& member) {
    std::vector<QAbstractButton*> buttons;
    for (const int id : controlIds)
        if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) buttons.push_back(button);
    if (buttons.empty()) return;
    m_bindings.push_back({[buttons, &member] {
                              for (std::size_t i = 0; i < buttons.size(); ++i)
                                  buttons[i]->setChecked(static_cast<int>(i) == member);
                          },
                          [buttons, &member] {
                              member = -1;
                              for (std::size_t i = 0; i < buttons.size(); ++i)
                                  if (buttons[i]->isChecked()) member = static_cast<int>(i);
                              return true;
                          }});
}

// Any non-zero member shows as checked; Save always writes 0 or 1.
void TlvDataExchange::Check(int controlId, int& member) {
    auto* box = qobject_cast<QAbstractButton*>(Control(controlId));
    if (box == nullptr) return;
    m_bindings.push_back({[box, &member] { box->setChecked(member != 0); },
                          [box, &member] {
                              member = box->isChecked() ? 1 : 0;
                              return true;
                          }});
}

// The index is stored as the combo reports it, -1 when nothing is selected; this binding never
// refuses.
void TlvDataExchange::ComboIndex(int controlId, int& member) {
    auto* combo = qobject_cast<QComboBox*>(Control(controlId));
    if (combo == nullptr) return;
    m_bindings.push_back({[combo, &member] { combo->setCurrentIndex(member); },
                          [combo, &member] {
                              member = combo->currentIndex();
                              return true;
                          }});
}

// Runs every load lambda in declaration order; no refusal is possible here.
void TlvDataExchange::Load() const {
    for (const Binding& binding : m_bindings) binding.load();
}

// Stops at the first refusal, and members whose bindings came earlier keep the values already
// written.
bool TlvDataExchange::Save() {
    for (const Binding& binding : m_bindings)
        if (!binding.save()) return false;
    return true;
}
