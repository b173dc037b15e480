/*
 * Converts pipe-separated filter strings into Qt's filter syntax and passes the file dialog calls
 * straight to the static QFileDialog functions.
 */
#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

QString QtFileFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString name = parts[i];
        const qsizetype open = name.indexOf(QLatin1Char('('));
        if (open >= 0) name = name.left(open).trimmed();
        out << name + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtFileDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                       const QString& filter, bool askOverwrite) {
    // When askOverwrite is false, DontConfirmOverwrite is passed; when it is true, the default
    // options apply and Qt asks before overwriting.
    return QFileDialog::getSaveFileName(parent, caption, path, filter, nullptr,
                                        askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogs::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}
