// Starts as korelix does, up to a first window with text, and says on its output what it found:
// the configuration fontconfig was pointed at (empty when none), the guard's private folder, the
// entries of its conf.d, the number of font families and the width of the window's text. The
// start-up checks run it as a program of its own, since fontconfig reads its configuration once
// in a process. An alarm (argument 1, in seconds) ends it should it hang; argument 2, when given,
// is the system's configuration folder.

#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/FontConfigGuard.h"

int main(int argc, char** argv) {
    ::alarm(argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 30u);
    const FontConfigGuard fonts = argc > 2 ? FontConfigGuard(argv[2]) : FontConfigGuard();
    const char* configuration = std::getenv("FONTCONFIG_FILE");
    std::set<std::string> linked;
    std::error_code error;
    if (!fonts.Folder().empty())
        for (const auto& entry : std::filesystem::directory_iterator(fonts.Folder() + "/conf.d", error))
            linked.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : linked) names += (names.empty() ? "" : ",") + name;
    std::printf("configuration=%s\nfolder=%s\nlinked=%s\n", configuration ? configuration : "", fonts.Folder().c_str(),
                names.c_str());
    std::fflush(stdout);
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Korelix"));
    label.show();
    QApplication::processEvents();
    const qsizetype families = QFontDatabase::families().size();
    const int width = QFontMetrics(label.font()).horizontalAdvance(label.text());
    std::printf("families=%lld\nwidth=%d\n", static_cast<long long>(families), width);
    return families > 0 && width > 0 ? 0 : 3;
}
