#pragma once
// The send job's ties to the dialog. The job runs on the dialog's worker thread and writes its
// report through this object, which hands every line to the GUI thread by queued signal. It is
// also the job's user-interface hooks: a message is posted to the GUI thread and shown there
// without the worker waiting (the job asks no questions: its opens clear the power-up flag
// themselves); the busy cursor is the dialog's own.

#include <QObject>
#include <QString>

#include "platform/UiHooks.h"
#include "send/engine/TlvSendLog.h"

class SendJobBridge : public QObject, public TlvSendLog, public platform::UiHooks {
    Q_OBJECT

public:
    // gui: where messages are shown; it must outlive every job that uses the bridge.
    explicit SendJobBridge(platform::UiHooks& gui, QObject* parent = nullptr);

    void Line(std::string_view text) override;
    void BoldLine(std::string_view text) override;
    void BeginPending(std::string_view text) override;
    void EndPending(std::string_view text, bool bold) override;

    platform::Answer Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                             platform::Buttons buttons) override;

Q_SIGNALS:
    void lineWritten(const QString& text, bool bold);
    void pendingBegun(const QString& text);
    void pendingEnded(const QString& text, bool bold);

private:
    platform::UiHooks& m_gui;
};
