/*
 * Shows a modeless progress window with a bar, a status text and Cancel for a job that runs on a
 * worker thread. Create disables the parent's top-level window, but only when it was enabled, and
 * remembers it in a QPointer. DestroyWindow, which the destructor also runs, enables that owner
 * again and hides the window. SetStatus, SetStep, StepIt and SetRange send their work through
 * OnGuiThread, so the widgets are only touched on the dialog's thread. Cancel, Esc and the close
 * box only grey the button and set the atomic flag the worker polls.
 */
#include "app/TlvDlgProgress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "controls/StringTable.h"
#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"
#include "controls/TextCodec.h"

TlvDlgProgress::TlvDlgProgress(unsigned captionId, int templateId, QWidget* /*parent*/)
    : QDialog(nullptr),
      m_captionId(captionId),
      m_templateId(templateId),
      m_bar(WithId(new QProgressBar(this), kProgressBar)),
      m_status(WithId(new QLabel(this), kStatusText)),
      m_cancel(WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancelButton)) {
    // The window has no Qt parent: it must stay enabled while its owner is disabled.
    setObjectName(QStringLiteral("d%1").arg(m_templateId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The size is 216 by 68 dialog units, scaled to the pixels of the dialog's font.
    resize(DialogUnitsToPixels(font(), 216, 68));
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // Starts from the member defaults, 0 to 100 with the bar at the lower bound; SetRange replaces
    // both bounds later.
    m_bar->setRange(m_lower, m_upper);
    m_bar->setValue(m_lower);
    m_status->clear();
    if (m_captionId != 0) setWindowTitle(LoadText(m_captionId));
}

// Running DestroyWindow here enables an owner that Create disabled, even when the caller never
// destroyed the window.
TlvDlgProgress::~TlvDlgProgress() { DestroyWindow(); }

template <typename F>
void TlvDlgProgress::OnGuiThread(F call) {
    if (QThread::currentThread() == thread())
        call();
    else
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

bool TlvDlgProgress::Create(QWidget* parent) {
    QWidget* owner = parent ? parent->window() : nullptr;
    // An owner that is already disabled is left alone and not remembered, so DestroyWindow will
    // not enable it.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_owner = owner;
        m_ownerDisabled = true;
    }
    show();
    // This comes after show(), since the native window handles may not exist before then; a null
    // handle on either side skips it.
    if (owner && owner->windowHandle() && windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    return true;
}

void TlvDlgProgress::DestroyWindow() {
    if (m_ownerDisabled && m_owner) m_owner->setEnabled(true);
    m_ownerDisabled = false;
    m_owner = nullptr;
    hide();
}

void TlvDlgProgress::SetStatus(const std::string& text) {
    OnGuiThread([this, text] { m_status->setText(FromBytes(text)); });
}

void TlvDlgProgress::SetStep(int step) {
    OnGuiThread([this, step] { m_step = step; });
}

void TlvDlgProgress::StepIt() {
    OnGuiThread([this] {
        // Like a progress control: past the upper bound it starts again at the lower one.
        int next = m_bar->value() + m_step;
        // Example: with the range 0 to 100, a value of 95 and a step of 10, next is 105, so the
        // bar shows 0 + (105 - 100) = 5.
        if (next > m_upper) next = m_lower + (next - m_upper);
        m_bar->setValue(next);
    });
}

void TlvDlgProgress::SetRange(int lower, int upper) {
    OnGuiThread([this, lower, upper] {
        m_lower = lower;
        m_upper = upper;
        m_bar->setRange(lower, upper);
        m_bar->setValue(lower);
    });
}

void TlvDlgProgress::OnCancel() {
    m_cancelled = true;
    m_cancel->setEnabled(false);
}

// Escape and the close box act as Cancel; the window stays until its owner destroys it.
void TlvDlgProgress::reject() { OnCancel(); }

void TlvDlgProgress::closeEvent(QCloseEvent* event) {
    OnCancel();
    // Ignoring the event keeps the window open; only DestroyWindow or deletion removes it.
    event->ignore();
}
