#pragma once
// The Inspect window's pane for one digital point: module and point pickers, the point's
// state, latches and counter beside their addresses, and the point's commands. The device work
// is TlvDigitalPointOperations', run as jobs of the host. Commands act on the point of the
// last successful refresh and stay disabled until one succeeded.

#include "inspect/engine/TlvDigitalPointOperations.h"
#include "inspect/TlvPointPane.h"

class TlvHorizontalListControl;

class TlvDlgInspectDigitalPoint : public TlvPointPane {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListName = "Digital Point Settings List";

    TlvDlgInspectDigitalPoint(DialogServices& app, TlvInspectHost* host, QWidget* parent = nullptr);

    void ReadFromDevice() override;
    const DigitalPointSnapshot& Snapshot() const { return m_snapshot; }

protected:
    void OnInitDialog() override;

private:
    void Build();
    void Show(int result, const char* completion, bool writing);
    void Classify();
    void Run(TlvDigitalPointOperations::Command command);

    DigitalPointSnapshot m_snapshot;
    TlvHorizontalListControl* m_list = nullptr;
};
