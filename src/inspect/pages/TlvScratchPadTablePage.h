#pragma once
// The base of the scratch-pad table pages (32-bit integers, floats, 64-bit integers, strings):
// one class per table serves as the modal configuration dialog on the tag database and as a pane
// of the Inspect window. A page is a declaration (ScratchPadPageDeclaration): the element table
// of the core (model/TlvScratchPadTable.h), texts, widths, the view control.
//
// The list is a table view over the page's own model (up to 10,240 rows; texts are made when a
// row is drawn): column 0 " %d" with the row's check box ("Used" / "Apply"), "Address", for
// strings "Length", "Value". A click on a value, or a character typed on a selected row, opens
// the shared in-place editor of the view (text, hexadecimal, binary). An accepted text that
// differs from the cell's ticks the row; a text that does not parse in its view is refused at
// once (the pane's status line, a box in configuration mode) and the cell keeps its value.
// "Copy" and "Copy Address" as in the other lists.
//
// Pane: reads and writes run the feature pages' flows (ReadFlow, WriteFlow) as jobs on the Inspect
// window's worker, on a copy of the table; the page commits an open editor and captures the
// ticked elements first. The top row survives reads,
// writes and view changes. The auto-refresh waits while a row is ticked (an edited value ticks
// its row), a cell editor is open or Clear All was used since the last read (HasPendingEdits).
// Configuration: OK keeps the ticked elements, asking first about modified elements that are not
// ticked.

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "inspect/TlvInspectHost.h"
#include "inspect/engine/FeatureFlows.h"
#include "model/TlvScratchPadTable.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class ScratchPadTableModel;
class ScratchPadTableView;

struct ScratchPadPageIds {
    int list = 0;
    int refresh = 0;  // "&Refresh" (pane) / "Read" (configuration, hidden)
    int apply = 0;    // "&Apply" (pane) / "Write" (configuration, hidden)
    int clearAll = 0;
    int selectAll = 0;
    int unselectAll = 0;
    int view = 0;  // the view combo or "View As Hex"; 0: none
};

// The ids of a page's controls, numbered on from base in the order above.
constexpr ScratchPadPageIds ScratchPadIdsFrom(int base) {
    return {base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
}

struct ScratchPadPageDeclaration {
    enum class ViewControl { None, Combo, HexCheck };

    scratchpad::Kind kind = scratchpad::Kind::Integers;
    const char* readArea = "";        // "<readArea> area last read at %c"
    const char* writtenArea = "";     // "<writtenArea> area last written and read at %c"
    const char* elementName = "";     // refusals name "<elementName> <number>"
    const char* unusedQuestion = "";  // its "%s" takes the numbers
    std::vector<int> widths;          // per column, in pixels
    ViewControl viewControl = ViewControl::None;
    ScratchPadPageIds ids;
};

class TlvScratchPadTablePage : public TlvSelkinDialog {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    TlvScratchPadTablePage(DialogServices& app, const DialogDefinition& spec, const ScratchPadPageDeclaration& page,
                           DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
    ~TlvScratchPadTablePage() override;

    // --- the page operations
    void BuildRows();
    void ShowValues();
    void EnableControls(bool success, bool clearOnFailure);
    void ReadFromDevice() override;
    void OnApply();
    bool HasPendingEdits() const override;
    // An accepted edit of a row's value (the editor's text); refused texts keep the value.
    void OnValueEdited(int row, const QString& text);
    void OnSelectAll();
    void OnUnselectAll();
    void OnClearAll();
    void SetView(int view);

    // --- state, for tests and the view
    TlvScratchPadTable& Table() { return *m_table; }
    const ScratchPadPageDeclaration& Declaration() const { return m_page; }
    QTableView* List() const;
    int CurrentView() const { return m_viewMode; }
    int RowCount() const;
    int ValueColumn() const;
    QString CellText(int row, int column) const;
    QString ValueText(int row) const { return CellText(row, ValueColumn()); }
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);
    int TopRow() const;
    void ScrollToTop(int row);
    void SetClock(platform::Clock* clock) { m_clock = clock; }
    TlvInspectHost* Host() const { return m_host; }
    // Commits the open cell editor, if any.
    void CommitOpenEditor();
    // The editor kind of the value cells: 1 text, 2 hexadecimal, 3 binary.
    int EditorKind() const;

    void reject() override;
    void accept() override;

protected:
    // The view a page opens in, and where a changed view goes (the Inspect window, the
    // application).
    virtual int InitialView() const { return scratchpad::kDecimal; }
    virtual void ViewChanged(int /*view*/) {}

    void OnInitDialog() override;

private:
    friend class ScratchPadTableModel;

    // The read and write flows' texts and success codes of this table.
    feature::FeatureFlowSetup FlowSetup() const;
    void OnReadDone(const std::shared_ptr<TlvScratchPadTable>& copy, const feature::FeatureFlowResult& result);
    void OnWriteDone(const std::shared_ptr<TlvScratchPadTable>& copy, const feature::FeatureFlowResult& result);
    void TakeRead(const TlvScratchPadTable& copy);
    void Refuse(int element, const std::string& reason);
    void FitColumns();

    ScratchPadPageDeclaration m_page;
    TlvInspectHost* m_host;
    int m_unitId;
    std::unique_ptr<TlvScratchPadTable> m_table;
    std::vector<std::uint8_t> m_ticked;
    int m_viewMode = scratchpad::kDecimal;
    int m_savedTop = 0;
    bool m_clearedSinceRead = false;  // Clear All since the last read (its rows are not ticked)
    platform::Clock* m_clock = nullptr;

    ScratchPadTableModel* m_model = nullptr;
    ScratchPadTableView* m_view = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_apply = nullptr;
    QComboBox* m_viewCombo = nullptr;
    QCheckBox* m_viewHex = nullptr;
};
