#pragma once
// The program's main window. Its title is the program's name, followed by the open tag
// database's title when there is one.

#include <QMainWindow>

class CTalvaneMorvApp;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CTalvaneMorvApp& app, QWidget* parent = nullptr);

    CTalvaneMorvApp& App() const { return m_app; }
    // The document title shown after the program's name; empty: none.
    void SetDocumentTitle(const QString& title);

private:
    CTalvaneMorvApp& m_app;
};
