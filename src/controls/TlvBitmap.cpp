/*
 * Holds one pixmap, loaded from an image file only while none is held yet.
 */
#include "controls/TlvBitmap.h"

#include <QImage>

bool TlvBitmap::LoadFromFile(const QString& path) {
    if (!m_pixmap.isNull()) return false;
    QImage image;
    if (!image.load(path)) return false;
    m_pixmap = QPixmap::fromImage(image);
    return !m_pixmap.isNull();
}
