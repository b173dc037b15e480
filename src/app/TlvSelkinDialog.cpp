#include "app/TlvSelkinDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <cstdio>

#include "app/DialogServices.h"
#include "app/WindowPlacement.h"
#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"
#include "controls/ResourceImages.h"
#include "controls/TabOrder.h"
#include "controls/TlvListViewControl.h"
#include "controls/WindowFitting.h"

namespace {

// The header that holds a list's columns, by list kind; null when the control is not of it.
QHeaderView* ColumnHeader(QWidget* control, int kind) {
    switch (kind) {
        case TlvSelkinDialog::kListViewControl: {
            auto* list = dynamic_cast<TlvListViewControl*>(control);
            return list ? list->horizontalHeader() : nullptr;
        }
        case TlvSelkinDialog::kTreeList: {
            auto* tree = dynamic_cast<QTreeView*>(control);
            return tree ? tree->header() : nullptr;
        }
        case TlvSelkinDialog::kPlainList:
            if (auto* table = dynamic_cast<QTableView*>(control)) return table->horizontalHeader();
            if (auto* tree = dynamic_cast<QTreeView*>(control)) return tree->header();
            return nullptr;
        default: return nullptr;
    }
}

// Reads a decimal number as atoi does: blanks, a sign, then digits; 0 without digits.
int ReadLeadingInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

TlvSelkinDialog::TlvSelkinDialog(DialogServices& app, const DialogDefinition& spec, DialogMode mode, QWidget* parent)
    : QDialog(parent ? parent : static_cast<QWidget*>(app.GetMainWindow())), m_app(app), m_spec(spec), m_mode(mode) {
    if (IsPane() && parent) setWindowFlags(Qt::Widget);
    else setWindowIcon(ProgramIcon());
    setWindowTitle(QString::fromLatin1(spec.caption));
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
}

TlvSelkinDialog::~TlvSelkinDialog() {
    // Focus moves while the widgets are torn down; they no longer concern this dialog.
    disconnect(m_focusConnection);
    SaveSettingsOnce();
}

bool TlvSelkinDialog::ShowHelp() {
    const std::uint32_t topic = GetHelpContextId();
    if (topic == 0) return false;
    m_app.WinHelp(topic, DialogServices::kHelpContext);
    return true;
}

void TlvSelkinDialog::PlaceInDialogUnits(QWidget* control, int x, int y, int width, int height) const {
    if (control) control->setGeometry(DialogUnitsToPixels(font(), QRect(x, y, width, height)));
}

void TlvSelkinDialog::ResizeInDialogUnits(int width, int height) { resize(DialogUnitsToPixels(font(), width, height)); }

void TlvSelkinDialog::AddPersistentList(int controlId, const char* valueName, int listKind) {
    if (valueName) m_lists.push_back({controlId, valueName, listKind});
}

void TlvSelkinDialog::OnFocusChanged(QWidget* now) {
    // The control is the widget named after its id, or its nearest such ancestor inside this
    // dialog (an editable combo box's line edit reports as the combo box).
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        const int id = ControlIdOf(w);
        if (id < 0) continue;
        if (!isAncestorOf(w)) return;
        if (id != m_lastFocused) {
            m_lastFocused = id;
            OnControlFocus(id);
        }
        return;
    }
}

bool TlvSelkinDialog::RestoreColumnWidths(int controlId, const TlvTalvaneString& valueName, int listKind) {
    QWidget* control = FindControl(this, controlId);
    QHeaderView* header = control ? ColumnHeader(control, listKind) : nullptr;
    if (!header || header->count() < 1) return false;
    const auto stored = m_app.GetSettings().ReadText(kSettingsGroup, valueName.str());
    if (!stored) return false;
    std::string_view text = *stored;
    auto* list = listKind == kListViewControl ? static_cast<TlvListViewControl*>(control) : nullptr;
    // A last column that fills the rest keeps its room: a width stored from a wider list would
    // become its least width, and the list would scroll sideways.
    const int filling = FillingColumn(header);
    for (int column = 0; column < header->count(); ++column) {
        const auto comma = text.find(',');
        const int width = ReadLeadingInt(text.substr(0, comma));
        if (column != filling) header->resizeSection(column, width);
        if (list) list->RecordColumnWidth(column, width);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

bool TlvSelkinDialog::SaveColumnWidths(int controlId, const TlvTalvaneString& valueName, int listKind) {
    QWidget* control = FindControl(this, controlId);
    QHeaderView* header = control ? ColumnHeader(control, listKind) : nullptr;
    if (!header || header->count() < 1) return false;
    std::string text;
    for (int column = 0; column < header->count(); ++column) {
        if (column > 0) text += ',';
        text += std::to_string(header->sectionSize(column));
    }
    return m_app.GetSettings().WriteText(kSettingsGroup, valueName.str(), text);
}

bool TlvSelkinDialog::RestoreWindowPlacement(const TlvTalvaneString& valueName, bool cascade) {
    const auto stored = m_app.GetSettings().ReadText(kSettingsGroup, valueName.str());
    if (!stored) return true;
    StoredPlacement placement = ParsePlacement(*stored);
    if (cascade) {
        const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        placement.left += step;
        placement.top += step;
        placement.right += step;
        placement.bottom += step;
    }
    // A fixed-size dialog takes only the position, so only that has to fit.
    if (!m_spec.resizable) {
        placement.right = placement.left + std::max(1, width());
        placement.bottom = placement.top + std::max(1, height());
    }
    const std::optional<QRect> usable = UsablePlacement(placement);
    if (!usable) {
        // The screen it was on is gone, or the text asks for more than a screen shows: stay
        // centred where the dialog opened.
        m_placementFallback = true;
        return true;
    }
    // The stored rectangle is the dialog's own area, as it is saved: a window manager's frame
    // is not known before the frame exists, and adding or removing a guess of it would make
    // the dialog creep at every opening.
    QRect rect = *usable;
    if (!isWindow() && parentWidget()) rect.moveTopLeft(parentWidget()->mapFromGlobal(rect.topLeft()));
    setGeometry(rect);
    return true;
}

bool TlvSelkinDialog::SaveWindowPlacement(const TlvTalvaneString& valueName, const QRect* rect) {
    if (isMinimized() || isMaximized()) return true;
    const QRect r = rect ? *rect : geometry();
    if (m_placementFallback && r.size() == m_initialRect.size() && r.center() == m_initialRect.center()) return true;
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    return m_app.GetSettings().WriteText(kSettingsGroup, valueName.str(), text);
}

QPushButton* TlvSelkinDialog::AddClosingButtons(QBoxLayout* layout, bool help, const QString& okText) {
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = WithId(buttons->addButton(okText, QDialogButtonBox::AcceptRole), 1);
    ok->setDefault(true);
    WithId(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), 2);
    if (help) WithId(buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole), kHelpButtonId);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);
    return ok;
}

void TlvSelkinDialog::AddCloseRow(QBoxLayout* layout) {
    auto* bottom = new QHBoxLayout;
    auto* close = WithId(new QPushButton(QStringLiteral("Close"), this), 1);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    auto* help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
    help->setAutoDefault(false);
    bottom->addWidget(close);
    bottom->addWidget(help);
    bottom->addStretch(1);
    layout->addLayout(bottom);
}

void TlvSelkinDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_initialised || event->spontaneous()) return;
    m_initialised = true;
    m_initialRect = geometry();
    if (auto* button = dynamic_cast<QAbstractButton*>(FindControl(this, kHelpButtonId)))
        connect(button, &QAbstractButton::clicked, this, [this] { ShowHelp(); });
    OnInitDialog();
    // Tab leaves a list for the next control; the arrow keys move inside it.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) view->setTabKeyNavigation(false);
    // Stored column widths first, then mnemonics work and nothing is cut: a width stored by a
    // list that had shorter texts (another database, an older version) is widened to the texts
    // it now holds, and each column is measured once. The placement still wins.
    for (const PersistentList& list : m_lists) RestoreColumnWidths(list.controlId, list.valueName, list.kind);
    AssignMnemonicBuddies(this);
    FitWindowToContents(this);
    if (IsPane()) ReadFromDevice();  // a pane shows the device's values from the start
    else if (m_spec.keepsPlacement) RestoreWindowPlacement(m_spec.PlacementName());
}

bool TlvSelkinDialog::focusNextPrevChild(bool next) {
    if (!isWindow()) return QDialog::focusNextPrevChild(next);
    return MoveFocusInReadingOrder(this, next) || QDialog::focusNextPrevChild(next);
}

void TlvSelkinDialog::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TlvSelkinDialog::done(int result) {
    SaveSettingsOnce();
    QDialog::done(result);
}

void TlvSelkinDialog::SaveSettingsOnce() {
    if (m_saved || !m_initialised) return;
    m_saved = true;
    if (!IsPane() && m_spec.keepsPlacement) SaveWindowPlacement(m_spec.PlacementName());
    for (const PersistentList& list : m_lists) SaveColumnWidths(list.controlId, list.valueName, list.kind);
}
