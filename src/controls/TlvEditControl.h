#pragma once
// The edit box for names, integers, floating-point and hexadecimal numbers (EditInputKind.h).
// Typed characters outside the kind are dropped; a floating-point box takes one '.', an exponent
// letter only once and after a digit; a hexadecimal box takes 'x' only as the second character
// after a leading 0. A paste into an integer or floating-point box that does not leave a number
// of that kind restores the text from before the paste. The number validators read the kind
// (GetInputKind) to parse the text as hexadecimal at kInputHex.

#include "controls/EditInputKind.h"
#include "controls/TlvFilterEdit.h"

class TlvTalvaneString;

class TlvEditControl : public TlvFilterEdit, public TlvInputKindSource {
public:
    // With a bound text the box starts with it and writes its text back when it goes; the
    // bound text must outlive the box.
    explicit TlvEditControl(int kind, TlvTalvaneString* bound = nullptr, QWidget* parent = nullptr);
    ~TlvEditControl() override;

    void SetInputKind(int kind) { m_kind = kind; }
    int GetInputKind() const override { return m_kind; }

protected:
    void PasteText(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Refuses(QChar c) const;

    int m_kind;
    TlvTalvaneString* m_bound;
};
