/*
 * Builds the Generic Read/Write pane, which reads and writes a raw stretch of device memory chosen
 * by address, element type and length, with one list row per element. The settings are shared with
 * the host's browser fields: OnInitDialog loads them, and OnSettingsChange normalises the boxes,
 * stores the settings back and rebuilds the list empty on a change. ReadFromDevice runs a block
 * read as a host job and fills the value column. OnApply assembles bytes from edited rows and
 * last-read bytes, then runs a block write.
 */
#include "inspect/TlvDlgInspectGenericReadWrite.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

#include "controls/FixedPitchFont.h"
#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/WarningBeep.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/PointPaneTexts.h"
#include "inspect/engine/InspectReports.h"
#include "inspect/engine/RawMemoryCodec.h"

namespace {

// A read's trip with the bytes read (as many as the area's length; the rest zero).
struct BlockRead : DeviceOperationResult {
    // On success this array is copied whole into m_read, so Apply can reuse the bytes of unedited
    // rows.
    std::array<std::uint8_t, 1024> bytes{};
};

QFont ListFont() { return FixedPitchFont(10); }

QString ErrorText(bool writing, int result) { return QString::fromLatin1(pointpane::ErrorStatus(writing, result)); }

class AddressValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Runs on every keystroke and paste. A text that is not an address prefix is Invalid, never
    // Intermediate, so the line edit refuses it and emits inputRejected.
    State validate(QString& input, int& /*position*/) const override {
        return raw_memory::IsAddressTextPrefix(input.toLatin1().toStdString()) ? Acceptable : Invalid;
    }
};

}  // namespace

const DialogDefinition TlvDlgInspectGenericReadWrite::kSpec{7801, 7801, "Generic Read/Write", nullptr,
                                                            {kListWidths}, 0, true};

TlvDlgInspectGenericReadWrite::TlvDlgInspectGenericReadWrite(DialogServices& app, QWidget* parent, TlvInspectHost* host)
    : TlvSelkinDialog(app, kSpec, DialogMode::Pane, parent), m_host(host) {
    // Qt::Widget makes the dialog a child pane of the Inspect window rather than a top-level
    // window.
    setWindowFlags(Qt::Widget);
    ResizeInDialogUnits(438, 264);
    auto* addressLabel = new QLabel(QStringLiteral("Address: 0x FFFF "), this);
    PlaceInDialogUnits(addressLabel, 7, 9, 60, 8);
    m_addressEdit = WithId(new QLineEdit(this), kAddress);
    // An optional 0x and up to eight digits, typed or pasted whole; anything else is refused
    // rather than cut to fit.
    m_addressEdit->setValidator(new AddressValidator(m_addressEdit));
    connect(m_addressEdit, &QLineEdit::inputRejected, this, [] { WarningBeep(); });
    PlaceInDialogUnits(m_addressEdit, 67, 7, 48, 12);
    auto* typeLabel = new QLabel(QStringLiteral("Type:"), this);
    PlaceInDialogUnits(typeLabel, 124, 9, 20, 8);
    m_typeBox = WithId(new QComboBox(this), kType);
    PlaceInDialogUnits(m_typeBox, 146, 7, 100, 13);
    auto* lengthLabel = new QLabel(QStringLiteral("Length:"), this);
    PlaceInDialogUnits(lengthLabel, 254, 9, 26, 8);
    m_lengthEdit = WithId(new QLineEdit(this), kLength);
    PlaceInDialogUnits(m_lengthEdit, 282, 7, 30, 12);
    m_spin = WithId(new QSpinBox(this), kSpin);
    PlaceInDialogUnits(m_spin, 312, 7, 11, 12);
    // Without keyboard tracking, valueChanged fires only when typing ends or an arrow is used, not
    // once per digit.
    m_spin->setKeyboardTracking(false);
    m_list = WithId(new TlvHorizontalListControl(this), kList);
    PlaceInDialogUnits(m_list, 7, 24, 380, 233);
    m_refresh = WithId(new QPushButton(QStringLiteral("&Refresh"), this), kRefresh);
    PlaceInDialogUnits(m_refresh, 393, 7, 40, 14);
    m_apply = WithId(new QPushButton(QStringLiteral("&Apply"), this), kApply);
    PlaceInDialogUnits(m_apply, 393, 24, 40, 14);
    // Neither button is a default, so Enter in a box does not press Refresh or Apply.
    for (QPushButton* button : {m_refresh, m_apply}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_addressEdit, &QLineEdit::editingFinished, this, [this] { OnSettingsChange(); });
    connect(m_lengthEdit, &QLineEdit::editingFinished, this, [this] { OnSettingsChange(); });
    connect(m_typeBox, &QComboBox::activated, this, [this] { OnSettingsChange(); });
    // The handler ignores changes before initialisation and changes equal to the length in use.
    // Otherwise it writes the value into the length box, so OnSettingsChange parses it like typed
    // text.
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_initialised || value == m_length) return;
        m_lengthEdit->setText(QString::number(value));
        OnSettingsChange();
    });
    // Watches the list's focus-out to remember its top row for the next read.
    m_list->installEventFilter(this);
    AddPersistentList(kList, kListWidths, kPlainList);
    // Registered at the designed size: the Inspect window may size the pane before it is first shown.
    m_layout.AddControl(kList, this, 0, 0);
    m_layout.AddControl(kRefresh, this, 2, 1);
    m_layout.AddControl(kApply, this, 2, 1);
}

TlvDlgInspectGenericReadWrite::~TlvDlgInspectGenericReadWrite() {
    // The boxes lose the focus while the children go: that must not reach this pane any more.
    for (QObject* box : std::initializer_list<QObject*>{m_addressEdit, m_lengthEdit, m_typeBox, m_spin}) box->disconnect(this);
    m_list->removeEventFilter(this);
}

// A shiftHeld callback, when set, replaces the real keyboard state.
bool TlvDlgInspectGenericReadWrite::IsShiftHeld() const {
    return shiftHeld ? shiftHeld() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TlvDlgInspectGenericReadWrite::OnInitDialog() {
    m_list->setFont(ListFont());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 140);
    m_list->InsertColumn(1, QStringLiteral("Value"), Qt::AlignLeft, 200);
    for (int t = 0; t < raw_memory::kTypeCount; ++t) m_typeBox->addItem(QString::fromLatin1(raw_memory::TypeOf(t).text));
    if (m_host) {
        m_address = m_host->GetBrowserAddress();
        m_type = m_host->GetBrowserDataType();
        m_length = m_host->GetBrowserCount();
    }
    // An out-of-range type falls back to Hex32, and the length is clamped to 1..maxLength for that
    // type; a stored length of 0 becomes 1.
    if (m_type < 0 || m_type >= raw_memory::kTypeCount) m_type = raw_memory::kHex32;
    m_length = std::clamp(m_length, 1, raw_memory::TypeOf(m_type).maxLength);
    ShowSettings();
    RebuildList();
    // Until this is set, OnSettingsChange and the spin handler ignore their signals.
    m_initialised = true;
    m_layout.Relayout(this);
    // m_skipFirstRead makes the next ReadFromDevice call return at once.
    if (IsShiftHeld()) {
        // With Shift held the pane opens without touching the device.
        m_skipFirstRead = true;
        if (m_host) m_host->SetStatusText(QString());
    }
    FitValueColumn();
}

void TlvDlgInspectGenericReadWrite::ShowSettings() {
    m_addressEdit->setText(QString::asprintf("%08X", m_address));
    m_typeBox->setCurrentIndex(m_type);
    // Blocked so that setting the range and value does not reach the spin handler.
    const QSignalBlocker block(m_spin);
    m_spin->setRange(1, raw_memory::TypeOf(m_type).maxLength);
    m_spin->setValue(m_length);
    m_lengthEdit->setText(QString::number(m_length));
}

// Every box is written back in normalised form, and the host gets the settings on every call. The
// list is rebuilt, and the last read dropped, only when the address, type or length differs.
void TlvDlgInspectGenericReadWrite::OnSettingsChange() {
    if (!m_initialised) return;
    bool changed = false;
    // A box left without digits gets the address in use back.
    const auto typed = raw_memory::ParseAddressText(m_addressEdit->text().toLatin1().toStdString());
    if (!typed) WarningBeep();
    const std::uint32_t address = typed.value_or(m_address);
    m_addressEdit->setText(QString::asprintf("%08X", address));
    changed = changed || address != m_address;
    // An unrecognised type text keeps the type in use. A new type resets the spin's range to that
    // type's maxLength before the length is parsed for it.
    int type = raw_memory::TypeFromText(m_typeBox->currentText().toStdString());
    if (type < 0) type = m_type;
    if (type != m_type) {
        const QSignalBlocker block(m_spin);
        m_spin->setRange(1, raw_memory::TypeOf(type).maxLength);
        changed = true;
    }
    const int length = raw_memory::ParseLengthText(m_lengthEdit->text().toLatin1().toStdString(), type);
    m_lengthEdit->setText(QString::number(length));
    {
        const QSignalBlocker block(m_spin);
        m_spin->setValue(length);
    }
    changed = changed || length != m_length;
    m_address = address;
    m_type = type;
    m_length = length;
    if (m_host) {
        m_host->SetBrowserAddress(m_address);
        m_host->SetBrowserDataType(m_type);
        m_host->SetBrowserCount(m_length);
    }
    if (changed) RebuildList();
}

void TlvDlgInspectGenericReadWrite::RebuildList() {
    // With m_haveRead cleared, Apply parses every row's text until a later read succeeds.
    m_haveRead = false;
    m_list->DeleteAllItems();
    const auto& info = raw_memory::TypeOf(m_type);
    const int elements = raw_memory::ElementCount(m_type, m_length);
    m_list->setRowCount(0);
    for (int i = 0; i < elements; ++i) {
        // Row addresses step by the element size. At 00001000 with 4-byte elements, row 2 is
        // 00001008, shown after the fixed prefix as "0000 1008".
        const std::uint32_t a = m_address + static_cast<std::uint32_t>(i * info.elementSize);
        const int row = m_list->InsertItem(i, QString::asprintf("0xFFFF %4.4X %4.4X", a >> 16, a & 0xFFFF));
        // String rows take the whole length as their edit parameter; other types take the type's
        // own editParameter.
        m_list->SetRowEditKind(row, info.editKind, m_type == raw_memory::kString ? m_length : info.editParameter);
        // Hex64 rows start with 18 spaces, so FitValueColumn sizes the column to that width even
        // before a read.
        m_list->FillItemText(row, 1, m_type == raw_memory::kHex64 ? QString(18, QLatin1Char(' ')) : QString());
    }
}

void TlvDlgInspectGenericReadWrite::FitValueColumn() {
    if (m_list->columnCount() > 1) m_list->resizeColumnToContents(1);
}

void TlvDlgInspectGenericReadWrite::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    if (width() > 0 && m_initialised) {
        m_layout.Relayout(this);
        FitValueColumn();
    }
}

bool TlvDlgInspectGenericReadWrite::eventFilter(QObject* watched, QEvent* event) {
    // rowAt(0) is -1 when no row is at the top, hence the max with 0.
    if (watched == m_list && event->type() == QEvent::FocusOut) m_topRow = std::max(0, m_list->rowAt(0));
    return TlvSelkinDialog::eventFilter(watched, event);
}

void TlvDlgInspectGenericReadWrite::reject() {
    // Closing or escaping the pane closes the whole Inspect window through the host; the base
    // reject is not called.
    if (m_host) m_host->CloseWindow();
}

void TlvDlgInspectGenericReadWrite::ReadFromDevice() {
    if (m_skipFirstRead) {
        m_skipFirstRead = false;
        return;
    }
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    const bool shift = IsShiftHeld();
    m_host->SetStatusText(QStringLiteral("Attempting to read information..."));
    // The settings are copied so the completion can tell whether they changed while the job ran.
    const std::uint32_t address = m_address;
    const int type = m_type;
    const auto length = static_cast<std::uint16_t>(raw_memory::ByteLength(m_type, m_length));
    StartDeviceOperation<BlockRead>(
        *m_host, this,
        MakeDeviceTrip<BlockRead>(OpenerFor(CaptureDeviceTarget(*m_host), DeviceOpenOptions(std::nullopt, shift)),
                                  [address, length](TlvFrellIoMemMap& client, const StopCheck&, BlockRead& read) {
                                      return client.ReadBlock(address, length, read.bytes.data());
                                  }),
        [this, address, type, length](const BlockRead& operation) {
            // The job disables the pane, and a box that loses the focus then may change the
            // settings while the read runs: bytes of the old stretch are never shown (nor
            // written back by Apply) as the new one. The new stretch is read instead.
            if (address != m_address || type != m_type ||
                length != static_cast<std::uint16_t>(raw_memory::ByteLength(m_type, m_length))) {
                // The new read is deferred through the event loop rather than started from inside
                // this completion.
                QTimer::singleShot(0, this, [this] { ReadFromDevice(); });
                return;
            }
            const int result = operation.code;
            if (!operation.opened) {
                m_host->SetStatusText(QStringLiteral("Error connecting to the device"));
                return;
            }
            // Only result 1 counts as a read. On any other code the values are cleared, so Apply
            // parses the rows instead of reusing bytes.
            if (result != 1) {
                m_list->ClearColumn(1);
                m_haveRead = false;
                m_host->SetStatusText(ErrorText(false, result));
                return;
            }
            // RebuildList comes first because it clears m_haveRead and blanks the values. The
            // values are then formatted from the first length bytes of the copy.
            RebuildList();
            m_read = operation.bytes;
            const std::span<const std::uint8_t> read(m_read.data(), length);
            for (int i = 0; i < m_list->rowCount(); ++i)
                m_list->FillItemText(i, 1, QString::fromLatin1(raw_memory::FormatElement(m_type, read, i)));
            m_haveRead = true;
            if (m_list->rowCount() > 0) {
                // Scrolling to the last row first lets the next scroll place m_topRow at the top
                // of the view.
                m_list->scrollToItem(m_list->item(m_list->rowCount() - 1, 0));
                if (m_topRow < m_list->rowCount())
                    m_list->scrollToItem(m_list->item(m_topRow, 0), QAbstractItemView::PositionAtTop);
            }
            FitValueColumn();
            m_host->SetStatusText(QStringLiteral("Custom area last read at ") +
                                  QString::fromLatin1(inspect_reports::LocalTimeText()));
        });
}

void TlvDlgInspectGenericReadWrite::OnApply() {
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    // Shared so the buffer lives on inside the job's lambda, and zero-filled before the elements
    // are placed into it.
    auto out = std::make_shared<std::array<std::uint8_t, 1024>>();
    out->fill(0);
    const auto& info = raw_memory::TypeOf(m_type);
    const int byteLength = raw_memory::ByteLength(m_type, m_length);
    for (int i = 0; i < raw_memory::ElementCount(m_type, m_length); ++i) {
        const auto at = static_cast<std::size_t>(i * info.elementSize);
        // A string element spans the whole byte length; other types take elementSize bytes at i *
        // elementSize.
        const std::size_t size = m_type == raw_memory::kString ? static_cast<std::size_t>(byteLength)
                                                               : static_cast<std::size_t>(info.elementSize);
        const std::span<std::uint8_t> element(out->data() + at, size);
        // After a good read, an unedited row writes back its bytes exactly as read instead of
        // reparsing its displayed text.
        if (m_haveRead && !m_list->IsRowEdited(i)) {
            std::copy_n(m_read.begin() + static_cast<std::ptrdiff_t>(at), size, element.begin());
            continue;
        }
        // The first row that fails to parse stops Apply with nothing written; a bad value in row 3
        // reports element 3.
        if (!raw_memory::ParseElement(m_type, m_list->GetItemText(i, 1).toLatin1().toStdString(), element)) {
            m_host->SetStatusText(QString::asprintf("Error with data at element %d. Nothing written to brain.", i));
            return;
        }
    }
    m_host->SetStatusText(QStringLiteral("Attempting to write information..."));
    const std::uint32_t address = m_address;
    const auto length = static_cast<std::uint16_t>(byteLength);
    StartDeviceOperation(
        *m_host, this,
        MakeDeviceOperation<TlvFrellIoMemMap>(OpenerFor(CaptureDeviceTarget(*m_host)),
                                              [out, address, length](TlvFrellIoMemMap& client, const StopCheck&) {
                                                  return client.WriteBlock(address, length, out->data());
                                              }),
        [this](const DeviceOperationResult& operation) {
            const int result = operation.code;
            if (!operation.opened)
                m_host->SetStatusText(QStringLiteral("Error connecting to the device"));
            else if (result != 1)
                m_host->SetStatusText(ErrorText(true, result));
            else
                m_host->SetStatusText(QStringLiteral("Custom area last written at ") +
                                      QString::fromLatin1(inspect_reports::LocalTimeText()));
        });
}
