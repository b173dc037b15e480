/*
 * Hands web addresses and local files to the desktop's default handlers through QDesktopServices,
 * mapping each outcome onto platform::OpenResult.
 */
#include "app/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

platform::OpenResult QtDocumentOpener::OpenUrl(const std::string& url) {
    // StrictMode makes a malformed address invalid rather than corrected, so it fails with Failed
    // before any handler is asked.
    const QUrl target(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    if (!target.isValid()) return platform::OpenResult::Failure(platform::OpenError::Failed);
    return QDesktopServices::openUrl(target) ? platform::OpenResult::Success()
                                             : platform::OpenResult::Failure(platform::OpenError::NoHandler);
}

platform::OpenResult QtDocumentOpener::OpenFile(const std::string& path) {
    const QString file = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
    // A missing file reports NotFound; any other refusal by the desktop counts as NoHandler.
    if (!QFileInfo::exists(file)) return platform::OpenResult::Failure(platform::OpenError::NotFound);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file))
               ? platform::OpenResult::Success()
               : platform::OpenResult::Failure(platform::OpenError::NoHandler);
}
