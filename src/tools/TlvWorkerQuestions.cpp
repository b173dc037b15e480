/*
 * Passes questions from worker threads to the GUI thread. Ask queues a question in Shared and
 * posts ShowNext to m_gui's thread. ShowNext shows queued questions one at a time through m_target
 * and writes each answer under the mutex. The asker waits on the condition variable until its
 * question is answered, cancelled or closed. Shared is held by shared_ptr, so an Ask still waiting
 * keeps the mutex and queue alive.
 */
#include "tools/TlvWorkerQuestions.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

struct TlvWorkerQuestions::Pending {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
    platform::Buttons buttons;
    // Not signalled; Ask sees it only when it wakes, at least every 20 ms.
    const std::atomic<bool>* cancel = nullptr;
    bool answered = false;
    platform::Answer answer = platform::Answer::No;
};

// What waiting workers share with the GUI side; it outlives the window when a worker still holds it.
struct TlvWorkerQuestions::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Pending>> queue;  // asked, not yet shown
    // Counts each Ask from queuing to return, whether the question is still queued or being shown.
    int pending = 0;
    bool closed = false;
};

TlvWorkerQuestions::TlvWorkerQuestions(platform::UiHooks& target)
    : m_target(target), m_shared(std::make_shared<Shared>()), m_gui(std::make_unique<QObject>()) {}

TlvWorkerQuestions::~TlvWorkerQuestions() { CancelAll(); }

// YesNo gives No, Ok gives Ok, and any other button set gives Cancel.
platform::Answer TlvWorkerQuestions::CancellingAnswer(platform::Buttons buttons) {
    switch (buttons) {
        case platform::Buttons::YesNo: return platform::Answer::No;
        case platform::Buttons::Ok: return platform::Answer::Ok;
        default: return platform::Answer::Cancel;
    }
}

platform::Answer TlvWorkerQuestions::Ask(const std::string& text, const std::string& caption,
                                         platform::MessageIcon icon, platform::Buttons buttons,
                                         const std::atomic<bool>* cancel) {
    auto pending = std::make_shared<Pending>(Pending{text, caption, icon, buttons, cancel});
    // The GUI thread is the one m_gui lives on, the thread that constructed this object.
    const bool onGui = QThread::currentThread() == m_gui->thread();
    const std::shared_ptr<Shared> shared = m_shared;
    {
        std::lock_guard lock(shared->mutex);
        // A question that is closed or cancelled before queuing returns at once and is never
        // shown.
        if (shared->closed || (cancel && cancel->load())) return CancellingAnswer(buttons);
        shared->queue.push_back(pending);
        ++shared->pending;
    }
    if (onGui) {
        // The GUI thread cannot wait for itself: it shows the queue up to this question now.
        ShowNext();
    } else {
        QMetaObject::invokeMethod(m_gui.get(), [this] { ShowNext(); }, Qt::QueuedConnection);
    }
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (pending->answered) break;
        if (shared->closed || (cancel && cancel->load())) {
            pending->answered = true;
            pending->answer = CancellingAnswer(buttons);
            break;
        }
        if (onGui) break;  // shown by a nested call further up; it answers No to this one
        // The timed wait makes the cancel flag visible even though nothing notifies when it is
        // set.
        shared->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (!pending->answered) {
        pending->answered = true;
        pending->answer = CancellingAnswer(buttons);
    }
    // A question answered by cancelling may still be queued; it is removed so ShowNext never shows
    // it.
    for (auto it = shared->queue.begin(); it != shared->queue.end(); ++it)
        if (*it == pending) {
            shared->queue.erase(it);
            break;
        }
    --shared->pending;
    return pending->answer;
}

void TlvWorkerQuestions::ShowNext() {
    // One message box at a time: a question asked while one is shown waits for it.
    if (m_showing) return;
    for (;;) {
        std::shared_ptr<Pending> next;
        {
            std::lock_guard lock(m_shared->mutex);
            while (!m_shared->queue.empty() && !next) {
                next = m_shared->queue.front();
                m_shared->queue.pop_front();
                // Entries already answered, for example by their cancel flag, are dropped without
                // being shown.
                if (next->answered) next = nullptr;
            }
            if (!next || m_shared->closed) return;
        }
        // m_showing stays set while the message box is open, so a ShowNext reached in the
        // meantime, posted or from a GUI-thread Ask, returns at once.
        m_showing = true;
        const platform::Answer answer = m_target.Message(next->text, next->caption, next->icon, next->buttons);
        m_showing = false;
        {
            std::lock_guard lock(m_shared->mutex);
            // A question cancelled while its box was open keeps its cancelling answer, and the
            // user's answer is discarded.
            if (!next->answered) {
                next->answered = true;
                next->answer = answer;
            }
        }
        m_shared->changed.notify_all();
    }
}

void TlvWorkerQuestions::CancelAll() {
    {
        std::lock_guard lock(m_shared->mutex);
        // Once closed, ShowNext shows nothing more and every later Ask returns at once.
        m_shared->closed = true;
        for (const auto& pending : m_shared->queue) {
            pending->answered = true;
            pending->answer = CancellingAnswer(pending->buttons);
        }
        m_shared->queue.clear();
    }
    m_shared->changed.notify_all();
}

int TlvWorkerQuestions::PendingCount() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->pending;
}
