#pragma once
// "Configure PID Loops": every PID loop position of one I/O unit, one row per position, whether
// a loop stands there or not. Loops are added, edited, deleted and moved up or down from here;
// every command writes the store at once and Close stores nothing more. Only units whose type
// has PID loop positions are offered.
//
// A position shows the first loop of the loop list stored there; loops stored at a position
// beyond the unit's count are not shown. A row holds its loop's id or -1 when free, and that
// alone decides what is free. After an add the next free position (wrapping to the top) is
// selected, or the new loop's row when none is left. A loop that something refers to cannot be
// deleted. A deletion tells the opening "Configure I/O Units" dialog (unitReferenceCountChanged).

#include <memory>
#include <string>
#include <vector>

#include "dialogs/units/TlvUnitPositionListDialog.h"
#include "model/TlvPidLoop.h"

class TlvDlgConfigurePID : public TlvUnitPositionListDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kUnitCombo = 1751, kList = 1752, kAdd = 1753, kModify = 1754, kDelete = 1755, kAutoAdd = 1756,
        kMoveTo = 1757, kUp = 1759, kType = 1760, kDown = 1761,
    };
    static constexpr const char* kSelectToModify = "Please select a PID loop to modify.\n";
    static constexpr const char* kSelectToDelete = "Please select a PID loop to delete.\n";
    static constexpr const char* kStillReferenced = TlvPidLoop::kStillReferencedText;

    // selectLoopId: the loop whose row is selected at start; -1 selects the first row.
    TlvDlgConfigurePID(DialogServices& app, int unitId, int selectLoopId, QWidget* parent = nullptr);
    ~TlvDlgConfigurePID() override;

    void FillPositions(int selectRow) override;
    void OnAutoAdd() override;
    void OnMoveTo() override;

protected:
    void OnAddCommand() override;
    void OnModifyCommand() override;
    void OnDeleteCommand() override;
    void OnMoveSelected(bool backwards) override;
    bool CanMove(int row) const override;
    // Tab from the list by the selected row: a free row to "&Add...", a loop to the arrows while
    // a position is free, else to "&Modify..."; Shift+Tab to the unit combo.
    std::vector<int> TabTargets(bool back) const override;
    bool UnknownTypeAfterChange() const override { return true; }

private:
    int PositionCount() const;
    std::unique_ptr<TlvPidLoop> ReadLoop(int loopId) const;
    // The cells of a position with its loop or free.
    std::vector<std::string> RowTexts(const TlvPidLoop* loop, int position) const;
    std::string SourceText(std::int32_t source, std::uint32_t reference) const;
    int RowOf(int loopId) const;
    // Runs the editor; the id of the loop stored, -1 when nothing was.
    int RunEditor(bool add, int position, int loopId);
    void MarkModified();
    void FocusList();
};
