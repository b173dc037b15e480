#pragma once
// The base of the program's dialogs. It keeps, per user, the dialog's placement and the column
// widths of its lists (group "Dialogs", one value per name: placement "left,top,right,bottom"
// of the dialog's own area in screen pixels, as the main window keeps its own, widths "w0,w1,..."), shows the dialog's help topic on F1 and on its Help
// button (control 57670), reports focus moves between its controls, walks its controls with
// Tab in the order they are laid out (lists never keep the focus) and closes on Escape as
// QDialog does (as its Cancel or Close button), and offers ReadFromDevice,
// through which the Inspect window and the Read/Refresh buttons ask for a fresh read.
//
// A configuration dialog restores its placement and its lists' widths when first shown and
// saves them once when it is finished or destroyed. A pane (a child widget of the Inspect
// window) keeps its lists' widths, never a placement, and reads the device when first shown. Controls are found by their ids (object
// names "c<id>").

#include <QDialog>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/DialogDefinition.h"
#include "framework/text/TlvTalvaneString.h"

class DialogServices;
class QBoxLayout;
class QKeyEvent;
class QPushButton;

class TlvSelkinDialog : public QDialog {
public:
    static constexpr const char* kSettingsGroup = "Dialogs";
    static constexpr int kHelpButtonId = 57670;

    // List kinds of the column-width operations.
    static constexpr int kListViewControl = 0;  // TlvListViewControl (records the widths too)
    static constexpr int kTreeList = 1;         // a tree with columns
    static constexpr int kPlainList = 2;        // any other list or table with a header

    TlvSelkinDialog(DialogServices& app, const DialogDefinition& spec, DialogMode mode = DialogMode::Configuration,
                    QWidget* parent = nullptr);
    ~TlvSelkinDialog() override;

    DialogServices& App() const { return m_app; }
    const DialogDefinition& Spec() const { return m_spec; }
    DialogMode Mode() const { return m_mode; }
    bool IsPane() const { return m_mode == DialogMode::Pane; }

    // The dialog's help topic; 0: none.
    virtual std::uint32_t GetHelpContextId() const { return m_spec.helpId; }
    // A control's help topic; 0: none.
    virtual std::uint32_t GetControlHelpId(int /*controlId*/) const { return 0; }
    // The input focus moved to another control of the dialog.
    virtual void OnControlFocus(int /*controlId*/) {}
    // Shows the dialog's topic; false when it has none.
    virtual bool ShowHelp();
    // Reads the dialog's area(s) from the device and shows the result.
    virtual void ReadFromDevice() {}
    // True while the user has edits that a read would overwrite (the auto-refresh waits).
    virtual bool HasPendingEdits() const { return false; }

    // Column widths of a list: false when the control is missing or is not of the kind, has
    // no columns, or (restore) nothing is stored. A stored text sets the leading columns it
    // has numbers for; a piece without digits gives 0.
    bool RestoreColumnWidths(int controlId, const TlvTalvaneString& valueName, int listKind);
    bool SaveColumnWidths(int controlId, const TlvTalvaneString& valueName, int listKind);
    // Placement: a stored rectangle that fails the one placement check of every window (on no
    // screen, larger than the screen shows) leaves the dialog centred where it opened (and such
    // a placement is not rewritten unless the dialog was moved or resized); a fixed-size dialog
    // takes only the position. cascade shifts the position by one caption height.
    bool RestoreWindowPlacement(const TlvTalvaneString& valueName, bool cascade = false);
    // Nothing is written while minimised or maximised. rect: the rectangle to store instead of
    // the window's own.
    bool SaveWindowPlacement(const TlvTalvaneString& valueName, const QRect* rect = nullptr);

    // Places a control, or sizes the dialog, in dialog units of the dialog's font.
    void PlaceInDialogUnits(QWidget* control, int x, int y, int width, int height) const;
    void ResizeInDialogUnits(int width, int height);

    // Adds the closing row to a layout: the default button (id 1, okText) accepting, Cancel
    // (id 2) rejecting and, with help, Help (kHelpButtonId). Returns the default button.
    QPushButton* AddClosingButtons(QBoxLayout* layout, bool help = true, const QString& okText = QStringLiteral("OK"));
    // Adds the closing row of a dialog that stores as it goes: Close (id 1, default, accepts)
    // and Help, on the left.
    void AddCloseRow(QBoxLayout* layout);

    // Lists whose widths the base restores on first show and saves when finished.
    void AddPersistentList(int controlId, const char* valueName, int listKind);

    // Finishing the dialog stores its placement and widths (once).
    void done(int result) override;

    int LastFocusedControl() const { return m_lastFocused; }
    // Makes a control the last focused one, so that focusing it reports no move.
    void SetLastFocusedControl(int controlId) { m_lastFocused = controlId; }
    bool UsedPlacementFallback() const { return m_placementFallback; }
    QRect InitialWindowRect() const { return m_initialRect; }

protected:
    // Runs once, when the dialog is first shown and before stored settings are restored.
    virtual void OnInitDialog() {}

    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab walk the window's controls as they are laid out, top to bottom and left
    // to right; a pane leaves it to the window it is in.
    bool focusNextPrevChild(bool next) override;
    // Ctrl+Tab and Ctrl+Shift+Tab that no control took move on as Tab does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct PersistentList {
        int controlId;
        std::string valueName;
        int kind;
    };

    void OnFocusChanged(QWidget* now);
    void SaveSettingsOnce();

    DialogServices& m_app;
    DialogDefinition m_spec;
    DialogMode m_mode;
    std::vector<PersistentList> m_lists;
    int m_lastFocused = -1;
    QRect m_initialRect;
    bool m_placementFallback = false;
    bool m_initialised = false;
    bool m_saved = false;
    QMetaObject::Connection m_focusConnection;
};
