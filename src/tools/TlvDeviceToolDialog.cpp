/*
 * Gives the device-tool dialogs one worker for device jobs and a busy state that follows it.
 * RunDeviceJob starts a job and wraps its finishing callback so that, on the GUI thread, it
 * recomputes the busy state, runs the caller's done and lets the dialog re-enable its controls.
 * done() defers a close while a job runs, and that job's callback then finishes the dialog.
 */
#include "tools/TlvDeviceToolDialog.h"

#include <QKeyEvent>

#include "app/DialogServices.h"

TlvDeviceToolDialog::TlvDeviceToolDialog(DialogServices& app, const DialogDefinition& spec, QWidget* parent)
    : TlvSelkinDialog(app, spec, DialogMode::Configuration, parent),
      m_questions(app.Ui()),
      m_runner(std::make_unique<DeviceJobRunner>(nullptr)) {}

TlvDeviceToolDialog::~TlvDeviceToolDialog() {
    // Questions are cancelled first, so a job waiting for an answer can end before the runner is
    // reset.
    m_questions.CancelAll();
    m_runner.reset();  // the job's worker ends before the dialog's members go
}

bool TlvDeviceToolDialog::RunDeviceJob(DeviceJobRunner::Job job, DeviceJobRunner::Done done) {
    if (m_closing || m_runner->IsBusy()) return false;
    QPointer<TlvDeviceToolDialog> self(this);
    // The QPointer skips the callback if the dialog is gone; while closing, the caller's done is
    // skipped and the dialog finishes with the result kept by done().
    const bool started = m_runner->Start(std::move(job), [self, done = std::move(done)](int result) {
        if (!self) return;
        self->ApplyBusy();
        if (self->m_closing) {
            self->done(self->m_closeResult);
            return;
        }
        if (done) done(result);
        self->UpdateActions();
    });
    if (started) ApplyBusy();
    return started;
}

bool TlvDeviceToolDialog::IsBusy() const { return m_runner->IsBusy() || m_held; }

void TlvDeviceToolDialog::AddActionControl(QWidget* control) { m_actions.emplace_back(control); }

void TlvDeviceToolDialog::SetHeldBusy(bool held) {
    if (m_held == held) return;
    m_held = held;
    ApplyBusy();
    if (!held) UpdateActions();
}

void TlvDeviceToolDialog::ApplyBusy() {
    const bool busy = IsBusy();
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    // Busy disables every action control; idle re-enables all of them and UpdateActions then
    // applies each one's own rule.
    for (const QPointer<QWidget>& control : m_actions)
        if (control && busy) control->setEnabled(false);
    if (!busy) {
        for (const QPointer<QWidget>& control : m_actions)
            if (control) control->setEnabled(true);
        UpdateActions();
    }
}

void TlvDeviceToolDialog::keyPressEvent(QKeyEvent* event) {
    // Swallows Enter so the default button cannot fire during a job.
    if (IsBusy() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    TlvSelkinDialog::keyPressEvent(event);
}

void TlvDeviceToolDialog::done(int result) {
    m_questions.CancelAll();
    if (m_runner->IsBusy()) {
        // The job ends at its next request; its result then finishes the dialog.
        m_closing = true;
        m_closeResult = result;
        m_runner->RequestStop();
        ApplyBusy();
        return;
    }
    TlvSelkinDialog::done(result);
}
