/*
 * Lets the user map each COM port number to a Linux device path, with one editable combo box per
 * port. Each box offers the standard /dev/ttyS path and the devices found present, and starts at
 * the application's current choice. accept() turns the boxes back into a port-to-path map holding
 * only non-default entries and checks each path. It then writes the map to the settings and only
 * after that replaces the in-memory choices. The second constructor takes the present-device list
 * as an argument instead of scanning for it.
 */
#include "tools/TlvDlgSerialPorts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/ResourceImages.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortNames.h"

namespace {

// File names are shown and taken in the system's own encoding.
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string PathBytes(const QString& text) { return QFile::encodeName(text.trimmed()).toStdString(); }

// This is the path a COM port opens when nothing is chosen for it; a row showing it stores
// nothing.
std::string DefaultPath(int comPort) { return platform::SerialDevicePath(platform::kSerialDevicesStandard, comPort); }

}  // namespace

TlvDlgSerialPorts::TlvDlgSerialPorts(DialogServices& app, QWidget* parent)
    : TlvDlgSerialPorts(app, platform::PresentSerialDevices(), parent) {}

TlvDlgSerialPorts::TlvDlgSerialPorts(DialogServices& app, std::vector<std::string> present, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QStringLiteral("Choose the device each COM port of the tag databases and tools opens: a USB adapter "
                       "(/dev/ttyUSB0, /dev/ttyACM0), its stable name under /dev/serial/by-id, or a built-in "
                       "port (/dev/ttyS0). A COM port left as it is opens /dev/ttyS<number - 1>."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    // This is a copy, so the in-memory choices stay untouched until accept() succeeds.
    const std::map<int, std::string> chosen = m_app.DeviceAccess().serialDevices;
    std::vector<int> ports;
    for (int port = 1; port <= kRowsShown; ++port) ports.push_back(port);
    // COM1 to COM16 always get a row; higher numbers get one only when already chosen, appended in
    // the map's ascending order. For example, choices for COM3 and COM20 give rows 1 to 16 and 20.
    for (const auto& entry : chosen)
        if (entry.first > kRowsShown) ports.push_back(entry.first);

    // One row per COM port in a form that scrolls; the boxes take the focus in row order.
    auto* rows = new QWidget;
    auto* form = new QFormLayout(rows);
    for (const int port : ports) {
        auto* box = new QComboBox(rows);
        box->setObjectName(QStringLiteral("SerialPortCOM%1").arg(port));
        box->setEditable(true);
        // NoInsert keeps a typed path out of the item list, while accept() still reads the typed
        // text.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(40);
        const std::string standard = DefaultPath(port);
        box->addItem(PathText(standard));
        for (const std::string& path : present)
            if (path != standard) box->addItem(PathText(path));
        const auto it = chosen.find(port);
        // An editable box shows the chosen path even when that device is not present and so not
        // among the items.
        box->setCurrentText(PathText(it == chosen.end() ? standard : it->second));
        form->addRow(QStringLiteral("COM%1:").arg(port), box);
        m_boxes[port] = box;
    }
    m_rows = new QScrollArea(this);
    m_rows->setObjectName(QStringLiteral("SerialPortRows"));
    // The scroll area takes no focus, so Tab moves straight through the boxes.
    m_rows->setFocusPolicy(Qt::NoFocus);
    m_rows->setWidgetResizable(true);
    m_rows->setWidget(rows);
    layout->addWidget(m_rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 72, fontMetrics().height() * 30);
}

QComboBox* TlvDlgSerialPorts::DeviceBox(int comPort) const {
    const auto it = m_boxes.find(comPort);
    return it == m_boxes.end() ? nullptr : it->second;
}

void TlvDlgSerialPorts::accept() {
    std::map<int, std::string> choices;
    // Rows are checked in ascending port order, and the first faulty path stops with its box
    // focused. Nothing is stored then, so one bad row blocks every change.
    for (const auto& [port, box] : m_boxes) {
        const std::string path = PathBytes(box->currentText());
        // Empty and default paths are left out of the map. For example, COM3 set to /dev/ttyS2
        // stores nothing and so keeps opening its default.
        if (path.empty() || path == DefaultPath(port)) continue;
        if (const std::string fault = platform::SerialDevicePathFault(path); !fault.empty()) {
            m_app.Ui().Message("COM" + std::to_string(port) + ": " + fault, DialogServices::kCaption,
                               platform::MessageIcon::Warning, platform::Buttons::Ok);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
        choices[port] = path;
    }
    // If the settings cannot be written, the dialog stays open and the in-memory choices keep
    // their old values.
    if (!platform::StoreSerialDeviceChoices(m_app.GetSettings(), choices)) {
        m_app.Ui().Message("The serial port choices could not be stored in the settings.", DialogServices::kCaption,
                           platform::MessageIcon::Error, platform::Buttons::Ok);
        return;
    }
    m_app.DeviceAccess().serialDevices = std::move(choices);
    QDialog::accept();
}
