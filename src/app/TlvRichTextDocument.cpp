/*
 * Implements the report window: a toolbar with Save, Print and Find above a non-wrapping text view
 * that reports append to with effect bits. Runs reads the view back as runs of 8-bit text that
 * share their effects. SaveToPath writes those runs as RTF for a .rtf path and otherwise as plain
 * text with CRLF line ends. Printing lays out a clone of the document on the printer's page, with
 * margins taken from SetMargins. The window may live inside an MDI subwindow, whose title and
 * lifetime it then follows.
 */
#include "app/TlvRichTextDocument.h"

#include <QAction>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>

#include "app/DialogServices.h"
#include "app/FileDialogs.h"
#include "app/ShellImages.h"
#include "controls/StringTable.h"
#include "controls/FixedPitchFont.h"
#include "platform/AtomicFile.h"

namespace {

QTextCharFormat ReportFormat(int effects) {
    QTextCharFormat format;
    format.setFont(FixedPitchFont(TlvRichTextDocument::kFontPoints));
    // Only the four effect bits are read; any other bit is ignored.
    format.setFontWeight(effects & TlvRtfWriter::kBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic((effects & TlvRtfWriter::kItalic) != 0);
    format.setFontUnderline((effects & TlvRtfWriter::kUnderline) != 0);
    format.setFontStrikeOut((effects & TlvRtfWriter::kStrikeOut) != 0);
    return format;
}

int EffectsOf(const QTextCharFormat& format) {
    int effects = 0;
    // Weights heavier than bold also count as bold.
    if (format.fontWeight() >= QFont::Bold) effects |= TlvRtfWriter::kBold;
    if (format.fontItalic()) effects |= TlvRtfWriter::kItalic;
    if (format.fontUnderline()) effects |= TlvRtfWriter::kUnderline;
    if (format.fontStrikeOut()) effects |= TlvRtfWriter::kStrikeOut;
    return effects;
}

// The 8-bit text of a shown text (characters beyond Latin-1 become '?').
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// A report's line ends, "\r\n" or a lone '\r' or '\n', as the view's line breaks.
QString ViewText(const std::string& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // A "\r\n" pair becomes a single line break, so "a\r\nb\rc" shows as three lines.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += QLatin1Char('\n');
        } else {
            // Going through unsigned char maps the bytes 0x80 to 0xFF to their Latin-1 characters
            // rather than to negative values.
            out += QChar(static_cast<unsigned char>(c));
        }
    }
    return out;
}

QAction* AddTool(QToolBar* bar, const QImage& strip, int index, const char* text, const char* tip) {
    // The strip holds 16-pixel-wide images side by side; index 2, for example, takes pixels 32 to
    // 47.
    QPixmap pixmap = QPixmap::fromImage(strip.copy(index * 16, 0, 16, 16));
    // Magenta pixels become transparent.
    pixmap.setMask(QBitmap::fromImage(strip.copy(index * 16, 0, 16, 16).createMaskFromColor(qRgb(0xFF, 0, 0xFF))));
    QAction* action = bar->addAction(QIcon(pixmap), QString::fromLatin1(text));
    action->setToolTip(QString::fromLatin1(text));
    action->setStatusTip(QString::fromLatin1(tip));
    return action;
}

}  // namespace

TlvRichTextDocument::TlvRichTextDocument(DialogServices& services, SaveFolder saveFolder, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_saveFolder(std::move(saveFolder)),
      m_toolBar(new QToolBar(this)),
      m_view(new QTextEdit(this)) {
    setObjectName(QStringLiteral("ReportWindow"));
    m_toolBar->setObjectName(QStringLiteral("c59392"));
    m_toolBar->setIconSize(QSize(16, 16));
    const QImage strip = shell_images::Load(shell_images::kReportToolbar);
    QAction* save = AddTool(m_toolBar, strip, shell_images::kReportSave, "Save", "Save the text document");
    QAction* print = AddTool(m_toolBar, strip, shell_images::kReportPrint, "Print", "Print the text document");
    QAction* find = AddTool(m_toolBar, strip, shell_images::kReportFind, "Find", "Find the specified text");
    // Each action's object name carries its command number, as "cmd" followed by the number.
    save->setObjectName(QStringLiteral("cmd%1").arg(kSaveCommand));
    print->setObjectName(QStringLiteral("cmd%1").arg(kPrintCommand));
    find->setObjectName(QStringLiteral("cmd%1").arg(kFindCommand));
    connect(save, &QAction::triggered, this, [this] { OnSave(); });
    connect(print, &QAction::triggered, this, [this] { OnPrint(); });
    connect(find, &QAction::triggered, this, [this] { OnFind(); });

    m_view->setObjectName(QStringLiteral("ReportText"));
    // Pasted text arrives as plain text and brings no outside formatting with it.
    m_view->setAcceptRichText(false);
    // Without wrapping, the padded columns of a report stay aligned.
    m_view->setLineWrapMode(QTextEdit::NoWrap);
    // Text that the user types or pastes gets the plain report format.
    m_view->setCurrentCharFormat(ReportFormat(0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
}

TlvRichTextDocument::~TlvRichTextDocument() = default;

void TlvRichTextDocument::AppendText(const TlvTalvaneString& text, int effects, unsigned width) {
    AppendText(text.str(), effects, width);
}

void TlvRichTextDocument::AppendText(const std::string& text, int effects, unsigned width) {
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    // Masking with 0xF keeps only the four effect bits.
    const QTextCharFormat format = ReportFormat(effects & 0xF);
    QString shown = ViewText(text);
    // Pads with blanks up to width, counted in bytes of the raw text: "ab" with a width of 5 shows
    // as "ab" plus three spaces. A longer text is not cut.
    if (width > text.size()) shown += QString(static_cast<qsizetype>(width - text.size()), QLatin1Char(' '));
    cursor.insertText(shown, format);
}

void TlvRichTextDocument::NewLine() { AppendText(std::string("\r\n"), 0, 0); }

void TlvRichTextDocument::SetTitle(const std::string& title) {
    m_title = title;
    const QString shown = QString::fromLatin1(title.c_str());
    setWindowTitle(shown);
    // A window shown in an MDI subwindow gets the title on the subwindow as well.
    if (m_subWindow) m_subWindow->setWindowTitle(shown);
}

void TlvRichTextDocument::SetMargins(int left, int top, int right, int bottom) {
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
}

void TlvRichTextDocument::ShowAndRaise() {
    // Inside an MDI area the subwindow is shown, raised and made active; otherwise this widget
    // itself is shown and raised.
    QWidget* window = m_subWindow ? static_cast<QWidget*>(m_subWindow) : static_cast<QWidget*>(this);
    window->show();
    window->raise();
    if (m_subWindow && m_subWindow->mdiArea()) m_subWindow->mdiArea()->setActiveSubWindow(m_subWindow);
}

void TlvRichTextDocument::Close() {
    // Deletion is deferred to the event loop, so Close can be called from a handler of this
    // window.
    if (m_subWindow)
        m_subWindow->deleteLater();
    else
        deleteLater();
}

std::vector<TlvTextRun> TlvRichTextDocument::Runs() const {
    std::vector<TlvTextRun> runs;
    const auto add = [&runs](std::string text, int effects) {
        // Joining a run to the previous one when their effects match keeps the number of runs as
        // small as possible.
        if (!runs.empty() && runs.back().effects == effects)
            runs.back().text += text;
        else
            runs.push_back({std::move(text), effects});
    };
    for (QTextBlock block = m_view->document()->begin(); block.isValid(); block = block.next()) {
        // Blocks are joined with "\n" carrying the previous run's effects, so the break merges
        // into that run instead of starting a new one.
        if (block != m_view->document()->begin()) add("\n", runs.empty() ? 0 : runs.back().effects);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) add(Bytes(fragment.text()), EffectsOf(fragment.charFormat()));
        }
    }
    return runs;
}

bool TlvRichTextDocument::SaveToPath(const std::string& path, std::string& reason) const {
    std::string extension = std::filesystem::path(path).extension().string();
    // The extension is lowercased so that ".RTF", as the save dialog's filter names it, also
    // writes RTF.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string bytes;
    if (extension == ".rtf") {
        bytes = TlvRtfWriter::Write(Runs(), kFontName, kFontPoints);
    } else {
        // The runs hold the report's own characters (the view's plain text would turn a no-break
        // space into a blank).
        for (const TlvTextRun& run : Runs())
            for (const char c : run.text) {
                if (c == '\n')
                    bytes += "\r\n";
                else
                    bytes += c;
            }
    }
    platform::AtomicFile file;
    // Open, Write and Commit must each succeed in turn; Open or Commit puts the text of a failure
    // into reason.
    return file.Open(path, reason) && file.Write(bytes) && file.Commit(reason);
}

void TlvRichTextDocument::PrintTo(QPrinter& printer) const {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF border = layout.minimumMargins();
    const double borders[4] = {border.left(), border.top(), border.right(), border.bottom()};
    double inches[4];
    // Margins are in hundredths of an inch, and -1 means the printer's minimum margin: a value of
    // 150 gives 1.5 inches.
    for (int i = 0; i < 4; ++i) inches[i] = m_margins[i] == -1 ? borders[i] : m_margins[i] / 100.0;
    printer.setPageMargins(QMarginsF(inches[0], inches[1], inches[2], inches[3]), QPageLayout::Inch);
    PrintableCopy(printer)->print(&printer);
}

std::unique_ptr<QTextDocument> TlvRichTextDocument::PrintableCopy(QPrinter& printer) const {
    // A document without pages of its own is printed by Qt with a margin of 2 cm inside the
    // page's margins. Laid out on the printer's own page (its margins already taken off), the
    // text starts at the margins set.
    std::unique_ptr<QTextDocument> copy(m_view->document()->clone());
    // Laid out against the printer, the copy measures everything in the printer's device units.
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    return copy;
}

void TlvRichTextDocument::OnSave() {
    FileDialogs* dialogs = m_services.GetFileDialogs();
    if (!dialogs) return;
    // The open tag database's folder; none while no database is open.
    const QString folder = QString::fromLocal8Bit((m_saveFolder ? m_saveFolder() : std::string()).c_str());
    const QString chosen =
        dialogs->GetSaveFileName(this, QStringLiteral("Save As"), folder,
                                 QStringLiteral("Rich Text Format (*.RTF);;Text Document (*.TXT)"));
    if (chosen.isEmpty()) return;
    std::string reason;
    // The path goes to the file system in the local 8-bit encoding, the same encoding the folder
    // was read in.
    if (!SaveToPath(chosen.toLocal8Bit().toStdString(), reason))
        m_services.Ui().Message(reason, DialogServices::kCaption, platform::MessageIcon::Error, platform::Buttons::Ok);
}

void TlvRichTextDocument::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

void TlvRichTextDocument::OnFind() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Fi&nd what:"),
                                               QLineEdit::Normal, QString(), &ok);
    // When find fails from the cursor, the search runs once more from the top, so it wraps around
    // the document.
    if (ok && !text.isEmpty() && !m_view->find(text)) {
        m_view->moveCursor(QTextCursor::Start);
        m_view->find(text);
    }
}
