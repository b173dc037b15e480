/*
 * Builds and runs the "Connect To I/O Unit" form, where the opener passes in an address, a port
 * and a time-out and reads them back after OK. The constructor lays out the three edits and the OK
 * and Cancel buttons. It binds only the port and the time-out to members through a data exchange
 * and sets the address edit directly. accept() saves the exchange and checks the form's addresses,
 * and only then copies the address edit into m_address. So after Cancel or a refused OK, Address()
 * still returns the value the opener gave.
 */
#include "dialogs/network/TlvDlgConnectToBrain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "app/DialogServices.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "app/TlvObjectFormDialog.h"
#include "controls/TlvIpAddressEdit.h"

const DialogSpec<ConnectToBrainArgs> TlvDlgConnectToBrain::kSpec{6351, 0, "Connect To I/O Unit", nullptr, {}, 0, false};

TlvDlgConnectToBrain::TlvDlgConnectToBrain(DialogServices& app, const std::string& caption, std::uint32_t address,
                                           int port, int timeoutMs, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_address(address), m_port(port),
      m_timeoutMs(timeoutMs) {
    // An empty caption falls back to the spec's own caption. Any other caption is converted from
    // bytes and used as given.
    setWindowTitle(caption.empty() ? QString::fromLatin1(kSpec.caption)
                                   : FromBytes(caption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_addressEdit = WithId(new TlvIpAddressEdit(this), kAddressId);
    m_addressEdit->setMinimumWidth(160);
    auto* portEdit = WithId(new QLineEdit(this), kPortId);
    auto* timeoutEdit = WithId(new QLineEdit(this), kTimeoutId);
    grid->addWidget(new QLabel(QStringLiteral("IP Address:"), this), 0, 0);
    grid->addWidget(m_addressEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Port:"), this), 1, 0);
    grid->addWidget(portEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Timeout (msec):"), this), 2, 0);
    grid->addWidget(timeoutEdit, 2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOkId);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancelId);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    // The exchange has no binding for the address edit, so the edit is filled after Load and read
    // back by hand in accept().
    m_exchange->Integer(kPortId, m_port, INT_MIN, INT_MAX);  // any port the opener gives
    // The time-out must lie in 0..kMaxTimeoutMs (0..100000). A typed 150000 makes Save refuse, and
    // the dialog stays open.
    m_exchange->Integer(kTimeoutId, m_timeoutMs, 0, kMaxTimeoutMs);
    m_exchange->Load();
    // Load does not touch this edit, so it must be set separately or it would start empty.
    m_addressEdit->SetValue(m_address);
    ResizeInDialogUnits(190, 76);
}

TlvDlgConnectToBrain::~TlvDlgConnectToBrain() = default;

// Save writes the port and time-out members before the address check runs. If only the address
// check fails, those two members already hold the typed values while m_address keeps the old one.
void TlvDlgConnectToBrain::accept() {
    // A refusal was shown; the dialog stays open.
    if (!m_exchange->Save() || !CheckFormAddresses(this, App().Ui())) return;
    m_address = m_addressEdit->Value();
    TlvSelkinDialog::accept();
}
