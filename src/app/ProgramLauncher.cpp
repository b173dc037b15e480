/*
 * Starts programs detached through QProcess and tells whether a path names a file this user may
 * execute.
 */
#include "app/ProgramLauncher.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <unistd.h>

bool QtProgramLauncher::Start(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromLocal8Bit(argument.c_str());
    return QProcess::startDetached(QString::fromLocal8Bit(program.c_str()), list);
}

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    // Passing ec makes a failed status check, such as a missing path, return false instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    return ::access(path.c_str(), X_OK) == 0;
}
