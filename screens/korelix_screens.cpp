// Writes a PNG capture of each named screen into the folder given first; further arguments
// choose screens by name. The application runs over the program's own folder with settings in
// memory, so captures never touch the user's settings. Windows of later features add a line
// to kScreens.

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QStringList>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "controls/CLinkButton.h"
#include "controls/ControlIds.h"
#include "controls/ResourceImages.h"
#include "controls/TlvListViewControl.h"
#include "framework/util/ProgramFolders.h"
#include "support/MemorySettings.h"
#include "support/RecordingDocumentOpener.h"
#include "support/RecordingUiHooks.h"

namespace {

using ScreenMaker = std::function<QWidget*(CTalvaneMorvApp& app)>;

QWidget* MainWindow(CTalvaneMorvApp& app) { return app.GetMainWindow(); }

QWidget* Placeholder(CTalvaneMorvApp&) {
    static constexpr DialogDefinition kSpec{851, 0, "Configure PID Loops", nullptr, {}, 0, false};
    return DialogRegistry::CreatePlaceholder(kSpec, nullptr);
}

QWidget* ReportList(CTalvaneMorvApp&) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Report list"));
    auto* layout = new QVBoxLayout(dialog);
    auto* list = WithId(new TlvListViewControl(dialog), 5552);
    list->SetCheckBoxes(true);
    const QStringList titles{QStringLiteral("I/O Unit"), QStringLiteral("Address"), QStringLiteral("Result")};
    list->SetColumns(QRect(0, 0, 420, 20), &titles, false);
    const std::vector<std::uint32_t> colours{0, 0, 0x0000A000};
    const std::vector<std::uint32_t> failed{0, 0, 0x000000C0};
    QStringList rows[] = {
        {QStringLiteral("Pump station north"), QStringLiteral("10.0.0.5"), QStringLiteral("Configuration sent")},
        {QStringLiteral("Boiler house"), QStringLiteral("10.0.0.6"), QStringLiteral("Error reading area: time-out")},
        {QStringLiteral("Mixer"), QStringLiteral("127.0.0.1"), QStringLiteral("-")},
    };
    list->AddRow(0, &rows[0], false, 1, &colours);
    list->AddRow(1, &rows[1], false, 2, &failed);
    list->AddRow(2, &rows[2], false, 3);
    list->SetRowChecked(0, true);
    list->SelectRow(1);
    layout->addWidget(list);
    auto* link = WithId(new CLinkButton(QStringLiteral("More Info"), dialog), 10131);
    link->SetImageGap(3);
    link->SetBitmap(resource_images::kLinkImages, 16, 16, 0x800080);
    link->SetImageIndex(2);
    layout->addWidget(link, 0, Qt::AlignLeft);
    dialog->resize(460, 220);
    return dialog;
}

const struct {
    const char* name;
    ScreenMaker make;
} kScreens[] = {
    {"main-window", MainWindow},
    {"placeholder-dialog", Placeholder},
    {"report-list", ReportList},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: korelix-screens OUTPUT-FOLDER [SCREEN...]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList wanted;
    for (int i = 2; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);

    testsupport::MemorySettings settings;
    testsupport::RecordingUiHooks ui;
    testsupport::RecordingDocumentOpener opener;
    AppServices services;
    services.programFolder = GetProgramFolder();
    services.settings = &settings;
    services.ui = &ui;
    services.opener = &opener;
    CTalvaneMorvApp app(services);
    if (!app.InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) {
        for (const auto& message : ui.shown) std::fprintf(stderr, "%s\n", message.text.c_str());
        return 1;
    }
    int written = 0;
    for (const auto& screen : kScreens) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(screen.name))) continue;
        QWidget* widget = screen.make(app);
        widget->show();
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(screen.name) + QStringLiteral(".png");
        if (!widget->grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        ++written;
        if (widget != app.GetMainWindow()) delete widget;
    }
    app.ExitInstance();
    return written > 0 ? 0 : 1;
}
