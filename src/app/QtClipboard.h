#pragma once
// The system clipboard for core code: each format name becomes one MIME type of the program's
// own ("application/x-talvane." followed by the name in lower case, other characters as '-').

#include <QString>

#include "platform/Clipboard.h"

class QClipboard;

class QtClipboard final : public platform::Clipboard {
public:
    // Clipboard data larger than this is not taken.
    static constexpr std::size_t kMaxBytes = 64u << 20;

    QtClipboard();  // the application's clipboard
    explicit QtClipboard(QClipboard* clipboard);

    static QString MimeType(const std::string& format);

    platform::ClipboardResult SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override;
    platform::ClipboardResult GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override;
    bool HasData(const std::string& format) const override;

private:
    QClipboard* m_clipboard;
};
