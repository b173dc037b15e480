/*
 * Builds the "Move PID Loop To" window: a unit list and a point list side by side, then three rows
 * that each pair a read-only box with its Input, Output or Setpoint button, then the closing
 * buttons. The constructor fills neither list and connects no row button.
 */
#include "dialogs/units/TlvDlgMovePID.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlIds.h"

const DialogSpec<NoDialogArgs> TlvDlgMovePID::kSpec{951, 0, "Move PID Loop To", "Move PID", {}, 7501, true};

TlvDlgMovePID::TlvDlgMovePID(DialogServices& app, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* units = WithId(new QListWidget(this), kUnits);
    auto* points = WithId(new QListWidget(this), kPoints);
    grid->addWidget(WithId(new QLabel(QStringLiteral("I/O &Units:"), this), 1859), 0, 0);
    grid->addWidget(units, 1, 0);
    grid->addWidget(WithId(new QLabel(QStringLiteral("&Points:"), this), 1860), 0, 1);
    grid->addWidget(points, 1, 1);
    layout->addLayout(grid, 1);
    auto* boxes = new QGridLayout;
    const struct {
        int button, text;
        const char* caption;
    } rows[] = {{kInput, kInputText, "&Input"}, {kOutput, kOutputText, "&Output"}, {kSetpoint, kSetpointText, "&Setpoint"}};
    // Row r of the table becomes grid row r, with the box in column 0 and its button in column 1.
    for (int r = 0; r < 3; ++r) {
        auto* box = WithId(new QLineEdit(this), rows[r].text);
        box->setReadOnly(true);
        boxes->addWidget(box, r, 0);
        boxes->addWidget(WithId(new QPushButton(QString::fromLatin1(rows[r].caption), this), rows[r].button), r, 1);
    }
    layout->addLayout(boxes);
    AddClosingButtons(layout);
}

// The two list labels (1859, 1860) and OK and Cancel (1, 2) fall outside this range, so they get
// 0.
std::uint32_t TlvDlgMovePID::GetControlHelpId(int controlId) const {
    // 1851 .. 1858 have the topics 7502 .. 7509.
    return controlId >= kUnits && controlId <= kSetpointText ? static_cast<std::uint32_t>(7502 + controlId - kUnits)
                                                             : 0u;
}
