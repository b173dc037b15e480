#pragma once
// The Inspect window's pane for the configuration record of one point: module and point
// pickers and the fields the device supports in a name/value list, the suitable ones editable
// in place; "&Apply" writes the edited fields and reads the area back. The device work is
// TlvPointConfigOperations', run as jobs of the host.

#include <QStringList>

#include "inspect/engine/TlvPointConfigOperations.h"
#include "inspect/TlvPointPane.h"

class TlvHorizontalListControl;

class TlvDlgInspectPointConfig : public TlvPointPane {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListName = "Point Config Settings List";

    TlvDlgInspectPointConfig(DialogServices& app, TlvInspectHost* host, QWidget* parent = nullptr);

    void ReadFromDevice() override;
    const PointConfigSnapshot& Snapshot() const { return m_snapshot; }
    // The row of that kind (and coefficient); -1 when the list has none.
    int RowOf(PointConfigRowKind kind, int coefficient = 0) const;

protected:
    void OnInitDialog() override;

private:
    void Build();
    void ShowRead(int result);
    void FillRows();
    void EnableList(bool valid, bool clear);
    void RowEdited(int row, const QString& text);
    void Apply();

    PointConfigSnapshot m_snapshot;
    std::vector<PointConfigRow> m_rows;
    std::string m_currentCurve;

    QStringList m_watchdogChoices{QStringLiteral("Enabled"), QStringLiteral("Disabled")};
    QStringList m_moduleChoices;
    QStringList m_pointTypeChoices;
    QStringList m_curveChoices;

    TlvHorizontalListControl* m_list = nullptr;
};
