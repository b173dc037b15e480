#pragma once
// "Configure I/O Points", tree form, for units built of module positions: one row per module
// position and, under each configured module, one row per channel, plus one for each point the
// unit holds on a channel beyond the module's (no point is hidden). Modules are added, changed
// and removed (through "Add Module"), points added, edited, deleted and moved, and analog
// inputs calibrated. Every command writes the store at once; Close stores nothing more.
//
// The dialog works on the unit copy its opener hands in and re-reads it from the store after an
// add or a move; when the store cannot supply it again the dialog keeps the copy it holds. The
// opener takes back whatever copy the dialog holds when it closes.
//
// Each row carries its node data: module or point row, the module definition id (-1 a free
// position or channel, -2 a position the shared rack's partner takes), the module position or
// point index, and the slot's type mask. Keys 1 to 6 switch the column lines, row lines and
// full-row selection on and off.

#include <memory>

#include "app/TlvSelkinDialog.h"
#include "framework/objects/TlvTypeMask.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TlvIoPoint;
class TlvIoUnit;
class TlvPartnerUnits;

class TlvDlgConfigurePoint2 : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kTree = 4001, kExpandAll = 4002, kCollapseAll = 4003, kAdd = 4004, kModify = 4005, kDelete = 4006,
        kAutoAdd = 4007, kMoveTo = 4008, kType = 4012, kCalibrate = 4013, kName = 4014, kClose = 1,
    };
    struct Node {
        bool isModule = false;
        int id = -1;
        int index = -1;
        TlvTypeMask mask;
    };

    TlvDlgConfigurePoint2(DialogServices& app, int unitId, std::unique_ptr<TlvIoUnit> unit,
                          QWidget* parent = nullptr);
    ~TlvDlgConfigurePoint2() override;

    // The unit copy the dialog holds (the opener deletes it).
    std::unique_ptr<TlvIoUnit> TakeUnit();
    const TlvIoUnit* Unit() const { return m_unit.get(); }
    QTreeWidget* Tree() const { return m_tree; }
    static Node NodeOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* FindModuleNode(int modulePosition) const;
    QTreeWidgetItem* FindPointNode(int pointIndex) const;
    bool ColumnLines() const { return m_columnLines; }
    bool RowLines() const { return m_rowLines; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnMoveTo();
    void OnCalibrate();
    void ExpandAll();
    void CollapseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LineDelegate;

    void BuildControls();
    void FillTree();
    // (Re)builds a module row and its channel rows.
    void BuildModule(QTreeWidgetItem* item, int modulePosition, const TlvPartnerUnits& partners);
    void RebuildModule(int modulePosition);
    // (Re)builds a point row; false when the index gets no row (a point without a module).
    bool BuildPoint(QTreeWidgetItem* item, int pointIndex);
    // (Re)builds a point row; a free channel beyond the module's channels loses its row (the
    // item is deleted then).
    void RebuildPoint(QTreeWidgetItem* item);
    void UpdateButtons();
    void SelectNode(bool module, int index);
    void ReloadUnit();
    bool IsModuleEmpty(int modulePosition) const;
    std::unique_ptr<TlvIoPoint> RowPoint(const Node& node) const;
    void NotifyParent(int unitId);

    int m_unitId;
    std::unique_ptr<TlvIoUnit> m_unit;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_type = nullptr;
    bool m_columnLines = true;
    bool m_rowLines = true;
};
