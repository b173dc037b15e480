/*
 * Copies an I/O unit's configuration image. The image is read from a unit's flash memory as a
 * device job, or from an image file, and held as text. It can then be sent to a unit or saved to a
 * file; Create instead reads a unit itself and builds a new unit in the model. Each group has a
 * UnitBox that pairs a combo box with the device list's connections sorted by name. Text typed
 * into a combo is committed when the focus moves within the dialog: it picks a listed connection,
 * adds an Ethernet connection for a valid host, or opens the connection editor. The flags m_held
 * and m_used record whether an image was read and whether it has since been used, and closing with
 * an unused image asks first.
 */
#include "tools/TlvDlgIoUnitImportCopy.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/FileDialogs.h"
#include "app/TlvDlgMessageList.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/EditInputKind.h"
#include "controls/InputHandover.h"
#include "controls/TlvComboBox.h"
#include "controls/WarningBeep.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "tools/engine/ConfigurationImage.h"
#include "tools/engine/UnitFromImage.h"

namespace {

constexpr const char* kSendTitle = "Send Image To I/O Unit - Messages";
// A filter in the pipe-separated form that Browse hands to QtFileFilter.
constexpr const char* kFileFilter = "All Files (*.*)|*.*||";
// Asked by reject when an image has been read but has not yet been sent, saved or used to create a
// unit.
constexpr const char* kUnusedQuestion =
    "The I/O Unit flash memory information that was read in has not been used yet.\nAre you sure you want to exit "
    "this dialog?";

// Connection names and typed host names pass as Latin-1, while paths pass through PathOf.
QString NameOf(const TlvDeviceConnection& connection) { return QString::fromLatin1(connection.GetName()); }
std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

// The system's texts carry one %s (a name or a path) or one %d.
std::string Format(const char* format, const std::string& value) {
    // Only the first "%s" is replaced and the rest of the format is kept; a format without "%s"
    // comes back unchanged. Example: "Image file %s successfully saved to disk." with "a.img"
    // gives "Image file a.img successfully saved to disk."
    std::string out;
    const char* at = std::strstr(format, "%s");
    if (at == nullptr) return format;
    out.assign(format, at);
    out += value;
    out += at + 2;
    return out;
}

// What a Read from a unit or a Create says for a result other than success.
const char* UnitFailureText(int result) {
    // Results 1 to 3 have texts. Any other result gives null, which ReadFromUnit shows as "Bad
    // Parameters" and CreateUnit does not show at all.
    switch (result) {
        case 1: return "- An error occurred while connecting to I/O Unit %s.";
        case 2: return "An error occurred reading from I/O unit at: %s.";
        case 3: return "No data is stored in the flash memory of I/O Unit %s.";
        default: return nullptr;
    }
}

const char* FileFailureText(int result) {
    // Results 1 to 3 name the path; every other non-zero result, negatives included, gives the
    // memory text.
    switch (result) {
        case 1: return "An error occurred while opening the image file %s.";
        case 2: return "The file %s is not an I/O Unit image file.";
        case 3: return "An error occurred reading from image file %s.";
        default: return "There is not enough memory to read the image.";
    }
}

const char* ReadSuccessText(const TlvDeviceConnection& connection) {
    // The success text follows the connection type: serial, pass-through, or any other type as a
    // plain unit.
    switch (connection.GetConnectionType()) {
        case TlvDeviceConnection::kTypeSerial: return "Image successfully read directly from serial I/O Unit %s.";
        case TlvDeviceConnection::kTypePassThrough: return "Image successfully read from serial I/O Unit attached to %s.";
        default: return "Image successfully read from I/O Unit %s.";
    }
}

}  // namespace

// One unit box: its label, the combo box with its edit field, the options button, the listed
// connections (in the combo box's order) and the chosen one.
struct TlvDlgIoUnitImportCopy::UnitBox {
    // False only for the destination box. Queued callbacks keep this flag and look the box up
    // again through Box instead of holding a reference.
    bool source = true;
    QLabel* label = nullptr;
    QComboBox* combo = nullptr;
    TlvComboBox* edit = nullptr;
    QToolButton* options = nullptr;
    // entries[i] is the connection shown at combo item i; RebuildBox keeps the two in step.
    std::vector<Connection> entries;
    // The connection that was taken, or null if none. It can differ from the edit text until that
    // text is committed.
    Connection choice;
    // Set while an Add editor is queued for this box, so several focus losses in a row open at
    // most one editor.
    bool editorQueued = false;

    // Compares pointers, not names. It returns -1 when the connection is not listed, which
    // setCurrentIndex takes as no current item.
    int IndexOf(const TlvDeviceConnection* connection) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].get() == connection) return static_cast<int>(i);
        return -1;
    }
    void SetEnabled(bool enabled) const {
        label->setEnabled(enabled);
        combo->setEnabled(enabled);
        options->setEnabled(enabled);
    }
};

const DialogDefinition TlvDlgIoUnitImportCopy::kSpec = tool_dialogs::kImportCopyDialog;

TlvDlgIoUnitImportCopy::TlvDlgIoUnitImportCopy(DialogServices& app, int mode, QWidget* parent)
    : TlvDeviceToolDialog(app, kSpec, parent),
      m_mode(mode),
      m_sourceBox(std::make_unique<UnitBox>()),
      m_destinationBox(std::make_unique<UnitBox>()) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    // Both boxes start as source boxes; the destination box is marked here before BuildControls
    // wires it.
    m_destinationBox->source = false;
    BuildControls();
    // Send results are presented through this callable, which by default runs a modal message
    // list.
    m_presentMessages = [this](const std::vector<std::string>& lines, const std::string& title) {
        TlvDlgMessageList list(lines, title, this);
        list.exec();
    };
    // Only Change::Lists rebuilds the boxes. The handle is removed in the destructor, so the list
    // no longer calls into the dialog once it is gone.
    m_listenerHandle = app.DeviceList().AddListener([this](TlvDeviceList::Change change) {
        if (change == TlvDeviceList::Change::Lists) RebuildBoxes();
    });
}

TlvDlgIoUnitImportCopy::~TlvDlgIoUnitImportCopy() {
    App().DeviceList().RemoveListener(m_listenerHandle);
    // The boxes go before the widgets: a combo box that loses the focus while the dialog is torn
    // down must no longer reach them.
    for (UnitBox* box : {m_sourceBox.get(), m_destinationBox.get()}) {
        box->combo->removeEventFilter(this);
        QObject::disconnect(box->combo, nullptr, this, nullptr);
    }
}

void TlvDlgIoUnitImportCopy::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The button's group id is the choice value (kFromUnit, kToFile and so on), not its control
    // id. idClicked passes this value to OnSourceChoice or OnDestinationChoice.
    const auto radio = [](QWidget* parent, const char* text, int id, QButtonGroup* group, int choice) {
        auto* button = WithId(new QRadioButton(QString::fromLatin1(text), parent), id);
        group->addButton(button, choice);
        return button;
    };
    // The activated handler captures box by reference. The boxes are owned through unique_ptr, so
    // that reference stays valid until the destructor disconnects the combo.
    const auto unitRow = [this](QWidget* parent, QGridLayout* grid, int row, UnitBox& box, int labelId, int comboId,
                                int optionsId, int addCommand, int modifyCommand, const char* menuTitle) {
        box.label = WithId(new QLabel(QStringLiteral("I/O Unit Name:"), parent), labelId);
        box.combo = WithId(new QComboBox(parent), comboId);
        // With NoInsert, Enter does not add the typed text as an item, so the items stay aligned
        // with entries; typed text is handled by CommitTyped instead.
        box.combo->setInsertPolicy(QComboBox::NoInsert);
        box.combo->setMaxVisibleItems(20);
        box.combo->setMinimumContentsLength(24);
        box.edit = new TlvComboBox(box.combo);
        box.edit->SetFilterKind(kInputFreeText);
        box.edit->SetAllowSpaces(true);
        box.edit->setMaxLength(kNameLimit);
        // The combo box holds the focus for its edit field (its focus proxy).
        box.combo->installEventFilter(this);
        box.options = WithId(new QToolButton(parent), optionsId);
        box.options->setText(QStringLiteral("Options"));
        box.options->setPopupMode(QToolButton::InstantPopup);
        box.options->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto* menu = new QMenu(QString::fromLatin1(menuTitle), box.options);
        // Each menu entry passes its command id, Add or Modify for this box, to OnOptionsCommand.
        for (const auto& [command, text] : {std::pair{addCommand, "Add..."}, std::pair{modifyCommand, "Modify..."}}) {
            QAction* action = menu->addAction(QString::fromLatin1(text));
            action->setData(command);
            connect(action, &QAction::triggered, this, [this, command = command] { OnOptionsCommand(command); });
        }
        box.options->setMenu(menu);
        // The index comes from the user's pick and is checked against entries before anything is
        // chosen.
        connect(box.combo, &QComboBox::activated, this, [this, &box](int index) {
            if (index >= 0 && index < static_cast<int>(box.entries.size())) Choose(box, box.entries[index]);
        });
        auto* line = new QHBoxLayout;
        line->addWidget(box.label);
        line->addWidget(box.combo, 1);
        line->addWidget(box.options);
        grid->addLayout(line, row, 1);
    };
    const auto pathRow = [](QWidget* parent, QGridLayout* grid, int row, int pathId, int browseId,
                            QLineEdit*& path, QPushButton*& browse) {
        path = WithId(new QLineEdit(parent), pathId);
        browse = WithId(new QPushButton(QStringLiteral("..."), parent), browseId);
        // The dialog's buttons are not auto-default, so Enter in a field does not press Browse,
        // Read or Send.
        browse->setAutoDefault(false);
        // The button is just wide enough for the three dots plus 24 pixels.
        browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
        auto* line = new QHBoxLayout;
        line->addWidget(path, 1);
        line->addWidget(browse);
        grid->addLayout(line, row, 1);
    };
    // Column 0 of each grid is an empty indent, so the rows under each radio button sit to its
    // right.
    const int indent = 18;

    auto* source = new QGroupBox(QStringLiteral("Source"), this);
    auto* sourceGrid = new QGridLayout(source);
    sourceGrid->setColumnMinimumWidth(0, indent);
    m_sources = new QButtonGroup(this);
    sourceGrid->addWidget(radio(source, "Existing I/O Unit Flash Memory", kSourceUnitRadio, m_sources, kFromUnit), 0, 0,
                          1, 2);
    unitRow(source, sourceGrid, 1, *m_sourceBox, kSourceLabel, kSourceCombo, kSourceOptions, kSourceAdd,
            kSourceModify, "SOURCE OPTIONS");
    sourceGrid->addWidget(radio(source, "Previously Saved I/O Unit Image File", kSourceFileRadio, m_sources, kFromFile),
                          2, 0, 1, 2);
    pathRow(source, sourceGrid, 3, kSourcePath, kSourceBrowse, m_sourcePath, m_sourceBrowse);
    m_read = WithId(new QPushButton(QStringLiteral("&Read"), source), kRead);
    m_read->setAutoDefault(false);
    auto* readRow = new QHBoxLayout;
    readRow->addStretch(1);
    readRow->addWidget(m_read);
    sourceGrid->addLayout(readRow, 4, 0, 1, 2);
    layout->addWidget(source);

    auto* destination = new QGroupBox(QStringLiteral("Destination"), this);
    auto* destinationGrid = new QGridLayout(destination);
    destinationGrid->setColumnMinimumWidth(0, indent);
    m_destinations = new QButtonGroup(this);
    destinationGrid->addWidget(
        radio(destination, "Send Image To I/O Unit Flash Memory", kSendRadio, m_destinations, kToUnit), 0, 0, 1, 2);
    unitRow(destination, destinationGrid, 1, *m_destinationBox, kDestinationLabel, kDestinationCombo,
            kDestinationOptions, kDestinationAdd, kDestinationModify, "DESTINATION OPTIONS");
    destinationGrid->addWidget(radio(destination, "Save To I/O Unit Image File", kSaveRadio, m_destinations, kToFile),
                               2, 0, 1, 2);
    pathRow(destination, destinationGrid, 3, kDestinationPath, kDestinationBrowse, m_destinationPath,
            m_destinationBrowse);
    destinationGrid->addWidget(radio(destination, "Create New I/O Unit", kCreateRadio, m_destinations, kNewUnit), 4, 0,
                               1, 2);
    m_send = WithId(new QPushButton(QStringLiteral("&Send"), destination), kSend);
    m_send->setAutoDefault(false);
    auto* sendRow = new QHBoxLayout;
    sendRow->addStretch(1);
    sendRow->addWidget(m_send);
    destinationGrid->addLayout(sendRow, 5, 0, 1, 2);
    layout->addWidget(destination);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = WithId(new QPushButton(QStringLiteral("Close"), this), kClose);
    m_close->setAutoDefault(false);
    m_help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
    m_help->setAutoDefault(false);
    bottom->addWidget(m_close);
    bottom->addWidget(m_help);
    layout->addLayout(bottom);
    // With a fixed size, the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    AddActionControl(m_read);
    AddActionControl(m_send);
    connect(m_read, &QPushButton::clicked, this, [this] { OnRead(); });
    connect(m_send, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_sourceBrowse, &QPushButton::clicked, this, [this] { Browse(m_sourcePath, false); });
    connect(m_destinationBrowse, &QPushButton::clicked, this, [this] { Browse(m_destinationPath, true); });
    connect(m_sources, &QButtonGroup::idClicked, this, [this](int id) { OnSourceChoice(id); });
    connect(m_destinations, &QButtonGroup::idClicked, this, [this](int id) { OnDestinationChoice(id); });
}

void TlvDlgIoUnitImportCopy::OnInitDialog() {
    // Both groups start on their unit choices, and the current device, if there is one, is
    // preselected as the source.
    m_sources->button(kFromUnit)->setChecked(true);
    m_destinations->button(kToUnit)->setChecked(true);
    RebuildBoxes();
    if (const Connection current = App().DeviceList().GetCurrentDevice()) Choose(*m_sourceBox, current);
    UpdateActions();
    m_sourceBox->combo->setFocus(Qt::OtherFocusReason);
}

TlvDlgIoUnitImportCopy::Connection TlvDlgIoUnitImportCopy::SourceUnit() const { return m_sourceBox->choice; }
TlvDlgIoUnitImportCopy::Connection TlvDlgIoUnitImportCopy::DestinationUnit() const {
    return m_destinationBox->choice;
}

// ---------------------------------------------------------------------------------------------
// Enabling

void TlvDlgIoUnitImportCopy::UpdateActions() {
    // Create needs a unit source and mode 0. If it is disabled while chosen, the destination falls
    // back to Send To Unit, so the caption and the enabled fields below match.
    const bool fromFile = m_source == kFromFile;
    QAbstractButton* create = m_destinations->button(kNewUnit);
    create->setEnabled(!fromFile && m_mode == 0);
    if (!create->isEnabled() && m_destination == kNewUnit) {
        m_destination = kToUnit;
        m_destinations->button(kToUnit)->setChecked(true);
    }
    m_sourcePath->setEnabled(fromFile);
    m_sourceBrowse->setEnabled(fromFile);
    m_sourceBox->SetEnabled(!fromFile);

    m_destinationBox->SetEnabled(m_destination == kToUnit);
    m_destinationPath->setEnabled(m_destination == kToFile);
    m_destinationBrowse->setEnabled(m_destination == kToFile);
    // Captions are in destination-choice order, and OnDestinationChoice keeps m_destination within
    // 0 to 2.
    static const char* const kCaptions[] = {"&Send", "&Save", "&Create..."};
    m_send->setText(QString::fromLatin1(kCaptions[m_destination]));
    // While a job runs, neither Read nor Send can start.
    if (IsBusy()) {
        m_read->setEnabled(false);
        m_send->setEnabled(false);
        return;
    }
    m_read->setEnabled(true);
    // Send and Save need a held image. Create reads its own image from the source unit, so it
    // needs none.
    m_send->setEnabled(m_held || (m_destination == kNewUnit && !fromFile));
}

void TlvDlgIoUnitImportCopy::OnSourceChoice(int choice) {
    // Any id other than kFromFile counts as the unit source, and the matching button is checked
    // again.
    m_source = choice == kFromFile ? kFromFile : kFromUnit;
    m_sources->button(m_source)->setChecked(true);
    UpdateActions();
    if (m_source == kFromFile) m_sourcePath->setFocus(Qt::OtherFocusReason);
}

void TlvDlgIoUnitImportCopy::OnDestinationChoice(int choice) {
    // Clamping keeps the index valid for the button group and the caption table; for example, 5
    // becomes 2.
    m_destination = std::clamp(choice, 0, 2);
    m_destinations->button(m_destination)->setChecked(true);
    UpdateActions();
    if (m_destination == kToFile) m_destinationPath->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Unit boxes

void TlvDlgIoUnitImportCopy::RebuildBoxes() {
    RebuildBox(*m_sourceBox);
    RebuildBox(*m_destinationBox);
}

void TlvDlgIoUnitImportCopy::RebuildBox(UnitBox& box) {
    // The typed text is kept so it can be put back after the combo is refilled.
    const QString typed = box.edit->text();
    std::vector<Connection> entries = App().DeviceList().GetDevices();
    // Sorting is by name, case-insensitive and stable, so equal names keep the device list's
    // order. For example, "beta", "Alpha", "alpha" become "Alpha", "alpha", "beta".
    std::stable_sort(entries.begin(), entries.end(), [](const Connection& a, const Connection& b) {
        return NameOf(*a).compare(NameOf(*b), Qt::CaseInsensitive) < 0;
    });
    // A connection taken out of the device list is no longer offered, nor chosen.
    if (box.choice && std::find(entries.begin(), entries.end(), box.choice) == entries.end()) box.choice = nullptr;
    // Blocking keeps the refill from emitting the combo's change signals.
    const QSignalBlocker block(box.combo);
    box.entries = std::move(entries);
    box.combo->clear();
    // Each item's data is its index in entries.
    for (std::size_t i = 0; i < box.entries.size(); ++i)
        box.combo->addItem(NameOf(*box.entries[i]), static_cast<int>(i));
    box.combo->setCurrentIndex(box.IndexOf(box.choice.get()));
    // The chosen connection shows its name (it may have been renamed); else what was typed stays.
    box.edit->setText(box.choice ? NameOf(*box.choice) : typed);
}

void TlvDlgIoUnitImportCopy::Choose(UnitBox& box, const Connection& connection) {
    box.choice = connection;
    // Blocking keeps this change from reaching the combo's signal listeners; a null connection
    // clears the text.
    const QSignalBlocker block(box.combo);
    box.combo->setCurrentIndex(box.IndexOf(connection.get()));
    box.edit->setText(connection ? NameOf(*connection) : QString());
}

bool TlvDlgIoUnitImportCopy::ShouldCommitOnFocusLoss(QWidget* newFocus) const {
    // Leaving the window, or for Close and Help, takes nothing.
    if (!newFocus || IsBusy() || newFocus == m_close || newFocus == m_help) return false;
    // Only a focus move to another widget inside this dialog commits. For example, moving from the
    // source combo to the destination path commits the source box's text.
    return isAncestorOf(newFocus);
}

bool TlvDlgIoUnitImportCopy::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-out of the two combos is handled. A loss for PopupFocusReason (the drop-down or a
    // menu opening) leaves the text uncommitted, and every event still goes to the base filter.
    if (event->type() == QEvent::FocusOut) {
        for (UnitBox* box : {m_sourceBox.get(), m_destinationBox.get()}) {
            if (watched != box->combo) continue;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();

            // The widget that takes the focus is already the application's focus widget here.
            if (reason != Qt::PopupFocusReason && ShouldCommitOnFocusLoss(QApplication::focusWidget()))
                CommitTyped(*box);
        }
    }
    return TlvDeviceToolDialog::eventFilter(watched, event);
}

void TlvDlgIoUnitImportCopy::CommitTyped(UnitBox& box) {
    const QString text = box.edit->text();

    // Nothing is done for empty text or for text equal to the chosen connection's name.
    if (text.isEmpty() || (box.choice && text == NameOf(*box.choice))) return;
    // An exact, case-sensitive match to a listed name chooses that connection; "rack1" does not
    // match "Rack1".
    const int index = box.combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        Choose(box, box.entries[static_cast<std::size_t>(index)]);
        return;
    }
    const std::string host = Latin1(text);
    std::string error;
    // Text that passes as a host name or address becomes a new Ethernet connection and is chosen
    // at once.
    if (ValidateHostOrAddress(host, error)) {
        const Connection connection = std::make_shared<TlvEthernetConnection>(host);
        App().DeviceList().AddDevice(connection);  // the listener lists it in both boxes
        Choose(box, connection);
        return;
    }
    // An action started meanwhile does not run on the connection chosen before.
    input_handover::RefuseHandedOverText();
    // The editor opens once the focus change is over, never inside it.
    if (box.editorQueued) return;
    box.editorQueued = true;
    // The lambda holds the box's source flag, not the box itself, and finds the box with Box when
    // it runs.
    QTimer::singleShot(0, this, [this, source = box.source, text] {
        UnitBox& queued = Box(source);
        queued.editorQueued = false;
        // Unless the text changed or was taken meanwhile.
        const bool taken = queued.choice && NameOf(*queued.choice) == text;
        // The Add editor opens with the typed name only if no job is running, the text is
        // unchanged and the name has still not been taken.
        if (!IsBusy() && queued.edit->text() == text && !taken) RunAdd(queued, text);
    });
}

void TlvDlgIoUnitImportCopy::RunAdd(UnitBox& box, const QString& name) {
    std::shared_ptr<TlvDeviceConnection> created;
    // The connection editor starts with the name filled in. Only OK with a created connection adds
    // it to the device list and chooses it.
    if (App().Dialogs().RunModal(TlvDlgInspectDeviceConnection::kSpec, {nullptr, Latin1(name), &created}, this) ==
            DialogRegistry::kOk &&
        created) {
        App().DeviceList().AddDevice(created);
        Choose(box, created);
        return;
    }
    // On cancel the focus returns to the combo, queued to the next pass of the event loop.
    QTimer::singleShot(0, box.combo, [combo = box.combo] { combo->setFocus(Qt::OtherFocusReason); });
}

void TlvDlgIoUnitImportCopy::RunModify(UnitBox& box) {
    const QString text = box.edit->text();
    // Modify does nothing for empty text, and a name that is not listed opens Add with that name
    // instead.
    if (text.isEmpty()) return;
    const int index = box.combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        RunAdd(box, text);
        return;
    }
    const Connection connection = box.entries[static_cast<std::size_t>(index)];  // kept while the editor runs
    Choose(box, connection);
    // On OK the connection may have been renamed, so a rebuild re-sorts both boxes and shows the
    // new name.
    if (App().Dialogs().RunModal(TlvDlgInspectDeviceConnection::kSpec, {connection.get()}, this) != DialogRegistry::kOk)
        return;
    if (NameOf(*connection) != text) RebuildBoxes();
}

void TlvDlgIoUnitImportCopy::OnOptionsCommand(int command) {
    switch (command) {
        // Add from the menu starts with an empty name.
        case kSourceAdd: RunAdd(*m_sourceBox, QString()); break;
        case kSourceModify: RunModify(*m_sourceBox); break;
        case kDestinationAdd: RunAdd(*m_destinationBox, QString()); break;
        case kDestinationModify: RunModify(*m_destinationBox); break;
        default: break;
    }
}

void TlvDlgIoUnitImportCopy::Browse(QLineEdit* path, bool save) {
    FileDialogs* dialogs = App().GetFileDialogs();
    // Without a file-dialog service Browse does nothing, and a cancelled dialog (an empty result)
    // keeps the old path.
    if (!dialogs) return;
    const QString filter = QtFileFilter(kFileFilter);
    // Saving may name a file that does not exist yet.
    // Saving asks about an existing file when it writes (a typed name is asked about too).
    const QString chosen = save ? dialogs->GetSaveFileName(this, QStringLiteral("Save As"), path->text(), filter, false)
                                : dialogs->GetOpenFileName(this, QStringLiteral("Open"), path->text(), filter);
    if (!chosen.isEmpty()) path->setText(chosen);
}

// ---------------------------------------------------------------------------------------------
// Read

void TlvDlgIoUnitImportCopy::Show(const std::string& text, bool information) {
    // Success shows an information icon and failure a warning icon, each with only an OK button.
    App().Ui().Message(text, DialogServices::kCaption,
                       information ? platform::MessageIcon::Information : platform::MessageIcon::Warning,
                       platform::Buttons::Ok);
}

void TlvDlgIoUnitImportCopy::Refuse(QWidget* focus) {
    // Used when a required path or unit is missing: it beeps and moves the focus to the control to
    // fill in.
    WarningBeep();
    focus->setFocus(Qt::OtherFocusReason);
}

// The path is converted to UTF-8 through toStdString, unlike the Latin-1 names.
std::string TlvDlgIoUnitImportCopy::PathOf(const QLineEdit* edit) const { return edit->text().toStdString(); }

void TlvDlgIoUnitImportCopy::OnRead() {
    // Busy means a device job is still running, and Read is ignored then.
    if (IsBusy()) return;
    if (m_source == kFromFile)
        ReadFromFile();
    else
        ReadFromUnit();
}

void TlvDlgIoUnitImportCopy::ReadFailed(const std::string& text, QWidget* focus) {
    // What was read before is gone: nothing is held any more.
    m_image.clear();
    m_held = false;
    m_used = false;
    // UpdateActions then disables Send unless Create applies. The focus moves only when a control
    // is given.
    UpdateActions();
    Show(text, false);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

void TlvDlgIoUnitImportCopy::ImageRead(const std::string& text) {
    // Setting m_held lets UpdateActions enable Send.
    m_image = text;
    m_held = true;
    m_used = false;  // a new image, not used yet
    UpdateActions();
}

TlvDlgIoUnitImportCopy::Connection TlvDlgIoUnitImportCopy::ShownChoice(const UnitBox& box) const {
    // A box whose text is not its choice's name shows no choice: its text was not taken.
    return box.choice && box.edit->text() == NameOf(*box.choice) ? box.choice : nullptr;
}

void TlvDlgIoUnitImportCopy::ReadFromUnit() {
    const Connection connection = ShownChoice(*m_sourceBox);
    // Without a connection the read reports its missing argument, as the image function does.
    if (!connection) {
        ReadFailed("Bad Parameters", nullptr);
        return;
    }
    // text is shared between the worker job and the completion. The connection, settings and UI
    // pointer are copied into the job, and the shared_ptr keeps the connection alive until both
    // have run.
    auto text = std::make_shared<std::string>();
    const DeviceAccessSettings access = App().DeviceAccess();
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob([connection, text, access, ui](const JobContext&) {
                     return ReadImageAsText(access, *ui, connection.get(), text.get());
                 },
                 [this, connection, text](int result) {
                     // Result 0 holds the image and reports success by connection type. Results 1
                     // to 3 give their own texts, and any other result reports "Bad Parameters".
                     const std::string name = connection->GetName();
                     if (result == 0) {
                         ImageRead(*text);
                         Show(Format(ReadSuccessText(*connection), name), true);
                         return;
                     }
                     const char* failure = UnitFailureText(result);
                     ReadFailed(failure ? Format(failure, name) : std::string("Bad Parameters"), nullptr);
                 });
}

void TlvDlgIoUnitImportCopy::ReadFromFile() {
    // Files are read directly here, not as a device job.
    const std::string path = PathOf(m_sourcePath);
    if (path.empty()) {
        Refuse(m_sourcePath);
        return;
    }
    std::string text;
    // Any non-zero result clears the held image and focuses the path field, with a text from
    // FileFailureText.
    const int result = ReadImageFile(path, &text);
    if (result != 0) {
        ReadFailed(Format(FileFailureText(result), path), m_sourcePath);
        return;
    }
    ImageRead(text);
    Show(Format("Image successfully read from file %s.", path), true);
}

// ---------------------------------------------------------------------------------------------
// Send, Save, Create

void TlvDlgIoUnitImportCopy::OnSend() {
    if (IsBusy()) return;
    // Any destination other than unit or file creates a unit.
    switch (m_destination) {
        case kToUnit: SendToUnit(); break;
        case kToFile: SaveToFile(); break;
        default: CreateUnit(); break;
    }
}

void TlvDlgIoUnitImportCopy::SendToUnit() {
    const Connection connection = ShownChoice(*m_destinationBox);
    if (!connection) {
        Refuse(m_destinationBox->combo);
        return;
    }
    auto messages = std::make_shared<std::vector<std::string>>();
    // The image is copied so that a later Read does not change what this job sends.
    const std::string image = m_image;
    const DeviceAccessSettings access = App().DeviceAccess();
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob([connection, messages, image, access, ui](const JobContext&) {
                     return SendImageToUnit(access, *ui, connection.get(), image, *messages);
                 },
                 [this, messages](int result) {
                     // The messages are shown whatever the result, but only success marks the
                     // image as used.
                     if (result == 0) m_used = true;
                     if (m_presentMessages) m_presentMessages(*messages, kSendTitle);
                 });
}

void TlvDlgIoUnitImportCopy::SaveToFile() {
    const std::string path = PathOf(m_destinationPath);
    if (path.empty()) {
        Refuse(m_destinationPath);
        return;
    }
    std::error_code error;
    // When the existence check itself fails it returns false, so saving goes ahead without asking.
    // Any answer but Yes cancels.
    if (std::filesystem::exists(path, error) &&
        App().Ui().Message(Format("The file %s already exists. Do you want to overwrite it?", path),
                           DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    std::string reason;
    // The held image is written. A failure names the path and leaves m_used as it was.
    if (WriteImageFile(path, m_image, reason) != 0) {
        Show(Format("An error occurred writing the image file %s.", path), false);
        return;
    }
    m_used = true;
    Show(Format("Image file %s successfully saved to disk.", path), true);
}

void TlvDlgIoUnitImportCopy::CreateUnit() {
    // Create reads a fresh image from the source unit; the held image is not used.
    const Connection connection = ShownChoice(*m_sourceBox);
    if (!connection) {
        Refuse(m_sourceBox->combo);
        return;
    }
    auto image = std::make_shared<UnitImage>();
    const DeviceAccessSettings access = App().DeviceAccess();
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob(
        [connection, image, access, ui](const JobContext&) { return ReadUnitImage(access, *ui, connection.get(), *image); },
        [this, connection, image](int result) {
            // The editor runs once the job's end has been handled (the dialog is no longer busy).
            QTimer::singleShot(0, this, [this, connection, image, result] {
                const std::string name = connection->GetName();
                UnitFromImageReport report;
                // A failed read skips creation and passes its own code to the switch; otherwise
                // the code comes from CreateUnitFromImage.
                int created = result;
                if (created == 0) {
                    created = CreateUnitFromImage(App().ModelContext(), App().Store(), *connection, *image, &report);
                }
                switch (created) {
                    case 0: {
                        // Success marks the image as used and, if the model has dialogs, tells
                        // them the document changed.
                        m_used = true;
                        if (TlvModelDialogs* dialogs = App().ModelContext().dialogs) dialogs->NoteDocumentChanged();
                        std::string text = Format("I/O Unit %s successfully created.", name);
                        // Skipped point records and each warning are added on lines of their own;
                        // for example, 3 skipped adds "3 point records of the image could not be
                        // placed and were skipped."
                        if (report.skipped > 0) {
                            char skipped[96];
                            std::snprintf(skipped, sizeof skipped,
                                          "\n%d point records of the image could not be placed and were skipped.",
                                          report.skipped);
                            text += skipped;
                        }
                        for (const std::string& warning : report.warnings) text += "\n" + warning;
                        Show(text, true);
                        break;
                    }
                    case 4: Show("There is not enough memory to create an I/O Unit.", false); break;
                    case 5: Show("Korelix does not support this type of I/O Unit.", false); break;
                    // Result 6 shows no message. Results other than 0, 4, 5 and 6 show a text only
                    // for 1 to 3.
                    case 6: break;
                    default:
                        if (const char* failure = UnitFailureText(created)) Show(Format(failure, name), false);
                        break;
                }
            });
        });
}

// ---------------------------------------------------------------------------------------------
// Closing

void TlvDlgIoUnitImportCopy::reject() {
    // Close and Escape, which QDialog routes here, ask about a held image that has not been used.
    // Any answer but Yes keeps the dialog open.
    if (m_held && !m_used &&
        App().Ui().Message(kUnusedQuestion, DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    TlvDeviceToolDialog::reject();
}
