#pragma once
// The open tag database. The data lives in the application's store; the document creates and
// clears it, reads and writes the file, runs the checks that precede saving, and keeps the
// path, the title (with "*" while modified), the modified and data-changed flags, the tree its
// window shows and that window. At most one exists at a time (CTalvaneMorvDocTemplate).

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <string>

#include "framework/objects/TlvSelkinObject.h"
#include "framework/objects/TlvTypeMask.h"

class CTalvaneMorvTree;
class DialogServices;
class TlvTextReportFactory;


class CTalvaneMorvDoc : public QObject {
    Q_OBJECT
public:
    // The module definition of the generic digital point, which cannot be saved.
    static constexpr int kGenericDigitalPoint = 699;

    // reports: where the reader's import errors go; null: nowhere.
    explicit CTalvaneMorvDoc(DialogServices& services, TlvTextReportFactory* reports = nullptr);
    ~CTalvaneMorvDoc() override;
    CTalvaneMorvDoc(const CTalvaneMorvDoc&) = delete;
    CTalvaneMorvDoc& operator=(const CTalvaneMorvDoc&) = delete;

    // A new database under the chosen path (nothing is written until the first save): the
    // store's lists are made and the tree will be filled. The last directory becomes the
    // path's folder.
    bool OnNewDocument(const std::string& path);
    // Reads the file (of the tag database extension; the template checked it exists) into the
    // store's new lists; import errors go to their own report window. False when the reader
    // fails; the caller then closes the document.
    bool OnOpenDocument(const std::string& path);
    // Empties the store (lists and every feature array) and closes the document's window.
    void OnCloseDocument();
    // Asked before the document closes: true when it may close.
    bool SaveModified();
    void SetModifiedFlag(bool modified);
    bool IsModified() const { return m_modified; }
    // What the configuration dialogs call after a change: modified, and the data-changed flag.
    void NoteDataChanged();
    bool GetDataChanged() const { return m_dataChanged; }

    // The checks and the write: 1 saved, 0 not saved (the user was told why).
    int SaveTagDatabase(const std::string& path);
    int SaveTagDatabaseAs();

    // --- commands of the document's window
    void OnFileSave() { SaveTagDatabase(m_path); }
    void OnFileSaveAs() { SaveTagDatabaseAs(); }
    bool CanSendConfiguration() const;
    void OnSendConfiguration();

    const std::string& GetPathName() const { return m_path; }
    // Sets the path; with addToRecent it enters the recent-file list.
    void SetPathName(const std::string& path, bool addToRecent);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);

    CTalvaneMorvTree* GetTree() const { return m_tree; }
    void SetTree(CTalvaneMorvTree* tree) { m_tree = tree; }
    TlvTreeItem GetDocumentNode() const { return m_documentNode; }
    void SetDocumentNode(TlvTreeItem node) { m_documentNode = node; }
    bool NeedsFill() const { return m_needsFill; }
    void ClearNeedsFill() { m_needsFill = false; }

    QMdiSubWindow* GetWindow() const { return m_window; }
    void SetWindow(QMdiSubWindow* window) { m_window = window; }

    // Hooks the configuration dialogs call; they accept everything.
    void OnObjectRemoved(const TlvSelkinObject*) {}
    int CheckItemPosition(const TlvTypeMask&, int, int) { return 0; }
    int CheckItemName(const std::string&, const TlvTypeMask&) { return 0; }

    // The file name without folder and extension.
    static std::string TitleOf(const std::string& path);

Q_SIGNALS:
    // The title or the modified flag changed.
    void changed();
    // The database was read from or saved under that path (the recent-file list takes it).
    void pathUsed(const std::string& path);
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private:
    // The checks before saving; false when the save must not go on.
    bool HasGenericDigitalPoint() const;
    bool DuplicateAddressesRefused();
    void ShowTitle();

    DialogServices& m_services;
    TlvTextReportFactory* m_reports;
    std::string m_path;
    std::string m_title;
    bool m_modified = false;
    bool m_dataChanged = false;
    bool m_needsFill = false;
    CTalvaneMorvTree* m_tree = nullptr;
    TlvTreeItem m_documentNode = nullptr;
    QPointer<QMdiSubWindow> m_window;
};
