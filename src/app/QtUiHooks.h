#pragma once
// The user-interface hooks of core code, shown on the GUI thread. A call from the GUI thread
// shows its message box at once; a call from a worker thread is posted to the GUI thread and
// the worker waits for the answer while the GUI thread goes on serving events. When the program
// closes, questions still waiting are answered with their cancelling button.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/UiHooks.h"

class QtUiHooks final : public platform::UiHooks {
public:
    struct Request {
        std::string text;
        std::string caption;
        platform::MessageIcon icon;
        platform::Buttons buttons;
    };
    // Shows one message on the GUI thread and returns the answer.
    using Presenter = std::function<platform::Answer(const Request& request, QWidget* parent)>;

    // Must be made on the GUI thread. Without a presenter message boxes are shown.
    explicit QtUiHooks(Presenter presenter = {});
    ~QtUiHooks() override;

    // The window message boxes are shown over (none: the active window).
    void SetParentWindow(QWidget* window) { m_parent = window; }

    platform::Answer Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                             platform::Buttons buttons) override;
    void BeginBusy() override;
    void EndBusy() override;

    // Answers every question a worker still waits for, and every later one, with its
    // cancelling button (No for Yes/No questions).
    void CancelPendingQuestions();

    static platform::Answer CancellingAnswer(platform::Buttons buttons);
    // The message box the default presenter shows; plain text, never rich text.
    static platform::Answer ShowMessageBox(const Request& request, QWidget* parent);

private:
    struct Pending;

    bool OnGuiThread() const;
    platform::Answer Present(const Request& request);
    void PostToGui(std::function<void()> call);

    Presenter m_presenter;
    QPointer<QWidget> m_parent;
    std::unique_ptr<QObject> m_gui;  // lives on the GUI thread: the receiver of posted calls
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Pending>> m_pending;
    bool m_closing = false;
};
