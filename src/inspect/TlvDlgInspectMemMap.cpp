#include "inspect/TlvDlgInspectMemMap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/WindowFitting.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvInspectComboBox.h"
#include "model/TlvIoUnit.h"

namespace {

using namespace inspect_commands;

QString NameOf(const TlvDeviceConnection& connection) { return QString::fromLatin1(connection.GetName()); }
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

struct ButtonSpec {
    int id;
    const char* text;
    int popup;  // -1: an area push button
};

// The left column, top to bottom.
constexpr ButtonSpec kColumn[] = {
    {41301, "Status Read", -1},    {41302, "Status Write", -1},   {7712, "Point Config", -1},
    {41303, "Digital Bank", -1},   {41304, "Digital Point", -1},  {41307, "Analog Bank", -1},
    {41308, "Analog Point", -1},   {7723, "High Density", -1},    {7730, "Wireless LAN", inspect_menu::kWireless},
    {7711, "System", inspect_menu::kSystem},       {7706, "Scratch Pad", inspect_menu::kScratchPad},
    {7707, "Data Log", inspect_menu::kDataLog},    {7710, "PID", inspect_menu::kPid},
    {7709, "Events", inspect_menu::kEvents},       {7708, "Communications", inspect_menu::kCommunications},
    {7713, "Other", inspect_menu::kOther},
};
constexpr int kOtherButton = 7713;
constexpr int kCommunicationsButton = 7708;

}  // namespace

const DialogDefinition TlvDlgInspectMemMap::kSpec{6801, 0, "Inspect Talvane Device", "Inspect Window", {}, 4504, true};

TlvDlgInspectMemMap::TlvDlgInspectMemMap(DialogServices& app, const std::optional<std::string>& address,
                                         bool openStatusRead, int port, int timeoutMs, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_scratchUnit(std::make_unique<TlvIoUnit>()),
      m_openStatusRead(openStatusRead) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    if (app.DeviceAccess().socketType == DeviceAccessSettings::kSocketDatagram)
        setWindowTitle(QString::fromLatin1(kUdpTitle));
    BuildControls();

    TlvDeviceList& list = app.DeviceList();
    if (address) {
        // An address already listed with this port is reused with its own time-out.
        Connection connection = ListedAddress(*address, port);
        if (!connection)
            connection = std::make_shared<TlvEthernetConnection>(*address, static_cast<unsigned>(timeoutMs), *address, port);
        list.UseDevice(connection);
        m_current = connection;
    }
    m_listenerHandle = list.AddListener([this](TlvDeviceList::Change change) {
        if (change == TlvDeviceList::Change::Lists) OnDeviceListChanged();
    });
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

TlvDlgInspectMemMap::~TlvDlgInspectMemMap() {
    m_deviceEdit->Detach();
    m_interval->removeEventFilter(this);
    App().DeviceList().RemoveListener(m_listenerHandle);
    if (!m_closed) SaveOnClose();
    m_timer.stop();
    ClosePane();
}

// ---------------------------------------------------------------------------------------------
// Controls

namespace {
constexpr int kMinimumColumnGap = 3;  // pixels between the button column and the pane area
}  // namespace

void TlvDlgInspectMemMap::BuildControls() {
    ResizeInDialogUnits(535, 329);

    m_deviceBox = WithId(new QComboBox(this), kDeviceBox);
    m_deviceBox->setEditable(true);
    m_deviceBox->setInsertPolicy(QComboBox::NoInsert);
    m_deviceBox->setMaxVisibleItems(20);
    m_deviceEdit = new TlvInspectComboBox(
        m_deviceBox, kDeviceNameLimit,
        {[this](QWidget* newFocus, Qt::FocusReason reason) {
             // Handed over before an action, the box keeps the focus: the text is taken as the
             // action's own use takes it (no editor pops up, no read starts under the action).
             if (newFocus == m_deviceBox) CommitBeforeUse();
             else if (ShouldCommitOnFocusLoss(newFocus)) CommitDeviceText(newFocus, reason);
         },
         [this] { OnCommand(kCommitAndRefresh); }});
    PlaceInDialogUnits(m_deviceBox, 7, 7, 150, 14);
    connect(m_deviceBox, &QComboBox::activated, this, [this](int index) { OnSelectionChanged(index); });

    m_spin = WithId(new QWidget(this), kSpin);
    auto* spinLayout = new QHBoxLayout(m_spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    auto* previous = new QToolButton(m_spin);
    previous->setObjectName(QStringLiteral("SpinPrevious"));
    previous->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton(m_spin);
    next->setObjectName(QStringLiteral("SpinNext"));
    next->setArrowType(Qt::RightArrow);
    spinLayout->addWidget(previous);
    spinLayout->addWidget(next);
    connect(previous, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(next, &QToolButton::clicked, this, [this] { OnSpin(1); });
    PlaceInDialogUnits(m_spin, 160, 7, 24, 14);
    m_spin->hide();

    m_status = WithId(new QLineEdit(this), kStatusLine);
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::ClickFocus);
    PlaceInDialogUnits(m_status, 245, 7, 283, 14);

    auto* topLine = WithId(new QFrame(this), 7724);
    topLine->setFrameShape(QFrame::HLine);
    topLine->setFrameShadow(QFrame::Sunken);
    PlaceInDialogUnits(topLine, 7, 25, 521, 2);

    int y = 30;
    std::vector<QWidget*> column;
    for (const ButtonSpec& spec : kColumn) {
        if (spec.popup < 0) {
            auto* button = WithId(new QPushButton(QString::fromLatin1(spec.text), this), spec.id);
            button->setAutoDefault(false);
            PlaceInDialogUnits(button, 7, y, 65, 14);
            connect(button, &QPushButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
            m_areaControls.push_back(button);
            column.push_back(button);
        } else {
            column.push_back(AddMenuButton(spec.id, spec.text, spec.popup, 7, y));
        }
        y += 16;
    }
    m_optionsButton = AddMenuButton(kOptionsButton, "Options", inspect_menu::kDeviceOptions, 188, 7);

    m_paneFrame = WithId(new QGroupBox(this), kPaneFrame);
    PlaceInDialogUnits(m_paneFrame, 78, 27, 450, 270);
    m_paneRect = WithId(new QWidget(this), kPaneRect);
    PlaceInDialogUnits(m_paneRect, 80, 37, 444, 257);
    m_paneRect->hide();
    m_paneRect->setEnabled(false);
    // A button text (and a menu button's arrow) wider than the column widens the column into the
    // gap beside the pane area; only what the gap cannot take is taken from the pane area's left.
    int columnWidth = column.front()->width();
    for (const QWidget* button : column) {
        columnWidth = std::max(columnWidth, button->sizeHint().width());
        if (const auto* menuButton = qobject_cast<const QToolButton*>(button))
            columnWidth = std::max(columnWidth, MenuButtonWidth(menuButton));
    }
    if (const int grow = columnWidth - column.front()->width(); grow > 0) {
        for (QWidget* button : column) button->resize(columnWidth, button->height());
        const int gap = m_paneFrame->x() - column.front()->geometry().right() - 1;
        if (const int shift = kMinimumColumnGap - gap; shift > 0)
            for (QWidget* area : {static_cast<QWidget*>(m_paneFrame), m_paneRect})
                area->setGeometry(area->geometry().adjusted(shift, 0, 0, 0));
    }

    auto* bottomLine = WithId(new QFrame(this), 7725);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);
    PlaceInDialogUnits(bottomLine, 7, 300, 521, 2);

    auto* close = WithId(new QPushButton(QStringLiteral("Close"), this), kCloseButton);
    close->setAutoDefault(false);
    PlaceInDialogUnits(close, 7, 307, 50, 14);
    connect(close, &QPushButton::clicked, this, [this] { OnCommand(kClose); });
    m_closeButton = close;
    auto* help = WithId(new QPushButton(QStringLiteral("Help"), this), kHelpButtonId);
    help->setAutoDefault(false);
    PlaceInDialogUnits(help, 60, 307, 50, 14);

    m_autoRefresh = WithId(new QCheckBox(QStringLiteral("Auto Refresh"), this), kAutoRefresh);
    PlaceInDialogUnits(m_autoRefresh, 380, 309, 60, 10);
    connect(m_autoRefresh, &QCheckBox::toggled, this, [this](bool on) { OnAutoRefreshToggled(on); });
    m_interval = WithId(new QLineEdit(this), kInterval);
    m_interval->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_interval));
    m_interval->setText(QString::number(m_intervalMs));
    m_interval->installEventFilter(this);
    PlaceInDialogUnits(m_interval, 442, 307, 50, 14);
    auto* unit = WithId(new QLabel(QStringLiteral("msec"), this), kIntervalUnit);
    PlaceInDialogUnits(unit, 495, 309, 28, 10);

    // The Options button stands beside the spin control while that shows, else in its place.
    m_optionsWithSpin = m_optionsButton->geometry();
    const QRect spin = m_spin->geometry();
    m_optionsWithoutSpin = QRect(spin.left() + 4, spin.top(), m_optionsWithSpin.width(), spin.height());
    m_optionsButton->setGeometry(m_optionsWithoutSpin);

    m_layout.AddControl(kCloseButton, this, 1, 2);
    m_layout.AddControl(kHelpButtonId, this, 1, 2);
    m_layout.AddControl(kAutoRefresh, this, 2, 2);
    m_layout.AddControl(kInterval, this, 2, 2);
    m_layout.AddControl(kIntervalUnit, this, 2, 2);
    m_layout.AddControl(7725, this, 0, 2);
    m_layout.AddControl(kPaneFrame, this, 0, 0);
    m_layout.AddControl(kPaneRect, this, 0, 0);
    m_layout.AddControl(kStatusLine, this, 0, 1);
    m_layout.AddControl(7724, this, 0, 1);

    // The smallest size keeps the status line and the whole left column in sight.
    const QWidget* other = FindControl(this, kOtherButton);
    setMinimumSize(m_status->geometry().right() + 15, other->geometry().bottom() + 65);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { OnCommand(kCancel); });
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { OnCommand(kCommitAndRefresh); });

    m_customWindows = LoadCustomInspectWindows(App().ProgramFolder());
    BuildMenus();
}

QToolButton* TlvDlgInspectMemMap::AddMenuButton(int id, const char* text, int popup, int x, int y) {
    auto* button = WithId(new QToolButton(this), id);
    button->setText(QString::fromLatin1(text));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PlaceInDialogUnits(button, x, y, id == kOptionsButton ? 50 : 65, 14);
    auto* menu = new QMenu(button);
    menu->setTitle(QString::fromLatin1(InspectMenuPopupAt(popup).title));
    FillPopup(menu, popup);
    button->setMenu(menu);
    m_menus.emplace_back(id, menu);
    m_areaControls.push_back(button);
    return button;
}

void TlvDlgInspectMemMap::FillPopup(QMenu* menu, int popup) {
    for (const InspectMenuItem& item : InspectMenuPopupAt(popup).items) {
        if (item.command == 0) menu->addSeparator();
        else AddMenuCommand(menu, item.command, item.text);
    }
}

void TlvDlgInspectMemMap::AddMenuCommand(QMenu* menu, int command, const char* text) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
}

void TlvDlgInspectMemMap::BuildMenus() {
    const TlvOptionSwitches& options = App().Options();
    if (options.nokiaEnabled) {
        QMenu* communications = MenuOfButton(kCommunicationsButton);
        communications->addSeparator();
        QMenu* nokia = communications->addMenu(QString::fromLatin1(InspectMenuPopupAt(inspect_menu::kNokia).title));
        FillPopup(nokia, inspect_menu::kNokia);
    }
    QMenu* other = MenuOfButton(kOtherButton);
    if (options.brevantEnabled) {
        other->addSeparator();
        AddMenuCommand(other, 32821, "Brevant Config");
        AddMenuCommand(other, 32822, "Brevant Status");
    }
    if (options.gateDoorLockEnabled) {
        // Listed for the switch's sake; they have no function, so they are shown disabled.
        other->addSeparator();
        other->addAction(QStringLiteral("Gate/Door Lock Config"))->setEnabled(false);
        other->addAction(QStringLiteral("Gate/Door Lock Status"))->setEnabled(false);
    }
    if (options.ethernetPhysicalLinkEnabled) {
        other->addSeparator();
        AddMenuCommand(other, 32825, "Ethernet Physical Link");
    }
    if (!m_customWindows.empty()) {
        other->addSeparator();
        for (std::size_t i = 0; i < m_customWindows.size(); ++i) {
            QAction* action = other->addAction(CustomWindowMenuText(*m_customWindows[i]));
            connect(action, &QAction::triggered, this, [this, i] { OpenCustomWindow(i); });
        }
    }
}

QMenu* TlvDlgInspectMemMap::MenuOfButton(int buttonId) const {
    for (const auto& [id, menu] : m_menus)
        if (id == buttonId) return menu;
    return nullptr;
}

void TlvDlgInspectMemMap::OnInitDialog() {
    RebuildDeviceList();
    if (!m_current) m_current = App().DeviceList().GetCurrentDevice();
    ShowCurrentName();
    m_interval->setText(QString::number(m_intervalMs));
    m_initialised = true;
    // A size given before the window was first shown came before the anchors could follow it.
    m_layout.Relayout(this);
    LayOutPane();
    if (m_current && m_openStatusRead) OnCommand(kStatusRead);
}

// ---------------------------------------------------------------------------------------------
// Status line

void TlvDlgInspectMemMap::SetStatusText(const QString& text) {
    m_status->setText(text);
    // A text too long for the line shows its beginning (where a message says what it is about)
    // and is cut at the end; the whole text is the line's tool tip.
    m_status->setCursorPosition(0);
    m_status->setToolTip(text);
    ApplyStatusColour(text.contains(QLatin1String("Error")));
}

void TlvDlgInspectMemMap::SetErrorStatusText(const QString& text) {
    SetStatusText(text);
    ApplyStatusColour(true);
}

void TlvDlgInspectMemMap::ApplyStatusColour(bool red) {
    m_statusRed = red;
    QPalette palette = m_status->palette();
    const QPalette standard = QApplication::palette(m_status);
    palette.setColor(QPalette::Base, red ? QColor(255, 0, 0) : standard.color(QPalette::Button));
    palette.setColor(QPalette::Text, red ? QColor(255, 255, 255) : standard.color(QPalette::WindowText));
    m_status->setPalette(palette);
}

QString TlvDlgInspectMemMap::StatusText() const { return m_status->text(); }

// ---------------------------------------------------------------------------------------------
// Device box

int TlvDlgInspectMemMap::CompareDeviceNames(const std::string& a, const std::string& b) {
    std::string error;
    if (ValidateIpv4Text(a, error) && ValidateIpv4Text(b, error)) {
        const std::uint32_t x = ResolveHost(a), y = ResolveHost(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

TlvInspectHost::Connection TlvDlgInspectMemMap::EntryConnection(int index) const {
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? m_entries[static_cast<std::size_t>(index)]
                                                                    : nullptr;
}

void TlvDlgInspectMemMap::RebuildDeviceList() {
    const QString typed = m_deviceEdit->text();
    const bool typing = m_deviceEdit->isModified();
    m_deviceBox->clear();
    m_entries.clear();
    m_sorted.clear();
    m_spin->hide();
    m_optionsButton->setGeometry(m_optionsWithoutSpin);

    const TlvDeviceList& list = App().DeviceList();
    if (list.GetDevices().empty()) {
        SetStatusText(QString::fromLatin1(kNoDeviceText));
        ApplyStatusColour(true);
        m_deviceEdit->setText(typed);
        m_deviceEdit->setModified(typing);
        return;
    }
    m_sorted = list.GetDevices();
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [](const Connection& a, const Connection& b) {
        return CompareDeviceNames(a->GetName(), b->GetName()) < 0;
    });
    for (const Connection& connection : list.GetRecentDevices()) {
        m_deviceBox->addItem(NameOf(*connection));
        m_entries.push_back(connection);
    }
    if (static_cast<int>(m_sorted.size()) > list.GetRecentLimit()) {
        m_spin->show();
        m_optionsButton->setGeometry(m_optionsWithSpin);
        m_deviceBox->addItem(QString::fromLatin1(kSeparator));
        m_entries.push_back(nullptr);
        for (const Connection& connection : m_sorted) {
            m_deviceBox->addItem(NameOf(*connection));
            m_entries.push_back(connection);
        }
    }
    m_deviceBox->setCurrentIndex(-1);
    m_deviceEdit->setText(typed);
    m_deviceEdit->setModified(typing);  // a text being typed stays the user's
}

void TlvDlgInspectMemMap::OnDeviceListChanged() {
    const auto& devices = App().DeviceList().GetDevices();
    const bool dropped = m_current && std::find(devices.begin(), devices.end(), m_current) == devices.end();
    // A box that showed the device in use goes on showing it, under its name now (another
    // window may have renamed it); a text being typed stays.
    const bool showedCurrent = m_initialised && m_current && BoxNamesCurrentDevice();
    if (dropped) m_current = nullptr;
    if (!m_initialised) return;
    RebuildDeviceList();
    if (!dropped) {
        if (showedCurrent) ShowCurrentName();
        return;
    }
    // The connection was deleted (here or in another window): no device until the user picks
    // one; the deleted name leaves the box, so that Enter cannot make a new device of it.
    if (showedCurrent) m_deviceEdit->clear();
    DropDeletedDevice();
}

void TlvDlgInspectMemMap::DropDeletedDevice() {
    ++m_deviceDrops;
    m_pressNotePending = false;
    m_paneDevice = nullptr;
    if (m_pane) {
        m_emptied = m_paneRequest;
        if (IsDeviceJobRunning()) {
            // The pane's job may still use it: hidden now, gone once the job has ended.
            m_pane->hide();
            m_emptyAfterJob = true;
        } else {
            ClosePane();
        }
    }
    SetStatusText(QString::fromLatin1(kDeviceDeletedText));
}

void TlvDlgInspectMemMap::ShowNoDevice() {
    SetStatusText(QString::fromLatin1(kNoDeviceText));
    ApplyStatusColour(true);
}

bool TlvDlgInspectMemMap::DeviceBoxInUse() const {
    const QAbstractItemView* list = m_deviceBox->view();
    return (list && list->isVisible()) || m_deviceEdit->isModified();
}

int TlvDlgInspectMemMap::FindEntry(const QString& text, int start) const {
    const int count = m_deviceBox->count();
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (m_deviceBox->itemText(index).compare(text, Qt::CaseInsensitive) == 0) return index;
    }
    return -1;
}

int TlvDlgInspectMemMap::FindEntry(const TlvDeviceConnection* connection) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (connection && m_entries[i].get() == connection) return static_cast<int>(i);
    return -1;
}

TlvInspectHost::Connection TlvDlgInspectMemMap::ListedAddress(const std::string& host, int port) const {
    for (const Connection& connection : App().DeviceList().GetDevices()) {
        if (connection->GetConnectionType() != TlvDeviceConnection::kTypeEthernet) continue;
        const auto& ethernet = static_cast<const TlvEthernetConnection&>(*connection);
        if (ethernet.GetPort() == port && EqualsIgnoringCase(ethernet.GetIPAddress(), host)) return connection;
    }
    return nullptr;
}

TlvInspectHost::Connection TlvDlgInspectMemMap::FindDeviceConnection(const QString& name) const {
    return EntryConnection(FindEntry(name));
}

QString TlvDlgInspectMemMap::DeviceBoxText() const { return m_deviceEdit->text(); }

void TlvDlgInspectMemMap::SetCurrent(const Connection& connection) {
    m_current = connection;
    App().DeviceList().SetCurrentDevice(connection);
}

void TlvDlgInspectMemMap::ShowCurrentName() {
    if (!m_current) return;
    const int index = FindEntry(m_current.get());
    const int named = index >= 0 ? index : FindEntry(NameOf(*m_current));
    if (named >= 0) m_deviceBox->setCurrentIndex(named);
    m_deviceEdit->setText(NameOf(*m_current));
}

void TlvDlgInspectMemMap::SelectDevice(const Connection& connection) {
    if (!connection) return;
    App().DeviceList().UseDevice(connection);  // promotes it; the list change rebuilds the box
    m_current = connection;
    ShowCurrentName();
}

void TlvDlgInspectMemMap::UseNewDevice(const Connection& connection) { SelectDevice(connection); }

bool TlvDlgInspectMemMap::AcceptTypedDevice(const QString& text) {
    if (FindEntry(text) >= 0) return false;
    const std::string host = Bytes(text);
    std::string error;
    if (!ValidateHostOrAddress(host, error)) return true;
    // A listed Ethernet connection to the same host and port is the same device.
    Connection connection = ListedAddress(host, TlvEthernetConnection::kDefaultPort);
    if (!connection) connection = std::make_shared<TlvEthernetConnection>(host);
    UseNewDevice(connection);
    return false;
}

bool TlvDlgInspectMemMap::ShouldCommitOnFocusLoss(QWidget* newFocus) const {
    if (!newFocus || m_busyCommand || m_closed) return false;
    if (newFocus == m_closeButton) return false;
    return isAncestorOf(newFocus);  // elsewhere, the main window included: nothing is committed
}

bool TlvDlgInspectMemMap::IsBeingPressed(QWidget* newFocus, Qt::FocusReason reason) const {
    // Tab only moves the focus onto a button; a click or the button's shortcut presses it.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || !qobject_cast<QPushButton*>(newFocus))
        return false;
    const bool areaButton = std::find(m_areaControls.begin(), m_areaControls.end(), newFocus) != m_areaControls.end();
    return areaButton || (m_pane && m_pane->isAncestorOf(newFocus));
}

void TlvDlgInspectMemMap::CommitDeviceText(QWidget* newFocus, Qt::FocusReason reason) {
    const QString text = m_deviceEdit->text();
    m_deviceEdit->setModified(false);
    if (text.isEmpty()) {
        ShowCurrentName();
        return;
    }
    // The pane reads the device now named in the box, so that it never shows another device's
    // values under that name, nor acts on them there. An area button being pressed opens a pane
    // of its own that reads anyway. A pane's button being pressed acts on values read from the
    // device the box named before: the read starts now, which keeps the press from acting, and
    // the status line says so once the new values are shown.
    const bool pressed = IsBeingPressed(newFocus, reason);
    const bool areaButton =
        pressed && std::find(m_areaControls.begin(), m_areaControls.end(), newFocus) != m_areaControls.end();
    const Connection before = m_current;
    if (AcceptTypedDevice(text)) {
        if (!RunAddEditor(text, false) || areaButton) return;
        if (m_pane || m_emptied) ReadPaneForDevice(pressed ? Press::Pending : Press::None);
        else RefreshPane();
        return;
    }
    if (!m_current || text != NameOf(*m_current)) {
        if (const Connection connection = EntryConnection(FindEntry(text))) SetCurrent(connection);
    }
    if (m_current != before && !areaButton) ReadPaneForDevice(pressed ? Press::Pending : Press::None);
}

bool TlvDlgInspectMemMap::BoxNamesCurrentDevice() const {
    const QString text = m_deviceEdit->text();
    if (!m_current) return text.isEmpty();
    if (text == NameOf(*m_current)) return true;
    return EntryConnection(FindEntry(text)) == m_current;  // the same device in another letter case
}

void TlvDlgInspectMemMap::CommitBeforeUse() {
    if (BoxNamesCurrentDevice() || m_busyCommand || m_closed) return;
    // No editor pops up unasked here: a text that needs one stays until Enter, and the pane's
    // device operations refuse it meanwhile.
    UseTypedDevice(false);
}

void TlvDlgInspectMemMap::UseTypedDevice(bool withEditor) {
    const QString text = m_deviceEdit->text();
    m_deviceEdit->setModified(false);
    if (text.isEmpty()) {
        if (withEditor) RunAddEditor(QString());
        else ShowCurrentName();
    } else if (AcceptTypedDevice(text)) {
        if (withEditor) RunAddEditor(text);
    } else if (!m_current || text != NameOf(*m_current)) {
        SelectDevice(EntryConnection(FindEntry(text)));
    }
}

void TlvDlgInspectMemMap::OnSelectionChanged(int index) {
    if (IsDeviceJobRunning()) return;
    if (const Connection connection = EntryConnection(index)) SelectDevice(connection);
    else ShowCurrentName();  // the separator line names no device
    RefreshPane();
}

void TlvDlgInspectMemMap::OnSpin(int direction) {
    if (!m_current || IsDeviceJobRunning()) return;
    const auto it = std::find(m_sorted.begin(), m_sorted.end(), m_current);
    if (it == m_sorted.end()) return;
    const auto position = it - m_sorted.begin() + direction;
    if (position < 0 || position >= static_cast<std::ptrdiff_t>(m_sorted.size())) return;
    const int index = FindEntry(m_sorted[static_cast<std::size_t>(position)].get());
    if (index < 0) return;
    m_deviceBox->setCurrentIndex(index);
    OnSelectionChanged(index);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TlvDlgInspectMemMap::OnCommand(int command) {
    switch (command) {
        case kClose:
        case kCancel: close(); return;
        case kCommitAndRefresh: CommitAndRefresh(); return;
        case kAddDevice: RunAddEditor(QString()); return;
        case kModifyDevice: ModifyDevice(); return;
        case kDeleteDevice: DeleteDevice(); return;
        case kGateDoorLockConfig:
        case kGateDoorLockStatus: return;
        default: break;
    }
    if (const InspectAreaCommand* area = FindInspectAreaCommand(command)) {
        // A menu's popup took the focus from the box without a commit: the new pane reads the
        // device the box names.
        CommitBeforeUse();
        OpenArea(*area);
    }
}

void TlvDlgInspectMemMap::CommitAndRefresh() {
    if (IsDeviceJobRunning() || m_closed) return;
    m_busyCommand = true;
    UseTypedDevice(true);
    RefreshPane();
    m_busyCommand = false;
}

bool TlvDlgInspectMemMap::RunAddEditor(const QString& name, bool refresh) {
    std::shared_ptr<TlvDeviceConnection> created;
    if (App().Dialogs().RunModal(TlvDlgInspectDeviceConnection::kSpec, {nullptr, Bytes(name), &created}, this) ==
            DialogRegistry::kOk &&
        created) {
        UseNewDevice(created);
        if (refresh) RefreshPane();
        return true;
    }
    QTimer::singleShot(0, m_deviceEdit, [edit = m_deviceEdit] { edit->setFocus(Qt::OtherFocusReason); });
    return false;
}

void TlvDlgInspectMemMap::ModifyDevice() {
    const QString text = m_deviceEdit->text();
    if (text.isEmpty()) return;
    const int recent = static_cast<int>(App().DeviceList().GetRecentDevices().size());
    if (FindEntry(text, recent) < 0) {
        RunAddEditor(text);
        return;
    }
    if (!m_current) return;
    const Connection connection = m_current;  // kept alive while the editor runs
    if (App().Dialogs().RunModal(TlvDlgInspectDeviceConnection::kSpec, {connection.get()}, this) != DialogRegistry::kOk) {
        QTimer::singleShot(0, m_deviceEdit, [edit = m_deviceEdit] { edit->setFocus(Qt::OtherFocusReason); });
        return;
    }
    if (NameOf(*connection).compare(text, Qt::CaseInsensitive) != 0) {
        RebuildDeviceList();
        ShowCurrentName();
    }
    RefreshPane();
}

void TlvDlgInspectMemMap::DeleteDevice() {
    if (!m_current) return;
    const Connection before = m_current;
    if (App().Dialogs().RunModal(TlvDlgDeleteDeviceConnection::kSpec, {before.get()}, this) != DialogRegistry::kOk) return;

    TlvDeviceList& list = App().DeviceList();
    RebuildDeviceList();
    const auto& devices = list.GetDevices();
    const bool deleted = std::find(devices.begin(), devices.end(), before) == devices.end();
    if (m_deviceBox->count() == 0) {
        m_current = nullptr;
        list.SetCurrentDevice(nullptr);
    } else if (deleted) {
        if (const Connection first = EntryConnection(0)) {
            SetCurrent(first);
            RefreshPane();
        } else {
            m_current = nullptr;
        }
    }
    // A deleted connection never stays the application's current device.
    const Connection appCurrent = list.GetCurrentDevice();
    if (appCurrent && std::find(devices.begin(), devices.end(), appCurrent) == devices.end())
        list.SetCurrentDevice(m_current);
    if (m_current) ShowCurrentName();
}

void TlvDlgInspectMemMap::RefreshPane() {
    if (IsDeviceJobRunning() || m_closed) return;
    if (!m_current) {
        ShowNoDevice();
        return;
    }
    if (!m_pane) {
        if (m_emptied) ReadPaneForDevice(Press::None);
        else OpenArea(*FindInspectAreaCommand(kStatusRead));
        return;
    }
    ReadPaneForDevice(Press::None);
    if (!m_pane) return;
    if (IsDeviceJobRunning()) m_focusBeforeJob = m_pane;  // the pane is disabled until its read ends
    else m_pane->setFocus(Qt::OtherFocusReason);
}

void TlvDlgInspectMemMap::ReadPaneForDevice(Press press) {
    if (IsDeviceJobRunning() || m_closed) return;
    if (!m_pane) {
        if (!m_emptied || !m_current) return;
        const PaneRequest request = *std::exchange(m_emptied, std::nullopt);
        OpenPane(request.spec, request.caption, request.args, false);
        return;
    }
    auto* pane = dynamic_cast<TlvSelkinDialog*>(m_pane.data());
    if (!pane) return;
    m_windowRead = true;
    m_pressRefused = press != Press::None;
    pane->ReadFromDevice();
    m_windowRead = false;
    m_pressRefused = false;
    if (IsDeviceJobRunning() || !m_current || !BoxNamesCurrentDevice()) return;
    // A pane that reads nothing holds no values of any device; a press pending acts on the
    // device in use, one already refused says so.
    m_paneDevice = m_current;
    if (press == Press::Refused) SetStatusText(QString::fromLatin1(kPressNotCarriedOutText).arg(NameOf(*m_current)));
}

void TlvDlgInspectMemMap::ShowWirelessLanStatus() {
    // Asked from inside the pane being replaced: the switch runs once the pane's call returned.
    QTimer::singleShot(0, this, [this] { OnCommand(kWirelessLanStatus); });
}

void TlvDlgInspectMemMap::CloseWindow() {
    QTimer::singleShot(0, this, [this] { OnCommand(kCancel); });
}

// ---------------------------------------------------------------------------------------------
// Panes

void TlvDlgInspectMemMap::OpenArea(const InspectAreaCommand& area) {
    OpenPane(area.pane, QString::fromLatin1(area.pane.caption), {.reportMode = area.thirdArgument},
             area.command == kStatusRead);
}

void TlvDlgInspectMemMap::OpenCustomWindow(std::size_t index) {
    if (index >= m_customWindows.size()) return;
    CommitBeforeUse();
    TlvCustomInspectWindow* window = m_customWindows[index].get();
    OpenPane(CustomInspectPaneDefinition(), CustomWindowMenuText(*window), {.customWindow = window}, false);
}

void TlvDlgInspectMemMap::OpenPane(const UnitPageSpec& spec, const QString& caption, UnitPageArgs args, bool focus) {
    if (IsDeviceJobRunning() || m_closed) return;
    ClosePane();  // the old pane is gone before the new one is made
    m_emptied.reset();
    m_paneRequest = PaneRequest{spec, caption, args};
    m_paneDevice = m_current;  // a new pane holds nothing of any other device
    args.unit = m_scratchUnit.get();
    args.host = this;
    QWidget* pane = App().Dialogs().OpenModeless(spec, args, this, DialogMode::Pane);
    m_pane = pane;
    if (pane) LayOutPane();
    m_paneFrame->setTitle(caption);
    if (!pane) return;
    pane->show();
    if (focus && m_pane) m_pane->setFocus(Qt::OtherFocusReason);
}

void TlvDlgInspectMemMap::ClosePane() {
    if (!m_pane) return;
    QWidget* pane = m_pane;
    m_pane = nullptr;
    delete pane;
}

void TlvDlgInspectMemMap::LayOutPane() {
    if (m_pane) m_pane->setGeometry(m_paneRect->geometry().translated(2, 0));
}

// ---------------------------------------------------------------------------------------------
// Auto refresh

void TlvDlgInspectMemMap::ReadInterval() {
    // Within 500 ms .. 24 h; an empty box gives the least.
    const QString text = m_interval->text();
    qint64 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) break;
        value = std::min<qint64>(value * 10 + c.digitValue(), kMaximumIntervalMs + 1LL);
    }
    m_intervalMs = static_cast<int>(std::clamp<qint64>(value, kMinimumIntervalMs, kMaximumIntervalMs));
    m_interval->setText(QString::number(m_intervalMs));
}

void TlvDlgInspectMemMap::OnAutoRefreshToggled(bool on) {
    if (on) {
        ReadInterval();
        m_interval->setEnabled(false);
        m_timer.start(m_intervalMs);
    } else {
        m_interval->setEnabled(true);
        m_timer.stop();
    }
}

void TlvDlgInspectMemMap::OnTimer() {
    if (IsDeviceJobRunning()) return;  // the tick is skipped
    // Nor does it take the device box from the user (a read disables it: its list would close,
    // what is being typed would lose the focus), nor read while the box names a device not in
    // use yet (refused).
    if (DeviceBoxInUse() || !BoxNamesCurrentDevice()) return;
    if (!m_current) {
        if (!m_statusRed) ShowNoDevice();
        return;
    }
    // Nor does a tick overwrite what the user is editing in the pane: it waits, and says so
    // (an error standing in the status line stays); the next tick after the edit was applied
    // or dropped reads again.
    if (auto* pane = dynamic_cast<TlvSelkinDialog*>(m_pane.data()); pane && pane->HasPendingEdits()) {
        if (!m_statusRed) SetStatusText(QString::fromLatin1(kAutoRefreshPausedText));
        return;
    }
    RefreshPane();
}

// ---------------------------------------------------------------------------------------------
// Device jobs

bool TlvDlgInspectMemMap::StartDeviceJob(QObject* requester, DeviceJobRunner::Job job, DeviceJobRunner::Done done) {
    if (m_closed || m_jobs.IsBusy()) return false;
    // The last word on which device a pane reads or writes: never one the box does not show.
    // The job's connection was taken already, so a box not committed refuses it.
    if (!BoxNamesCurrentDevice()) {
        if (!m_deviceEdit->text().isEmpty()) {
            SetStatusText(QString::fromLatin1(kBoxNotInUseText));
            return false;
        }
        ShowCurrentName();  // an emptied box names the device in use again, as on leaving it
    }
    if (!m_current) {
        ShowNoDevice();
        return false;
    }
    // A pane's values belong to the device they were read from: a job the pane asks for while
    // they came from another device (a write of them, above all) is refused, and the pane is
    // read from the device in use instead, once the pane's own handling has returned.
    if (m_pane && !m_windowRead && m_paneDevice != m_current) {
        QTimer::singleShot(0, this, [this] { ReadPaneForDevice(Press::Refused); });
        return false;
    }
    QPointer<QObject> guard(requester);
    const bool pressRefused = std::exchange(m_pressRefused, false);
    const int drops = m_deviceDrops;
    const bool started = m_jobs.Start(std::move(job), [this, guard, pressRefused, drops, done = std::move(done)](int result) {
        SetBusyUi(false);
        // A job for a device deleted meanwhile shows nothing.
        const bool shown = drops == m_deviceDrops;
        if (shown && pressRefused) m_pressNotePending = true;
        if (guard && done && shown) done(result);
        if (std::exchange(m_emptyAfterJob, false)) ClosePane();
        // The note on a press not carried out follows the whole read, a pane's further job
        // that its first one's end started included.
        if (m_pressNotePending && !IsDeviceJobRunning()) {
            m_pressNotePending = false;
            if (shown && m_current && !m_statusRed)
                SetStatusText(QString::fromLatin1(kPressNotCarriedOutText).arg(NameOf(*m_current)));
        }
    });
    if (started) {
        if (m_pane) m_paneDevice = m_current;
        SetBusyUi(true);
    }
    return started;
}

const DeviceAccessSettings& TlvDlgInspectMemMap::DeviceAccess() const { return App().DeviceAccess(); }

platform::UiHooks& TlvDlgInspectMemMap::JobUi() { return App().Ui(); }

void TlvDlgInspectMemMap::SetBusyUi(bool busy) {
    if (busy) m_focusBeforeJob = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    if (m_pane) m_pane->setEnabled(!busy);
    for (QWidget* control : m_areaControls) control->setEnabled(!busy);
    m_deviceBox->setEnabled(!busy);
    m_spin->setEnabled(!busy);
    if (busy) {
        m_focusDuringJob = QApplication::focusWidget();
        return;
    }
    // Disabling moved the focus on from the control that had it (the Options button that Tab
    // reached from the device box, a pane's Apply): it goes back there unless the user moved it.
    if (m_focusBeforeJob && m_focusBeforeJob->isEnabled() && QApplication::focusWidget() == m_focusDuringJob)
        m_focusBeforeJob->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Window

bool TlvDlgInspectMemMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == m_interval) ReadInterval();
    // Enter in the device box is the device field's own (TlvInspectComboBox).
    if (event->type() == QEvent::KeyPress && watched == m_interval) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ReadInterval();
            OnCommand(kCommitAndRefresh);
            return true;
        }
    }
    return TlvSelkinDialog::eventFilter(watched, event);
}

void TlvDlgInspectMemMap::reject() { close(); }
void TlvDlgInspectMemMap::accept() { close(); }

void TlvDlgInspectMemMap::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    m_timer.stop();
    SaveOnClose();
    if (!m_jobs.CloseOwner()) {
        // Hidden now; deleted once the running request has ended.
        event->ignore();
        return;
    }
    event->accept();
}

void TlvDlgInspectMemMap::SaveOnClose() {
    m_closed = true;
    TlvDeviceList& list = App().DeviceList();
    if (!list.GetFilePath().empty()) list.SaveDeviceList();
}

void TlvDlgInspectMemMap::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    if (!m_initialised || width() <= 0) return;
    m_layout.Relayout(this);
    LayOutPane();
}

void TlvDlgInspectMemMap::changeEvent(QEvent* event) {
    TlvSelkinDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // The main window is minimised and restored together with the Inspect window.
    QMainWindow* main = App().GetMainWindow();
    if (!main) return;
    const auto previous = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (isMinimized() && !main->isMinimized()) main->showMinimized();
    else if ((previous & Qt::WindowMinimized) && !isMinimized() && main->isMinimized()) main->showNormal();
}
