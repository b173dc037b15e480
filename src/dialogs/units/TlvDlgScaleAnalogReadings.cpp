/*
 * Builds the custom scaling dialog: a units edit above two group boxes (lower and upper value),
 * each with an actual and a scaled edit and a read-only units field beside each. The constructor
 * fills every field from the referenced scaling set, and a focus-out filter on the units edit
 * copies its text into both scaled-units fields. accept() gathers the units text and the four
 * value texts, each with an untouched flag, and passes them with the scaling set to
 * ApplyCustomScale. It closes only when nothing is refused; on a refusal it shows the message and
 * focuses and selects the field named.
 */
#include "dialogs/units/TlvDlgScaleAnalogReadings.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/EditValidators.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"

namespace {

// The cast is unchecked, so the id must name one of the QLineEdits created in the constructor.
QLineEdit* Edit(const QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }

}  // namespace

const DialogSpec<ScaleAnalogReadingsArgs> TlvDlgScaleAnalogReadings::kSpec{1501, 0, "Scale Analog Readings", nullptr, {}, 11501, false};

TlvDlgScaleAnalogReadings::TlvDlgScaleAnalogReadings(DialogServices& app, TlvAnalogScaling& scaling, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_scaling(scaling) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QGridLayout;
    auto* units = WithId(new QLineEdit(this), kUnits);
    TlvDataExchange::RestrictToPrintable(units, 255);
    auto* unitsLabel = new QLabel(QStringLiteral("Scaled &Units:"), this);
    unitsLabel->setBuddy(units);
    top->addWidget(unitsLabel, 0, 0);
    top->addWidget(units, 0, 1);
    layout->addLayout(top);

    // One table entry per group box: its title, the two captions (mnemonic letters differ across
    // groups so each Alt key stays unique) and the four control ids.
    const struct {
        const char* title;
        const char* actual;
        const char* scaled;
        int actualId, scaledId, actualUnitsId, scaledUnitsId;
    } groups[] = {{"Lower Value", "&Actual:", "&Scaled:", kLowerActual, kLowerScaled, kLowerActualUnits,
                   kLowerScaledUnits},
                  {"Upper Value", "A&ctual:", "Scale&d:", kUpperActual, kUpperScaled, kUpperActualUnits,
                   kUpperScaledUnits}};
    for (const auto& g : groups) {
        auto* group = new QGroupBox(QString::fromLatin1(g.title), this);
        auto* grid = new QGridLayout(group);
        const struct {
            const char* label;
            int editId, unitsId;
        } rows[] = {{g.actual, g.actualId, g.actualUnitsId}, {g.scaled, g.scaledId, g.scaledUnitsId}};
        for (int r = 0; r < 2; ++r) {
            auto* edit = WithId(new QLineEdit(group), rows[r].editId);
            auto* label = new QLabel(QString::fromLatin1(rows[r].label), group);
            label->setBuddy(edit);
            auto* unitsField = WithId(new QLineEdit(group), rows[r].unitsId);
            // The units fields only mirror units text: they are read-only and skipped by Tab.
            unitsField->setReadOnly(true);
            unitsField->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(label, r, 0);
            grid->addWidget(edit, r, 1);
            grid->addWidget(unitsField, r, 2);
        }
        layout->addWidget(group);
    }

    AddClosingButtons(layout);

    units->setText(FromBytes(m_scaling.units));
    // Scaled columns show the user's units and actual columns the scaling set's default units;
    // only the scaled pair is later refreshed by OnKillFocusUnits.
    for (const int id : {kLowerScaledUnits, kUpperScaledUnits}) Edit(this, id)->setText(FromBytes(m_scaling.units));
    for (const int id : {kLowerActualUnits, kUpperActualUnits}) Edit(this, id)->setText(FromBytes(m_scaling.defaultUnits));
    ShowFloatInEdit(Edit(this, kLowerActual), m_scaling.lowerActual);
    ShowFloatInEdit(Edit(this, kLowerScaled), m_scaling.lowerScaled);
    ShowFloatInEdit(Edit(this, kUpperActual), m_scaling.upperActual);
    ShowFloatInEdit(Edit(this, kUpperScaled), m_scaling.upperScaled);
    units->installEventFilter(this);
}

bool TlvDlgScaleAnalogReadings::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed: after the copy it always goes on to the base filter.
    if (event->type() == QEvent::FocusOut && watched == FindControl(this, kUnits)) OnKillFocusUnits();
    return TlvSelkinDialog::eventFilter(watched, event);
}

void TlvDlgScaleAnalogReadings::OnKillFocusUnits() {
    const QString units = Edit(this, kUnits)->text();
    for (const int id : {kLowerScaledUnits, kUpperScaledUnits}) Edit(this, id)->setText(units);
}

void TlvDlgScaleAnalogReadings::accept() {
    TlvScaleEntry entry;
    entry.units = ToBytes(Edit(this, kUnits)->text());
    const int ids[4] = {kLowerActual, kLowerScaled, kUpperActual, kUpperScaled};
    for (int i = 0; i < 4; ++i) {
        entry.values[static_cast<std::size_t>(i)] = ToBytes(Edit(this, ids[i])->text());
        // kept[i] holds UntouchedFloat for the same edit whose text went into values[i], so both
        // arrays share the order of ids.
        entry.kept[static_cast<std::size_t>(i)] = UntouchedFloat(Edit(this, ids[i]));
    }
    const TlvScaleRefusal refusal = ApplyCustomScale(m_scaling, entry);
    if (refusal.Refused()) {
        App().Ui().Message(refusal.message, DialogServices::kCaption, platform::MessageIcon::None,
                           platform::Buttons::Ok);
        // refusal.field is either kUnits or an index into ids in packing order, e.g. field 2
        // focuses kUpperActual; returning without accept keeps the dialog open.
        QLineEdit* edit = Edit(this, refusal.field == TlvScaleRefusal::kUnits ? kUnits : ids[refusal.field]);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return;
    }
    TlvSelkinDialog::accept();
}
