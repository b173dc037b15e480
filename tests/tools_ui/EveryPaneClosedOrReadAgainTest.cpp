// Every Inspect pane the program registers (its area commands), against a simulated device laid
// out as the demo unit, checked for what outlives the user's mind being changed:
//   - the window closed while a pane reads through a slow device: no request goes out after the
//     one under way, and the window is gone long before that request's answer would come;
//   - the program's end while a pane reads: it waits for no answer;
//   - values typed into a pane (secret rows included), then a Refresh or another device chosen:
//     no write button pressed afterwards sends anything of them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InspectOnDemoDevice.h"
#include "app/TlvDlgRestartPrompt.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/pages/TlvScratchPadTablePage.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/TlvScratchPadTable.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"
#include "sim/PointBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "sim/WirelessSettingsArea.h"
#include "sim/WirelessStatusArea.h"

namespace {

using devsim::DeviceSimulator;
using devsim::LoggedRequest;

constexpr int kCommitAndRefresh = 41356;
// How long the slow device takes to answer each request: far longer than a stop may take.
constexpr std::uint32_t kSlowAnswerMs = 2500;
// What a secret row is given: no device holds it, so any write carrying it came from the typing.
const std::string kTypedSecret = "Forgotten7";

QString Plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// The demo unit's values, as the fixture gives its own device.
void PresetDemo(DeviceSimulator& sim, std::optional<devsim::DeviceCommandBehaviour>& commands) {
    devsim::WirelessStatus{}.ApplyTo(sim);
    devsim::WirelessSettings{}.ApplyTo(sim);
    devsim::DeviceCommandBehaviour::ApplyDemoValues(sim);
    devsim::FeaturePanePresets::ApplyDemoValues(sim);
    commands.emplace(sim);
    devsim::ScratchPadBehaviour::ApplyDemoValues(sim);
    devsim::ScratchPadBehaviour::ApplyMaskWrites(sim);
    devsim::PresetDemoUnit(sim);
}

class EveryPaneClosedOrReadAgain : public everywindow::InspectOnDemoDevice {
protected:
    // A wireless network with a key, so that its pane has a secret row to type into.
    void PresetDevice() override {
        devsim::WirelessStatus{}.ApplyTo(device);
        devsim::WirelessSettings{}.ApplyTo(device);
    }

    void TearDown() override {
        if (other.IsRunning()) other.Stop();
        InspectOnDemoDevice::TearDown();
    }

    // A fresh window on the device, in place of one that was closed.
    void Reopen() {
        opened = app->Dialogs().OpenModeless(tool_dialogs::kInspectWindow,
                                             {"127.0.0.1", false, device.TcpPort(), 2000}, app->GetMainWindow());
        window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
        ASSERT_NE(nullptr, window);
    }

    // Each registered pane opened by its command in the current window, handed to check with its
    // caption; check may close the window (the next pane opens in a new one).
    void ForEveryPane(const std::function<void(QWidget&, const std::string&)>& check) {
        int panes = 0;
        for (const InspectAreaCommand& command : InspectAreaCommands()) {
            if (!opened) Reopen();
            if (HasFatalFailure()) return;
            WaitIdle();
            window->OnCommand(command.command);
            WaitIdle();
            QWidget* pane = window->CurrentPane();
            if (!pane) continue;
            ++panes;
            check(*pane, command.pane.caption);
            if (opened) WaitIdle();
        }
        EXPECT_GE(panes, 20);
    }

    // Every answer of the device comes late.
    void SlowDown(DeviceSimulator& sim) {
        devsim::FaultRule slow;
        slow.kind = devsim::FaultKind::Delay;
        slow.times = 0;
        slow.delayMs = kSlowAnswerMs;
        sim.AddFault(slow);
    }

    // Values as a user leaves them in every box of the pane, not applied: a number changed in
    // each number row and box, a text in each secret row, a changed element of a table page.
    static void TypeEverywhere(QWidget& pane) {
        for (TlvHorizontalListControl* list : pane.findChildren<TlvHorizontalListControl*>()) {
            for (int r = 0; r < list->rowCount(); ++r) {
                if (list->IsRowSecret(r)) {
                    Q_EMIT list->secretEdited(r, QString::fromStdString(kTypedSecret));
                    continue;
                }
                const int kind = list->GetRowEditKind(r);
                if (kind < 1 || kind > 3) continue;
                const QString now = list->GetItemText(r, list->ValueColumn()).trimmed();
                list->SetItemText(r, list->ValueColumn(), now.startsWith(QLatin1Char('1')) ? QStringLiteral("0") : QStringLiteral("1"));
            }
        }
        for (TlvScratchPadTablePage* table : pane.findChildren<TlvScratchPadTablePage*>()) TypeInTable(*table);
        if (auto* table = dynamic_cast<TlvScratchPadTablePage*>(&pane)) TypeInTable(*table);
        // A box with a write button of its own beside it (a point's value, a custom line).
        for (QPushButton* button : Writers(pane)) {
            for (QLineEdit* box : button->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
                if (box->isReadOnly() || !box->isEnabled()) continue;
                if (std::abs(box->geometry().center().y() - button->geometry().center().y()) >= 8 ||
                    box->geometry().right() >= button->geometry().left())
                    continue;
                bool number = false;
                box->text().trimmed().toDouble(&number);
                if (number) box->setText(box->text().trimmed().startsWith(QLatin1Char('1')) ? QStringLiteral("0") : QStringLiteral("1"));
            }
        }
    }
    static void TypeInTable(TlvScratchPadTablePage& table) {
        if (table.RowCount() <= 0) return;
        const bool text = table.Declaration().kind == scratchpad::Kind::Strings;
        table.OnValueEdited(0, text ? QString::fromStdString(kTypedSecret) : QStringLiteral("1"));
    }

    // Every button of the pane that writes or commands, pressed in turn, every question answered
    // No; then the writes each sim logged.
    static std::vector<QPushButton*> Writers(QWidget& pane) {
        std::vector<QPushButton*> writers;
        for (QPushButton* button : pane.findChildren<QPushButton*>()) {
            const QString text = Plain(button->text());
            if (text == QStringLiteral("Apply") || text == QStringLiteral("Write") || text == QStringLiteral("Send Values"))
                writers.push_back(button);
        }
        return writers;
    }
    void PressEveryWriter(QWidget& pane) {
        std::vector<QPointer<QPushButton>> writers;
        for (QPushButton* button : Writers(pane)) writers.emplace_back(button);
        for (const QPointer<QPushButton>& button : writers) {
            if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) continue;
            ui.answers.assign(8, platform::Answer::No);
            button->click();
            WaitIdle();
            for (QDialog* dialog : pane.findChildren<QDialog*>())
                if (auto* prompt = dynamic_cast<TlvDlgRestartPrompt*>(dialog); prompt && prompt->isVisible()) {
                    prompt->reject();
                    WaitIdle();
                }
            ui.answers.clear();
        }
    }

    // The writes to sim since its log was cleared that send anything typed: a byte other than the
    // one its last read found, or the typed secret.
    static void ExpectNothingTyped(const DeviceSimulator& sim, const Snapshot& read, const std::string& what) {
        for (const LoggedRequest& w : sim.Log()) {
            if (w.kind != devsim::RequestKind::Write) continue;
            const std::string bytes(w.data.begin(), w.data.end());
            if (bytes.find(kTypedSecret) != std::string::npos) {
                ADD_FAILURE() << what << ": writes the secret typed before at 0x" << std::hex << w.address;
                continue;
            }
            for (std::size_t i = 0; i < w.data.size(); ++i) {
                const auto was = read.find(w.address + static_cast<std::uint32_t>(i));
                if (was != read.end() && was->second != w.data[i]) {
                    ADD_FAILURE() << what << ": writes 0x" << std::hex << int(w.data[i]) << " at 0x"
                                  << was->first << " where the last read found 0x" << int(was->second);
                    break;
                }
            }
        }
    }

    static Snapshot ReadBytesOf(const DeviceSimulator& sim) {
        Snapshot bytes;
        for (const LoggedRequest& r : sim.Log()) {
            if (r.kind != devsim::RequestKind::Read) continue;
            const std::vector<std::uint8_t> now = sim.GetBytes(r.address, r.length);
            for (std::size_t i = 0; i < now.size(); ++i) bytes[r.address + static_cast<std::uint32_t>(i)] = now[i];
        }
        return bytes;
    }

    bool ReadSucceeded() const {
        return Status().find("rror") == std::string::npos && Status().find("read") != std::string::npos;
    }

    DeviceSimulator other;
    std::optional<devsim::DeviceCommandBehaviour> otherCommands;
};

TEST_F(EveryPaneClosedOrReadAgain, TheWindowClosedDuringAReadSendsNothingMore) {
    ForEveryPane([&](QWidget& pane, const std::string& caption) {
        auto* selkin = dynamic_cast<TlvSelkinDialog*>(&pane);
        if (!selkin) return;
        SlowDown(device);
        device.ClearLog();
        selkin->ReadFromDevice();
        if (!device.WaitForRequests(1, std::chrono::seconds(3))) {  // a pane that reads nothing again
            device.ClearFaults();
            return;
        }
        const std::size_t sent = device.Log().size();
        QPointer<QWidget> closed = window;
        QElapsedTimer timer;
        timer.start();
        window->close();
        // Long enough for a read that goes on to send its next request.
        while (closed && timer.elapsed() < 2 * kSlowAnswerMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const qint64 took = timer.elapsed();
        const std::size_t logged = device.Log().size();
        device.ClearFaults();
        EXPECT_FALSE(closed) << caption << ": the closed window still waits for its read";
        EXPECT_LT(took, static_cast<qint64>(kSlowAnswerMs / 2)) << caption << ": waited for the answer";
        EXPECT_EQ(sent, logged) << caption << ": requests after the window closed";
        window = nullptr;
    });
}

// What the program's end does after its event loop (File > Exit): the windows go, and with them
// a read under way, without waiting for its answer.
TEST_F(EveryPaneClosedOrReadAgain, TheProgramsEndWaitsForNoRead) {
    window->OnCommand(kCommitAndRefresh);  // no pane yet: Status Read, a read of many requests
    WaitIdle();
    ASSERT_NE(nullptr, window->CurrentPane());
    SlowDown(device);
    device.ClearLog();
    window->OnCommand(kCommitAndRefresh);
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(3)));
    QElapsedTimer timer;
    timer.start();
    app->ExitInstance();
    app.reset();
    EXPECT_LT(timer.elapsed(), static_cast<qint64>(kSlowAnswerMs / 2));
    EXPECT_EQ(1u, device.Log().size());
    device.ClearFaults();
}

TEST_F(EveryPaneClosedOrReadAgain, ValuesTypedBeforeARefreshAreNeverWritten) {
    ForEveryPane([&](QWidget& pane, const std::string& caption) {
        auto* selkin = dynamic_cast<TlvSelkinDialog*>(&pane);
        if (!selkin || !ReadSucceeded()) return;
        TypeEverywhere(pane);
        device.ClearLog();
        selkin->ReadFromDevice();
        WaitIdle();
        if (!ReadSucceeded()) return;
        const Snapshot read = ReadBytesOf(device);
        device.ClearLog();
        PressEveryWriter(pane);
        ExpectNothingTyped(device, read, caption);
    });
}

TEST_F(EveryPaneClosedOrReadAgain, ValuesTypedBeforeAnotherDeviceIsChosenAreNeverWritten) {
    PresetDemo(other, otherCommands);
    ASSERT_TRUE(other.Start()) << other.ErrorText();
    auto second = std::make_shared<TlvEthernetConnection>("second", 2000, "127.0.0.1", other.TcpPort());
    const std::shared_ptr<TlvDeviceConnection> first = window->GetDeviceConnection();
    ASSERT_NE(nullptr, first);
    // Both among the recently used, so the device box lists both.
    app->DeviceList().UseDevice(second);
    app->DeviceList().UseDevice(first);
    const auto choose = [&](const std::shared_ptr<TlvDeviceConnection>& connection) {
        QComboBox* box = window->DeviceBox();
        for (int i = 0; i < box->count(); ++i) {
            if (window->EntryConnection(i) != connection) continue;
            box->setCurrentIndex(i);
            Q_EMIT box->activated(i);
            WaitIdle();
            return;
        }
        ADD_FAILURE() << "no entry for " << connection->GetName();
    };
    ForEveryPane([&](QWidget& pane, const std::string& caption) {
        if (!ReadSucceeded()) return;
        QPointer<QWidget> guard(&pane);
        TypeEverywhere(pane);
        device.ClearLog();
        other.ClearLog();
        choose(second);
        QWidget* now = window->CurrentPane();
        if (now && ReadSucceeded()) {
            const Snapshot read = ReadBytesOf(other);
            device.ClearLog();
            other.ClearLog();
            PressEveryWriter(*now);
            ExpectNothingTyped(other, read, caption + " (on the device chosen)");
            for (const LoggedRequest& r : device.Log())
                if (r.kind == devsim::RequestKind::Write)
                    ADD_FAILURE() << caption << ": writes 0x" << std::hex << r.address << " to the device left";
        }
        choose(first);
    });
}

}  // namespace
