#include "controls/ResourceImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QImage DrawProgramIcon() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1F, 0x4E, 0x8C));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(10, 7), QPointF(10, 25));
    p.drawLine(QPointF(22, 7), QPointF(11, 16));
    p.drawLine(QPointF(13, 15), QPointF(22, 25));
    return image;
}

// Four 16 x 16 images: information, warning, more information (an arrow in a circle), error.
QImage DrawLinkImages() {
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(resource_images::MaskColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto circle = [&](int index, QColor colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRect(index * 16 + 1, 1, 14, 14));
    };
    circle(0, QColor(0x20, 0x60, 0xC0));
    p.fillRect(QRect(7, 7, 2, 6), Qt::white);
    p.fillRect(QRect(7, 4, 2, 2), Qt::white);

    QPainterPath triangle;
    triangle.moveTo(16 + 8, 1);
    triangle.lineTo(16 + 15, 14);
    triangle.lineTo(16 + 1, 14);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(0xF0, 0xC0, 0x20));
    p.fillRect(QRect(16 + 7, 5, 2, 5), Qt::black);
    p.fillRect(QRect(16 + 7, 11, 2, 2), Qt::black);

    circle(2, QColor(0x20, 0x90, 0x40));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(32 + 5, 8, 32 + 11, 8);
    p.drawLine(32 + 8, 5, 32 + 11, 8);
    p.drawLine(32 + 8, 11, 32 + 11, 8);

    circle(3, QColor(0xC0, 0x20, 0x20));
    p.drawLine(48 + 5, 5, 48 + 10, 10);
    p.drawLine(48 + 10, 5, 48 + 5, 10);
    return image;
}

}  // namespace

QImage LoadResourceImage(int resourceId) {
    switch (resourceId) {
        case resource_images::kProgramIcon: return DrawProgramIcon();
        case resource_images::kLinkImages: return DrawLinkImages();
        default: return {};
    }
}

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(DrawProgramIcon())); }
