/*
 * Builds and drives the analog input calibration dialog. The constructor creates the automatic
 * group with its Offset and Gain radios, the Set, Close and More buttons, and the hidden manual
 * group, and binds m_selection, m_offset and m_gain through a data exchange. Each device action
 * goes through RunAction, which copies the settings and target into a job on the runner, marks the
 * dialog busy and handles the result when the job completes. done() defers closing while a job
 * runs: it asks the job to stop and lets the completion handler close the dialog.
 */
#include "dialogs/units/TlvDlgCalibrate.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cfloat>
#include <cstdio>

#include "app/DialogServices.h"
#include "app/DeviceJobRunner.h"
#include "app/EditValidators.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "model/TlvAnalogScaling.h"

namespace {

// Creates a label with a control id so that FindControl can enable or disable it later.
QLabel* Label(QWidget* parent, const char* text, int id) {
    return WithId(new QLabel(QString::fromLatin1(text), parent), id);
}

}  // namespace

const DialogDefinition TlvDlgCalibrate::kSpec{5801, 0, "Calibrate Analog Input", nullptr, {}, 0, false};

TlvDlgCalibrate::TlvDlgCalibrate(DialogServices& app, TlvCalibrationTarget target, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_target(std::move(target)) {
    BuildControls();
    m_runner = std::make_unique<DeviceJobRunner>(this);
    // snprintf cuts a long point name to the 400-byte buffer instead of overrunning it. For point
    // "T1", module 2, point 3 the title reads "Calibrate Analog Input - T1 (Module 2, Point 3)".
    char title[400];
    std::snprintf(title, sizeof title, "%s - %s (Module %d, Point %d)", kSpec.caption, m_target.pointName.c_str(),
                  m_target.module, m_target.channel);
    setWindowTitle(FromBytes(title));
    // Selection 0 makes Load check the Offset radio. Collapsing the panel then sets the button
    // texts and does not start a device read.
    m_selection = 0;
    m_exchange->Load();
    ShowManualPanel(false);
}

// The runner is released in the body, while every member and the dialog itself are still whole.
TlvDlgCalibrate::~TlvDlgCalibrate() { m_runner.reset(); }

void TlvDlgCalibrate::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // With a fixed-size constraint, the dialog resizes itself when the manual group is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* automatic = WithId(new QGroupBox(QStringLiteral("Automatically Calculate"), this), kAutomaticGroup);
    auto* grid = new QGridLayout(automatic);
    auto* offset = WithId(new QRadioButton(QStringLiteral("Offset - "), automatic), kOffsetRadio);
    auto* gain = WithId(new QRadioButton(QStringLiteral("Gain   - "), automatic), kGainRadio);
    grid->addWidget(offset, 0, 0);
    grid->addWidget(Label(automatic, "Use a calibrator to input the signal corresponding to zero Engineering Units",
                          kOffsetHint),
                    0, 1);
    grid->addWidget(gain, 1, 0);
    grid->addWidget(Label(automatic,
                          "Use a calibrator to input the signal corresponding to the point's maximum nominal value",
                          kGainHint),
                    1, 1);
    grid->addWidget(Label(automatic, "NOTE: You must set the Offset first.", kNote), 2, 0, 1, 2);
    // The group ids 0 and 1 are the values m_selection takes. A click re-reads the controls, so
    // the Set button text follows the chosen radio.
    auto* radios = new QButtonGroup(this);
    radios->addButton(offset, 0);
    radios->addButton(gain, 1);
    connect(radios, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    layout->addWidget(automatic);

    auto* buttons = new QHBoxLayout;
    m_set = WithId(new QPushButton(QStringLiteral("&Set Offset"), this), kSet);
    m_set->setDefault(true);
    m_close = WithId(new QPushButton(QStringLiteral("Close"), this), kClose);
    m_more = WithId(new QPushButton(QStringLiteral("More >>"), this), kMore);
    buttons->addWidget(m_set);
    buttons->addWidget(m_close);
    buttons->addStretch();
    buttons->addWidget(m_more);
    layout->addLayout(buttons);
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });
    // Close goes through reject() into done(), which holds the close back while a job is running.
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_more, &QPushButton::clicked, this, [this] { OnMore(); });

    m_manualGroup = WithId(new QGroupBox(QStringLiteral("Manually Set"), this), kManualGroup);
    auto* manual = new QGridLayout(m_manualGroup);
    auto* offsetEdit = WithId(new QLineEdit(m_manualGroup), kOffsetEdit);
    auto* gainEdit = WithId(new QLineEdit(m_manualGroup), kGainEdit);
    manual->addWidget(Label(m_manualGroup, "Offset:", kOffsetLabel), 0, 0);
    manual->addWidget(offsetEdit, 0, 1);
    manual->addWidget(Label(m_manualGroup, "Gain:", kGainLabel), 1, 0);
    manual->addWidget(gainEdit, 1, 1);
    layout->addWidget(m_manualGroup);

    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    // m_selection 0 checks Offset and 1 checks Gain. Both floats accept the whole finite float
    // range.
    m_exchange->Radio({kOffsetRadio, kGainRadio}, m_selection);
    m_exchange->Float(kOffsetEdit, m_offset, -FLT_MAX, FLT_MAX);
    m_exchange->Float(kGainEdit, m_gain, -FLT_MAX, FLT_MAX);
}

bool TlvDlgCalibrate::IsBusy() const { return m_runner && m_runner->IsBusy(); }

// When neither radio is checked, m_selection keeps its value.
void TlvDlgCalibrate::ReadControlsLeniently() {
    if (auto* offset = static_cast<QRadioButton*>(FindControl(this, kOffsetRadio)); offset->isChecked())
        m_selection = 0;
    else if (static_cast<QRadioButton*>(FindControl(this, kGainRadio))->isChecked())
        m_selection = 1;
    for (const auto& [id, member] : {std::pair{kOffsetEdit, &m_offset}, std::pair{kGainEdit, &m_gain}}) {
        const auto* edit = static_cast<QLineEdit*>(FindControl(this, id));
        double value = 0.0;
        // A value from UntouchedFloat is taken as it is. Otherwise the text is parsed, and if that
        // fails the member stays unchanged: "abc" in the gain edit leaves m_gain at 1.0.
        if (const auto kept = UntouchedFloat(edit))
            *member = *kept;
        else if (ParseScaleNumber(ToBytes(edit->text()), value))
            *member = static_cast<float>(value);
    }
}

// The controls are read first so that the Set text below uses the current radio.
void TlvDlgCalibrate::UpdateControls() {
    ReadControlsLeniently();
    const bool manual = m_manual != 0;
    // The manual group and its edits are enabled only in manual mode, and the automatic group,
    // radios and hints only outside it. The note and the manual labels are in neither list, so
    // this code never changes their state.
    for (const int id : {int(kManualGroup), int(kOffsetEdit), int(kGainEdit)}) FindControl(this, id)->setEnabled(manual);
    for (const int id : {int(kAutomaticGroup), int(kOffsetRadio), int(kGainRadio), int(kOffsetHint), int(kGainHint)})
        FindControl(this, id)->setEnabled(!manual);
    // In manual mode this text is left alone, because OnControlFocus sets it from the focused
    // edit.
    if (!manual) m_set->setText(m_selection == 1 ? QStringLiteral("&Set Gain") : QStringLiteral("&Set Offset"));
}

void TlvDlgCalibrate::ShowManualPanel(bool expand) {
    m_more->setText(expand ? QStringLiteral("<< Less") : QStringLiteral("More >>"));
    m_manualGroup->setVisible(expand);
    UpdateControls();
    if (!expand) return;
    // Opening the panel focuses the edit for the current selection and reads the device's present
    // offset and gain. On success they are loaded into the edits; on failure the message is shown.
    FindControl(this, m_selection == 0 ? kOffsetEdit : kGainEdit)->setFocus(Qt::OtherFocusReason);
    RunAction([](const TlvAnalogCalibration& calibration) { return calibration.ReadOffsetAndGain(); },
              [this](const TlvCalibrationResult& result) {
                  if (result.Ok()) {
                      m_offset = result.offset;
                      m_gain = result.gain;
                      m_exchange->Load();
                      return;
                  }
                  App().Ui().Message(result.text, DialogServices::kCaption, platform::MessageIcon::None,
                                     platform::Buttons::Ok);
              });
}

void TlvDlgCalibrate::OnMore() {
    // While a job runs, the panel cannot be toggled. m_manual flips between 0 and 1.
    if (IsBusy()) return;
    m_manual = m_manual != 0 ? 0 : 1;
    ShowManualPanel(m_manual != 0);
}

void TlvDlgCalibrate::OnControlFocus(int controlId) {
    // Only in manual mode does focusing one of the two edits choose which value Set writes.
    if (m_manual == 0 || (controlId != kOffsetEdit && controlId != kGainEdit)) return;
    m_selection = controlId == kOffsetEdit ? 0 : 1;
    m_set->setText(m_selection == 1 ? QStringLiteral("&Set Gain") : QStringLiteral("&Set Offset"));
    // A value typed into the other box and not set is replaced by the value held.
    m_exchange->Load();
}

// Save must succeed, with both edits parsed and in range, before any job starts.
void TlvDlgCalibrate::OnSet() {
    if (IsBusy()) return;
    if (!m_exchange->Save()) return;
    // A selection of 1 means Gain and any other value means Offset. The value is copied now, so
    // edits made during the job do not change what is written.
    const auto which = m_selection == 1 ? TlvCalibrationValue::Gain : TlvCalibrationValue::Offset;
    const float value = which == TlvCalibrationValue::Gain ? m_gain : m_offset;
    const bool manual = m_manual != 0;
    RunAction(
        [manual, which, value](const TlvAnalogCalibration& calibration) {
            // Manual mode writes the typed value. Automatic mode asks the device to calculate the
            // chosen value from the signal applied now.
            return manual ? calibration.Write(which, value) : calibration.Calculate(which);
        },
        [this](const TlvCalibrationResult& result) {
            App().Ui().Message(result.text, DialogServices::kCaption, platform::MessageIcon::None,
                               platform::Buttons::Ok);
        });
}

void TlvDlgCalibrate::SetBusy(bool busy) {
    // Close stays usable during an action: the dialog then closes when the action has ended.
    m_set->setEnabled(!busy);
    m_more->setEnabled(!busy);
    // Close is disabled only when a job is running and a close is already pending.
    m_close->setEnabled(!busy || !m_closeWhenDone);
}

void TlvDlgCalibrate::RunAction(std::function<TlvCalibrationResult(const TlvAnalogCalibration&)> action,
                                std::function<void(const TlvCalibrationResult&)> onDone) {
    // The result is shared so that the worker job fills it and the completion handler reads the
    // same object.
    auto result = std::make_shared<TlvCalibrationResult>();
    // The settings and target are copied into the job, so the worker never reads the dialog's
    // members.
    const DeviceAccessSettings settings = App().DeviceAccess();
    const TlvCalibrationTarget target = m_target;
    const bool started = m_runner->Start(
        [settings, target, action, result](const JobContext& job) {
            // The calibration polls the job's stop request through this lambda.
            const TlvAnalogCalibration calibration(settings, target, [&job] { return job.StopRequested(); });
            *result = action(calibration);
            return result->code;
        },
        [this, result, onDone](int) {
            // The completion handler first restores the buttons, then closes with Rejected if a
            // close is pending instead of showing the result.
            SetBusy(false);
            if (m_closeWhenDone) {
                done(Rejected);
                return;
            }
            onDone(*result);
        });
    // The dialog is marked busy only when the runner reports that the job started.
    if (started) SetBusy(true);
}

void TlvDlgCalibrate::done(int result) {
    // While busy, the close is recorded and the job is asked to stop. SetBusy(true) now also
    // disables Close, because m_closeWhenDone is set, and the completion handler calls
    // done(Rejected) once the job ends.
    if (IsBusy()) {
        // The request under way ends (within its time-out); the dialog closes then.
        m_closeWhenDone = true;
        m_runner->RequestStop();
        SetBusy(true);
        return;
    }
    TlvSelkinDialog::done(result);
}
