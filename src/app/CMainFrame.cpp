#include "app/CMainFrame.h"

#include "app/StringTable.h"
#include "controls/ResourceImages.h"

CMainFrame::CMainFrame(CTalvaneMorvApp& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ProgramIcon());
    setWindowTitle(LoadText(strings::kMainFrameTitle));
    resize(900, 640);
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    const QString name = LoadText(strings::kMainFrameTitle);
    setWindowTitle(title.isEmpty() ? name : name + QStringLiteral(" - ") + title);
}
