/*
 * Checks the rich-text report window that the main frame creates. It covers how appended text is
 * padded and grouped into runs with effects, the exact RTF bytes the writer produces, saving by
 * extension, printing with page margins, the import-error report that outlives its database, and
 * edit commands sent to the active report. Most tests make a hidden report through the frame,
 * append text with an effects mask and a width, then read back the runs, the view's plain text,
 * saved files or printer settings. Files go to the fixture's scratch folder through PathOf.
 */
#include <QTextFrame>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>
#include <fstream>

#include "ShellTestSupport.h"
#include "app/TlvRichTextDocument.h"
#include "app/TlvRtfWriter.h"

namespace {

using apptest::ShellFixture;
namespace fs = std::filesystem;

using Report = ShellFixture;

// Reads the whole file in binary mode, so the CR LF pairs a save writes come back unchanged for a
// byte-for-byte comparison; a file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The frame returns the report through a base pointer; the dynamic_cast yields null if it is not a
// TlvRichTextDocument.
TlvRichTextDocument* NewReport(CMainFrame& frame) {
    return dynamic_cast<TlvRichTextDocument*>(frame.CreateHiddenReport());
}

TEST_F(Report, TextIsPaddedToTheWidth) {
    struct Case {
        const char* text;
        unsigned width;
        const char* shown;
    } cases[] = {{"ab", 5, "ab   "}, {"ab", 0, "ab"}, {"ab", 2, "ab"}, {"abc", 1, "abc"}};
    for (const Case& c : cases) {
        TlvRichTextDocument* report = NewReport(Frame());
        report->AppendText(std::string(c.text), 0, c.width);
        // The bar marks where the padded text ends, so trailing spaces show in the comparison.
        report->AppendText(std::string("|"), 0, 0);
        EXPECT_EQ(QString::fromLatin1(c.shown) + QLatin1Char('|'), report->View()->toPlainText()) << c.text << c.width;
        // Each case closes its report, so the next case starts from a new, empty one.
        report->Close();
    }
}

TEST_F(Report, EffectsAndTheReportFontReachTheText) {
    TlvRichTextDocument* report = NewReport(Frame());
    // 1 | 4 | 0x100 is 0x105; the run keeps only 5, and width 8 pads "Name:" with three spaces.
    report->AppendText(std::string("Name:"), 1 | 4 | 0x100, 8);
    report->AppendText(std::string("pump"), 0, 0);
    // The two line breaks join the previous run because they carry the same effects (none); "old"
    // starts a new run because its effects, 8 | 2 = 10, differ.
    report->NewLines(2);
    report->AppendText(std::string("old"), 8 | 2, 0);
    const std::vector<TlvTextRun> runs = report->Runs();
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ("Name:   ", runs[0].text);
    EXPECT_EQ(5, runs[0].effects);  // bits beyond the four effects are ignored
    EXPECT_EQ("pump\n\n", runs[1].text);
    EXPECT_EQ("old", runs[2].text);
    EXPECT_EQ(10, runs[2].effects);
    // The first fragment of the first block carries the report font, checked as 8 points and fixed
    // pitch.
    const QTextCharFormat format = report->View()->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(8, format.font().pointSize());
    EXPECT_TRUE(QFontInfo(format.font()).fixedPitch());
}

// The expected text shows the writer's rules: a header with code page 1252 and a one-font table,
// \fs16 for 8 points because RTF sizes are in half-points, each run with effects in its own braced
// group, braces and backslashes escaped, byte 0xE9 written as \'e9, and CR LF in the text turned
// into \par.
TEST(RtfWriter, GoldenBytes) {
    const std::vector<TlvTextRun> runs = {
        {"Unit:", TlvRtfWriter::kBold | TlvRtfWriter::kUnderline},
        {" caf\xE9 {a}\\b\r\n", 0},
        {"gone", TlvRtfWriter::kItalic | TlvRtfWriter::kStrikeOut},
    };
    EXPECT_EQ(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
        "\\f0\\fs16 {\\b\\ul Unit:} caf\\'e9 \\{a\\}\\\\b\\par\r\n"
        "{\\i\\strike gone}}\r\n",
        TlvRtfWriter::Write(runs, "Courier New", 8));
}

TEST_F(Report, SavesRichTextByTheExtensionElsePlainTextWithCrLf) {
    TlvRichTextDocument* report = NewReport(Frame());
    // Save picks the format from the extension without regard to case, since .RTF counts; .txt or
    // no extension gives plain text.
    report->AppendText(std::string("Bold"), 1, 0);
    report->NewLine();
    // A no-break space (0xA0) is a character of the report like any other.
    report->AppendText(std::string("caf\xE9\xA0x"), 0, 0);
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"out.RTF", TlvRtfWriter::Write(report->Runs(), "Courier New", 8)},
        {"out.txt", "Bold\r\ncaf\xE9\xA0x"},
        {"out", "Bold\r\ncaf\xE9\xA0x"},
    };
    for (const Case& c : cases) {
        std::string reason;
        ASSERT_TRUE(report->SaveToPath(PathOf(c.name), reason)) << reason;
        EXPECT_EQ(c.expected, ReadFile(PathOf(c.name))) << c.name;
    }
    EXPECT_EQ(0u, ReadFile(PathOf("out.RTF")).find("{\\rtf1"));
    std::string reason;
    // A path inside a folder that does not exist makes the save fail with a reason filled in.
    EXPECT_FALSE(report->SaveToPath(PathOf("no/such/folder.txt"), reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(Report, PrintsWithOneInchMargins) {
    TlvRichTextDocument* report = NewReport(Frame());
    report->AppendText(std::string("Printed line"), 0, 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathOf("report.pdf")));
    // PrintTo sets the printer's page margins from the report's margins, one inch on each side by
    // default, before it writes the PDF.
    report->PrintTo(printer);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
    EXPECT_NEAR(1.0, margins.left(), 0.01);
    EXPECT_NEAR(1.0, margins.top(), 0.01);
    EXPECT_NEAR(1.0, margins.right(), 0.01);
    EXPECT_NEAR(1.0, margins.bottom(), 0.01);
    EXPECT_EQ(0u, ReadFile(PathOf("report.pdf")).find("%PDF"));
    // The text starts at those margins: it is laid out on the printer's page with no margin of
    // its own (Qt adds 2 cm to a document without pages).
    const std::unique_ptr<QTextDocument> printed = report->PrintableCopy(printer);
    EXPECT_EQ(0.0, printed->documentMargin());
    EXPECT_EQ(QSizeF(printer.width(), printer.height()), printed->pageSize());
    EXPECT_EQ(0.0, printed->rootFrame()->frameFormat().margin());

    // -1: the printer's own border.
    report->SetMargins(-1, 50, -1, 50);
    QPrinter border(QPrinter::HighResolution);
    border.setOutputFormat(QPrinter::PdfFormat);
    border.setOutputFileName(QString::fromStdString(PathOf("border.pdf")));
    report->PrintTo(border);
    EXPECT_NEAR(border.pageLayout().minimumMargins().left(), border.pageLayout().margins().left(), 0.01);
    EXPECT_NEAR(0.5, border.pageLayout().margins(QPageLayout::Inch).top(), 0.01);
}

TEST_F(Report, ImportErrorsShowInAReportThatOutlivesTheDatabase) {
    // The row's second field is not a number, so reading the database logs an import error.
    folder.Write("bad.vnx", "IOUNIT,not a number\r\n");
    ASSERT_NE(nullptr, App().OpenDocumentFile(PathOf("bad.vnx")));
    // Lets queued work run so the error report is created and shown before it is checked.
    QApplication::processEvents();
    ASSERT_EQ(1u, Frame().Reports().size());
    TlvRichTextDocument* report = Frame().Reports()[0];
    EXPECT_EQ("Tag Database Import Errors", report->Title());
    // The first margin is 100, the one-inch default in hundredths.
    EXPECT_EQ(100, report->Margins()[0]);
    EXPECT_TRUE(report->SubWindow()->isVisible());
    EXPECT_TRUE(report->View()->toPlainText().contains(QStringLiteral("IOUNIT,not a number")));

    // Its Save dialog starts in the database's folder; once the database is closed, in none.
    report->OnSave();
    EXPECT_EQ(QString::fromStdString(folder.Str()), fileDialogs.asked.back().start);
    // Closing the database keeps the report in the frame's list, and its Save dialog then starts
    // with no folder.
    App().CloseTagDatabase();
    ASSERT_EQ(1u, Frame().Reports().size());
    report->OnSave();
    EXPECT_TRUE(fileDialogs.asked.back().start.isEmpty());

    // Closing it asks nothing.
    ui.shown.clear();
    report->SubWindow()->close();
    QApplication::processEvents();
    // The closed window is deleted through deferred deletion; flushing those deletions removes the
    // report from the frame's list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(Frame().Reports().empty());
}

TEST_F(Report, ACleanReadLeavesNoReport) {
    ASSERT_NE(nullptr, OpenSample("rich.vnx", "rich.vnx"));
    // Deferred deletions are flushed first, so only a report that still exists would be counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame().Reports().empty());
}

TEST_F(Report, EditCommandsActOnTheActiveReport) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    TlvRichTextDocument* report = NewReport(Frame());
    report->AppendText(std::string("cut me"), 0, 0);
    report->ShowAndRaise();
    report->View()->selectAll();
    // Refreshes the frame's command state from the active report and its selection before Cut and
    // Paste are sent.
    Frame().UpdateCommandUi();
    Frame().OnCommand(CMainFrame::kEditCut);
    EXPECT_TRUE(report->View()->toPlainText().isEmpty());
    // Paste restores the text just cut, so both commands reach the same view.
    Frame().OnCommand(CMainFrame::kEditPaste);
    EXPECT_EQ(QStringLiteral("cut me"), report->View()->toPlainText());
}

}  // namespace
