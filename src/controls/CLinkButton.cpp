/*
 * Draws a flat push button as link-coloured text, with an optional image cut from a resource strip
 * before the text. The size is computed from the text, image, gap and margins, and serves as both
 * size hints. The hover flag follows mouse enter and leave, and sets the underline and colour when
 * painting. Key handling keeps Space, Return and Enter away from QPushButton. Only a Space press
 * and release on this button emits clicked.
 */
#include "controls/CLinkButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "controls/ResourceImages.h"

CLinkButton::CLinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Neither default nor auto-default, so taking the focus never makes this the button that Enter
    // presses in a dialog.
    setAutoDefault(false);
    setDefault(false);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    SizeToContent();
}

void CLinkButton::SetBitmap(int resourceId, int imageWidth, int imageHeight, std::uint32_t maskColour) {
    m_images.clear();
    m_imageSize = QSize();
    if (resourceId != 0 && imageWidth > 0 && imageHeight > 0) {
        QImage strip = LoadResourceImage(resourceId).convertToFormat(QImage::Format_ARGB32);
        // The colour is read as 0x00BBGGRR, with red in the low byte; for example, 0x000000FF
        // gives qRgb(255, 0, 0).
        const QRgb mask = qRgb(maskColour & 0xFF, (maskColour >> 8) & 0xFF, (maskColour >> 16) & 0xFF);
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (mask & 0x00FFFFFF)) line[x] = 0;
        }
        // Only whole images are cut; a 50-pixel strip with 16-pixel images gives three images at x
        // = 0, 16 and 32, and the last 2 columns are dropped.
        for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth)
            m_images.push_back(QPixmap::fromImage(strip.copy(x, 0, imageWidth, imageHeight)));
        // The size stays empty when no image fits, so sizing and painting treat the button as
        // having no image.
        if (!m_images.empty()) m_imageSize = QSize(imageWidth, imageHeight);
    }
    SizeToContent();
}

void CLinkButton::SetImageIndex(int index) {
    m_imageIndex = index;
    // Repaints only the image area, since the text does not change.
    update(QRect(QPoint(0, 0), m_imageSize));
}

void CLinkButton::SetImageGap(int pixels) { m_imageGap = pixels; }

void CLinkButton::SizeToContent() {
    // The gap counts only when there is an image.
    const QSize image = m_images.empty() ? QSize(0, 0) : QSize(m_imageSize.width() + m_imageGap, m_imageSize.height());
    const QFontMetrics metrics(font());
    QSize textSize(metrics.horizontalAdvance(text()), metrics.height());
    if (m_multiLine) {
        // A multi-line button keeps its current width and wraps the text in what is left after the
        // image and both margins, at least 1 pixel.
        const int wrapWidth = std::max(1, width() - image.width() - 2 * kMarginX);
        textSize = QSize(wrapWidth, metrics.boundingRect(QRect(0, 0, wrapWidth, 0x7FFF), Qt::TextWordWrap, text()).height());
    }
    // For example, text 40 by 13 with a 16 by 16 image and a gap of 5 gives 40 + 21 + 6 = 67 wide
    // and max(16, 13) + 4 = 20 high.
    m_fitSize = QSize(textSize.width() + image.width() + 2 * kMarginX,
                      std::max(image.height(), textSize.height()) + 2 * kMarginY);
    resize(m_fitSize);
    updateGeometry();
}

QColor CLinkButton::CurrentTextColour() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    // While pressed, even with the mouse over it, the text shows the link colour.
    return m_hover && !isDown() ? m_hoverColour : m_linkColour;
}

void CLinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QPoint origin(kMarginX, kMarginY);
    const bool hasImage = !m_images.empty();
    // An index outside the images draws no image, but the text still starts after the image's
    // space.
    if (hasImage && m_imageIndex >= 0 && static_cast<std::size_t>(m_imageIndex) < m_images.size())
        p.drawPixmap(origin, m_images[m_imageIndex]);
    QFont textFont = font();
    textFont.setUnderline(isEnabled() && m_hover);
    p.setFont(textFont);
    p.setPen(CurrentTextColour());
    const int textLeft = hasImage ? origin.x() + m_imageSize.width() + m_imageGap : origin.x();
    const QRect textRect(textLeft, origin.y(), width() - kMarginX - textLeft, height() - kMarginY - origin.y());
    p.drawText(textRect, m_multiLine ? Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap : Qt::AlignCenter | Qt::TextSingleLine,
               text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void CLinkButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void CLinkButton::leaveEvent(QEvent* event) {
    m_hover = false;
    // Repaints at once rather than scheduling it, so the underline and hover colour go as soon as
    // the mouse leaves.
    repaint();
    QPushButton::leaveEvent(event);
}

void CLinkButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Accepting the key keeps it from QPushButton's own click and from the dialog, whose default
    // button Enter would otherwise press.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Auto-repeat does not set the flag again.
        if (!event->isAutoRepeat()) m_keyPressed = true;
        event->accept();
        return;
    }
    m_keyPressed = false;
    QPushButton::keyPressEvent(event);
}

void CLinkButton::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space) {
        // Clicks only when the press was seen on this button, so a Space pressed elsewhere and
        // released here does nothing.
        const bool click = m_keyPressed && !event->isAutoRepeat();
        if (!event->isAutoRepeat()) m_keyPressed = false;
        event->accept();
        // Emitted here because the press never reached QPushButton, which would otherwise click.
        if (click) Q_EMIT clicked(false);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Releasing Enter or Return only clears the pending press and never clicks.
        if (!event->isAutoRepeat()) m_keyPressed = false;
        event->accept();
        return;
    }
    m_keyPressed = false;
    QPushButton::keyReleaseEvent(event);
}

void CLinkButton::focusOutEvent(QFocusEvent* event) {
    // Losing the focus cancels a pending Space press, and the repaint removes the focus frame.
    m_keyPressed = false;
    QPushButton::focusOutEvent(event);
    update();
}

void CLinkButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
