/*
 * Draws the program's images in code with QPainter instead of reading image files.
 * LoadResourceImage maps a resource number to one drawing function. StripIcon cuts one square out
 * of such a strip and turns its background colour into a mask. ProgramIcon wraps the program icon
 * for window icons. Each call draws the image anew, and nothing is kept between calls.
 */
#include "controls/ResourceImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QBitmap>
#include <QPixmap>

namespace {

// A 32 x 32 image on a transparent background: a filled rounded square with three thick white
// round-capped strokes on it. Premultiplied ARGB with antialiasing gives soft edges through real
// alpha, so this image needs no mask colour.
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
    // RGB32 has no alpha channel, so transparency can only come from the mask colour the strip is
    // filled with. Antialiasing is off so that edge pixels do not blend a shape's colour with the
    // mask colour, which would leave near-mask pixels that an exact-colour mask keeps opaque.
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(resource_images::MaskColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Each circle fills the 14 x 14 square inset one pixel inside its 16-pixel slot: index 2 gives
    // a circle from x 33 to 46.
    const auto circle = [&](int index, QColor colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRect(index * 16 + 1, 1, 14, 14));
    };
    circle(0, QColor(0x20, 0x60, 0xC0));
    // The information mark in slot 0: a 2 x 2 dot above a 2 x 6 bar.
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
    // This 2-pixel white pen stays set for the error cross below, which draws with it too.
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(32 + 5, 8, 32 + 11, 8);
    p.drawLine(32 + 8, 5, 32 + 11, 8);
    p.drawLine(32 + 8, 11, 32 + 11, 8);

    circle(3, QColor(0xC0, 0x20, 0x20));
    p.drawLine(48 + 5, 5, 48 + 10, 10);
    p.drawLine(48 + 10, 5, 48 + 5, 10);
    return image;
}

// 22 images of 18 x 18 on cyan: modules (0 digital input DC, 1 digital input AC, 2 digital
// output DC, 3 digital output AC, 4 analog input, 5 analog output, 6 a free position), 7 to 13
// blank, points (14 to 17 by the same four kinds) and free channels (18 to 21, greyed).
QImage DrawPointTreeImages() {
    constexpr int size = 18;
    // One row of 22 squares, 22 * 18 = 396 pixels wide, where slot i starts at x = i * 18. The
    // cyan fill is the background a caller names to StripIcon to have it drawn transparent.
    QImage image(22 * size, size, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0xFF, 0xFF));
    QPainter p(&image);
    const QColor kinds[] = {QColor(0x20, 0x80, 0x30), QColor(0xC0, 0x40, 0x20), QColor(0x20, 0x50, 0xB0),
                            QColor(0x80, 0x30, 0xA0)};
    // A module is an outlined rectangle in its kind's colour with a white bar near the top. The AC
    // variants add a yellow bar lower down.
    const auto module = [&](int index, QColor colour, bool ac) {
        const int x = index * size;
        p.setPen(Qt::black);
        p.setBrush(colour);
        p.drawRect(x + 2, 1, 13, 15);
        p.fillRect(x + 5, 4, 7, 2, Qt::white);
        if (ac) p.fillRect(x + 5, 10, 7, 2, Qt::yellow);
    };
    module(0, kinds[0], false);
    module(1, kinds[0], true);
    module(2, kinds[1], false);
    module(3, kinds[1], true);
    module(4, kinds[2], false);
    module(5, kinds[3], false);
    // Slot 6 is only a grey dashed outline with no fill. Slots 7 to 13 keep the bare background.
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(6 * size + 2, 1, 13, 15);
    for (int kind = 0; kind < 4; ++kind) {
        for (const bool free : {false, true}) {
            // Points of kind k go to slot 14 + k and free channels to slot 18 + k. For example, a
            // free channel of kind 2 lands at x = 20 * 18 = 360.
            const int x = (free ? 18 + kind : 14 + kind) * size;
            p.setPen(free ? QPen(Qt::gray) : QPen(Qt::black));
            p.setBrush(free ? QColor(0xE0, 0xE0, 0xE0) : kinds[kind]);
            p.drawEllipse(QRect(x + 4, 4, 10, 10));
        }
    }
    return image;
}

}  // namespace

// The bounds check keeps the cut inside the strip. For the 396-pixel point tree strip with size
// 18, index 21 passes because (21 + 1) * 18 = 396, while index 22 returns a null icon. An unknown
// resource number gives a null strip and so a null icon.
QIcon StripIcon(int resourceId, int index, int size, const QColor& background) {
    const QImage strip = LoadResourceImage(resourceId);
    if (strip.isNull() || index < 0 || (index + 1) * size > strip.width()) return {};
    QPixmap pixmap = QPixmap::fromImage(strip.copy(index * size, 0, size, size));
    // With the default mode, createMaskFromColor makes exactly the pixels of that colour
    // transparent; a pixel that differs even slightly stays opaque.
    pixmap.setMask(pixmap.createMaskFromColor(background));
    return QIcon(pixmap);
}

// Each number gets a freshly drawn image; any other number gives a default-constructed, null
// QImage.
QImage LoadResourceImage(int resourceId) {
    switch (resourceId) {
        case resource_images::kProgramIcon: return DrawProgramIcon();
        case resource_images::kPointTreeImages: return DrawPointTreeImages();
        case resource_images::kLinkImages: return DrawLinkImages();
        default: return {};
    }
}

// Unlike the strips, the program icon carries real alpha and needs no mask.
QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(DrawProgramIcon())); }
