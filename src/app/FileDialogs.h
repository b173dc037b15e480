#pragma once
// The file dialogs windows ask for paths with. The program shows Qt's dialogs; tests put a
// recorder in their place that answers with preset paths. An empty result means cancelled.

#include <QString>

class QWidget;

// A filter in the form "Name (*.a)|*.a|All Files (*.*)|*.*||" as Qt's "Name (*.a);;All Files (*.*)".
QString QtFileFilter(const char* filter);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
    // askOverwrite false: the caller asks about the file it will write (which may not be the
    // name chosen), so the dialog asks nothing.
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                    const QString& filter, bool askOverwrite = true) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter, bool askOverwrite = true) override;
    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) override;
};
