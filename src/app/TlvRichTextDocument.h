#pragma once
// The text report window: a child window of the main window that shows a report in a rich-text
// view, with its own toolbar (Save, Print, Find). Long operations write their findings into it
// through the report interface; the tag database reader writes its "Tag Database Import
// Errors" into one. A writer gets it hidden, fills it, and then shows it or closes it. It never
// asks to save, and it lives on after the tag database closes.
//
// Report text is the program's fixed-pitch font at 8 pt (a saved file names "Courier New"); the effects bold (1), italic (2), underline
// (4) and strike-out (8) are taken from the writer, other bits are ignored. The user may edit
// the text; Copy, Cut and Paste act on it while the window is active.

#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TlvRtfWriter.h"
#include "storage/TlvTextReportWindow.h"

class DialogServices;
class QMdiSubWindow;
class QPrinter;
class QTextEdit;
class QToolBar;

class TlvRichTextDocument final : public QWidget, public TlvTextReportWindow {
public:
    static constexpr const char* kFontName = "Courier New";
    static constexpr int kFontPoints = 8;
    // The toolbar's commands.
    static constexpr int kSaveCommand = 61525;
    static constexpr int kPrintCommand = 61526;
    static constexpr int kFindCommand = 57636;

    // saveFolder: the folder Save As starts in (the open tag database's); none without it.
    using SaveFolder = std::function<std::string()>;
    explicit TlvRichTextDocument(DialogServices& services, SaveFolder saveFolder = {}, QWidget* parent = nullptr);
    ~TlvRichTextDocument() override;

    // The sub-window that holds it (set by whoever places it in the main window).
    void SetSubWindow(QMdiSubWindow* window) { m_subWindow = window; }
    QMdiSubWindow* SubWindow() const { return m_subWindow; }

    // --- the report interface
    void AppendText(const TlvTalvaneString& text, int effects, unsigned width) override;
    void AppendText(const std::string& text, int effects, unsigned width);
    void NewLine() override;
    void SetTitle(const std::string& title) override;
    void SetMargins(int left, int top, int right, int bottom) override;
    void ShowAndRaise() override;
    void Close() override;

    std::string Title() const { return m_title; }
    // The margins in hundredths of an inch (left, top, right, bottom); -1: the printer's border.
    const int* Margins() const { return m_margins; }
    // The text as it is printed on the printer: laid out on its page, inside its margins.
    std::unique_ptr<QTextDocument> PrintableCopy(QPrinter& printer) const;
    QTextEdit* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }

    // The text as runs of one set of effects each, lines ended by '\n'.
    std::vector<TlvTextRun> Runs() const;
    // Writes the text to the file: rich text when the extension is "rtf" (any case), else plain
    // text with CR LF line ends. False with the reason when the file cannot be written (the old
    // file then stays whole).
    bool SaveToPath(const std::string& path, std::string& reason) const;
    // Prints on the printer with the margins.
    void PrintTo(QPrinter& printer) const;

    // --- commands
    void OnSave();
    void OnPrint();
    void OnFind();

private:
    DialogServices& m_services;
    SaveFolder m_saveFolder;
    QToolBar* m_toolBar;
    QTextEdit* m_view;
    QPointer<QMdiSubWindow> m_subWindow;
    std::string m_title;
    int m_margins[4] = {100, 100, 100, 100};
};
