#pragma once
// A modeless progress window for a long operation: a bar, a status text and Cancel. While it is
// shown its owner (the top-level window of the parent) ignores input; DestroyWindow enables the
// owner again unless the owner was disabled already when the window was created. Cancel greys
// itself and sets a flag the operation polls; the window stays until its owner destroys it.
//
// The operation runs as a device job on a worker, not on the GUI thread, and the window has no
// message pump: SetStatus, SetStep and StepIt may be called from the worker and reach the
// window by queued calls; IsCancelled may be read from any thread.

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class TlvDlgProgress : public QDialog {
public:
    enum : int { kTemplateId = 5103, kProgressBar = 6001, kStatusText = 6002, kCancelButton = 2 };

    // captionId: a string table text for the caption, 0 for none.
    TlvDlgProgress(unsigned captionId = 0, int templateId = kTemplateId, QWidget* parent = nullptr);
    ~TlvDlgProgress() override;

    // Shows the window; disables the parent's top-level window when it is enabled. True.
    bool Create(QWidget* parent);
    // Enables the owner that Create disabled and hides the window.
    void DestroyWindow();

    void SetStatus(const std::string& text);
    void SetStep(int step);
    void StepIt();
    bool IsCancelled() const { return m_cancelled.load(); }
    void SetRange(int lower, int upper);

    bool OwnerDisabled() const { return m_ownerDisabled; }
    QProgressBar* Bar() const { return m_bar; }
    QLabel* StatusLabel() const { return m_status; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the call on the GUI thread: now when called there, else queued.
    template <typename F>
    void OnGuiThread(F call);
    void OnCancel();

    unsigned m_captionId;
    int m_templateId;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    bool m_ownerDisabled = false;
    std::atomic<bool> m_cancelled{false};
    QPointer<QWidget> m_owner;
    QProgressBar* m_bar;
    QLabel* m_status;
    QPushButton* m_cancel;
};
