/*
 * Shows core code's messages and busy cursor on the GUI thread. From another thread, Message
 * records a Pending entry, posts a call to m_gui's thread and blocks on its future. The posted
 * call and CancelPendingQuestions both settle a Pending under m_mutex, and its answered flag lets
 * only the first set the promise.
 */
#include "app/QtUiHooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>
#include <future>

#include "controls/TextCodec.h"

struct QtUiHooks::Pending {
    Request request;
    std::promise<platform::Answer> promise;
    bool answered = false;  // guarded by the hooks' mutex
};

QtUiHooks::QtUiHooks(Presenter presenter) : m_presenter(std::move(presenter)), m_gui(std::make_unique<QObject>()) {}

QtUiHooks::~QtUiHooks() { CancelPendingQuestions(); }

bool QtUiHooks::OnGuiThread() const { return QThread::currentThread() == m_gui->thread(); }

// The answer that stands for dismissal: Ok for an Ok-only box, No for Yes/No, Cancel otherwise.
platform::Answer QtUiHooks::CancellingAnswer(platform::Buttons buttons) {
    switch (buttons) {
        case platform::Buttons::Ok: return platform::Answer::Ok;
        case platform::Buttons::YesNo: return platform::Answer::No;
        default: return platform::Answer::Cancel;
    }
}

platform::Answer QtUiHooks::ShowMessageBox(const Request& request, QWidget* parent) {
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(MessageText(request.caption));
    box.setText(MessageText(request.text));
    switch (request.icon) {
        case platform::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case platform::MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case platform::MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case platform::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case platform::MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (request.buttons) {
        case platform::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case platform::Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case platform::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case platform::Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return platform::Answer::Yes;
        case QMessageBox::No: return platform::Answer::No;
        case QMessageBox::Ok: return platform::Answer::Ok;
        default: return CancellingAnswer(request.buttons);
    }
}

platform::Answer QtUiHooks::Present(const Request& request) {
    // m_parent is a QPointer, so a destroyed parent window reads as null and the active window is
    // used instead.
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    return m_presenter ? m_presenter(request, parent) : ShowMessageBox(request, parent);
}

void QtUiHooks::PostToGui(std::function<void()> call) {
    // Queued to m_gui, made on the GUI thread, so the call runs from that thread's event loop.
    QMetaObject::invokeMethod(m_gui.get(), std::move(call), Qt::QueuedConnection);
}

platform::Answer QtUiHooks::Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                                    platform::Buttons buttons) {
    Request request{text, caption, icon, buttons};
    // Waiting on a future here would block the very thread that has to show the box.
    if (OnGuiThread()) return Present(request);

    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    std::future<platform::Answer> answer = pending->promise.get_future();
    {
        std::lock_guard lock(m_mutex);
        // Once cancelling has begun, a new question is not queued and gets its cancelling answer
        // at once.
        if (m_closing) return CancellingAnswer(buttons);
        m_pending.push_back(pending);
    }
    PostToGui([this, pending] {
        {
            std::lock_guard lock(m_mutex);
            // A question cancelled while its call sat in the queue is never shown.
            if (pending->answered) return;
        }
        const platform::Answer a = Present(pending->request);
        std::lock_guard lock(m_mutex);
        // The box runs its own event loop, during which a cancel may already have answered;
        // setting the promise twice would throw.
        if (pending->answered) return;
        pending->answered = true;
        pending->promise.set_value(a);
        std::erase(m_pending, pending);
    });
    // The worker blocks here until the posted call or a cancel sets the value.
    return answer.get();
}

void QtUiHooks::CancelPendingQuestions() {
    std::lock_guard lock(m_mutex);
    m_closing = true;
    for (const auto& pending : m_pending) {
        if (pending->answered) continue;
        pending->answered = true;
        // The posted calls still share these entries and skip them once answered, so clearing the
        // list is enough.
        pending->promise.set_value(CancellingAnswer(pending->request.buttons));
    }
    m_pending.clear();
}

void QtUiHooks::BeginBusy() {
    // Qt stacks override cursors, so each BeginBusy needs one EndBusy to bring back the previous
    // cursor.
    if (OnGuiThread()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else PostToGui([] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); });
}

void QtUiHooks::EndBusy() {
    if (OnGuiThread()) QGuiApplication::restoreOverrideCursor();
    else PostToGui([] { QGuiApplication::restoreOverrideCursor(); });
}
