#pragma once
// A text report window that records what was done to it, and the factory that makes them.

#include <memory>
#include <string>
#include <vector>

#include "storage/TlvTextReportWindow.h"

namespace testsupport {

class RecordingReportWindow : public TlvTextReportWindow {
public:
    std::string title;
    std::string text;  // appended texts, line breaks as "\r\n"
    int margins[4] = {0, 0, 0, 0};
    bool shown = false;
    bool closed = false;

    void AppendText(const TlvTalvaneString& t, int, unsigned) override { text += t.str(); }
    void NewLine() override { text += "\r\n"; }
    void SetTitle(const std::string& t) override { title = t; }
    void SetMargins(int l, int t, int r, int b) override {
        margins[0] = l;
        margins[1] = t;
        margins[2] = r;
        margins[3] = b;
    }
    void ShowAndRaise() override { shown = true; }
    void Close() override { closed = true; }
};

class RecordingReportFactory : public TlvTextReportFactory {
public:
    std::vector<std::unique_ptr<RecordingReportWindow>> made;

    TlvTextReportWindow* CreateHiddenReport() override {
        made.push_back(std::make_unique<RecordingReportWindow>());
        return made.back().get();
    }
    RecordingReportWindow* Last() const { return made.empty() ? nullptr : made.back().get(); }
};

}  // namespace testsupport
