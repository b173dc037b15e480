#pragma once
// The base of the dialogs that list items (units, points, PID loops) and run commands on one of
// them. A dialog declares its list's columns as a table and its buttons' enabling as a table of
// row states; the base keeps the remembered row, handles the list's keys and double clicks, and
// restores and saves placement and column widths under the value names of its DialogDefinition
// (placement name, first list name).
//
// The remembered row is the row the commands act on, not the list's live selection. It is taken
// from the list's first selected row (-1 when none) when the list loses the focus, on every key
// press in the list and on a double click; the commands set it themselves. Selection changes, a
// click in the list and the list getting the focus update the buttons.
//
// Keys in the list: Delete runs the delete command; Tab and Shift+Tab leave the list for the
// controls the dialog routes them to (TabTargets, which may follow the selected row), else for
// the next and previous control as laid out; Enter and Esc act as in the dialog (close it). A
// double click on no row runs the add command, on a row whose item datum is not -1 the modify
// command (a dialog may choose otherwise).

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/TlvSelkinDialog.h"

class QBoxLayout;

class TlvListViewControl;

class TlvListCommandDialog : public TlvSelkinDialog {
public:
    struct Column {
        unsigned titleId;  // the title's text number
        const char* title;
        int cell;          // which of the row's texts the column shows
    };
    // Row-state bits: the base knows the first; dialogs add their own from kFirstDialogState on.
    static constexpr unsigned kRowSelected = 1u;
    static constexpr unsigned kFirstDialogState = 2u;
    // A control enabled when the selected row has every bit of needs.
    struct ButtonRule {
        int controlId;
        unsigned needs;
    };

    int RememberedRow() const { return m_rememberedRow; }
    TlvListViewControl* List() const { return m_list; }
    // Enables the buttons from the list's current selection.
    void UpdateButtons();

protected:
    TlvListCommandDialog(DialogServices& app, const DialogDefinition& spec, int listId, std::vector<Column> columns,
                         QWidget* parent);

    // A command button beside the list; without a handler the button does nothing.
    struct CommandButton {
        int id;
        const char* text;
        std::function<void()> handler;
    };
    // Adds the command buttons (not auto-default) to the column, in order.
    void AddCommandButtons(QBoxLayout* column, std::initializer_list<CommandButton> buttons);

    void SetButtonRules(std::vector<ButtonRule> rules) { m_rules = std::move(rules); }
    // Makes the columns over the list's width (equal widths, the last takes the remainder).
    void CreateColumns();
    // Another column table, for the next CreateColumns.
    void SetColumnTable(std::vector<Column> columns) { m_columns = std::move(columns); }
    // Inserts a row of the texts (one per cell the columns name) at row; false when refused.
    bool InsertRow(int row, const std::vector<std::string>& texts, int itemData);
    // Appends rows of texts with their item data in one batch (a list of many rows fills at
    // once); a row the list refuses is left out (false then), the others are added.
    bool AppendRows(const std::vector<std::pair<std::vector<std::string>, int>>& rows);
    void RememberRow(int row) { m_rememberedRow = row; }
    void RememberSelectedRow();
    // The item datum of the remembered row; -1 when there is none.
    int RememberedItem() const;

    // The states of a row (the list's selected row, never -1); the base gives kRowSelected.
    virtual unsigned RowState(int row) const;
    virtual void OnAddCommand() {}
    virtual void OnModifyCommand() {}
    virtual void OnDeleteCommand() {}
    // A double click on the row (-1: below the rows), after the row was remembered.
    virtual void OnListDoubleClick(int row);
    // The controls Tab (back: Shift+Tab) moves the focus to from the list, tried in order: the
    // first that is shown and enabled takes it. None of them (or none given): the next control
    // as laid out, so that the focus never stays in the list.
    virtual std::vector<int> TabTargets(bool /*back*/) const { return {}; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the focus to the first usable control of TabTargets; false when none is.
    bool FocusTabTarget(bool back);

    TlvListViewControl* m_list;
    std::vector<Column> m_columns;
    std::vector<ButtonRule> m_rules;
    int m_rememberedRow = -1;
};
