/*
 * Turns the job's log calls into Qt signals carrying converted text. Messages go straight to the
 * GUI hooks when called on the bridge's own thread, and are queued to that thread otherwise.
 */
#include "send/SendJobBridge.h"

#include <QMetaObject>
#include <QThread>

#include "controls/TextCodec.h"

SendJobBridge::SendJobBridge(platform::UiHooks& gui, QObject* parent) : QObject(parent), m_gui(gui) {}

void SendJobBridge::Line(std::string_view text) { Q_EMIT lineWritten(FromBytes(text), false); }
void SendJobBridge::BoldLine(std::string_view text) { Q_EMIT lineWritten(FromBytes(text), true); }
void SendJobBridge::BeginPending(std::string_view text) { Q_EMIT pendingBegun(FromBytes(text)); }
void SendJobBridge::EndPending(std::string_view text, bool bold) { Q_EMIT pendingEnded(FromBytes(text), bold); }

platform::Answer SendJobBridge::Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                                        platform::Buttons buttons) {
    // Called from another thread, the box is queued with copies of its texts and a default answer
    // comes back at once: Ok for Ok, Cancel for OkCancel, and No for the yes/no kinds.
    if (QThread::currentThread() == thread()) return m_gui.Message(text, caption, icon, buttons);
    QMetaObject::invokeMethod(
        this, [this, text, caption, icon, buttons] { m_gui.Message(text, caption, icon, buttons); },
        Qt::QueuedConnection);
    return buttons == platform::Buttons::Ok ? platform::Answer::Ok
           : buttons == platform::Buttons::OkCancel ? platform::Answer::Cancel
                                                      : platform::Answer::No;
}
