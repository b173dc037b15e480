#pragma once
// Texts of files and devices are 8-bit bytes. Windows show them decoded as Latin-1, which maps
// every byte to one character and back, so showing and editing never changes a byte that was
// not edited.

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

inline QString FromBytes(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters beyond Latin-1 become '?'.
inline std::string ToBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The text as bytes when every character is Latin-1; false (and `out` incomplete) otherwise, for
// entries that must be refused rather than changed.
inline bool TryToBytes(const QString& text, std::string& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return false;
        out.push_back(static_cast<char>(c.unicode()));
    }
    return true;
}

// A file or folder name (a path, a title made from one) as the system names it: Linux file names
// are UTF-8 bytes, so "plant näme.vnx" shows as typed.
inline QString FileNameText(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// A message for the user, which may name a file among device and database texts: shown as UTF-8
// when every byte of it reads as UTF-8 (a file name, plain ASCII), else byte for byte as Latin-1
// (a device text of 8-bit characters). A message is only shown, never taken back.
inline QString MessageText(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? FromBytes(bytes) : decoded;
}
