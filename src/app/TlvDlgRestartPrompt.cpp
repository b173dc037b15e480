/*
 * Builds the restart question: the fixed text, wrapped, above a right-aligned row of Restart (the
 * default button) and Cancel. Each button ends the dialog with its own code, so exec() returns
 * kRestart or kCancel, and reject maps Esc to kCancel too.
 */
#include "app/TlvDlgRestartPrompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlIds.h"

const DialogDefinition TlvDlgRestartPrompt::kSpec{9503, 0, "Prompt", nullptr, {}, 0, false};

TlvDlgRestartPrompt::TlvDlgRestartPrompt(DialogServices& app, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromLatin1(kText), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* restart = WithId(new QPushButton(QStringLiteral("Restart"), this), kRestart);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancel);
    restart->setDefault(true);
    // The stretch pushes both buttons to the right edge of the row.
    buttons->addStretch();
    buttons->addWidget(restart);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ResizeInDialogUnits(186, 54);
    connect(restart, &QPushButton::clicked, this, [this] { done(kRestart); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}
