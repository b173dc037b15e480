/*
 * Hosts the firmware page chosen by mode and guards closing. Both done and closeEvent go through
 * MayClose, which lets the window close only when no update is running. After the user agrees to
 * abort, the page is asked to abort, and its idle callback later closes the dialog as Rejected.
 */
#include "tools/TlvDlgInstallMaster.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/ToolDialogs.h"
#include "tools/CDlgEthernetPassthrough.h"
#include "tools/CDlgSerialDirect.h"

TlvDlgInstallMaster::TlvDlgInstallMaster(DialogServices& app, int mode, QWidget* parent)
    : TlvSelkinDialog(app, tool_dialogs::kInstallMasterDialog, DialogMode::Configuration, parent) {
    // The spec's caption stays only for a mode other than 1 or 2, and such a mode adds no page.
    setWindowTitle(QString::fromLatin1(tool_dialogs::kInstallMasterDialog.caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (mode == kModeSerial) {
        setWindowTitle(QStringLiteral("Install Firmware via RS-485 Connection"));
        m_page = new CDlgSerialDirect(app, this);
    } else if (mode == kModePassThrough) {
        setWindowTitle(QStringLiteral("Install Firmware via Ethernet Passthrough Connection"));
        m_page = new CDlgEthernetPassthrough(app, this);
    }
    if (m_page) {
        layout->addWidget(m_page);
        m_page->SetIdleCallback([this] {
            // The idle callback acts only when a close is pending. It queues done so the close
            // does not run inside the page's own callback, and by then MayClose finds no update
            // running.
            if (m_closePending) QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        });
    }
    // Resizable in height only.
    setMinimumSize(kWidth, kMinHeight);
    setMaximumWidth(kWidth);
    resize(kWidth, kMinHeight);
}

TlvDlgInstallMaster::~TlvDlgInstallMaster() = default;

bool TlvDlgInstallMaster::MayClose() {
    if (!m_page || !m_page->InProgress()) return true;
    // A second close request while the abort is pending is refused without asking again.
    if (m_closePending) return false;
    if (App().Ui().Message(TlvFirmwarePage::kAbortQuestion, DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) == platform::Answer::Yes) {
        m_closePending = true;
        m_page->RequestAbort();
    }
    // Even after Yes the window stays open here; the idle callback closes it later. Answering No
    // leaves the update running.
    return false;
}

void TlvDlgInstallMaster::done(int result) {
    if (!MayClose()) return;
    TlvSelkinDialog::done(result);
}

void TlvDlgInstallMaster::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    TlvSelkinDialog::closeEvent(event);
}
