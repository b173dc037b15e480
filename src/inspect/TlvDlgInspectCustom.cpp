/*
 * Shows a custom inspect window's lines as an address, description and value list, reads their
 * values from the devices the window names, and writes typed values back. BuildRows maps each list
 * row to a line index in m_rowLine, with -1 for problem rows, and Fill copies the window's address
 * and value texts into the rows through that map, so Fill must come after BuildRows.
 * ReadFromDevice and Apply both resolve device connections on the GUI thread and run the device
 * work as a host job. When the job ends, they refill the list and set the host's status text.
 */
#include "inspect/TlvDlgInspectCustom.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvInspectHost.h"
#include "inspect/engine/TlvCustomInspectIo.h"
#include "inspect/engine/TlvCustomInspectWindow.h"

namespace {

// Column indices of the list. They are used both when the columns are inserted and on every read
// or write of a cell.
constexpr int kAddressColumn = 0;
constexpr int kDescriptionColumn = 1;
constexpr int kValueColumn = 2;

// Edit kinds of the name/value list.
constexpr int kNoEditor = 0;
// Edit kinds passed to SetRowEditKind in BuildRows. Problem rows, and lines without an address or
// not writable, get kNoEditor.
constexpr int kTextEditor = 1;
constexpr int kHexEditor = 2;
constexpr int kIpEditor = 4;

// Converts typed text to Latin-1 bytes for the engine. Characters outside Latin-1 are not kept as
// typed.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// Prints the high and low 16 bits as four upper-case hex digits each. For example, 0x00120034
// becomes "0xFFFF 0012 0034".
QString AddressText(std::uint32_t address) {
    return QString::asprintf("0xFFFF %4.4X %4.4X", address >> 16, address & 0xFFFF);
}

}  // namespace

const DialogDefinition TlvDlgInspectCustom::kSpec{inspect_commands::kCustomPaneTemplate,
                                                  inspect_commands::kCustomPaneTemplate, "", nullptr, {}, 0, false};

// Sizes and places the controls in dialog units. Refresh runs ReadFromDevice and Apply runs Apply.
// Neither button is auto-default, so focusing one does not make it the default button.
TlvDlgInspectCustom::TlvDlgInspectCustom(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                         TlvCustomInspectWindow* window)
    : TlvSelkinDialog(app, kSpec, DialogMode::Pane, parent), m_host(host), m_window(window), m_clock(&platform::RealClock()) {
    ResizeInDialogUnits(438, 264);
    m_refresh = WithId(new QPushButton(QStringLiteral("&Refresh"), this), kRefreshButton);
    m_refresh->setAutoDefault(false);
    PlaceInDialogUnits(m_refresh, 7, 4, 50, 14);
    m_apply = WithId(new QPushButton(QStringLiteral("&Apply"), this), kApplyButton);
    m_apply->setAutoDefault(false);
    PlaceInDialogUnits(m_apply, 61, 4, 50, 14);
    m_list = WithId(new TlvHorizontalListControl(this), kList);
    PlaceInDialogUnits(m_list, 7, 22, 424, 236);
    connect(m_refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    // Registered at the designed size: the Inspect window may size the pane before it is first shown.
    m_layout.AddControl(kList, this, 0, 0);  // fills the pane as the window grows
}

// m_initialised is set only after the columns and rows exist, so resizeEvent does not relayout
// before the list is populated.
void TlvDlgInspectCustom::OnInitDialog() {
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->InsertColumn(kAddressColumn, QStringLiteral("Address"), Qt::AlignLeft, 100);
    m_list->InsertColumn(kDescriptionColumn, QStringLiteral("Description"), Qt::AlignLeft, 240);
    m_list->InsertColumn(kValueColumn, QStringLiteral("Value"), Qt::AlignLeft, 100);
    BuildRows();
    Fill();
    m_initialised = true;
    m_layout.Relayout(this);
}

// Relayout is skipped at zero width and before OnInitDialog has run.
void TlvDlgInspectCustom::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    if (width() > 0 && m_initialised) m_layout.Relayout(this);
}

// Dismissing the pane, for example with Escape, closes the whole Inspect window through the host.
// With no host it does nothing at all.
void TlvDlgInspectCustom::reject() {
    if (m_host) m_host->CloseWindow();
}

// Linear search of the row map. It returns -1 for a line that has no row, such as a marker line.
int TlvDlgInspectCustom::RowOfLine(std::size_t line) const {
    for (std::size_t row = 0; row < m_rowLine.size(); ++row)
        if (m_rowLine[row] == static_cast<int>(line)) return static_cast<int>(row);
    return -1;
}

// Every "%AUTO%" in the label becomes the host's device box text. With no host, it is removed.
QString TlvDlgInspectCustom::TitleText(const std::string& label) const {
    QString text = FromBytes(label);
    return text.replace(QLatin1String("%AUTO%"), m_host ? m_host->DeviceBoxText() : QString());
}

// Clears and rebuilds the rows with list updates switched off. The list first gets one row per
// problem and per line, then is trimmed to the rows actually added, since marker lines are
// skipped. For example, 2 problems and 5 lines with one marker allocate 7 rows and keep 6.
void TlvDlgInspectCustom::BuildRows() {
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    m_rowLine.clear();
    if (!m_window) return;
    const auto& lines = m_window->Lines();
    m_list->setRowCount(static_cast<int>(m_window->Problems().size() + lines.size()));
    int row = 0;
    auto addRow = [&](int line, const QString& address, const QString& description) {
        m_list->SetItemText(row, kAddressColumn, address);
        m_list->SetItemText(row, kDescriptionColumn, description);
        m_list->SetItemText(row, kValueColumn, QString());
        m_rowLine.push_back(line);
        ++row;
    };
    // Why lines are missing, above the lines.
    for (const std::string& problem : m_window->Problems()) addRow(-1, QStringLiteral(" "), FromBytes(problem));
    // The no-value test comes before the address test, so a no-value line gets a blank row even if
    // it has an address. An addressed line gets an indented label, and its address is left for
    // Fill. Any other line becomes a title row.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TlvCustomDataLine& line = lines[i];
        if (line.IsMarker()) continue;
        if (line.HasNoValue()) addRow(static_cast<int>(i), QStringLiteral(" "), QString());
        else if (line.HasAddress()) addRow(static_cast<int>(i), QString(), QStringLiteral("    ") + FromBytes(line.GetLabel()));
        else addRow(static_cast<int>(i), QStringLiteral(" "), TitleText(line.GetLabel()));
    }
    m_list->setRowCount(row);
    // Second pass: only writable lines with an address get an editor, and the line's display kind
    // chooses hex, IP or plain text.
    for (int r = 0; r < row; ++r) {
        const int index = m_rowLine[static_cast<std::size_t>(r)];
        int kind = kNoEditor;
        if (index >= 0) {
            const TlvCustomDataLine& line = lines[static_cast<std::size_t>(index)];
            if (line.HasAddress() && line.IsWritable())
                kind = line.GetDisplay() == TlvCustomDataLine::kHex ? kHexEditor
                       : line.GetDisplay() == TlvCustomDataLine::kIp ? kIpEditor
                                                                     : kTextEditor;
        }
        m_list->SetRowEditKind(r, kind, -1);
    }
    // Edit marks are reset after a rebuild, so a mark from the earlier rows does not carry over to
    // the new ones.
    m_list->ResetEditMarks();
    m_list->setUpdatesEnabled(true);
}

void TlvDlgInspectCustom::Fill() {
    // Apply is enabled only when a window exists and is writable. This happens before the early
    // return, so a missing window also disables it.
    m_apply->setEnabled(m_window && m_window->IsWritable());
    if (!m_window) return;
    const auto& lines = m_window->Lines();
    for (std::size_t row = 0; row < m_rowLine.size(); ++row) {
        const int index = m_rowLine[row];
        if (index < 0) continue;
        const TlvCustomDataLine& line = lines[static_cast<std::size_t>(index)];
        // Problem rows, lines without an address and no-value lines keep the texts BuildRows gave
        // them.
        if (!line.HasAddress() || line.HasNoValue()) continue;
        m_list->FillItemText(static_cast<int>(row), kAddressColumn, AddressText(line.GetAddress()));
        m_list->FillItemText(static_cast<int>(row), kValueColumn, FromBytes(line.GetValueText()));
    }
}

namespace {

// A refresh or write of the window's lines: the outcome, with code 1 when every line succeeded
// (and a write's values converted).
struct CustomTrip : DeviceOperationResult {
    CustomTrip() = default;
    // The code is kMemMapSuccess only when the values converted and no line failed. Any other
    // outcome gives 0, and opened is always set.
    explicit CustomTrip(TlvCustomInspectIo::Outcome lines) : outcome(std::move(lines)) {
        code = outcome.converted && outcome.failedLines == 0 ? kMemMapSuccess : 0;
        opened = true;
    }
    TlvCustomInspectIo::Outcome outcome;
};

// What a job needs, taken on the GUI thread.
struct JobInputs {
    TlvCustomInspectWindow* window;
    TlvCustomInspectIo::Connections connections;
    DeviceAccessSettings access;
    platform::UiHooks* ui;
    platform::Clock* clock;
    // Held as a QPointer so a status callback can tell whether the pane still exists before
    // touching the host.
    QPointer<QObject> pane;
    TlvInspectHost* host;
};

// Gives every device name of the window an entry. "AUTO" in any case maps to the host's current
// connection. Any other non-empty name maps to the host's connection of that name, falling back to
// the window's address connection. An empty name, or a name neither lookup finds, maps to a null
// connection.
TlvCustomInspectIo::Connections ResolveConnections(TlvInspectHost& host, TlvCustomInspectWindow& window) {
    TlvCustomInspectIo::Connections connections;
    for (const auto& [name, client] : window.Devices()) {
        std::shared_ptr<TlvDeviceConnection> connection;
        // The device field is upper-cased; a default name given as "auto" means the same.
        if (FromBytes(name).compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0) {
            connection = host.GetDeviceConnection();
        } else if (!name.empty()) {
            connection = host.FindDeviceConnection(FromBytes(name));
            if (!connection) connection = window.AddressConnection(name);  // strict dotted addresses only
        }
        connections.emplace(name, std::move(connection));
    }
    return connections;
}

// Connection status is reported only when reportConnects is set: ReadFromDevice passes true and
// Apply passes false. The text is converted on the job thread and then queued to the application
// object, and it is dropped if the pane has gone.
TlvCustomInspectIo::Context MakeContext(const JobInputs& in, const StopCheck& stop, bool reportConnects) {
    TlvCustomInspectIo::Context context{in.access, *in.ui, *in.clock, stop, {}};
    if (reportConnects) {
        // Shown on the way, on the GUI thread, while the pane still exists.
        context.status = [pane = in.pane, host = in.host](const std::string& text) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [pane, host, text = FromBytes(text)] {
                    if (pane) host->SetStatusText(text);
                },
                Qt::QueuedConnection);
        };
    }
    return context;
}

}  // namespace

void TlvDlgInspectCustom::ReadFromDevice() {
    // Does nothing without a host or window, or while another device job runs.
    if (!m_host || !m_window || m_host->IsDeviceJobRunning()) return;
    // Rows are rebuilt and refilled before the read, so the list matches the window's lines as
    // they stand.
    BuildRows();
    Fill();
    m_host->SetStatusText(QStringLiteral("Attempting to read information..."));
    // Connections and settings are gathered here on the GUI thread and copied into the job.
    JobInputs in{m_window, ResolveConnections(*m_host, *m_window), m_host->DeviceAccess(), &m_host->JobUi(), m_clock,
                 QPointer<QObject>(this), m_host};
    StartDeviceOperation<CustomTrip>(
        *m_host, this,
        [in](const StopCheck& stop) {
            TlvCustomInspectIo::Context context = MakeContext(in, stop, true);
            return CustomTrip(TlvCustomInspectIo::Refresh(*in.window, in.connections, context));
        },
        [this](const CustomTrip& trip) {
            const TlvCustomInspectIo::Outcome& outcome = trip.outcome;
            Fill();
            // The address texts are wider than the column's first 100 pixels.
            const int addressWidth = m_list->columnWidth(kAddressColumn);
            m_list->resizeColumnToContents(kAddressColumn);
            m_list->setColumnWidth(kAddressColumn, std::max(addressWidth, m_list->columnWidth(kAddressColumn)));
            m_list->resizeColumnToContents(kValueColumn);
            m_host->SetStatusText(FromBytes(TlvCustomInspectIo::CompletionStatus(kReadCompletion, outcome.failedLines)));
        });
}

void TlvDlgInspectCustom::Apply() {
    // Also refuses when the window is not writable, matching the state of the Apply button set by
    // Fill.
    if (!m_host || !m_window || !m_window->IsWritable() || m_host->IsDeviceJobRunning()) return;
    std::vector<TlvCustomInspectIo::Edit> typed;
    const auto& lines = m_window->Lines();
    // Collects every writable row that has an address, with its text and whether it was edited.
    // The write itself decides what to send.
    for (std::size_t row = 0; row < m_rowLine.size(); ++row) {
        const int index = m_rowLine[row];
        if (index < 0) continue;
        const TlvCustomDataLine& line = lines[static_cast<std::size_t>(index)];
        if (!line.HasAddress() || !line.IsWritable()) continue;
        const int r = static_cast<int>(row);
        typed.push_back({static_cast<std::size_t>(index), Bytes(m_list->GetItemText(r, kValueColumn)),
                         m_list->IsRowEdited(r)});
    }
    m_host->SetStatusText(QStringLiteral("Attempting to write information..."));
    JobInputs in{m_window, ResolveConnections(*m_host, *m_window), m_host->DeviceAccess(), &m_host->JobUi(), m_clock,
                 QPointer<QObject>(this), m_host};
    // Shared so that the job and the completion step see the same list of edits.
    auto edits = std::make_shared<const std::vector<TlvCustomInspectIo::Edit>>(std::move(typed));
    StartDeviceOperation<CustomTrip>(
        *m_host, this,
        [in, edits](const StopCheck& stop) {
            TlvCustomInspectIo::Context context = MakeContext(in, stop, false);
            return CustomTrip(TlvCustomInspectIo::Write(*in.window, *edits, in.connections, context));
        },
        [this, edits](const CustomTrip& trip) {
            const TlvCustomInspectIo::Outcome& outcome = trip.outcome;
            // When conversion fails, the status names the bad line and reason, and Fill is
            // skipped.
            if (!outcome.converted) {
                // Nothing was sent; the typed texts stay for the user to mend.
                m_host->SetStatusText(FromBytes(TlvCustomInspectIo::BadDataStatus(outcome.badLabel, outcome.badReason)));
                return;
            }
            // Fill runs first because it overwrites the value column. The loop below then puts the
            // typed text back on the lines that were not written.
            Fill();
            // A line that was not written keeps what the user typed, still marked as an edit, for
            // another Apply.
            for (const std::size_t index : outcome.notWritten) {
                const auto typed = std::find_if(edits->begin(), edits->end(),
                                                [index](const TlvCustomInspectIo::Edit& e) { return e.line == index; });
                const int row = RowOfLine(index);
                // A line with no row, or one not among the edits, is left as Fill set it.
                if (typed != edits->end() && row >= 0) m_list->SetItemText(row, kValueColumn, FromBytes(typed->text));
            }
            m_host->SetStatusText(FromBytes(TlvCustomInspectIo::WriteStatus(*m_window, kWriteCompletion, outcome)));
        });
}

void RegisterCustomInspectPane(DialogServices& app) {
    // Registers a factory that builds the pane with the request's parent and the host and custom
    // window from the arguments.
    app.Dialogs().RegisterModeless(CustomInspectPaneDefinition(),
                                   [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectCustom(app, request.parent, args.host, args.customWindow);
    });
}

QString CustomWindowMenuText(const TlvCustomInspectWindow& window) {
    // The menu text is decoded with FromBytes when the window has a menu line, and otherwise with
    // the local 8-bit encoding.
    return window.HasMenuLine() ? FromBytes(window.GetMenuText()) : QString::fromLocal8Bit(window.GetMenuText());
}
