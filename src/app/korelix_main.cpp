// The desktop program: the QApplication, the services of the application object, start-up,
// the event loop and the orderly end.

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "app/CTalvaneMorvApp.h"
#include "app/FileDialogs.h"
#include "app/FontConfigGuard.h"
#include "app/QtClipboard.h"
#include "app/QtDocumentOpener.h"
#include "app/QtSettings.h"
#include "app/QtUiHooks.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/InspectWindowEntry.h"
#include "tools/ProgramDialogsRegistration.h"

int main(int argc, char** argv) {
    // Before Qt loads a font: the font library's own reading of the user's files is guarded
    // here, and the guard outlives the application (its configuration is read again on rescans).
    const FontConfigGuard fonts;
    QApplication application(argc, argv);
    // Qt takes the user's locale; numbers written to files and devices stay in the C form.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName(QStringLiteral("Talvane"));
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    // No application display name: the platform would append it to every window title, and
    // the titles already read as they should ("Korelix - rich", the dialogs' captions).

    QtSettings settings;
    QtUiHooks ui;
    QtDocumentOpener opener;
    QtClipboard clipboard;
    QtFileDialogs fileDialogs;
    AppServices services;
    services.programFolder = GetProgramFolder();
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) services.configDirs = dirs;
    services.settings = &settings;
    services.ui = &ui;
    services.opener = &opener;
    services.clipboard = &clipboard;
    services.fileDialogs = &fileDialogs;
    services.dataFolder = TlvDeviceList::DefaultFolder();

    CTalvaneMorvApp app(services);
    RegisterProgramDialogs(app);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool started = app.InitInstance(CTalvaneMorvApp::ParseCommandLine(arguments));
    if (started && app.GetMainFrame()) ConnectInspectCommand(app.Services(), *app.GetMainFrame());
    const int loopResult = started ? QApplication::exec() : 1;
    const int exitResult = app.ExitInstance();
    return started ? (loopResult != 0 ? loopResult : exitResult) : 1;
}
