#pragma once
// Binds a dialog's controls to its members both ways, declared once per dialog: edit boxes (free
// text with a length limit, integers and floats with their ranges), radio groups, check boxes
// and drop-down lists. Load shows the members; Save reads every bound control back, in the order
// the bindings were declared, and stops at the first refusal: one message says why, the box
// gets the focus with its text selected, the members read so far keep their new values and the
// dialog stays open (Save returns false).
//
// Numbers are read and shown in the C locale. A free-text box takes printable Latin-1
// characters only, so no line break, tab or other control character can be typed or pasted
// into a text the tag database file keeps; one that got there otherwise (set by code) is
// refused on Save by the file's own rule.
//
// Controls are found by their ids (ControlIds.h); a binding whose control is missing does
// nothing.
//
// A number box that the dialog shows only while a choice is made (a default value behind its
// "Yes", a feature's timing) takes that choice as its condition: while it does not hold, Save
// leaves the box unread and the member as it was, so a value the user cannot reach neither
// blocks OK nor is replaced.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace platform {
class UiHooks;
}

class TlvDataExchange {
public:
    TlvDataExchange(QWidget* dialog, platform::UiHooks& ui) : m_dialog(dialog), m_ui(ui) {}

    // A free-text box of at most maxLength characters (Latin-1 bytes in the member).
    void Text(int controlId, std::string& member, int maxLength);
    // Whether a box is in use now (see above); an empty condition always holds.
    using Condition = std::function<bool()>;
    // A decimal integer in minimum..maximum.
    void Integer(int controlId, int& member, int minimum, int maximum, Condition inUse = {});
    // A floating point number in minimum..maximum; an untouched box keeps the member bit for bit
    // (EditValidators.h).
    void Float(int controlId, float& member, float minimum, float maximum, Condition inUse = {});
    // A radio group: the member is the index of the checked button in the list (-1: none).
    void Radio(std::initializer_list<int> controlIds, int& member);
    // A check box: 1 checked, 0 not.
    void Check(int controlId, int& member);
    // A drop-down list's selected index (-1: none).
    void ComboIndex(int controlId, int& member);

    void Load() const;
    bool Save();

    // Makes an edit box take printable Latin-1 only, at most maxLength characters.
    static void RestrictToPrintable(QLineEdit* edit, int maxLength);

    // The texts of the refusals.
    static std::string IntegerMessage(int minimum, int maximum);
    static std::string FloatMessage(float minimum, float maximum);
    static constexpr const char* kNotInteger = "Please enter an integer.";
    static constexpr const char* kNotNumber = "Please enter a number.";
    static constexpr const char* kControlCharacter =
        "Please enter the text without line breaks, tabs or other control characters.";

private:
    struct Binding {
        std::function<void()> load;
        std::function<bool()> save;
    };
    QWidget* Control(int controlId) const;
    bool Refuse(QLineEdit* edit, const std::string& message);

    QWidget* m_dialog;
    platform::UiHooks& m_ui;
    std::vector<Binding> m_bindings;
};
