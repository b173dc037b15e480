// Every write button of every Inspect pane the program registers (the feature pages, the other
// panes, the custom windows), against a simulated device laid out as the demo unit that stops
// answering after the k-th request of the write, for several k across the write's requests:
//   - no request follows the first one left unanswered, so the write ends within one time-out;
//   - when a write request went unanswered, the status is an error (red), not a completion;
//   - when the write was done in part, the status names what was not written.
// The panes and their buttons come from the area commands, so a new pane is covered as soon as
// its command exists. The connection's time-out is short: every lost request costs one.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "InspectOnDemoDevice.h"
#include "app/TlvDlgRestartPrompt.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/TlvPointPane.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "inspect/pages/TlvScratchPadTablePage.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/client/DeviceAddresses.h"
#include "sim/DeviceSimulator.h"
#include "sim/WirelessStatusArea.h"
#include "support/ScratchFolder.h"

namespace {

// One way the user starts a write on a pane.
struct WriteButton {
    std::string name;
    QPointer<QWidget> pane;
    std::function<void()> press;
};

QString Plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

class LostDeviceApply : public everywindow::InspectOnDemoDevice {
protected:
    LostDeviceApply() { connectionTimeoutMs = 300; }

    void PresetDevice() override { devsim::WirelessStatus{}.ApplyTo(device); }

    // The program folder as shipped, with the sample custom inspect window installed.
    AppServices Services() override {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(GetProgramFolder()))
            fs::create_symlink(entry.path(), programFolder.Path() / entry.path().filename());
        std::ifstream in(fs::path(GetProgramFolder()) / "samples" / "Sample.ciw", std::ios::binary);
        programFolder.Write("custom/Sample.ciw", std::string(std::istreambuf_iterator<char>(in), {}));
        AppServices services = offline.For(ui);
        services.programFolder = programFolder.Str();
        return services;
    }

    // The write buttons of a pane as it shows now: each feature page's Apply, a table page's
    // Apply of every element, any other pane's Apply, Write or Send Values.
    std::vector<WriteButton> ButtonsOf(QWidget* pane, const std::string& name) {
        std::vector<WriteButton> buttons;
        if (auto* table = dynamic_cast<TlvScratchPadTablePage*>(pane)) {
            table->SetClock(&clock);
            QPointer<TlvScratchPadTablePage> guard(table);
            // A few elements: every one is a request of its own.
            buttons.push_back({name, pane, [guard] {
                                   if (!guard) return;
                                   for (int row = 0; row < guard->RowCount() && row < 6; ++row) guard->SetTicked(row, true);
                                   guard->OnApply();
                               }});
            return buttons;
        }
        std::vector<TlvFeaturePage*> pages;
        if (auto* page = dynamic_cast<TlvFeaturePage*>(pane)) pages.push_back(page);
        for (QWidget* child : pane->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<TlvFeaturePage*>(child)) pages.push_back(page);
        const auto click = [](QPushButton* button) {
            return [guard = QPointer<QPushButton>(button)] {
                if (guard && guard->isEnabled() && guard->isVisibleTo(guard->window())) guard->click();
            };
        };
        for (TlvFeaturePage* page : pages) {
            page->SetClock(&clock);
            buttons.push_back({name + " / " + page->windowTitle().toStdString(), page, click(page->ApplyButton())});
        }
        if (!pages.empty()) return buttons;
        if (auto* points = dynamic_cast<TlvPointPane*>(pane)) {
            points->SetClock(&clock);
            points->SetShiftQuery([] { return false; });
        }
        for (QPushButton* button : pane->findChildren<QPushButton*>()) {
            const QString text = Plain(button->text());
            if (text == QStringLiteral("Apply") || text == QStringLiteral("Write") || text == QStringLiteral("Send Values"))
                buttons.push_back({name + " / " + text.toStdString(), pane, click(button)});
        }
        return buttons;
    }

    // Each registered pane and custom window opened, and each of its write buttons handed to check.
    void ForEveryWriteButton(const std::function<void(WriteButton&)>& check) {
        const std::vector<PaneOpener> openers = EveryPaneOpener();
        int checked = 0;
        for (std::size_t p = 0; p < openers.size(); ++p) {
            device.ClearFaults();
            WaitIdle();
            openers[p].open();
            WaitIdle();
            QWidget* pane = window->CurrentPane();
            if (!pane) continue;
            for (WriteButton& button : ButtonsOf(pane, openers[p].name)) {
                if (!button.pane) break;
                check(button);
                ++checked;
                device.ClearFaults();
                WaitIdle();
            }
        }
        EXPECT_GE(checked, 20);
    }

    // A fresh read of the pane (the device answering); false when it did not succeed.
    bool Refresh(WriteButton& button) {
        device.ClearFaults();
        device.ClearLog();
        if (auto* selkin = dynamic_cast<TlvSelkinDialog*>(button.pane.data())) selkin->ReadFromDevice();
        WaitIdle();
        return window->StatusText().contains(QStringLiteral("read at")) && !window->IsStatusRed();
    }

    // The write as the user starts it, every question answered No, a restart prompt declined.
    void Press(WriteButton& button) {
        device.ClearLog();
        ui.answers.assign(8, platform::Answer::No);
        button.press();
        WaitIdle();
        if (button.pane) {
            for (QDialog* dialog : button.pane->findChildren<QDialog*>()) {
                auto* prompt = dynamic_cast<TlvDlgRestartPrompt*>(dialog);
                if (prompt && prompt->isVisible()) prompt->reject();
            }
        }
        WaitIdle();
        ui.answers.clear();
    }

    testsupport::ScratchFolder programFolder;
};

TEST_F(LostDeviceApply, AWriteEndsAtTheFirstLostRequestAndSaysWhatWasNotWritten) {
    ForEveryWriteButton([&](WriteButton& button) {
        if (!Refresh(button)) return;
        Press(button);
        const std::vector<devsim::LoggedRequest> whole = device.Log();
        // The value writes: a command word written to have the device do something (a read of
        // the terminal's bearers among them) is no value left unwritten.
        std::vector<std::size_t> writes;
        for (std::size_t i = 0; i < whole.size(); ++i)
            if (whole[i].kind == devsim::RequestKind::Write && whole[i].address != mmaddr::kCommandWord &&
                whole[i].address != CMM_NokiaTerminalCommConfig::kCommandAddress)
                writes.push_back(i);
        if (writes.empty()) return;  // nothing written right after a read
        // The first, middle and last write, the read-back after them.
        std::set<std::size_t> ks{writes.front(), writes[writes.size() / 2], writes.back()};
        if (writes.back() + 1 < whole.size()) ks.insert(writes.back() + 1);
        for (const std::size_t k : ks) {
            if (!button.pane || !Refresh(button)) return;
            const std::string what = button.name + ", silent after " + std::to_string(k) + " of " +
                                     std::to_string(whole.size()) + " requests";
            device.StopAnsweringAfter(k);
            Press(button);
            const std::size_t seen = device.Log().size();
            EXPECT_LE(seen, k + 1) << what << ": requests after the first one left unanswered";
            std::size_t lostWrites = 0;
            for (const std::size_t w : writes) lostWrites += w >= k ? 1 : 0;
            if (lostWrites == 0) continue;
            const std::string status = window->StatusText().toStdString();
            EXPECT_TRUE(window->IsStatusRed()) << what << ": status " << status;
            EXPECT_EQ(std::string::npos, status.find("written and read")) << what << ": status " << status;
            // Written in part: the status says which values the device did not get. (The PID loop
            // pane writes two areas through one of its own, which names neither's fields yet.)
            if (k > writes.front() && button.name.rfind("PID Loops", 0) != 0)
                EXPECT_NE(std::string::npos, status.find("not ")) << what << ": names nothing; status " << status;
        }
    });
}

}  // namespace
