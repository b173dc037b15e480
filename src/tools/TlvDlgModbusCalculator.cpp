/*
 * Converts between memory-map addresses and Modbus unit ID and register pairs in a small
 * fixed-size dialog. A drawn picture shows the two forms, and the two arrow buttons (or the Left
 * and Right keys while one of them has the focus) run ConvertToAddress or ConvertToModbus. Each
 * conversion parses its source boxes with NumberOf and checks them against CMM_Modbus's ranges. It
 * refuses an empty box with a beep and a bad value with a message; otherwise it calls CMM_Modbus
 * and writes the result into the other side's boxes. Nothing is kept between conversions: the
 * boxes are the only state.
 */
#include "tools/TlvDlgModbusCalculator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "memmap/areas/CMM_Modbus.h"

namespace {

// The picture above the boxes: one memory-map window per unit ID, two bytes per register.
class ConversionPicture : public QWidget {
public:
    // Width may grow while the height stays fixed, because the paint code lays both boxes out from
    // width().
    explicit ConversionPicture(QWidget* parent) : QWidget(parent) {
        setMinimumSize(360, 92);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics m = fontMetrics();
        const int w = width(), line = m.height();
        // Each box is half the width less 40 pixels, and three text lines plus 14 pixels tall. At
        // width 360 the map box spans x 8 to 147 and the Modbus box starts at 212, which leaves x0
        // = 153 and x1 = 206 for the arrows.
        const QRect map(8, 6, w / 2 - 40, 3 * line + 14);
        const QRect modbus(w / 2 + 32, 6, w / 2 - 40, 3 * line + 14);
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(map, 4, 4);
        p.drawRoundedRect(modbus, 4, 4);
        p.drawText(map.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("MemMap Address\n0xF0000000 +\n(ID - 2) x 0x20000 + 2 x Reg"));
        p.drawText(modbus.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Modbus\nUnit ID 2..247\nRegister 0..65535"));
        const int y = map.center().y();
        const int x0 = map.right() + 6, x1 = modbus.left() - 6;
        p.drawLine(x0, y - 5, x1, y - 5);
        p.drawLine(x0, y + 5, x1, y + 5);
        // The brush switches to the text colour so the two arrowheads are drawn filled.
        p.setBrush(palette().color(QPalette::WindowText));
        p.drawPolygon(QPolygon({QPoint(x1, y - 5), QPoint(x1 - 7, y - 9), QPoint(x1 - 7, y - 1)}));
        p.drawPolygon(QPolygon({QPoint(x0, y + 5), QPoint(x0 + 7, y + 1), QPoint(x0 + 7, y + 9)}));
    }
};

// The whole trimmed text as a number of that base; nothing for an empty box or a text that is
// not wholly such a number.
std::optional<std::uint32_t> NumberOf(const QString& text, int base, bool* empty) {
    const QString trimmed = text.trimmed();
    *empty = trimmed.isEmpty();
    if (*empty) return std::nullopt;
    // This loop runs before toULongLong so that signs, inner spaces and an 0x prefix are refused.
    // In base 10 a letter also fails, so "1A" gives nothing while " 42 " gives 42.
    for (const QChar c : trimmed) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hex)) return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = trimmed.toULongLong(&ok, base);
    // A value above 0xFFFFFFFF is refused instead of being cut down to 32 bits.
    if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

const DialogDefinition TlvDlgModbusCalculator::kSpec{9301, 0, "Modbus Calculator", nullptr, {}, 0, false};

TlvDlgModbusCalculator::TlvDlgModbusCalculator(DialogServices& app, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WithId(new ConversionPicture(this), kPictureId));

    auto* group = new QGroupBox(QStringLiteral("Address Conversion"), this);
    auto* row = new QHBoxLayout(group);
    m_address = WithId(new QLineEdit(group), kAddressId);
    m_address->setMaxLength(8);
    m_unitId = WithId(new QLineEdit(group), kUnitId);
    m_unitId->setMaxLength(3);
    m_register = WithId(new QLineEdit(group), kRegisterId);
    m_register->setMaxLength(5);
    // All three boxes get the width of eight wide letters, enough for the eight hex digits of the
    // address box. The maximum lengths 8, 3 and 5 fit a 32-bit hex address, a three-digit unit ID
    // and a five-digit register.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 12;
    for (QLineEdit* box : {m_address, m_unitId, m_register}) box->setFixedWidth(boxWidth);
    row->addWidget(new QLabel(QStringLiteral("MemMap Address:  0x"), group));
    row->addWidget(m_address);
    auto* arrows = new QVBoxLayout;
    m_toAddress = WithId(new QPushButton(QStringLiteral("<"), group), kToAddressId);
    m_toModbus = WithId(new QPushButton(QStringLiteral(">"), group), kToModbusId);
    m_toAddress->setToolTip(QStringLiteral("Unit ID and register to memory-map address"));
    m_toModbus->setToolTip(QStringLiteral("Memory-map address to unit ID and register"));
    for (QPushButton* arrow : {m_toAddress, m_toModbus}) {
        // The arrows are not auto-default, so a focused arrow does not become the button Enter
        // presses. The event filter installed here gives them their Left and Right keys.
        arrow->setAutoDefault(false);
        arrow->setFixedWidth(fontMetrics().height() + 16);
        arrow->installEventFilter(this);
    }
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(m_toAddress);
    pair->addWidget(m_toModbus);
    arrows->addLayout(pair);
    row->addSpacing(8);
    row->addLayout(arrows);
    row->addSpacing(8);
    auto* modbus = new QGridLayout;
    modbus->addWidget(new QLabel(QStringLiteral("Modbus Unit ID:"), group), 0, 0);
    modbus->addWidget(m_unitId, 0, 1);
    modbus->addWidget(new QLabel(QStringLiteral("Register Address:"), group), 1, 0);
    modbus->addWidget(m_register, 1, 1);
    row->addLayout(modbus);
    layout->addWidget(group);
    connect(m_toAddress, &QPushButton::clicked, this, [this] { ConvertToAddress(); });
    connect(m_toModbus, &QPushButton::clicked, this, [this] { ConvertToModbus(); });
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Always returns false, so a check can refuse and fail in one expression; the callers discard the
// value with a void cast. Selecting the text lets the user type straight over the refused value.
bool TlvDlgModbusCalculator::Refuse(QLineEdit* box, const char* message, bool warningIcon) {
    if (message == nullptr)
        WarningBeep();
    else
        App().Ui().Message(message, DialogServices::kCaption,
                           warningIcon ? platform::MessageIcon::Warning : platform::MessageIcon::None,
                           platform::Buttons::Ok);
    box->setFocus();
    box->selectAll();
    return false;
}

void TlvDlgModbusCalculator::ConvertToAddress() {
    bool empty = false;
    const auto unitId = NumberOf(m_unitId->text(), 10, &empty);
    // The unit ID is checked before the register, so when both are bad the focus lands on the unit
    // ID. An empty box only beeps; a non-number or an out-of-range value shows kUnitIdRange.
    if (empty) return (void)Refuse(m_unitId, nullptr);
    if (!unitId || *unitId < CMM_Modbus::kFirstUnitId || *unitId > CMM_Modbus::kLastUnitId)
        return (void)Refuse(m_unitId, kUnitIdRange);
    const auto registerAddress = NumberOf(m_register->text(), 10, &empty);
    if (empty) return (void)Refuse(m_register, nullptr);
    if (!registerAddress || *registerAddress > CMM_Modbus::kLastRegister)
        return (void)Refuse(m_register, kRegisterRange);
    std::uint32_t address = 0;
    // Only a return of 1 counts as success. Anything else leaves the address box unchanged and
    // shows kNotConverted.
    if (CMM_Modbus::ModbusToMemMapAddress(*unitId, *registerAddress, &address) != 1) {
        App().Ui().Message(kNotConverted, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    char text[12];
    // Formats eight upper-case hex digits with leading zeros, so 0x1234 becomes 00001234. The
    // 12-byte buffer holds the digits and the terminator, and the label in front already shows the
    // 0x.
    std::snprintf(text, sizeof text, "%8.8X", address);
    m_address->setText(QString::fromLatin1(text));
    m_address->setFocus();
}

void TlvDlgModbusCalculator::ConvertToModbus() {
    bool empty = false;
    // The address is read in base 16, so hex letters of either case pass. The lower bound is
    // CMM_Modbus's window base, not zero.
    const auto address = NumberOf(m_address->text(), 16, &empty);
    if (empty) return (void)Refuse(m_address, nullptr);
    if (!address || *address < CMM_Modbus::kWindowBase || *address > CMM_Modbus::kLastMemMapAddress)
        return (void)Refuse(m_address, kAddressRange);
    std::uint32_t unitId = 0, registerAddress = 0;
    if (CMM_Modbus::MemMapToModbusAddress(*address, &unitId, &registerAddress) != 1) {
        App().Ui().Message(kNotConverted, DialogServices::kCaption, platform::MessageIcon::None,
                           platform::Buttons::Ok);
        return;
    }
    // Both results are written in decimal, the same base ConvertToAddress reads them in.
    m_unitId->setText(QString::number(unitId));
    m_register->setText(QString::number(registerAddress));
    m_register->setFocus();
}

bool TlvDlgModbusCalculator::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the two arrows are taken here. Returning true consumes Left or Right so
    // the key goes no further; every other event goes to the base dialog.
    if ((watched == m_toAddress || watched == m_toModbus) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left) {
            ConvertToAddress();
            return true;
        }
        if (key == Qt::Key_Right) {
            ConvertToModbus();
            return true;
        }
    }
    return TlvSelkinDialog::eventFilter(watched, event);
}

void TlvDlgModbusCalculator::keyPressEvent(QKeyEvent* event) {
    // Enter converts nothing and does not close the calculator.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Every other key keeps the base dialog's handling.
    TlvSelkinDialog::keyPressEvent(event);
}
