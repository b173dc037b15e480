/*
 * Builds either install-choice dialog from its declaration. Each option becomes a radio button
 * followed by indented labels for its lines, and OK writes the index of the chosen option to the
 * caller's int.
 */
#include "tools/TlvDlgInstallChoice.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"

// The first option is button 0 and the second is button 1, so for this declaration OK stores 0 for
// RS-485 and 1 for RS-232.
const TlvDlgInstallChoice::Declaration TlvDlgInstallChoice::kSerial{
    tool_dialogs::kInstallSerialDialog,
    {1008, "Install via RS-485 Connection", {"\xB7 QM-157 and QM-158 brains"}},
    {1007,
     "Install via RS-232 Connection",
     {"\xB7 QM-169, QM-170, and QM-171 brains", "\xB7 QM-142 controller", "\xB7 QM-137, QM-140, and QM-141 brains"}},
};

// Here index 0 is the direct Ethernet install and index 1 is the pass-through install.
const TlvDlgInstallChoice::Declaration TlvDlgInstallChoice::kEthernet{
    tool_dialogs::kInstallEthernetDialog,
    {1005,
     "Install Firmware via Ethernet Connection",
     {"\xB7 Talvane QXR controllers", "\xB7 QM-143 and QM-145 brains",
      "\xB7 QM-169, QM-170, and QM-171 brains (firmware version 5.0 or newer required)", "\xB7 QM-142 controller",
      "\xB7 QM-093 and QM-094 brainboards"}},
    {1006, "Install Firmware via Ethernet Passthrough Connection", {"\xB7 QM-157 and QM-158 brains"}},
};

TlvDlgInstallChoice::TlvDlgInstallChoice(DialogServices& app, const Declaration& declaration, int* choice,
                                         QWidget* parent)
    : TlvSelkinDialog(app, declaration.spec, DialogMode::Configuration, parent), m_choice(choice) {
    setWindowTitle(QString::fromLatin1(declaration.spec.caption));
    auto* layout = new QVBoxLayout(this);
    // Neither button is chosen at first.
    QRadioButton* buttons[2] = {};
    int index = 0;
    // Options are built in declaration order, so buttons[1] is the second option. Both radios
    // share one parent, so checking one unchecks the other.
    for (const Option* option : {&declaration.first, &declaration.second}) {
        auto* radio = WithId(new QRadioButton(QString::fromLatin1(option->text), this), option->id);
        buttons[index++] = radio;
        layout->addWidget(radio);
        for (const char* line : option->lines) {
            auto* label = new QLabel(QString::fromLatin1(line), this);
            // The 24-pixel left margin sets each device line under its radio button's text.
            label->setContentsMargins(24, 0, 0, 0);
            layout->addWidget(label);
        }
        layout->addSpacing(8);
    }
    m_second = buttons[1];
    AddClosingButtons(layout, false);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TlvDlgInstallChoice::accept() {
    // Only the second button is tested. If it is checked the result is 1; if the first is checked,
    // or neither, the result is 0. A null pointer stores nothing, but the dialog still closes with
    // OK.
    if (m_choice) *m_choice = m_second->isChecked() ? 1 : 0;
    TlvSelkinDialog::accept();
}
