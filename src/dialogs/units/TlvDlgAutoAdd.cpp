#include "dialogs/units/TlvDlgAutoAdd.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlIds.h"

const DialogSpec<NoDialogArgs> TlvDlgAutoAdd::kSpec{2101, 0, "Auto Add I/O Point", nullptr, {}, 14001, false};

TlvDlgAutoAdd::TlvDlgAutoAdd(DialogServices& app, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The numbers are only asked for: the up-down arrows of the template set no range and
    // change no text, so plain edits stand for them.
    form->addRow(QStringLiteral("&Index of First Point to Add:"), WithId(new QLineEdit(this), kFirstEdit));
    form->addRow(QStringLiteral("&Number of Points to Add:"), WithId(new QLineEdit(this), kCountEdit));
    layout->addLayout(form);
    AddClosingButtons(layout);
}

std::uint32_t TlvDlgAutoAdd::GetControlHelpId(int controlId) const {
    return controlId == kFirstEdit ? 14004 : controlId == kCountEdit ? 14005 : 0;
}
