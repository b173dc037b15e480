#pragma once
// The name field of the editors: letters, digits and '_' only. A typed blank becomes '_', other
// characters are dropped, and after every change (a paste or a text set by code included) every
// character that is neither a letter, a digit nor '_' becomes '_'.

#include "controls/TlvFilterEdit.h"

class TlvAlphaNumericEditControl : public TlvFilterEdit {
public:
    explicit TlvAlphaNumericEditControl(QWidget* parent = nullptr);

    // The text with every character other than ASCII letters, digits and '_' replaced by '_'.
    static QString NameCharacters(const QString& text);

protected:
    void PasteText(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Normalise();
};
