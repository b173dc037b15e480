#pragma once
// The Inspect window's pane for one analog point: module and point pickers, the point's values
// beside their addresses, the output writes, the clear and calculate commands and a two-point
// calibration. The device work is TlvAnalogPointOperations', run as jobs of the host; the pane
// shows the snapshot each job leaves and keeps the calibration's inputs.
//
// The write area holds two method sets as pages of a stack: the default method (outputs,
// clear, calculate offset and gain) and the two-point method. The whole pane scrolls.

#include <QString>
#include <array>

#include "inspect/engine/TlvAnalogPointOperations.h"
#include "inspect/TlvPointPane.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class TlvHorizontalListControl;

class TlvDlgInspectAnalogPoint : public TlvPointPane {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListName = "Analog Point Settings List";

    TlvDlgInspectAnalogPoint(DialogServices& app, TlvInspectHost* host, QWidget* parent = nullptr);
    ~TlvDlgInspectAnalogPoint() override;

    void ReadFromDevice() override;

    const AnalogPointSnapshot& Snapshot() const { return m_snapshot; }
    int CalibrationStep() const { return m_step; }
    bool ShowsDefaultMethod() const;

protected:
    void OnInitDialog() override;
    void OnControlFocus(int controlId) override;

private:
    void Build();
    QWidget* BuildDefaultMethod();
    QWidget* BuildTwoPointMethod();

    void Show(int result, bool reading);
    void Classify();
    void ApplyClassification(const AnalogClassification& kind);
    void FillValues();
    void Act(TlvAnalogPointOperations::Action action, int editId);

    // two-point calibration
    void SwapMethods();
    void Step1(bool clear);
    void Step2();
    void Step3Test();
    bool CheckPasses() const;
    void ReapplyStep();
    void TakeReading(bool high);
    void ExpectedEntered(bool high);
    void Calculate();
    // A changed expected value or reading: the gain and offset calculated before no longer
    // belong to the values on show, so they go and Send Values waits for another Calculate.
    void ForgetCalculation();
    void SendValues();

    void ModuleChosen(int module) override;
    void PointChosen(int point) override;
    // After a picker's report: the calibration starts over.
    void RestartCalibration();
    void MoreInfo(int linkId);

    AnalogPointSnapshot m_snapshot;

    QScrollArea* m_scroll = nullptr;
    QStackedWidget* m_methods = nullptr;
    QWidget* m_defaultPage = nullptr;
    QWidget* m_twoPointPage = nullptr;
    TlvHorizontalListControl* m_list = nullptr;

    // Per output box (scaled, counts, TPO period): the text the last read put there and the
    // value it stands for.
    struct ShownOutput {
        QString text;
        float value = 0.0f;
    };
    std::array<ShownOutput, 3> m_shownOutputs;

    float m_lowActual = 0, m_highActual = 0, m_lowExpected = 0, m_highExpected = 0;
    float m_offset = 0, m_gain = 0;
    bool m_lowRead = false, m_lowEntered = false, m_highRead = false, m_highEntered = false;
    int m_step = 0;
};
