/*
 * Edits all serial module ports of one unit as a fixed 32-row table. The constructor fills every
 * row as an empty disabled port, lays the unit's stored objects over their rows through RowOf and
 * ShowObject, then clears the edit marks. Status choices and double clicks go through
 * OnStatusEdited, which normalises the Status text, fills defaults into an empty row and then
 * calls UpdateEditKinds. UpdateEditKinds also runs whenever a row is activated or becomes current,
 * so the editors always follow that row. On OK, CheckForm stops at the first bad cell; StoreForm
 * then deletes the unit's objects and rebuilds them row by row.
 */
#include "dialogs/modules/TlvDlgConfigureSerialModules.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <span>
#include <string>

#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvEditableListControl.h"
#include "framework/util/NumberTextChecks.h"
#include "model/SerialPortSettings.h"
#include "model/TlvSerialModule.h"
#include "platform/UiHooks.h"

const DialogDefinition TlvDlgConfigureSerialModules::kSpec{
    6051, 0, "Configure Serial Modules", nullptr, {"Serial Modules List"}, 1002, true};

namespace {

using Dialog = TlvDlgConfigureSerialModules;

const QString kEnabled = QStringLiteral("Enabled");
// Cells show the capital form; IsEnabledRow compares ignoring case, so "Enabled" picked from the
// list and "ENABLED" both count as enabled.
const QString kEnabledShown = QStringLiteral("ENABLED");
const QString kDisabled = QStringLiteral("Disabled");
const QString kClear = QStringLiteral("Clear");

// Keeps the order of the settings table, so the drop-down offers the choices in that order.
QStringList Texts(std::span<const serial_port::SettingChoice> choices) {
    QStringList texts;
    for (const auto& c : choices) texts << QString::fromLatin1(c.text);
    return texts;
}

// Even rows are port A and odd rows port B, so row 5 is module 2, port B.
const char* PortName(int row) { return row % 2 == 0 ? "A" : "B"; }

// The row of an object of the unit; -1 when the table has none for it.
int RowOf(const TlvSerialModule& module) {
    // Objects outside positions 0 .. 15 get no row, so they are neither shown nor rebuilt by
    // StoreForm.
    if (module.moduleNumber < 0 || module.moduleNumber >= Dialog::kModules) return -1;
    const std::string port = module.GetName().str();
    // For example, module 3 with port "B" gives row 7. The name is compared exactly, so "a" gives
    // -1.
    if (port == "A") return 2 * module.moduleNumber;
    if (port == "B") return 2 * module.moduleNumber + 1;
    return -1;
}

struct ColumnSpec {
    const char* heading;
    int width;
};
// The 0 width of Test Message is raised later to its heading and its Yes/No texts, and the section
// stretches.
constexpr ColumnSpec kColumnSpecs[Dialog::kColumns] = {
    {"Status", 60},    {"Module", 50},    {"Port", 35},      {"TCP Port", 50},  {"Baud Rate", 65},
    {"Parity", 55},    {"Data Bits", 55}, {"Stop Bits", 55}, {"EOM Chars", 75}, {"Test Message", 0}};

}  // namespace

TlvDlgConfigureSerialModules::TlvDlgConfigureSerialModules(DialogServices& app, int unitId, QWidget* parent)
    : TlvObjectFormDialog(app, kSpec, parent), m_unitId(unitId) {
    auto* layout = new QVBoxLayout(this);
    m_list = WithId(new TlvEditableListControl(this), kListId);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    for (int column = 0; column < kColumns; ++column)
        m_list->InsertColumn(column, QString::fromLatin1(kColumnSpecs[column].heading), Qt::AlignLeft,
                             kColumnSpecs[column].width);
    // The last column takes the rest of the width, at least its heading's.
    m_list->horizontalHeader()->setStretchLastSection(true);

    // The choices, attached once; the Status drop-down is always there, the others follow the row.
    static const QStringList statuses{kEnabled, kDisabled, kClear};
    // The list is given the addresses of these lists, and being static they outlive this
    // constructor and are built only once.
    static const QStringList baudRates = Texts(serial_port::kBaudRates);
    static const QStringList parities = Texts(serial_port::kParities);
    static const QStringList dataBits = Texts(serial_port::kDataBits);
    static const QStringList stopBits = Texts(serial_port::kStopBits);
    static const QStringList yesNo = Texts(serial_port::kYesNo);
    m_list->SetColumnData(kStatusColumn, &statuses);
    m_list->SetColumnData(kBaudRateColumn, &baudRates);
    m_list->SetColumnData(kParityColumn, &parities);
    m_list->SetColumnData(kDataBitsColumn, &dataBits);
    m_list->SetColumnData(kStopBitsColumn, &stopBits);
    m_list->SetColumnData(kTestMessageColumn, &yesNo);
    // Only Status gets an editor here; the other columns get theirs from UpdateEditKinds once a
    // row is activated or current.
    m_list->SetColumnEditKind(kStatusColumn, 3);
    m_list->SetKeyColumn(kStatusColumn);
    layout->addWidget(m_list, 1);
    AddButtons(layout);
    AddPersistentList(kListId, kSpec.listNames[0], kPlainList);

    for (int row = 0; row < kRows; ++row) {
        // Every row starts as "Disabled" with an empty TCP port, which is how StoreForm recognises
        // an unconfigured port.
        m_list->InsertItem(row, kDisabled);
        m_list->FillItemText(row, kModuleColumn, QString::number(row / 2));
        m_list->FillItemText(row, kPortColumn, QString::fromLatin1(PortName(row)));
    }
    for (const TlvSerialModule* module : App().Store().Objects<TlvSerialModule>().OfUnit(unitId)) {
        const int row = RowOf(*module);
        if (row < 0) continue;
        // Any nonzero used value shows the capital "ENABLED".
        m_list->FillItemText(row, kStatusColumn, module->used ? kEnabledShown : kDisabled);
        ShowObject(row, *module);
    }
    m_list->ResetEditMarks();

    connect(m_list, &TlvCellEditList::cellActivated, this, [this](int row) { UpdateEditKinds(row); });
    // A row reached from the keyboard is edited by its own Status too (a typed character opens the
    // editor of the selected row).
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) UpdateEditKinds(current.row());
            });
    // Lets eventFilter see double clicks on the cells.
    m_list->viewport()->installEventFilter(this);
    // Edits of other columns need no handling here; only a Status change alters a row's state.
    connect(m_list, &TlvEditableListControl::valueEdited, this, [this](int row, int column, const QString&) {
        if (column == kStatusColumn) OnStatusEdited(row);
    });

    // The widths given are those of a smaller font: a column is at least as wide as its heading and
    // as the widest text it offers (a saved width still wins when the dialog is shown).
    static const QStringList shownStatuses{kEnabledShown, kDisabled, kClear};
    // Status is measured with its shown capital form. Null entries are the free-text and fixed
    // columns, measured only by their heading.
    const QStringList* offered[kColumns] = {&shownStatuses, nullptr, nullptr, nullptr, &baudRates,
                                            &parities, &dataBits, &stopBits, nullptr, &yesNo};
    const QFontMetrics metrics(m_list->font());
    int width = 0;
    for (int column = 0; column < kColumns; ++column) {
        // For example, Baud Rate starts at 65, grows to its heading's size hint if wider, then to
        // the widest baud rate text plus a margin.
        int fit = std::max(kColumnSpecs[column].width, m_list->horizontalHeader()->sectionSizeHint(column));
        if (offered[column])
            for (const QString& text : *offered[column])
                fit = std::max(fit, metrics.horizontalAdvance(text) + 24);
        m_list->setColumnWidth(column, fit);
        width += fit;
    }
    resize(width + 60, 480);
}

bool TlvDlgConfigureSerialModules::eventFilter(QObject* watched, QEvent* event) {
    // The filter only observes; the base filter still decides, so the list still sees the double
    // click.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // rowAt gives -1 below the last row, which OnListDoubleClick ignores.
        if (mouse->button() == Qt::LeftButton) OnListDoubleClick(m_list->rowAt(mouse->position().toPoint().y()));
    }
    return TlvObjectFormDialog::eventFilter(watched, event);
}

// Only the setting columns are written; the Status, module and port cells are left to the caller.
void TlvDlgConfigureSerialModules::ShowObject(int row, const TlvSerialModule& module) {
    m_list->SetItemText(row, kTcpPortColumn, QString::number(module.tcpPort));
    m_list->SetItemText(row, kBaudRateColumn, QString::number(module.baudRate));
    m_list->SetItemText(row, kParityColumn, FromBytes(module.parity));
    m_list->SetItemText(row, kDataBitsColumn, QString::number(module.dataBits));
    m_list->SetItemText(row, kStopBitsColumn, QString::number(module.stopBits));
    m_list->SetItemText(row, kEomColumn, FromBytes(module.endOfMessage));
    m_list->SetItemText(row, kTestMessageColumn, QString::fromLatin1(module.sendTestMessage ? "Yes" : "No"));
}

bool TlvDlgConfigureSerialModules::IsEnabledRow(int row) const {
    return m_list->GetItemText(row, kStatusColumn).compare(kEnabled, Qt::CaseInsensitive) == 0;
}

void TlvDlgConfigureSerialModules::UpdateEditKinds(int row) {
    const bool enabled = IsEnabledRow(row);
    // Starts at the TCP port column, so Status, Module and Port keep their editors.
    for (int column = kTcpPortColumn; column < kColumns; ++column) {
        const bool text = column == kTcpPortColumn || column == kEomColumn;
        // For an enabled row, TCP Port and EOM Chars get kind 1 and the others kind 3, the kind
        // Status uses with its choice list. A disabled row gets 0 everywhere.
        m_list->SetColumnEditKind(column, enabled ? (text ? 1 : 3) : 0);
    }
}

void TlvDlgConfigureSerialModules::OnListDoubleClick(int row) {
    // Only the exact text "Disabled" qualifies: enabled rows, "Clear" and the -1 from an empty
    // area are ignored.
    if (row < 0 || row >= kRows || m_list->GetItemText(row, kStatusColumn) != kDisabled) return;
    m_list->SetItemText(row, kStatusColumn, kEnabledShown);
    OnStatusEdited(row);
}

void TlvDlgConfigureSerialModules::OnStatusEdited(int row) {
    const QString status = m_list->GetItemText(row, kStatusColumn);
    if (IsEnabledRow(row)) {
        // A choice of "Enabled" is rewritten to the shown capital form.
        m_list->SetItemText(row, kStatusColumn, kEnabledShown);
        // A re-enabled port that still holds values keeps them; only an empty row gets defaults.
        if (m_list->GetItemText(row, kTcpPortColumn).isEmpty()) {
            // A new port: the model's defaults, on the port's own TCP port.
            TlvSerialModule fresh(m_unitId, row / 2, PortName(row), 1);
            // For example, row 5 asks for the default of module 2, port index 1.
            fresh.tcpPort = serial_port::DefaultTcpPort(row / 2, row % 2);
            ShowObject(row, fresh);
        }
    } else if (status == kClear) {
        m_list->SetItemText(row, kStatusColumn, kDisabled);
        for (int column = kTcpPortColumn; column < kColumns; ++column) m_list->SetItemText(row, column, QString());
    }
    UpdateEditKinds(row);
}

bool TlvDlgConfigureSerialModules::RefuseRow(int row, const char* field, const char* demand) {
    // For row 5 the message names "Serial Module 2 - Port B".
    App().Ui().Message(std::string("The ") + field + " field for Serial Module " + std::to_string(row / 2) +
                           " - Port " + PortName(row) + "\nmust contain " + demand + ".",
                       DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    m_list->selectRow(row);
    m_list->setFocus(Qt::OtherFocusReason);
    // Returning false lets CheckForm return this call directly and stop at the first bad cell.
    return false;
}

bool TlvDlgConfigureSerialModules::CheckForm() {
    // Disabled rows are checked too, since StoreForm keeps them when they have a TCP port.
    for (int row = 0; row < kRows; ++row) {
        const std::string eom = ToBytes(m_list->GetItemText(row, kEomColumn));
        std::string stored;
        // An empty text passes. StoredEomText here only validates, and its converted text is
        // thrown away.
        if (!eom.empty() && !serial_port::StoredEomText(eom, stored))
            return RefuseRow(row, "EOM Chars", "eight or less hexadecimal characters");
        const std::string tcpPort = ToBytes(m_list->GetItemText(row, kTcpPortColumn));
        std::int32_t port = 0;
        if (!tcpPort.empty() && !serial_port::ParseSettingNumber(tcpPort, port))
            return RefuseRow(row, "TCP Port", "a number");
    }
    return true;
}

bool TlvDlgConfigureSerialModules::StoreForm() {
    auto& modules = App().Store().Objects<TlvSerialModule>();
    // An EOM cell that still shows the text its row was filled from keeps that text as it was
    // (a blank one stays blank, lower case stays): an unchanged OK leaves the file as it was.
    std::map<int, std::string> storedEom;
    // Taken before the deletion below, because the cells' texts are compared with these stored
    // values.
    for (const TlvSerialModule* module : modules.OfUnit(m_unitId))
        if (const int row = RowOf(*module); row >= 0) storedEom[row] = module->endOfMessage;
    // Objects that no row shows are deleted here and never added back.
    modules.DeleteOfUnit(m_unitId);
    const auto number = [this](int row, int column) {
        std::int32_t value = 0;
        // The parse result is ignored, so a text that does not parse stores 0.
        serial_port::ParseSettingNumber(ToBytes(m_list->GetItemText(row, column)), value);
        return value;
    };
    for (int row = 0; row < kRows; ++row) {
        // A row without a TCP port is never stored, whatever its Status says.
        if (m_list->GetItemText(row, kTcpPortColumn).isEmpty()) continue;
        auto module = std::make_unique<TlvSerialModule>(m_unitId, row / 2,
                                                        ToBytes(m_list->GetItemText(row, kPortColumn)).c_str(), 1);
        // Disabled rows holding values are stored too, with used 0.
        module->used = IsEnabledRow(row) ? 1 : 0;
        module->tcpPort = number(row, kTcpPortColumn);
        module->baudRate = number(row, kBaudRateColumn);
        module->dataBits = number(row, kDataBitsColumn);
        module->stopBits = number(row, kStopBitsColumn);
        module->parity = ToBytes(m_list->GetItemText(row, kParityColumn));
        // CheckForm passed every text; an empty one stands for no characters.
        const QString eom = m_list->GetItemText(row, kEomColumn);
        const auto stored = storedEom.find(row);
        // For example, a stored lower-case "0a0d" whose cell is unchanged is kept as is instead of
        // being rewritten by StoredEomText.
        if (stored != storedEom.end() && eom == FromBytes(stored->second)) module->endOfMessage = stored->second;
        else serial_port::StoredEomText(ToBytes(eom), module->endOfMessage);
        // Only the exact text "Yes" sets the flag.
        module->sendTestMessage = m_list->GetItemText(row, kTestMessageColumn) == QLatin1String("Yes") ? 1 : 0;
        modules.Add(std::move(module));
    }
    return true;
}
