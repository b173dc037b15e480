#pragma once
// The base of the lists whose cells are edited in place: the name/value list and the editable
// multi-column list. It owns the one item delegate that creates a cell editor (CInPlaceEdit,
// the hexadecimal or binary TlvOverwriteField, CInPlaceIP, CInPlaceDropdown, CInPlaceList) over a
// cell, places it 4 pixels in from the cell's left edge, and hands the accepted text back to the
// list (FinishEdit). An editor ends on Enter (accepted), Esc (cancelled: nothing changes), Tab, a
// click elsewhere and any loss of focus, also to another application (accepted). Up and Down in
// an edit box, and in the edit field of a drop-down, accept the text and move the list's
// selection one row. The list's own notifications go out once the editor has closed.
//
// A left click on a cell tells cellActivated(row) before anything else; a click beside every
// row does nothing. The context menu and Ctrl+C offer "Copy" (the row's cells joined with
// "  |  "; a cell marked with SetCopiedAsMask gives the fixed mask instead of its text) and
// "Copy Address" (the eight digits of the row's "Address" cell, greyed without such a column).
// Taking the scroll bars first takes the focus, which ends an open editor.
//
// Edit marks: the list keeps, per cell, the text the dialog last filled in (FillItemText,
// ResetEditMarks). A cell is edited when its text now differs from that, whoever changed it.

#include <QStringList>
#include <QTableWidget>
#include <QAbstractItemDelegate>
#include <QPointer>
#include <functional>
#include <vector>

class QMenu;
class TlvCellEditDelegate;

class TlvCellEditList : public QTableWidget {
    Q_OBJECT
public:
    // The context menu "List Edit" and its commands; the texts come from the string table.
    static constexpr unsigned kListEditMenu = 138;
    static constexpr unsigned kCopyCommand = 32809;
    static constexpr unsigned kCopyAddressCommand = 32810;
    // Control ids of the editors (their object names "c<id>").
    static constexpr int kTextEditorId = 9876;
    static constexpr int kHexEditorId = 9877;
    static constexpr int kIpEditorId = 9878;
    static constexpr int kBinaryEditorId = 9879;

    explicit TlvCellEditList(QWidget* parent = nullptr);
    ~TlvCellEditList() override;

    // Inserts a column (0 .. column count) with its heading; cells follow its alignment.
    // Returns the column's index, -1 for a position outside the list.
    virtual int InsertColumn(int column, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft, int width = 100);
    // Inserts a row at row (beyond the end: appended) with the label in column 0; returns its index.
    int InsertItem(int row, const QString& label);
    void DeleteAllItems() { setRowCount(0); }

    // A change of a cell's text by the dialog (it counts for the edit marks); false when the
    // cell does not exist.
    bool SetItemText(int row, int column, const QString& text);
    // The dialog fills in a cell (after a read): the text becomes the cell's unedited text.
    bool FillItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    // Every cell's current text becomes its unedited text.
    void ResetEditMarks();
    bool IsCellEdited(int row, int column) const;

    // Check boxes in column 0 of rows inserted afterwards; an accepted edit that changes a
    // cell's text ticks its row.
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    bool HasCheckBoxes() const { return m_checkBoxes; }
    void SetRowChecked(int row, bool checked);
    bool IsRowChecked(int row) const;

    // The first selected row, -1 when none.
    int GetFirstSelectedRow() const;
    // The row under a point of the viewport, and its column (a point on the line between two
    // columns counts for the left one); -1 when no row is there.
    int HitTestCell(const QPoint& point, int* column) const;
    // The column headed exactly "Address", -1 when there is none.
    int FindAddressColumn() const;

    // A secret the list shows in clear (it names its row): Copy puts the fixed mask in place of
    // the cell's text, so it never reaches the clipboard; an empty cell copies as empty.
    void SetCopiedAsMask(int row, int column);

    void OnCopy();
    void OnCopyAddress();
    // The "List Edit" menu; the caller owns it.
    QMenu* CreateContextMenu();

    // The open cell editor, or null.
    QWidget* CurrentEditor() const { return m_editor; }
    // Ends the open cell editor with its text accepted, as a click beside it would.
    void AcceptOpenEditor();
    // The text colour of a cell; invalid for the list's default colours.
    virtual QColor CellTextColour(int row, int column) const;
    // Whether a cell is drawn as a drop-down (its text 6 pixels in, an arrow on its right).
    virtual bool ShowsDropArrow(int row, int column) const;

Q_SIGNALS:
    void cellActivated(int row);

protected:
    enum class EditorKind { None, Text, Hex, Binary, Ipv4, Dropdown, HexDropdown, List };
    struct EditorRequest {
        EditorKind kind = EditorKind::None;
        int parameter = -1;      // text: maximum length; hexadecimal and binary: field width
        QString text;            // the editor's initial text
        bool typed = false;      // started by the typed character that is its text
        QStringList choices;     // drop-downs
        int preselected = -1;    // drop-down list
        bool dropAtOnce = false; // drop-downs
        int shift = 0;           // pixels the editor starts further right
        bool masked = false;     // text: a secret, typed with masked echo
    };

    // Opens the editor over the cell (the row scrolled into view). False when the cell does not
    // exist, is narrower than 5 pixels, or the request opens nothing (no kind, a drop-down
    // without choices, an address that is not valid).
    bool OpenEditor(int row, int column, const EditorRequest& request);
    // A notification to send once the open editor has closed.
    void Notify(std::function<void()> notification);
    void SelectAndFocusRow(int row);

    // A left click hit the cell (after the default selection handling).
    virtual void CellClicked(int row, int column) = 0;
    // A printable character was typed in the list.
    virtual void CharacterTyped(QChar c) = 0;
    // An editor over the cell ended with the text accepted.
    virtual void FinishEdit(int row, int column, const QString& text) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TlvCellEditDelegate;

    QTableWidgetItem* EnsureItem(int row, int column);
    QWidget* CreateEditor(QWidget* parent, const QModelIndex& index);
    QRect EditorGeometry(const QModelIndex& index, const QWidget* editor) const;
    QString EditorText(const QWidget* editor) const;
    void CommitEditor(const QModelIndex& index, const QString& text);
    void FlushNotifications();

    TlvCellEditDelegate* m_delegate;
    bool m_checkBoxes = false;
    bool m_opening = false;            // OpenEditor is asking the view for an editor
    EditorRequest m_request;           // the open (or opening) editor's request
    QPointer<QWidget> m_editor;
    int m_move = 0;                    // rows to move the selection by once the editor closed
    std::vector<std::function<void()>> m_notifications;
};
