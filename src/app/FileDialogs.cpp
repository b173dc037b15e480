#include "app/FileDialogs.h"

#include <QFileDialog>

QString QtFileDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtFileDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                       const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString QtFileDialogs::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}
