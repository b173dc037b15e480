#pragma once
// Questions and messages that worker threads (device jobs, transfer engines) put to the user.
// They are shown on the GUI thread, one at a time and in the order they were asked, through the
// application's UiHooks; the worker waits for the answer. A question whose cancel flag is set
// (the worker's operation was aborted) or that is still waiting when the window closes is
// answered with its cancelling button (No, Cancel) without waiting for the user any longer.
// A call on the GUI thread is shown at once.

#include <QObject>
#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "platform/UiHooks.h"

class TlvWorkerQuestions {
public:
    // target: the hooks that show messages on the GUI thread; must outlive this object. Made on
    // the GUI thread.
    explicit TlvWorkerQuestions(platform::UiHooks& target);
    ~TlvWorkerQuestions();
    TlvWorkerQuestions(const TlvWorkerQuestions&) = delete;
    TlvWorkerQuestions& operator=(const TlvWorkerQuestions&) = delete;

    // From any thread. cancel may be null.
    platform::Answer Ask(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                         platform::Buttons buttons, const std::atomic<bool>* cancel = nullptr);

    // Answers every waiting question, and every later one, with its cancelling button.
    void CancelAll();

    // UiHooks over Ask, for core code that runs on a worker.
    platform::UiHooks& Hooks() { return m_hooks; }

    // Questions asked and not yet answered (shown or waiting).
    int PendingCount() const;

    static platform::Answer CancellingAnswer(platform::Buttons buttons);

private:
    struct Shared;
    struct Pending;
    class WorkerHooks final : public platform::UiHooks {
    public:
        explicit WorkerHooks(TlvWorkerQuestions& owner) : m_owner(owner) {}
        platform::Answer Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                                 platform::Buttons buttons) override {
            return m_owner.Ask(text, caption, icon, buttons);
        }

    private:
        TlvWorkerQuestions& m_owner;
    };

    void ShowNext();

    platform::UiHooks& m_target;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_gui;  // receiver of posted calls, on the GUI thread
    WorkerHooks m_hooks{*this};
    bool m_showing = false;
};
