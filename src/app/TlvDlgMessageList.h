#pragma once
// A resizable window that shows a list of text lines, one per line, and copies them to the
// clipboard as plain text (each line followed by "\r\n"). Resizing keeps the button 16 pixels
// above the bottom edge and the text 16 pixels from the right edge and above the button.

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TlvDlgMessageList : public QDialog {
public:
    enum : int { kTemplateId = 6251, kText = 7151, kCopyButton = 7152 };
    static constexpr int kMargin = 16;

    // Copies the lines and the title.
    TlvDlgMessageList(const std::vector<std::string>& lines, const std::string& title, QWidget* parent = nullptr);

    // The lines joined, each followed by "\r\n".
    static std::string JoinLines(const std::vector<std::string>& lines);
    // Puts the lines on the clipboard; nothing for an empty list.
    void OnCopyToClipboard();

    QPlainTextEdit* TextControl() const { return m_edit; }
    QPushButton* CopyButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();

    std::vector<std::string> m_lines;
    std::string m_title;
    QPlainTextEdit* m_edit;
    QPushButton* m_button;
    bool m_initialised = false;
};
