#pragma once
// A fixed-width field of hexadecimal or binary digits typed in overwrite mode: each digit
// replaces the one at the caret, the caret jumps over the two-blank gaps between groups of
// eight digits, Backspace only moves left, Space moves right, Delete does nothing, and a key that
// would go beyond the field's width beeps. Enter stays in the field (it does not press a
// dialog's default button); Escape goes on to the list that opened the field, which cancels the
// edit, or to the dialog, which closes. A paste replaces the whole field from the clipboard's text in a few
// fixed forms (see PastedText); any other clipboard text changes nothing.
//
// The hexadecimal field of the dialogs and the hexadecimal and binary cell editors of the lists
// are this one class with different options.

#include <QString>
#include <optional>
#include <vector>

#include "controls/TlvFilterEdit.h"

struct OverwriteFieldOptions {
    enum class Digits { Hex, Binary };

    Digits digits = Digits::Hex;
    int width = 8;          // the field's length in characters
    std::vector<int> gaps;  // positions of the first blank of each two-blank gap
    bool upperCase = false; // typed hexadecimal letters become capitals

    // Width -1 is taken from the text: empty gives 8, 1 to 8 characters their length, longer
    // texts 18 (hexadecimal, "XXXXXXXX  XXXXXXXX") or 38 (binary, four groups of eight).
    // The grouped widths get their gaps.
    static OverwriteFieldOptions Hex(int width, const QString& text = QString(), bool upperCase = false);
    static OverwriteFieldOptions Binary(int width, const QString& text = QString());

    static constexpr int kGroup = 8;  // digits per group of a grouped field
    bool Grouped() const { return !gaps.empty(); }
    int Groups() const { return static_cast<int>(gaps.size()) + 1; }
};

class TlvOverwriteField : public TlvFilterEdit {
public:
    explicit TlvOverwriteField(const OverwriteFieldOptions& options, QWidget* parent = nullptr);

    const OverwriteFieldOptions& Options() const { return m_options; }
    int FieldWidth() const { return m_options.width; }

    // The field that a paste of clipboard text gives, or none when the text is not one of the
    // paste forms. Hexadecimal: two words of at most 8 digits (an optional 0x each), read as two
    // 32-bit values when either has more than 4 digits, else as the two 16-bit halves of one
    // value; or one word, one value. Binary: one to four words of at most 8 binary digits, the
    // last word going to the last group. A grouped field shows every group padded with zeros; a
    // field of one group shows the value (the first of two 32-bit values) padded with zeros to
    // its width (a longer value keeps its first digits); binary groups that do not fit the field
    // are refused.
    static std::optional<QString> PastedText(const QString& clipboard, const OverwriteFieldOptions& options);

protected:
    void PasteText(const QString& text) override;
    bool AllowsFreeEditing() const override { return false; }
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsDigit(QChar c) const;
    int GapAt(int position) const;  // the gap whose blanks hold position, or -1
    void Overwrite(QChar c);

    OverwriteFieldOptions m_options;
};
