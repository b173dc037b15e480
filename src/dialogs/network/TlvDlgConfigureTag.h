#pragma once
// "Configure Memory Map Tags" (template 5601): the memory-map tags of one I/O unit, one row each
// (Address, Value, Type, Description; the row's item datum is the unit id). Add and Modify run
// the tag editor (TlvDlgEditTag) through the dialog registry; Delete removes every selected row.
// The rows are the dialog's working copy: OK after a change replaces the unit's listed tags by
// the rows' tags (memmaptags::StoreRows: untouched rows keep their stored tag exactly) and marks
// the document modified; OK without a change and Cancel leave the tag database alone.

#include <vector>

#include "app/TlvListCommandDialog.h"
#include "model/MemMapTagRows.h"

class TlvDlgConfigureTag : public TlvListCommandDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 5602, kAddId = 5603, kModifyId = 5604, kDeleteId = 5605, kOkId = 1, kCancelId = 2 };

    TlvDlgConfigureTag(DialogServices& app, int unitId, QWidget* parent = nullptr);
    ~TlvDlgConfigureTag() override;

    bool IsModified() const { return m_modified; }
    const std::vector<memmaptags::Row>& Rows() const { return m_rows; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void accept() override;

protected:
    void OnInitDialog() override;
    unsigned RowState(int row) const override;
    void OnAddCommand() override { OnAdd(); }
    void OnModifyCommand() override { OnModify(); }
    void OnDeleteCommand() override { OnDelete(); }

private:
    enum : unsigned { kOneRowSelected = kFirstDialogState };

    // Runs the editor; false when it was cancelled.
    bool Edit(memmaptags::Entry& entry, bool add);
    void ShowRow(int row);

    int m_unitId;
    bool m_modified = false;
    std::vector<memmaptags::Row> m_rows;  // in list order
};
