/*
 * Defines the Modbus page: a one-row table choosing the float word order, bound to work on the
 * unit's TlvModbusObject. A dialog, though not a pane, also gets an address calculator. It is a
 * group with a drawn conversion rule, edits for unit ID, register and memory-map address, and two
 * arrow buttons, plus an Advanced/Basic toggle in the button row. In a pane the group is never
 * built, so m_group stays null and each calculator handler returns at once. Conversion reads
 * decimals with LeadingNumber and hex with HexAddress and checks their ranges here; the arithmetic
 * is left to CMM_Modbus.
 */
#include "dialogs/network/TlvDlgConfigureModbus.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cstdio>
#include <limits>

#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureModbus::kSpec{7701, 7702, "Configure Modbus", nullptr, {"Modbus Settings List"},
                                                    0, true, false};  // the toggle sizes it, no kept placement

namespace {

feature::FeatureRowTable ModbusRows() {
    using namespace feature;
    FeatureRowTable rows;
    // A format word other than 0 and 1 shows as "Word Swapped" and goes back unchanged unless chosen.
    rows.Heading("MODBUS").Value<CMM_Modbus>(
        "    Modbus 32-bit Float Format", &CMM_Modbus::floatFormat,
        Choice({{CMM_Modbus::kBigEndian, "Big Endian"}, {CMM_Modbus::kWordSwapped, "Word Swapped"}}, {}, "Word Swapped"),
        Always());
    return rows;
}

// The conversion rule, drawn: the memory-map address as the sum of its three parts.
class ModbusRulePicture : public QWidget {
public:
    // Sized once from the font. The width is the three parts joined by "  +  " plus 40 pixels. The
    // height is three line heights plus 12, which holds the caption line and the box row that
    // paintEvent ends at 2 × line + 14.
    explicit ModbusRulePicture(QWidget* parent) : QWidget(parent) {
        const QFontMetrics metrics(font());
        setFixedSize(metrics.horizontalAdvance(Parts().join(QStringLiteral("  +  "))) + 40, metrics.height() * 3 + 12);
    }

protected:
    // Shared by the constructor and paintEvent, so the fixed size and the drawn boxes come from
    // the same texts.
    static QStringList Parts() {
        return {QStringLiteral("0xF0000000"), QStringLiteral("(Unit ID - 2) x 0x20000"), QStringLiteral("Register x 2")};
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics metrics(font());
        const int line = metrics.height();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(4, 2, width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("MemMap Address ="));
        // There is one fill per part, indexed by i, so it needs as many entries as Parts returns.
        const QColor fills[] = {QColor(0xDD, 0xE6, 0xF4), QColor(0xE3, 0xF1, 0xDF), QColor(0xF6, 0xEB, 0xD6)};
        int x = 4;
        const int top = line + 8;
        const QStringList parts = Parts();
        for (int i = 0; i < parts.size(); ++i) {
            // Each box is its text's width plus 10 pixels. A "+" is centred in the width of "  +
            // " after every box but the last, so x ends just past the third box.
            const int w = metrics.horizontalAdvance(parts[i]) + 10;
            const QRect box(x, top, w, line + 6);
            painter.setBrush(fills[i]);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRoundedRect(box, 3, 3);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box, Qt::AlignCenter, parts[i]);
            x += w;
            if (i + 1 < parts.size()) {
                const int plus = metrics.horizontalAdvance(QStringLiteral("  +  "));
                painter.drawText(QRect(x, top, plus, line + 6), Qt::AlignCenter, QStringLiteral("+"));
                x += plus;
            }
        }
    }
};

// A decimal number read from the start of the text (0 without digits), as an unsigned value:
// a negative number becomes a large one, so range checks refuse it. Numbers beyond the signed
// 32-bit range stay at its ends, so no large negative number wraps round into a valid range.
std::uint32_t LeadingNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    bool negative = false;
    // The sign is taken here because std::from_chars does not accept a leading '+'. A sign with no
    // digits after it, like "-", returns 0 at the next check.
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    std::int64_t value = 0;
    const char* first = text.data() + i;
    // Parsing stops at the first non-digit, so "12abc" gives 12. " -5" gives 5 with negative set
    // and is returned as 4294967291.
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (end == first) return 0;
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    // Beyond the int32 range the value clamps: "99999999999" gives 2147483647, and "-99999999999"
    // gives 2147483648, the unsigned form of the int32 minimum.
    if (error == std::errc::result_out_of_range || value > kMost) value = negative ? kMost + 1 : kMost;
    return static_cast<std::uint32_t>(negative ? -value : value);
}

// The whole text as hexadecimal (an optional "0x" first); false when it is none or too big.
bool HexAddress(const std::string& text, std::uint32_t& address) {
    std::string t = text;
    // Only spaces are trimmed. An all-space text empties at the first erase, the second then
    // erases from 0, and the text falls to the empty check.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    // The prefix is removed by hand since from_chars with base 16 does not take "0x"; " 0xF0000004
    // " becomes "F0000004".
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.erase(0, 2);
    if (t.empty()) return false;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
    // Parsing into 64 bits lets a ninth digit, as in "100000000", fail the explicit limit instead
    // of wrapping. The end check refuses trailing text such as "F000G".
    if (error != std::errc() || end != t.data() + t.size() || value > 0xFFFFFFFFull) return false;
    address = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

TlvDlgConfigureModbus::TlvDlgConfigureModbus(DialogServices& app, DialogMode mode, QWidget* parent,
                                             TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(ModbusRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvModbusObject>>(unitId));
    Flow().areaName = "Modbus";
    Flow().success = {kMemMapSuccess};  // a partly read or written area is an error here
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    if (IsPane()) return;  // a pane has no calculator
    BuildCalculator();
    ResizeInDialogUnits(330, 120);
    // The calculator is built before the resize and hidden right after. With m_calculatorShown
    // still false, this hides the group and labels the toggle "Advanced". Since m_basicSize is not
    // yet valid, nothing is resized.
    ShowCalculator();
}

void TlvDlgConfigureModbus::BuildCalculator() {
    m_group = WithId(new QGroupBox(QStringLiteral("Address Conversion"), this), kGroupId);
    auto* grid = new QGridLayout(m_group);
    auto* picture = WithId(new ModbusRulePicture(m_group), kPictureId);
    grid->addWidget(picture, 0, 0, 1, 3, Qt::AlignLeft);

    auto* unitLabel = WithId(new QLabel(QStringLiteral("Modbus Unit ID:"), m_group), kUnitIdLabelId);
    auto* registerLabel = WithId(new QLabel(QStringLiteral("Register Address:"), m_group), kRegisterLabelId);
    auto* memMapLabel = WithId(new QLabel(QStringLiteral("MemMap Address:  0x"), m_group), kMemMapLabelId);
    m_unitId = WithId(new QLineEdit(m_group), kUnitIdEditId);
    m_register = WithId(new QLineEdit(m_group), kRegisterEditId);
    m_memMap = WithId(new QLineEdit(m_group), kMemMapEditId);
    for (QLineEdit* edit : {m_unitId, m_register, m_memMap}) edit->setMaxLength(16);
    grid->addWidget(unitLabel, 1, 0);
    grid->addWidget(m_unitId, 1, 1);
    grid->addWidget(registerLabel, 2, 0);
    grid->addWidget(m_register, 2, 1);

    // In place of a spin control without a buddy: one arrow per direction.
    auto* arrows = WithId(new QWidget(m_group), kConvertId);
    auto* arrowRow = new QHBoxLayout(arrows);
    arrowRow->setContentsMargins(0, 0, 0, 0);
    m_toAddress = new QPushButton(QStringLiteral("\u2192 address"), arrows);
    m_toModbus = new QPushButton(QStringLiteral("\u2192 unit ID and register"), arrows);
    m_toAddress->setObjectName(QStringLiteral("c8610Up"));
    m_toModbus->setObjectName(QStringLiteral("c8610Down"));
    // These are not auto-default, so focus on an arrow does not make it the button Enter presses.
    for (QPushButton* b : {m_toAddress, m_toModbus}) b->setAutoDefault(false);
    arrowRow->addWidget(m_toAddress);
    arrowRow->addWidget(m_toModbus);
    arrowRow->addStretch(1);
    grid->addWidget(arrows, 3, 0, 1, 3);

    grid->addWidget(memMapLabel, 4, 0);
    grid->addWidget(m_memMap, 4, 1);
    // Column 2 takes any spare width, so the labels and edits keep their sizes.
    grid->setColumnStretch(2, 1);
    ExtraArea()->addWidget(m_group);

    m_toggle = WithId(new QPushButton(QStringLiteral("Advanced"), this), kToggleId);
    m_toggle->setAutoDefault(false);
    ButtonRow()->insertWidget(2, m_toggle);  // after "Used" and the stretch, before OK
    connect(m_toggle, &QPushButton::clicked, this, [this] { OnToggleCalculator(); });
    connect(m_toAddress, &QPushButton::clicked, this, [this] { OnConvert(1); });
    connect(m_toModbus, &QPushButton::clicked, this, [this] { OnConvert(-1); });
}

std::string TlvDlgConfigureModbus::UnusedQuestion() const {
    return "The Modbus configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}

void TlvDlgConfigureModbus::OnToggleCalculator() {
    if (!m_group) return;
    // The size is saved only when going from basic to shown, so a resize made while the calculator
    // is shown is dropped on the return to basic.
    if (!m_calculatorShown) m_basicSize = size();
    m_calculatorShown = !m_calculatorShown;
    ShowCalculator();
}

void TlvDlgConfigureModbus::ShowCalculator() {
    if (!m_group) return;
    m_group->setVisible(m_calculatorShown);
    m_toggle->setText(m_calculatorShown ? QStringLiteral("Basic") : QStringLiteral("Advanced"));
    // Activated first so that the size hints below already count the group as shown or hidden.
    layout()->activate();
    if (m_calculatorShown) {
        // The group takes its height below the list; the list keeps its own.
        const int grow = m_group->sizeHint().height() + layout()->spacing();
        // For example, a height of 300, a group hint of 120 and spacing of 6 give 426, unless the
        // minimum size hint asks for more.
        resize(width(), std::max(height() + grow, minimumSizeHint().height()));
    } else if (m_basicSize.isValid()) {
        resize(m_basicSize);
    }
}

void TlvDlgConfigureModbus::OnConvert(int direction) {
    if (!m_group) return;
    constexpr auto kExclamation = platform::MessageIcon::Warning;
    if (direction > 0) {
        // An empty field only beeps and takes focus, with no message box; a filled one that fails
        // its range gets a box naming the bounds.
        const std::string unitText = ToBytes(m_unitId->text());
        if (unitText.empty()) {
            QApplication::beep();
            m_unitId->setFocus();
            return;
        }
        // LeadingNumber turns "-3" into 4294967293, above the last unit ID, so a negative entry
        // fails this same check.
        const std::uint32_t unitId = LeadingNumber(unitText);
        if (unitId < CMM_Modbus::kFirstUnitId || unitId > CMM_Modbus::kLastUnitId) {
            Box("Invalid input!\n\n2 <= Modbus Unit ID <= 247", kExclamation);
            m_unitId->setFocus();
            return;
        }
        const std::string registerText = ToBytes(m_register->text());
        if (registerText.empty()) {
            QApplication::beep();
            m_register->setFocus();
            return;
        }
        const std::uint32_t registerAddress = LeadingNumber(registerText);
        if (registerAddress > CMM_Modbus::kLastRegister) {
            Box("Invalid input!\n\n0 <= Register Address <= 65535", kExclamation);
            m_register->setFocus();
            return;
        }
        std::uint32_t address = 0;
        // Only a result of 1 counts as a conversion; any other result leaves the address edit
        // unchanged.
        if (CMM_Modbus::ModbusToMemMapAddress(unitId, registerAddress, &address) != 1) {
            Box("Conversion not performed - invalid input", kExclamation);
            return;
        }
        char text[16];
        // Eight upper-case hex digits, zero-padded, shown after the label's "0x": 0x1A shows as
        // "0000001A".
        std::snprintf(text, sizeof text, "%8.8X", address);
        m_memMap->setText(QString::fromLatin1(text));
        m_memMap->setFocus();
        return;
    }
    const std::string addressText = ToBytes(m_memMap->text());
    if (addressText.empty()) {
        QApplication::beep();
        m_memMap->setFocus();
        return;
    }
    std::uint32_t address = 0;
    // Text that is not hex, or that lies outside kWindowBase to kLastMemMapAddress, is refused
    // here before the conversion runs.
    if (!HexAddress(addressText, address) || address < CMM_Modbus::kWindowBase ||
        address > CMM_Modbus::kLastMemMapAddress) {
        Box("Invalid input!\n\n0xF0000000 <= MemMap Address <= 0xF1EBFFFE", kExclamation);
        m_memMap->setFocus();
        return;
    }
    std::uint32_t unitId = 0, registerAddress = 0;
    if (CMM_Modbus::MemMapToModbusAddress(address, &unitId, &registerAddress) != 1) {
        Box("Conversion not performed - invalid input", platform::MessageIcon::None);
        return;
    }
    // The results go back in decimal, the form LeadingNumber reads, so a converted pair can be
    // converted straight back.
    m_unitId->setText(QString::number(unitId));
    m_register->setText(QString::number(registerAddress));
    m_register->setFocus();
}
