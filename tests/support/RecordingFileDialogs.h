#pragma once
// File dialogs that record what was asked and answer from a queue (empty: cancelled).

#include <QString>
#include <QStringList>
#include <deque>

#include "app/FileDialogs.h"

namespace testsupport {

class RecordingFileDialogs : public FileDialogs {
public:
    struct Asked {
        QString kind;  // "open", "save", "save, caller asks" (the dialog asks nothing) or "folder"
        QString caption;
        QString start;
        QString filter;
    };
    std::vector<Asked> asked;
    std::deque<QString> answers;

    QString GetOpenFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override {
        return Answer({"open", caption, folder, filter});
    }
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& path, const QString& filter,
                            bool askOverwrite = true) override {
        return Answer({askOverwrite ? "save" : "save, caller asks", caption, path, filter});
    }
    QString GetExistingDirectory(QWidget*, const QString& caption, const QString& folder) override {
        return Answer({"folder", caption, folder, QString()});
    }

private:
    QString Answer(Asked question) {
        asked.push_back(std::move(question));
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace testsupport
