#pragma once
// "Calibrate Analog Input": sets the offset and gain of one analog input on the device that
// holds it, either by having the device calculate them from the signal applied now ("Offset"
// first, then "Gain") or, in the "Manually Set" part that "More >>" shows, by writing typed
// values. Nothing of the tag database changes.
//
// Every action (reading the present values when the manual part opens, setting a value) runs
// as a job on the dialog's worker (TlvAnalogCalibration does the device work): the dialog
// shows busy and refuses another action meanwhile, and shows the action's message when it has
// ended. Closing during an action hides nothing: the dialog closes once the request under way
// has ended.

#include <memory>

#include "app/TlvSelkinDialog.h"
#include "model/TlvAnalogCalibration.h"

class DeviceJobRunner;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TlvDataExchange;

class TlvDlgCalibrate : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kSet = 1, kClose = 2, kOffsetRadio = 6701, kGainRadio = 6702, kOffsetHint = 6703, kGainHint = 6704,
        kNote = 6705, kAutomaticGroup = 6706, kOffsetEdit = 6707, kGainEdit = 6708, kOffsetLabel = 6709,
        kGainLabel = 6710, kManualGroup = 6711, kMore = 6712,
    };

    TlvDlgCalibrate(DialogServices& app, TlvCalibrationTarget target, QWidget* parent = nullptr);
    ~TlvDlgCalibrate() override;

    int Selection() const { return m_selection; }
    bool IsManual() const { return m_manual != 0; }
    bool IsBusy() const;
    float Offset() const { return m_offset; }
    float Gain() const { return m_gain; }

    void OnMore();
    void OnSet();
    void OnControlFocus(int controlId) override;
    void done(int result) override;

private:
    void BuildControls();
    void ShowManualPanel(bool expand);
    void UpdateControls();
    // Reads the members from the controls, leaving a member whose text is not a number as it is.
    void ReadControlsLeniently();
    void SetBusy(bool busy);
    // Runs the action as a job; the result is handled on the GUI thread.
    void RunAction(std::function<TlvCalibrationResult(const TlvAnalogCalibration&)> action,
                   std::function<void(const TlvCalibrationResult&)> done);

    TlvCalibrationTarget m_target;
    int m_selection = -1;
    float m_offset = 0.0f;
    float m_gain = 1.0f;
    int m_manual = 0;
    bool m_closeWhenDone = false;

    std::unique_ptr<TlvDataExchange> m_exchange;
    QGroupBox* m_manualGroup = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_more = nullptr;
    QPushButton* m_close = nullptr;
    std::unique_ptr<DeviceJobRunner> m_runner;
};
