/*
 * Edits one event message, or adds a new one when no message is given. The constructor builds the
 * fields and a grid where each delivery group's combo enables the fields on its row. OnInitDialog
 * fills the boxes from the message, or from a default TlvEventMessage for numbers when adding.
 * accept checks the fields in a fixed order, builds a copy of the stored message with the boxes'
 * values, and then stores nothing when nothing changed, adds a new object to the store, or
 * overwrites the existing one. In the last two cases it marks the document modified.
 */
#include "dialogs/events/TlvDlgEditEventMessage.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include "controls/FixedPitchFont.h"
#include "app/DialogServices.h"
#include "app/EditValidators.h"
#include "controls/ControlIds.h"
#include "controls/EditInputKind.h"
#include "controls/TextCodec.h"
#include "controls/TlvEditControl.h"
#include "controls/TlvHexEdit.h"
#include "app/TlvObjectFormDialog.h"
#include "controls/TlvIpAddressEdit.h"
#include "controls/WarningBeep.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventMessage.h"
#include "storage/TagTextCheck.h"

const DialogSpec<EditEventMessageArgs> TlvDlgEditEventMessage::kSpec{5951, 0, "Edit Event Message", nullptr, {}, 1001, false, false};

namespace {

// This is the starting text of both mask boxes and the width template for them. It uses the layout
// MaskText produces: two 8-digit words separated by two spaces.
constexpr const char* kZeroMask = "00000000  00000000";

// "%8.8X" pads each word to eight uppercase hex digits. For example, high 0x1F and low 0 give
// "0000001F  00000000". That is 18 characters plus the terminator, which fits the 24-byte buffer.
QString MaskText(std::uint32_t high, std::uint32_t low) {
    char text[24];
    std::snprintf(text, sizeof text, "%8.8X  %8.8X", static_cast<unsigned>(high), static_cast<unsigned>(low));
    return QString::fromLatin1(text);
}

// "high  low" as two hexadecimal words; a missing word is 0.
void ReadMask(const QString& text, std::uint32_t& high, std::uint32_t& low) {
    // simplified() collapses runs of blanks, so "1F    2" gives the words "1F" and "2". The ok
    // flag is ignored, so a word that is not hex or does not fit 32 bits reads as 0, and any third
    // word is dropped. "ABC" alone gives high 0xABC and low 0.
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    high = words.size() > 0 ? words[0].toUInt(nullptr, 16) : 0;
    low = words.size() > 1 ? words[1].toUInt(nullptr, 16) : 0;
}

// IsEnabled treats any index above 0 as on, so for the enable combos "Disabled" must be the first
// item. For the priority combo, index 0 is "High".
QComboBox* Choices(QWidget* parent, int id, const char* first, const char* second) {
    auto* combo = WithId(new QComboBox(parent), id);
    combo->addItem(QString::fromLatin1(first));
    combo->addItem(QString::fromLatin1(second));
    return combo;
}

QLineEdit* NumberEdit(QWidget* parent, int id) {
    auto* edit = WithId(new TlvEditControl(kInputInteger, nullptr, parent), id);
    // Eleven characters fit "-2147483648", the widest 32-bit integer text.
    edit->setMaxLength(11);
    return edit;
}

bool IsEnabled(const QComboBox* combo) { return combo->currentIndex() > 0; }

}  // namespace

TlvDlgEditEventMessage::TlvDlgEditEventMessage(DialogServices& app, int unitId, TlvEventMessage* message, int number,
                                               QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_unitId(unitId),
      m_message(message),
      m_number(number) {
    m_name = WithId(new QLineEdit(this), kNameId);
    m_text = WithId(new QPlainTextEdit(this), kTextId);
    m_text->setTabChangesFocus(true);
    // The height fits three text lines plus 12 pixels for the frame.
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 3 + 12);
    const QFont fixed = FixedPitchFont(9);
    m_onMask = WithId(new TlvHexEdit(QString::fromLatin1(kZeroMask), -1, this), kOnMaskId);
    m_offMask = WithId(new TlvHexEdit(QString::fromLatin1(kZeroMask), -1, this), kOffMaskId);
    for (TlvHexEdit* mask : {m_onMask, m_offMask}) {
        mask->setFont(fixed);
        // The minimum width is the zero mask's width in the fixed font plus 16, so a full mask
        // shows without scrolling.
        mask->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString::fromLatin1(kZeroMask)) + 16);
    }
    m_streaming = Choices(this, kStreamingId, "Disabled", "Enabled");
    m_streamPeriod = NumberEdit(this, kStreamPeriodId);
    m_email = Choices(this, kEmailId, "Disabled", "Enabled");
    m_emailPeriod = NumberEdit(this, kEmailPeriodId);
    m_serial = Choices(this, kSerialId, "Disabled", "Enabled");
    m_serialMask = WithId(new TlvEditControl(kInputHex, nullptr, this), kSerialMaskId);
    // OnInitDialog may raise this limit so that a longer stored mask can be shown.
    m_serialMask->setMaxLength(kMaxSerialMaskLength);
    m_trap = Choices(this, kTrapId, "Disabled", "Enabled");
    m_trapPeriod = NumberEdit(this, kTrapPeriodId);
    m_trapType = NumberEdit(this, kTrapTypeId);
    m_priority = Choices(this, kPriorityId, "High", "Low");
    m_copy = Choices(this, kCopyId, "Disabled", "Enabled");
    m_copyAddress = WithId(new TlvEditControl(kInputHex, nullptr, this), kCopyAddressId);
    m_copyPeriod = NumberEdit(this, kCopyPeriodId);
    // Ten 'D' characters plus 16 pixels set the minimum width of both free-form hex boxes.
    const int hexWidth = fontMetrics().horizontalAdvance(QStringLiteral("DDDDDDDDDD")) + 16;
    m_serialMask->setMinimumWidth(hexWidth);
    m_copyAddress->setMinimumWidth(hexWidth);
    m_ipAddress = WithId(new TlvIpAddressEdit(this), kIpAddressId);
    m_port = NumberEdit(this, kPortId);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    // The caption goes in column 0 and the field starts at column 1. With the default span of 3
    // the field reaches column 3. The row then advances.
    const auto line = [&](const char* caption, QWidget* field, int span = 3) {
        grid->addWidget(label(caption, field), row, 0);
        grid->addWidget(field, row++, 1, 1, span);
    };
    line("Message Name:", m_name);
    line("Message Text:", m_text);
    line("Scratch Pad Trigger ON Mask:  0x", m_onMask, 1);
    line("Scratch Pad Trigger OFF Mask: 0x", m_offMask, 1);
    // One delivery group per line: its combo, then the fields it enables.
    const auto group = [&](const char* caption, QComboBox* combo, std::initializer_list<std::pair<const char*, QWidget*>> fields) {
        grid->addWidget(label(caption, combo), row, 0);
        grid->addWidget(combo, row, 1);
        // Fields fill columns 2 and 3, then wrap. SNMP Trap's three fields land at (row, 2), (row,
        // 3) and (row + 1, 2). The four MemMap fields take two full rows.
        int column = 2;
        for (const auto& [text, field] : fields) {
            if (column > 3) {
                ++row;
                column = 2;
            }
            auto* pair = new QHBoxLayout;
            pair->addWidget(label(text, field));
            pair->addWidget(field, 1);
            grid->addLayout(pair, row, column++);
        }
        ++row;
    };
    group("Streaming", m_streaming, {{"Period (sec):", m_streamPeriod}});
    group("E-mail", m_email, {{"Period (sec):", m_emailPeriod}});
    group("Serial Module", m_serial, {{"Serial Ports Mask: 0x", m_serialMask}});
    group("SNMP Trap", m_trap, {{"Period (sec):", m_trapPeriod}, {"Trap Type:", m_trapType}, {"Priority:", m_priority}});
    group("MemMap Copy Destination", m_copy,
          {{"MemMap Address: 0x", m_copyAddress}, {"Period (msec):", m_copyPeriod}, {"IP Address:", m_ipAddress},
           {"Port:", m_port}});
    // Columns 2 and 3 share any extra width equally, so paired fields grow together.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddClosingButtons(layout);
    // Each group combo change re-runs EnableControls, so a group's fields follow its combo while
    // the dialog is open.
    for (QComboBox* combo : {m_streaming, m_email, m_serial, m_trap, m_copy})
        connect(combo, &QComboBox::currentIndexChanged, this, [this](int) { EnableControls(); });
}

void TlvDlgEditEventMessage::OnInitDialog() {
    const TlvEventMessage* m = m_message;
    // The title reads "Edit Event Message #<messageIndex>" or "Add Event Message #<number>".
    setWindowTitle(QStringLiteral("%1 Event Message #%2")
                       .arg(m ? QStringLiteral("Edit") : QStringLiteral("Add"))
                       .arg(m ? m->messageIndex : m_number));
    // When adding, the boxes keep their constructed state: empty name and text, zero masks, and
    // every combo at index 0, which is Disabled, or High for priority.
    if (m) {
        m_name->setText(FromBytes(m->GetName().str()));
        m_text->setPlainText(FromBytes(m->messageText));
        m_onMask->setText(MaskText(m->scratchPadOnMaskHigh, m->scratchPadOnMaskLow));
        m_offMask->setText(MaskText(m->scratchPadOffMaskHigh, m->scratchPadOffMaskLow));
        m_streaming->setCurrentIndex(m->streamingEnabled ? 1 : 0);
        m_email->setCurrentIndex(m->emailEnabled ? 1 : 0);
        m_serial->setCurrentIndex(m->serialModuleEnabled ? 1 : 0);
        m_trap->setCurrentIndex(m->snmpTrapEnabled ? 1 : 0);
        m_priority->setCurrentIndex(m->snmpTrapPriorityHigh ? 0 : 1);
        m_copy->setCurrentIndex(m->memMapCopyEnabled ? 1 : 0);
        // A stored text longer than a typed one may be is shown whole, so that it is kept.
        m_serialMask->setMaxLength(std::max(kMaxSerialMaskLength, static_cast<int>(m->serialPortsMask.size())));
        m_serialMask->setText(FromBytes(m->serialPortsMask));
        m_copyAddress->setText(FromBytes(m->memMapCopyAddress));
        // An address of 0 leaves the IP box as constructed instead of setting it.
        if (m->memMapCopyIpAddress != 0) m_ipAddress->SetValue(m->memMapCopyIpAddress);
    }
    // The numeric boxes always get a value. When adding, the value comes from a default message
    // built for this unit and number.
    const TlvEventMessage defaults(m_unitId, m_number);
    const TlvEventMessage& values = m ? *m : defaults;
    m_streamPeriod->setText(QString::number(values.streamingPeriod));
    m_emailPeriod->setText(QString::number(values.emailPeriod));
    m_trapPeriod->setText(QString::number(values.snmpTrapPeriod));
    m_trapType->setText(QString::number(values.snmpTrapType));
    m_copyPeriod->setText(QString::number(values.memMapCopyPeriod));
    m_port->setText(QString::number(values.memMapCopyPort));
    // setCurrentIndex signals only on a change, so when adding, with every combo at 0, no signal
    // has run EnableControls. This call sets the first state.
    EnableControls();
}

// Disabling a field keeps its text, so switching a group off and on again restores what was typed.
void TlvDlgEditEventMessage::EnableControls() {
    m_streamPeriod->setEnabled(IsEnabled(m_streaming));
    m_emailPeriod->setEnabled(IsEnabled(m_email));
    m_serialMask->setEnabled(IsEnabled(m_serial));
    for (QWidget* field : std::initializer_list<QWidget*>{m_trapPeriod, m_trapType, m_priority})
        field->setEnabled(IsEnabled(m_trap));
    for (QWidget* field : std::initializer_list<QWidget*>{m_copyAddress, m_ipAddress, m_copyPeriod, m_port})
        field->setEnabled(IsEnabled(m_copy));
}

// Returns true only when the text has no fault. Otherwise it shows the label followed by the
// reason and moves focus to the field.
bool TlvDlgEditEventMessage::CheckedText(QWidget* edit, const QString& text, const char* label) {
    // The tag database keeps one message per line with comma-separated fields, and its writer
    // refuses a control character in any of them: the editor refuses by the same rule.
    const char* why = nullptr;
    switch (tagtext::FaultOf(ToBytes(text), tagtext::Field::Bare)) {
        case tagtext::Fault::None: return true;
        case tagtext::Fault::Separator: why = " cannot contain a comma or a line break."; break;
        case tagtext::Fault::ControlCharacter: why = " cannot contain a tab or another control character."; break;
    }
    App().Ui().Message(std::string(label) + why, DialogServices::kCaption, platform::MessageIcon::None,
                       platform::Buttons::Ok);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TlvDlgEditEventMessage::CheckedHex(QLineEdit* edit, const char* label) {
    // The parsed value is thrown away. Only the check that the text is an unsigned value within
    // the 32-bit range matters.
    std::uint32_t ignored = 0;
    if (!ValidateUnsignedEdit(&ignored, edit, label, 0, std::numeric_limits<std::uint32_t>::max(), App().Ui())) {
        edit->setFocus(Qt::OtherFocusReason);
        WarningBeep();
        return false;
    }
    return true;
}

// Checks run in order and the first failure returns, leaving the dialog open. The order is form
// addresses, name, text and its length, the numbers, then the hex texts.
void TlvDlgEditEventMessage::accept() {
    platform::UiHooks& ui = App().Ui();
    if (!CheckFormAddresses(this, ui)) return;
    if (!CheckedText(m_name, m_name->text(), "The Message Name")) return;
    const QString text = m_text->toPlainText();
    if (!CheckedText(m_text, text, "The Message Text")) return;
    // The length counts QString characters, which are UTF-16 units, not the bytes stored.
    if (text.size() > kMaxTextLength) {
        ui.Message("The Message Text cannot be longer than 127 characters.", DialogServices::kCaption,
                   platform::MessageIcon::None, platform::Buttons::Ok);
        m_text->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::int32_t streamPeriod = 0, emailPeriod = 0, trapPeriod = 0, trapType = 0, copyPeriod = 0, port = 0;
    constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
    // The copy goes to a UDP or TCP port of the other device.
    constexpr std::int32_t kMaxPort = 65535;
    // The || chain stops at the first field that fails, so only one problem is reported per OK.
    if (!ValidateIntegerEdit(&streamPeriod, m_streamPeriod, nullptr, 0, kMaxPeriod, ui) ||
        !ValidateIntegerEdit(&emailPeriod, m_emailPeriod, nullptr, 0, kMaxPeriod, ui) ||
        !ValidateIntegerEdit(&trapPeriod, m_trapPeriod, nullptr, 0, kMaxPeriod, ui) ||
        !ValidateIntegerEdit(&trapType, m_trapType, nullptr, kLow, kHigh, ui) ||
        !ValidateIntegerEdit(&copyPeriod, m_copyPeriod, nullptr, 0, kMaxPeriod, ui) ||
        !ValidateIntegerEdit(&port, m_port, nullptr, 0, kMaxPort, ui))
        return;
    // The hexadecimal texts are checked only while their group is enabled, and kept as the boxes
    // show them either way: disabling a group for a while must not lose its mask or address.
    // Whether checked or not, they reach the file.
    const std::string serialMask = ToBytes(m_serialMask->text());
    // The text-fault check runs even when the Serial group is off, because the text is stored
    // either way.
    if (!CheckedText(m_serialMask, m_serialMask->text(), "The Serial Ports Mask")) return;
    if (IsEnabled(m_serial) && !CheckedHex(m_serialMask, serialMask.c_str())) return;
    const std::string copyAddress = ToBytes(m_copyAddress->text());
    if (!CheckedText(m_copyAddress, m_copyAddress->text(), "The MemMap Address")) return;
    if (IsEnabled(m_copy) && !CheckedHex(m_copyAddress, copyAddress.c_str())) return;

    // The settings as the boxes give them, over the stored message: an OK that changes nothing
    // stores nothing and leaves the document unmarked.
    TlvEventMessage m = m_message ? *m_message : TlvEventMessage(m_unitId, m_number);
    m.SetName(TlvTalvaneString(ToBytes(m_name->text())));
    m.messageText = ToBytes(text);
    ReadMask(m_onMask->text(), m.scratchPadOnMaskHigh, m.scratchPadOnMaskLow);
    ReadMask(m_offMask->text(), m.scratchPadOffMaskHigh, m.scratchPadOffMaskLow);
    m.streamingEnabled = IsEnabled(m_streaming) ? 1 : 0;
    m.emailEnabled = IsEnabled(m_email) ? 1 : 0;
    m.serialModuleEnabled = IsEnabled(m_serial) ? 1 : 0;
    m.snmpTrapEnabled = IsEnabled(m_trap) ? 1 : 0;
    m.memMapCopyEnabled = IsEnabled(m_copy) ? 1 : 0;
    // Index 0 of the priority combo is "High", so it stores 1.
    m.snmpTrapPriorityHigh = m_priority->currentIndex() == 0 ? 1 : 0;
    m.streamingPeriod = streamPeriod;
    m.emailPeriod = emailPeriod;
    m.snmpTrapPeriod = trapPeriod;
    m.memMapCopyPeriod = copyPeriod;
    m.serialPortsMask = serialMask;
    m.snmpTrapType = trapType;
    m.memMapCopyAddress = copyAddress;
    // The IP address and port are stored even while the copy group is disabled, like the address
    // text.
    m.memMapCopyIpAddress = m_ipAddress->Value();
    m.memMapCopyPort = port;
    // When nothing changed, the dialog closes without touching the store or the modified mark.
    if (m_message && SameSettings(m, *m_message)) {
        TlvSelkinDialog::accept();
        return;
    }
    if (!m_message) {
        std::unique_ptr<TlvEventMessage> added;
        try {
            added = std::make_unique<TlvEventMessage>(m);
        } catch (const std::bad_alloc&) {
            ui.Message("There is not enough memory to add another Event Message.", DialogServices::kCaption,
                       platform::MessageIcon::Warning, platform::Buttons::Ok);
            return;
        }
        // The pointer is taken before the move, since `added` is empty afterwards. m_message then
        // points at the object handed to the store.
        m_message = added.get();
        App().Store().Objects<TlvEventMessage>().Add(std::move(added));
    } else {
        *m_message = m;
    }
    // This runs for both an add and an overwrite. The unchanged case returned earlier.
    App().MarkModified();
    TlvSelkinDialog::accept();
}
