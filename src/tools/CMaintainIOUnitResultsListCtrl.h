#pragma once
// The results list of the I/O Unit Maintenance dialog: one column of rows in groups, a header
// row (the command's text, blue) followed by detail rows that begin with blanks: one row per
// address (grey) and the file-name rows of Read Filenames (default colour).
//
// The column is as wide as the list or as its longest row, whichever is wider: a row is never
// cut, and the list scrolls sideways only for a row longer than the list is wide.
//
// A detail row may follow a transfer engine: the row owns it and keeps the command that started
// it; the engine is deleted when the row stops following it or goes.

#include <memory>
#include <string>
#include <vector>

#include "controls/TlvListViewControl.h"

class TlvTransferEngine;

class CMaintainIOUnitResultsListCtrl : public TlvListViewControl {
public:
    static constexpr std::uint32_t kHeaderColour = 0x00FF0000;  // RGB 0, 0, 255 as 0x00BBGGRR
    static constexpr std::uint32_t kDetailColour = 0x00808080;  // RGB 128, 128, 128
    static constexpr std::uint32_t kDefaultColour = 0x00000000;

    explicit CMaintainIOUnitResultsListCtrl(QWidget* parent = nullptr);
    ~CMaintainIOUnitResultsListCtrl() override;

    // Appends a row and scrolls it into view; its index.
    int AddResultRow(const std::string& text, std::uint32_t colour);
    // Inserts a row at index (file names below their address row).
    void InsertResultRow(int index, const std::string& text, std::uint32_t colour);
    // Inserts rows of one colour at index in one batch (the names a listing found).
    void InsertResultRows(int index, const std::vector<std::string>& texts, std::uint32_t colour);
    // Removes rows first .. first + count - 1 (their engines go with them).
    void RemoveRows(int first, int count);
    void RemoveAllRows();

    std::string RowText(int row) const;
    // Sets the row's text; false (nothing redrawn) when it is already that text.
    bool SetRowText(int row, const std::string& text);
    static bool IsHeaderText(const std::string& text) { return !text.empty() && text[0] != ' '; }

    // The row follows the engine (it owns it from now on); command: the command that started it.
    void Follow(int row, std::unique_ptr<TlvTransferEngine> engine, int command);
    // The engine the row follows, or null.
    TlvTransferEngine* EngineAt(int row) const;
    int CommandAt(int row) const;
    // The row no longer follows its engine; the engine is deleted.
    void StopFollowing(int row);
    // How many rows follow an engine.
    int FollowingCount() const;

    // Removes every group none of whose detail rows follows an engine.
    void ClearCompleted();
    // The selected rows' texts, each but the list's last row followed by CR LF.
    std::string SelectedText() const;
    void SelectAllRows();

protected:
    // The list's width changed (the window, a scroll bar coming or going): the column follows.
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Widens the column to a row's width; without one, fits it to the widest kept row width.
    // Never narrower than the list.
    void FitColumn(int rowWidth = -1);
    // The width the row's text needs, as the list lays it out.
    int MeasureRow(int row) const;

    struct RowData {
        std::unique_ptr<TlvTransferEngine> engine;
        int command = -1;
        int width = 0;  // the row's measured width, kept so a changed text is measured once
    };
    std::vector<RowData> m_rows;  // parallel to the list's rows
};
