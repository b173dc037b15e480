/*
 * Builds the SIM security pane on the feature page: the base's list, Refresh and Apply are hidden,
 * and a command list, masked code boxes and a Send button stand in the list's place. Picking a row
 * in the command list drives ShowCommandControls, which shows only the code lines that command
 * uses. OnSendCommand checks the boxes and copies the codes into a shared vector. It then empties
 * the boxes and starts one device operation through the host; the operation's done callback notes
 * the result against the connection captured at send time and reports it in a message box. The
 * boxes are emptied again when the pane is destroyed.
 */
#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "controls/ControlIds.h"
#include "platform/SecretMemory.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/SimSecurityExchange.h"

const DialogDefinition TlvDlgInspectNokiaTerminalSimSecurity::kSpec{8151, 8151, "M2M Nokia Terminal SIM Security",
                                                                    nullptr, {}, 0, false};

namespace {

using Sim = CMM_NokiaTerminalSimConfig;

// Whether the typed code holds digits only.
bool DigitsOnly(const QString& text) {
    // Each character must lie in '0'..'9'. An empty text also passes, which is why OnSendCommand
    // rejects empty boxes before this check runs.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

// The base gets the ids of its list, Refresh and Apply controls, all of which are hidden below.
// The installed work is for the SIM configuration area even though the pane's read does nothing.
TlvDlgInspectNokiaTerminalSimSecurity::TlvDlgInspectNokiaTerminalSimSecurity(DialogServices& app, QWidget* parent,
                                                                             TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetWork(std::make_unique<FeatureAreaWork<Sim>>());
    // Hidden here so that only the command controls show; ReplaceList later puts the new body
    // where the list stood.
    List()->hide();
    FindControl(this, kRefreshId)->hide();
    FindControl(this, kApplyId)->hide();

    m_commands = WithId(new QListWidget(this), kCommandListId);
    m_commands->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int k = 0; k < Sim::kCommandCount; ++k)
        m_commands->addItem(QString::fromLatin1(Sim::CommandName(static_cast<Sim::Command>(k))));
    // Fits every command's row plus the frame on both sides and a small margin, so the list shows
    // all commands without scrolling, provided every row is as tall as row 0.
    m_commands->setFixedHeight(m_commands->sizeHintForRow(0) * Sim::kCommandCount + 2 * m_commands->frameWidth() + 4);
    m_commands->setMinimumWidth(200);
    m_send = WithId(new QPushButton(QStringLiteral("Send Command"), this), kSendId);
    // Not auto-default, so the button does not become the default button when it takes the focus.
    m_send->setAutoDefault(false);

    const auto codeBox = [this](int id) {
        auto* box = WithId(new QLineEdit(this), id);
        box->setEchoMode(QLineEdit::Password);
        // Up to 16 characters may be typed, but the checks in OnSendCommand accept at most 8
        // digits, so longer codes are refused at send time.
        box->setMaxLength(16);
        box->setFixedWidth(120);
        // Every code box starts hidden; ShowCommandControls shows the ones the selected command
        // uses.
        box->hide();
        return box;
    };
    m_pin = codeBox(kPinBoxId);
    m_puk = codeBox(kPukBoxId);
    m_oldPin = codeBox(kOldPinBoxId);
    m_firstLabel = WithId(new QLabel(QStringLiteral("PIN Code:"), this), kFirstLabelId);
    m_oldPinLabel = WithId(new QLabel(QStringLiteral("Old PIN:"), this), kOldPinLabelId);
    m_firstLabel->hide();
    m_oldPinLabel->hide();

    // The controls stand where the list would, from the top; the room left is below them.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Command:"), this), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_commands, 1, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(m_firstLabel, 1, 1);
    grid->addWidget(m_pin, 1, 2);
    grid->addWidget(m_puk, 1, 2);  // the same line: only one of the two is shown
    grid->addWidget(m_oldPinLabel, 2, 1);
    grid->addWidget(m_oldPin, 2, 2);
    grid->addWidget(m_send, 4, 0, Qt::AlignLeft);
    grid->setColumnMinimumWidth(1, 80);
    grid->setColumnStretch(3, 1);
    // Row 3 takes the spare height and column 3 the spare width, so the code lines stay beside the
    // top of the list and to its left.
    grid->setRowStretch(3, 1);
    column->addLayout(grid);
    column->addStretch(1);
    ReplaceList(body);

    connect(m_commands, &QListWidget::currentRowChanged, this, [this](int) { ShowCommandControls(); });
    connect(m_send, &QPushButton::clicked, this, [this] { OnSendCommand(); });
    // Starting on Send PIN also sets m_command. The direct call afterwards does not depend on
    // currentRowChanged being emitted.
    m_commands->setCurrentRow(Sim::kSendPinCode);
    ShowCommandControls();
}

// The boxes may still hold typed codes; they are emptied before the pane goes.
TlvDlgInspectNokiaTerminalSimSecurity::~TlvDlgInspectNokiaTerminalSimSecurity() { ClearCodes(); }

void TlvDlgInspectNokiaTerminalSimSecurity::ShowCommandControls() {
    // m_command follows the list row, so it is -1 while no row is selected.
    m_command = m_commands->currentRow();
    for (QWidget* w : {static_cast<QWidget*>(m_firstLabel), static_cast<QWidget*>(m_oldPinLabel),
                       static_cast<QWidget*>(m_pin), static_cast<QWidget*>(m_puk), static_cast<QWidget*>(m_oldPin)})
        w->hide();
    // With no valid row, every code line stays hidden and OnSendCommand refuses to send.
    if (m_command < 0 || m_command >= Sim::kCommandCount) return;
    m_firstLabel->show();
    // PUK shows the PUK box and Change PIN shows the new and old PIN boxes. Every other command
    // (send PIN, auto entry, lock) uses the single PIN box.
    if (m_command == Sim::kSendPukCode) {
        m_firstLabel->setText(QStringLiteral("PUK Code:"));
        m_puk->show();
    } else if (m_command == Sim::kChangePinCode) {
        m_firstLabel->setText(QStringLiteral("New PIN: "));
        m_pin->show();
        m_oldPinLabel->show();
        m_oldPin->show();
    } else {
        m_firstLabel->setText(QStringLiteral("PIN Code:"));
        m_pin->show();
    }
}

void TlvDlgInspectNokiaTerminalSimSecurity::ClearCodes() {
    m_pin->clear();
    m_puk->clear();
    m_oldPin->clear();
}

void TlvDlgInspectNokiaTerminalSimSecurity::OnSendCommand() {
    // Only one job at a time: a press without a host or while a job runs is ignored.
    if (!Host() || Host()->IsDeviceJobRunning()) return;
    if (m_command < 0 || m_command >= Sim::kCommandCount) return;
    const auto command = static_cast<Sim::Command>(m_command);
    std::vector<QLineEdit*> needed;
    // The same command-to-box mapping as ShowCommandControls; for example, Change PIN needs both
    // m_pin and m_oldPin.
    if (command == Sim::kSendPukCode) needed = {m_puk};
    else if (command == Sim::kChangePinCode) needed = {m_pin, m_oldPin};
    else needed = {m_pin};
    for (QLineEdit* box : needed) {
        // The first empty box beeps and takes the focus, and nothing is sent.
        if (box->text().isEmpty()) {
            QApplication::beep();
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // A wrong code never reaches the terminal: a few wrong PINs lock the SIM.
    for (QLineEdit* box : needed) {
        const bool puk = box == m_puk;
        const qsizetype n = box->text().size();
        // A PUK must be exactly 8 digits and a PIN 4 to 8 digits: "12345" passes as a PIN, while
        // "1234567" is refused as a PUK. For Change PIN, both the new and the old code are checked
        // as PINs.
        if (!DigitsOnly(box->text()) || (puk ? n != 8 : n < 4 || n > 8)) {
            Box(puk ? "The PUK code must be 8 digits." : "The PIN code must be 4 to 8 digits.",
                platform::MessageIcon::Warning);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const std::string name = Sim::CommandName(command);
    // The device is captured now; the done callback reports against this connection, not the one
    // in use when the job ends.
    const feature::FeatureDevice device = CaptureDevice();
    // Without a connection the codes stay in their boxes, so the user can retry.
    if (!device.connection) {
        Box("Cannot connect to " + feature::ErrorText(kMemMapNotConnected) + ".", platform::MessageIcon::Warning);
        return;
    }
    // The codes go to the job and leave the boxes.
    auto codes = std::make_shared<std::vector<std::string>>();
    for (QLineEdit* box : needed) codes->push_back(box->text().toStdString());
    // The boxes are emptied before the start, so they end up empty even when the start is refused.
    ClearCodes();
    const bool started = StartDeviceOperation<simsecurity::SimCommandResult>(
        *Host(), this,
        [open = OpenerFor(device), clock = device.clock, command, codes](const StopCheck&) {
            return simsecurity::SendSimCommand(open, *clock, command, *codes);
        },
        [this, name, connection = device.connection](const simsecurity::SimCommandResult& result) {
            // When the connection did not open, result.code carries the failure. Otherwise the
            // open counts as success, and performed says whether the command worked.
            const int openCode = result.opened ? kMemMapSuccess : result.code;
            NoteResult(openCode, connection);
            if (openCode != kMemMapSuccess)
                Box("Cannot connect to " + connection->GetName() + ".", platform::MessageIcon::Warning);
            else if (result.performed)
                Box(name + "\n\nCommand successfully performed.", platform::MessageIcon::Information);
            else
                Box(name + "\n\nCommand failed.", platform::MessageIcon::Warning);
        });
    // When the operation did not start, no job will use the codes, so the copies are wiped here.
    if (!started)
        for (std::string& code : *codes) platform::WipeSecret(code);
}
