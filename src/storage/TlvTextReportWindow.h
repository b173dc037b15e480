#pragma once
// The text report window as the file code sees it: a report document that is created hidden,
// filled, and then either shown on top or closed. The shell's rich-text report window
// implements both interfaces; tests record the calls.

#include <string>

#include "framework/objects/TlvReportDocument.h"

class TlvTextReportWindow : public TlvReportDocument {
public:
    virtual void SetTitle(const std::string& title) = 0;
    // Page margins of the report's view (left, top, right, bottom).
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    // Shows the window's frame and brings it to the top of the window order. The window then
    // belongs to the user; the caller does not touch it again.
    virtual void ShowAndRaise() = 0;
    // Closes the report; the caller does not touch it again.
    virtual void Close() = 0;
};

class TlvTextReportFactory {
public:
    virtual ~TlvTextReportFactory() = default;
    // A new, hidden report owned by the window system, or null when none can be made.
    virtual TlvTextReportWindow* CreateHiddenReport() = 0;
};
