#pragma once
// Where the send road writes its result report: whole lines (each shown followed by a line
// break), bold lines for failures, and one pending text that is shown at once without a line
// break and later replaced by its outcome ("  Saving configuration to flash..." becomes
// "  Configuration saved to flash"). The dialog shows it in its details log; tests record it.
// Calls come from the thread that runs the send.

#include <string>
#include <string_view>

class TlvSendLog {
public:
    virtual ~TlvSendLog() = default;

    virtual void Line(std::string_view text) = 0;
    virtual void BoldLine(std::string_view text) = 0;
    // Shows the text as it is, without a line break, until EndPending replaces it.
    virtual void BeginPending(std::string_view text) = 0;
    // Replaces the pending text by this line (bold or not). Without a pending text: a line.
    virtual void EndPending(std::string_view text, bool bold) = 0;
};
