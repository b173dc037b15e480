/*
 * Puts byte blocks on the system clipboard and reads them back, each under the MIME type MimeType
 * builds from its format name. SetData replaces the whole clipboard content with that one type, so
 * setting a second format drops the first; GetData and HasData look up the same type.
 */
#include "app/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtClipboard::QtClipboard() : m_clipboard(QGuiApplication::clipboard()) {}

QtClipboard::QtClipboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

// Example: "Tag List" gives "application/x-talvane.tag-list". Every byte outside a-z, A-Z and 0-9,
// including each byte of a multi-byte character, becomes '-', so "a b" and "a_b" share one type.
QString QtClipboard::MimeType(const std::string& format) {
    QString name;
    for (const char c : format) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) name += QLatin1Char(c);
        else if (c >= 'A' && c <= 'Z') name += QLatin1Char(static_cast<char>(c - 'A' + 'a'));
        else name += QLatin1Char('-');
    }
    return QStringLiteral("application/x-talvane.") + name;
}

platform::ClipboardResult QtClipboard::SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) {
    if (format.empty()) return platform::ClipboardResult::FormatNotRegistered;
    if (!m_clipboard) return platform::ClipboardResult::CannotOpen;
    // Over kMaxBytes the call fails before anything is built, leaving the clipboard as it was.
    if (bytes.size() > kMaxBytes) return platform::ClipboardResult::CannotAllocate;
    auto* data = new QMimeData;
    data->setData(MimeType(format), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
    m_clipboard->setMimeData(data);  // the clipboard owns it
    return platform::ClipboardResult::Ok;
}

platform::ClipboardResult QtClipboard::GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const {
    // Cleared first, so every failing return leaves an empty vector.
    bytes.clear();
    if (format.empty()) return platform::ClipboardResult::FormatNotRegistered;
    if (!m_clipboard) return platform::ClipboardResult::CannotOpen;
    const QMimeData* data = m_clipboard->mimeData();
    const QString type = MimeType(format);
    if (!data || !data->hasFormat(type)) return platform::ClipboardResult::NoData;
    const QByteArray raw = data->data(type);
    // Data over kMaxBytes reads as absent, the same limit SetData keeps.
    if (static_cast<std::size_t>(raw.size()) > kMaxBytes) return platform::ClipboardResult::NoData;
    bytes.assign(raw.constData(), raw.constData() + raw.size());
    return platform::ClipboardResult::Ok;
}

bool QtClipboard::HasData(const std::string& format) const {
    const QMimeData* data = m_clipboard && !format.empty() ? m_clipboard->mimeData() : nullptr;
    return data && data->hasFormat(MimeType(format));
}
