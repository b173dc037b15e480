/*
 * Paints at run time, with QPainter, the bitmaps the shell looks up by resource number: two
 * toolbar strips of 16 x 16 cells, a tree strip of 18 x 18 cells and a splash picture. Load picks
 * the builder by number. Each strip is one wide RGB32 image filled with its mask colour first.
 * Each cell is then drawn by a per-index function after the painter is moved to the cell's left
 * edge and clipped to it, so drawing code works in cell-local coordinates and cannot spill into a
 * neighbour. Small shape helpers such as Folder, Disk, Magnifier and Letter are shared between the
 * strips.
 */
#include "app/ShellImages.h"

#include <QPainter>
#include <QPainterPath>

namespace shell_images {
namespace {

// Width and height of one tree cell; with 39 cells the tree strip is 702 x 18 pixels.
constexpr int kTreeImageSize = 18;
constexpr int kTreeImageCount = 39;
// Background colour of the tree strip: every pixel a cell leaves unpainted keeps it.
const QColor kTreeMask(0x80, 0x00, 0x80);
const QColor kToolbarMask(0xFF, 0x00, 0xFF);

// Draws a 13 x 10 body at (2,5) with a 6 x 2 tab above it. When open, it adds a lighter slanted
// lid from (4,8)-(17,8) down to (15,15)-(2,15). In an 18-pixel tree cell the lid fits; in a
// 16-pixel toolbar cell its right corner at x=17 is cut off by the cell clip.
void Folder(QPainter& p, bool open) {
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xF0, 0xD0, 0x60));
    p.drawRect(2, 5, 13, 10);
    p.drawRect(2, 3, 6, 2);
    if (open) {
        QPainterPath lid;
        lid.moveTo(4, 8);
        lid.lineTo(17, 8);
        lid.lineTo(15, 15);
        lid.lineTo(2, 15);
        lid.closeSubpath();
        p.setBrush(QColor(0xFF, 0xE8, 0x90));
        p.drawPath(lid);
    }
}

// top shifts the whole wave down. The square form steps between y=top+1 and top+6 with edges at
// x=4, 8 and 12. The smooth form is two cubic arcs from x=1 to 17 around y=top+4. Their peaks sit
// at a quarter of the end point plus three quarters of the control point: with top=2 that gives
// y=1.5 and y=10.5.
void Wave(QPainter& p, bool square, QColor colour, int top) {
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    if (square) {
        const QPointF points[] = {{1, top + 6.0}, {4, top + 6.0}, {4, top + 1.0}, {8, top + 1.0}, {8, top + 6.0},
                                  {12, top + 6.0}, {12, top + 1.0}, {16, top + 1.0}};
        p.drawPolyline(points, 8);
    } else {
        QPainterPath path;
        path.moveTo(1, top + 4);
        path.cubicTo(4, top - 2, 6, top - 2, 9, top + 4);
        path.cubicTo(12, top + 10, 14, top + 10, 17, top + 4);
        p.drawPath(path);
    }
}

// Uses a bold 8-pixel font, centred in box; the text is not wrapped, and only the cell clip bounds
// it.
void Letter(QPainter& p, const QString& text, QColor colour, QRect box) {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Draws a horizontal shaft at y=13 with two 3-pixel head strokes. The incoming form points left at
// x=4 and adds a vertical bar at x=2; the outgoing form points right at x=16 and has no bar.
void Arrow(QPainter& p, bool incoming) {
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.5));
    const int y = 13;
    if (incoming) {  // into the unit: pointing left, towards a bar
        p.drawLine(16, y, 4, y);
        p.drawLine(8, y - 3, 4, y);
        p.drawLine(8, y + 3, 4, y);
        p.drawLine(2, y - 3, 2, y + 3);
    } else {
        p.drawLine(4, y, 16, y);
        p.drawLine(12, y - 3, 16, y);
        p.drawLine(12, y + 3, 16, y);
    }
}

// index is the cell's place in the strip. Only the listed indices have their own picture; any
// other index, for example 2, gets a grey 11 x 11 outline. Pairs share a wave and differ only in
// arrow direction: 10 (analog in) with 22 (analog out), and 21 (digital in) with 11 (digital out).
void DrawTreeImage(QPainter& p, int index) {
    const QColor digital(0x10, 0x60, 0xC0);
    const QColor analog(0x10, 0x90, 0x30);
    switch (index) {
        case 0: Folder(p, false); break;
        case 1: Folder(p, true); break;
        case 5:
            Wave(p, false, analog, 3);
            Letter(p, QStringLiteral("A"), analog, QRect(0, 9, 18, 9));
            break;
        case 6:
            Wave(p, true, digital, 2);
            Letter(p, QStringLiteral("D"), digital, QRect(0, 9, 18, 9));
            break;
        case 10:
            Wave(p, false, analog, 2);
            Arrow(p, true);
            break;
        case 11:
            Wave(p, true, digital, 1);
            Arrow(p, false);
            break;
        // The braces scope the local point array to this case, which a switch needs for a
        // declaration with an initialiser.
        case 12: {
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.setBrush(Qt::white);
            p.drawRect(1, 1, 15, 15);
            p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.5));
            const QPointF points[] = {{2, 14}, {6, 6}, {9, 10}, {12, 4}, {15, 5}};
            p.drawPolyline(points, 5);
            break;
        }
        case 13:
            Letter(p, QStringLiteral("E\u2192R"), QColor(0x80, 0x20, 0x80), QRect(0, 0, 18, 18));
            break;
        case 21:
            Wave(p, true, digital, 1);
            Arrow(p, true);
            break;
        case 22:
            Wave(p, false, analog, 2);
            Arrow(p, false);
            break;
        case 33:
            Wave(p, false, analog, 2);
            Wave(p, true, digital, 5);
            Letter(p, QStringLiteral("A/D"), QColor(0x30, 0x30, 0x30), QRect(0, 10, 18, 8));
            break;
        case 38:
            p.setPen(QColor(0x60, 0x60, 0x60));
            // i takes 2, 6, 10 and 14, so four lines each way span 2..16, under a red dot of
            // radius 3 at the cell centre (9,9).
            for (int i = 2; i <= 16; i += 4) {
                p.drawLine(i, 2, i, 16);
                p.drawLine(2, i, 16, i);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xE0, 0x10, 0x10));
            p.drawEllipse(QPointF(9, 9), 3, 3);
            break;
        default:
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(3, 3, 11, 11);
            break;
    }
}

// Unlike DrawStrip, no antialiasing hint is set, so edges here are not blended into the mask
// colour.
QImage DrawTreeImages() {
    QImage image(kTreeImageSize * kTreeImageCount, kTreeImageSize, QImage::Format_RGB32);
    image.fill(kTreeMask);
    QPainter p(&image);
    for (int i = 0; i < kTreeImageCount; ++i) {
        p.save();
        // The clip is set after the translate, so it is in cell coordinates: cell i is clipped to
        // x = i*18 .. i*18+17 of the image.
        p.translate(i * kTreeImageSize, 0);
        p.setClipRect(0, 0, kTreeImageSize, kTreeImageSize);
        DrawTreeImage(p, i);
        // restore undoes this cell's translate and clip together with any pen, brush or font the
        // drawing function set, so the next cell starts clean.
        p.restore();
    }
    return image;
}

void Page(QPainter& p) {
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
}

void Disk(QPainter& p) {
    p.setPen(QColor(0x20, 0x30, 0x60));
    p.setBrush(QColor(0x30, 0x50, 0xA0));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 2, 7, 5);
}

void Scissors(QPainter& p) {
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(4, 1, 10, 11);
    p.drawLine(11, 1, 5, 11);
    p.drawEllipse(QPointF(4, 13), 2, 2);
    p.drawEllipse(QPointF(11, 13), 2, 2);
}

void Magnifier(QPainter& p) {
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.setBrush(QColor(0xC0, 0xE0, 0xFF));
    p.drawEllipse(QPointF(6, 6), 4, 4);
    p.drawLine(9, 9, 14, 14);
}

// Cells follow the ToolbarImage order; an index with no case draws nothing and stays mask colour.
void DrawToolbarImage(QPainter& p, int index) {
    switch (index) {
        case kNew: Page(p); break;
        case kOpen: Folder(p, true); break;
        case kSave: Disk(p); break;
        case kCut: Scissors(p); break;
        // The two translates add up, so the back page is offset by (-2,-1) and the front one by
        // (2,1). DrawStrip's save/restore keeps these offsets from reaching the next cell.
        case kCopy:
            p.translate(-2, -1);
            Page(p);
            p.translate(4, 2);
            Page(p);
            break;
        // Draws a brown board first, then a page offset by (4,1) so that it covers the board's
        // upper right part.
        case kPaste:
            p.setPen(QColor(0x60, 0x40, 0x10));
            p.setBrush(QColor(0xC0, 0x90, 0x40));
            p.drawRect(1, 2, 10, 13);
            p.translate(4, 1);
            Page(p);
            break;
        case kInspect: Magnifier(p); break;
        // Draws a thick round-capped handle and then a thin ring at its upper end.
        case kMaintenance:
            p.setPen(QPen(QColor(0x50, 0x50, 0x50), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(3, 13, 10, 6);
            p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(11.5, 4.5), 3, 3);
            break;
        case kAbout:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x20, 0x60, 0xC0));
            p.drawEllipse(1, 1, 14, 14);
            Letter(p, QStringLiteral("?"), Qt::white, QRect(0, 0, 16, 16));
            break;
        default: break;
    }
}

// Cells follow the ReportToolbarImage order; unknown indices leave the cell in the mask colour.
void DrawReportImage(QPainter& p, int index) {
    switch (index) {
        case kReportSave: Disk(p); break;
        case kReportPrint:
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.setBrush(QColor(0xD0, 0xD0, 0xD0));
            p.drawRect(1, 6, 14, 7);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 8, 5);
            p.drawRect(4, 11, 8, 4);
            break;
        case kReportFind: Magnifier(p); break;
        default: break;
    }
}

// Builds a strip of count 16 x 16 cells, each drawn by draw(painter, index), with antialiasing on.
// With the 9 toolbar images the strip is 144 x 16; with the 3 report images it is 48 x 16.
template <typename Draw>
QImage DrawStrip(int count, Draw draw) {
    QImage image(16 * count, 16, QImage::Format_RGB32);
    image.fill(kToolbarMask);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        p.save();
        p.translate(i * 16, 0);
        p.setClipRect(0, 0, 16, 16);
        draw(p, i);
        p.restore();
    }
    return image;
}

// The gradient fill covers the whole image, so the unfilled pixels of the new QImage never show.
// The wave loop runs for x = 20, 60, ... 380, which gives ten arcs ending at x=420, the right
// edge. Each arc rises from y=170 to about y=155.
QImage DrawSplash() {
    QImage image(420, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 240);
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    gradient.setColorAt(1, QColor(0x0C, 0x24, 0x48));
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(QColor(0x70, 0xB0, 0xF0), 2));
    QPainterPath wave;
    wave.moveTo(20, 170);
    for (int x = 20; x < 400; x += 40) {
        wave.cubicTo(x + 10, 150, x + 30, 150, x + 40, 170);
    }
    p.drawPath(wave);
    QFont title(QStringLiteral("Sans"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 50, 420, 60), Qt::AlignCenter, QStringLiteral("Korelix"));
    QFont sub(QStringLiteral("Sans"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.drawText(QRect(0, 110, 420, 24), Qt::AlignCenter, QStringLiteral("Tag databases and I/O units"));
    return image;
}

}  // namespace

// Each call paints a fresh image; an unknown number returns a default-constructed, null QImage.
QImage Load(int resourceId) {
    switch (resourceId) {
        case kToolbar: return DrawStrip(kToolbarImageCount, DrawToolbarImage);
        case kReportToolbar: return DrawStrip(kReportToolbarImageCount, DrawReportImage);
        case kTreeImages: return DrawTreeImages();
        case kSplash: return DrawSplash();
        default: return {};
    }
}

}  // namespace shell_images
