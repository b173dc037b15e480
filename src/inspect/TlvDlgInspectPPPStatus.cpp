/*
 * Builds the PPP status pane on the feature page frame. A read-only, fixed-pitch text box takes
 * the place of the row list, the Apply button is hidden, and a "PPP Commands" group sits in the
 * extra area. That group holds the command list and a send button. Each read fills a CMM_PPPStatus
 * working area: OnValuesShown turns it into the report and shows or hides the group, and
 * OnControlsEnabled(false) empties the report. Sending writes the chosen entry's code to the
 * command word in a device job, then reports the outcome on the status line and in a message box.
 */
#include "inspect/TlvDlgInspectPPPStatus.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/FixedPitchFont.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/PppStatusReport.h"
#include "memmap/areas/CMM_PPPStatus.h"

const DialogDefinition TlvDlgInspectPPPStatus::kSpec{8501, 8501, "PPP Status", nullptr, {}, 0, true};

namespace {

// One command list entry: the text shown and the code written to the command word. Code 0 ("None")
// sends nothing.
struct Command {
    const char* text;
    std::uint32_t code;
};
// The array order is the list's row order. Each row keeps its code under Qt::UserRole, so
// OnSendCommand reads it back from the item.
constexpr Command kCommands[] = {
    {"None", 0}, {"Start PPP", 1}, {"Stop PPP", 2}, {"Start Outgoing Link", 3}, {"Stop Outgoing/Incoming Link", 4}};

QFont ReportFont() { return FixedPitchFont(9); }

// A box text on the status line: its blank line as " - ".
QString StatusOf(const std::string& text) {
    // Only a doubled line end is replaced, so "Start PPP\n\nCommand failed." becomes "Start PPP -
    // Command failed."; a single line end is kept.
    return QString::fromLatin1(text.c_str()).replace(QStringLiteral("\n\n"), QStringLiteral(" - "));
}

}  // namespace

TlvDlgInspectPPPStatus::TlvDlgInspectPPPStatus(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {0, kRefreshId, 0, 0}) {
    // No row table is set: the working area is only turned into the report text.
    SetWork(std::make_unique<FeatureAreaWork<CMM_PPPStatus>>());
    Flow().areaName = "PPP Status";
    // A partly supported answer counts as success, so the report still shows what the device did
    // answer.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};

    m_report = WithId(new QPlainTextEdit(this), kReportId);
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(ReportFont());
    // The report takes the row list's place in the frame's layout.
    ReplaceList(m_report);
    ApplyButton()->hide();
    // Unlike the other panes, this one's read button has no mnemonic and is the default button.
    RefreshButton()->setText(QStringLiteral("Refresh"));
    RefreshButton()->setDefault(true);

    m_group = WithId(new QGroupBox(QStringLiteral("PPP Commands"), this), kGroupId);
    auto* row = new QHBoxLayout(m_group);
    m_commands = WithId(new QListWidget(m_group), kCommandListId);
    for (const Command& c : kCommands) {
        auto* item = new QListWidgetItem(QString::fromLatin1(c.text), m_commands);
        item->setData(Qt::UserRole, c.code);
    }
    // Caps the list at five rows plus its frame and a 4-pixel margin. For example, with 16-pixel
    // rows and a 1-pixel frame the cap is 80 + 2 + 4 = 86.
    m_commands->setMaximumHeight(m_commands->sizeHintForRow(0) * 5 + 2 * m_commands->frameWidth() + 4);
    m_send = WithId(new QPushButton(QStringLiteral("Send Command"), m_group), kSendId);
    // Keeps Enter for Refresh, the pane's default button, even while focus is on Send.
    m_send->setAutoDefault(false);
    row->addWidget(m_commands, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_send);
    buttons->addStretch(1);
    row->addLayout(buttons);
    ExtraArea()->addWidget(m_group);
    // Hidden until OnValuesShown sees a unit that takes commands.
    m_group->hide();
    connect(m_send, &QPushButton::clicked, this, [this] { OnSendCommand(); });
}

void TlvDlgInspectPPPStatus::OnValuesShown() {
    const auto& status = static_cast<const CMM_PPPStatus&>(WorkingArea());
    // The report's CR LF line ends are the text box's paragraphs.
    m_report->setPlainText(QString::fromLatin1(PppStatusReport(status).c_str()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Only units that take PPP commands offer them.
    m_group->setVisible(status.unitFlag);
}

void TlvDlgInspectPPPStatus::OnControlsEnabled(bool enabled) {
    // A failed read empties the report; the command group stays as it was.
    if (!enabled) m_report->clear();
}

void TlvDlgInspectPPPStatus::OnSendCommand() {
    QListWidgetItem* item = m_commands->currentItem();
    // No current item reads as code 0, like "None", so both take the beep path.
    const std::uint32_t code = item ? item->data(Qt::UserRole).toUInt() : 0;
    if (code == 0) {
        WarningBeep();
        return;
    }
    // With no host, or while another device job runs, the click is dropped without a beep.
    if (!Host() || Host()->IsDeviceJobRunning()) return;
    // The entry's text is copied by value for the result message built when the job ends.
    const std::string name = item->text().toStdString();
    Host()->SetStatusText(QString::fromLatin1(feature::kAttemptingRead));
    // The device is captured once: the job opens it through OpenerFor, and the completion names
    // its connection.
    const feature::FeatureDevice device = CaptureDevice();
    StartDeviceOperation(
        *Host(), this,
        MakeDeviceOperation<TlvFrellIoMemMap>(OpenerFor(device),
                                              [code](TlvFrellIoMemMap& client, const StopCheck&) {
                                                  // The job's only device call; its return value is
                                                  // the outcome code tested below.
                                                  return client.WriteQuadlet(kCommandWord, code);
                                              }),
        [this, name, connection = device.connection](const DeviceOperationResult& outcome) {
            // The result is noted first, whatever the outcome.
            NoteResult(outcome.code, connection);
            std::string text;
            platform::MessageIcon icon = platform::MessageIcon::Warning;
            // Warning stays the icon for every case except success.
            if (!outcome.opened) {
                // Without a current device there is no name to give: the reason stands instead.
                text = connection ? "Cannot connect to " + connection->GetName() + "." : feature::ErrorText(outcome.code);
            } else if (outcome.code == kMemMapSuccess) {
                text = name + "\n\nCommand successfully performed.";
                icon = platform::MessageIcon::Information;
            } else {
                text = name + "\n\nCommand failed.";
            }
            // A failure says so in its own words, without "Error": red all the same.
            if (icon == platform::MessageIcon::Warning) Host()->SetErrorStatusText(StatusOf(text));
            else Host()->SetStatusText(StatusOf(text));
            // The box keeps the blank line between the command's name and the result, which the
            // status line shows as " - ".
            Box(text, icon);
        });
}
