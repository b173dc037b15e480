#pragma once
// A bitmap that can be loaded once from an image file (the splash screen's optional image).

#include <QPixmap>
#include <QString>

class TlvBitmap {
public:
    // Loads the file when nothing is held yet. False when the file cannot be read as an image,
    // and false, keeping the first image, when one is already held.
    bool LoadFromFile(const QString& path);
    bool IsNull() const { return m_pixmap.isNull(); }
    const QPixmap& Pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};
