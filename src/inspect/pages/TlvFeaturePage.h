#pragma once
// The base of the feature pages: one class per device feature serves as the modal configuration
// dialog on the tag database (mode fixed at construction) and as a pane of the Inspect window.
// A page is its row table (FeatureRows.h) and a working object (FeatureWork.h); the base does
// the rest: the Address / Description / Value list, Refresh and Apply (pane), OK, Cancel and
// "Used" (configuration), building, showing and gathering the rows, the enabling rule, and the
// read and write flows as device jobs through the host (FeatureFlows.h).
//
// Jobs: the page gathers and checks on the GUI thread, the job works on a copy of the working
// object, and a copy that was read successfully becomes the working object. Gathering starts from
// the working object and parses only the rows with an edit mark; one bad text refuses the whole
// write (nothing is sent, the edits stay). Secret rows show the mask, are typed anew with masked
// echo, and keep the typed text in the page (wiped when the page goes).
//
// Indexed pages (one instance of an indexed area at a time) add the number combo above the list:
// it lists "%d", and "%d *" for the instances in use, is refilled by ShowValues after every
// successful read and write (in pane mode; marks only from a complete presence scan) and selects
// the current number (PageState::index). A choice gathers the edits into the instance being left
// where the page says so, then reads the new number.
//
// Pane mode: Cancel and Esc close the Inspect window (Esc in an open cell editor only ends the
// edit). The auto-refresh skips its tick while edits are pending (HasPendingEdits).
//
// See README.md in this folder for how a page is declared.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "inspect/TlvInspectHost.h"
#include "inspect/engine/FeatureFlows.h"
#include "inspect/engine/FeatureWork.h"
#include "inspect/engine/pages/FeatureRows.h"

class DeviceJobRunner;
class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TlvHorizontalListControl;

namespace platform {
class HostResolver;
}

namespace feature {
// What a device job of a page needs from the Inspect window, taken on the GUI thread: access
// settings, job dialogs, the connection, the clock (the real one when null) and whether the
// refusal warning is still to be shown.
FeatureDevice CaptureFeatureDevice(TlvInspectHost& host, platform::Clock* clock);
// Runs a flow as a job of the host's worker on the device captured now; done gets its result on
// the GUI thread, after a -26 result was noted so the refusal warning is not shown again for the
// device. False when the job did not start.
bool StartFlowJob(TlvInspectHost& host, QObject* pane, platform::Clock* clock,
                  std::function<FeatureFlowResult(const FeatureDevice&)> flow,
                  std::function<void(const FeatureFlowResult&)> done);
}  // namespace feature

// The control ids of a page's template.
struct FeaturePageIds {
    int list = 0;
    int refresh = 0;  // "&Refresh" (pane) / "Read" (configuration, hidden)
    int apply = 0;    // "&Apply" (pane) / "Write" (configuration, hidden)
    int used = 0;     // "Used" (configuration)
};

// What a page's configuration mode shows: the rows in the list with "Used", OK and Cancel; or a
// form of boxes the page lays out itself (UnitObjectForm.h), with no list. A pane is the list.
enum class ConfigurationLayout { Rows, OwnForm };

class TlvFeaturePage : public TlvSelkinDialog {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // host: the Inspect window in pane mode, null in configuration mode. unitId: the owner id of
    // the working objects.
    TlvFeaturePage(DialogServices& app, const DialogDefinition& spec, DialogMode mode, QWidget* parent,
                   TlvInspectHost* host, int unitId, const FeaturePageIds& ids,
                   ConfigurationLayout layout = ConfigurationLayout::Rows);
    ~TlvFeaturePage() override;

    // --- the page operations
    void BuildRows();
    // The rows whose shown address is not their field's (FeatureRowTable::AddressFaults); none
    // without rows.
    std::vector<std::string> RowAddressFaults();
    void ShowValues();
    // Gathers the edited rows into a copy of the working object; false with the refusal (caption
    // and reason) when a text is refused. The copy's modified mark is set when its values differ.
    bool GatherValues(std::unique_ptr<FeatureWork>& gathered, feature::GatherOutcome& outcome);
    // Apply's first step: says a write is being attempted and gathers the rows. A refusal goes to
    // the status line, nothing is sent and the edits stay; false then. The copy writes only what
    // the last read got or the user typed (CMM_Base::SetWritesAnsweredOnly); the rows left out
    // for that are named by WithNotReadNote.
    bool GatherForWrite(std::unique_ptr<FeatureWork>& gathered, feature::GatherOutcome& outcome);
    // A written-and-read status with the rows the last Apply left out because the read did not
    // get them ("...; not read, so not written: CONFIGURATION"); the status alone when none.
    std::string WithNotReadNote(std::string status) const;
    // Enables the list and the write button when success is set or clearOnFailure is not;
    // otherwise disables both and empties the Value column.
    void EnableControls(bool success, bool clearOnFailure);
    void ReadFromDevice() override;
    // Apply of a pane; a page whose write differs from the common flow replaces it.
    virtual void OnApply();
    bool HasPendingEdits() const override;
    // The number combo's choice (indexed pages).
    void OnSelchangeNumber();

    // --- state, for tests and derived pages
    TlvHorizontalListControl* List() const { return m_list; }
    // "&Apply" (pane) / "Write" (configuration): a page that forbids writing disables it in
    // OnControlsEnabled.
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* ApplyButton() const { return m_apply; }
    CMM_Base& WorkingArea() { return m_work->Area(); }
    FeatureWork& Working() { return *m_work; }
    const std::vector<feature::ShownRow>& ShownRows() const { return m_rows; }
    // The shown row of a declared caption (blanks ignored); -1 when not shown.
    int RowOf(const std::string& caption) const;
    TlvInspectHost* Host() const { return m_host; }
    int UnitId() const { return m_unitId; }
    void SetClock(platform::Clock* clock) { m_clock = clock; }
    QComboBox* NumberCombo() const { return m_number; }
    // The working object of a number: the one on show, or one kept for a number left (pages
    // with a working object per number); null when the number has none yet.
    FeatureWork* InstanceWork(int number);
    int CurrentNumber() const { return m_state.index; }
    void SetResolver(platform::HostResolver* resolver) { m_resolver = resolver; }

public:
    void reject() override;
    void accept() override;
    // Closing while names are looked up waits for the look-up without holding the window's
    // thread: the dialog stays up, busy, and finishes once the name service has answered.
    void done(int result) override;

protected:
    void SetTable(feature::FeatureRowTable table);
    void SetWork(std::unique_ptr<FeatureWork> work) { m_work = std::move(work); }
    // An object a device job read becomes the working object, its answered marks with it.
    void ReplaceWork(std::shared_ptr<FeatureWork> work) { m_work = std::move(work); }
    feature::FeatureFlowSetup& Flow() { return m_flow; }
    // Runs a name look-up on the dialog's own worker; done runs with its result on the GUI thread
    // unless the dialog was closed meanwhile. False while one still runs.
    bool StartNameJob(std::function<int(const JobContext&)> job, std::function<void(int)> done);
    bool NameJobRunning() const;
    // Pane rows that depend on what the device answered are built after each successful read.
    void SetRowsDependOnAnswers(bool depend) { m_rowsDependOnAnswers = depend; }
    // Such rows are rebuilt after a write's read-back too, unless the page says otherwise.
    void SetRowsRebuiltByWrite(bool rebuilt) { m_rowsRebuiltByWrite = rebuilt; }
    void SetColumnWidths(int address, int description, int value);
    // The list's column widths are kept under this name (none: not kept).
    void SetListName(const char* name);
    feature::PageState& State() { return m_state; }
    // Controls of a derived page below the list.
    QVBoxLayout* ExtraArea() const { return m_extra; }
    // A page without rows (a text report) puts its control where the list stands; the list
    // stays, hidden and empty.
    void ReplaceList(QWidget* widget);
    // The column of Refresh and Apply beside the list (a pane's further buttons go below them).
    QVBoxLayout* ButtonColumn() const { return m_buttons; }
    // Configuration mode: the row of "Used", OK and Cancel (null in a pane).
    QHBoxLayout* ButtonRow() const { return m_buttonRow; }
    // What the device job needs, captured now.
    feature::FeatureDevice CaptureDevice() const;
    // Notes a -26 result so the refusal warning is not shown again for this device.
    void NoteResult(int code, const TlvInspectHost::Connection& connection);
    // A message box on the GUI thread.
    void Box(const std::string& text, platform::MessageIcon icon);
    // A text that gathering refused: the status line of a pane, a warning box in configuration
    // mode (which has no status line).
    void ShowRefusal(const feature::GatherOutcome& outcome);

    // --- indexed pages
    // Adds the label and the number combo above the list; the current number is State().index.
    void SetNumberCombo(int comboId, const char* label);
    // The numbers the combo lists (0 .. count - 1) and those in use (empty: no marks).
    struct NumberList {
        int count = 0;
        std::vector<bool> inUse;
        int firstLabel = 0;  // the text of number 0 (pages that count from 1)
    };
    virtual NumberList Numbers() { return {}; }
    // A page on a module position: the combo lists the positions 0 .. positions - 1 at once and
    // opens (pane) on the Inspect window's selected module, position 0 when that is past the
    // last. A choice gathers the edits into the module left, makes the new number the window's
    // selected module, then reads it. State().module and State().index are the position.
    void SetModuleCombo(int comboId, const char* label, int positions = 16);
    // Each number keeps its own working object, made on first use; without this one working
    // object serves every number.
    void SetInstanceWork(std::function<std::unique_ptr<FeatureWork>(int number)> make) {
        m_makeInstance = std::move(make);
    }
    // Whether a change of number first gathers the edits into the instance being left.
    void SetGatherOnSwitch(bool gather) { m_gatherOnSwitch = gather; }
    // The number chosen, before it is read (the working object is the new number's).
    virtual void OnNumberChosen(int /*number*/) {}
    // A read or a write-back made a new working object; called before the rows are built.
    virtual void OnWorkReplaced() {}
    // A read ended (after its status text); succeeded as the flow counts it.
    virtual void OnReadFinished(bool /*succeeded*/) {}
    // An edit of a row that notifies went into the working object and was shown.
    virtual void OnNotifiedEdit() {}
    // An edit of a notifying row (the shown row) went into the working object, before anything
    // is shown again: the page may derive further values from it (a format's preset settings).
    virtual void OnNotifiedValue(int /*row*/) {}
    // An edit of a notifying row rebuilds and shows every row (the default), or rewrites only
    // that row's Value text: a figure derived beside the value, the other rows left as they stand.
    void SetNotifyShowsEditedRowOnly(bool only) { m_notifyShowsRowOnly = only; }
    // A read (not a write's read-back) finished: after the working object was replaced on
    // success, before the rows are built and the controls enabled.
    virtual void OnReadResult(const feature::FeatureFlowResult& /*result*/) {}
    // Called at the end of ShowValues (controls beside the list that show values too) and of
    // EnableControls with whether the list is now enabled (they empty with the Value column).
    virtual void OnValuesShown() {}
    virtual void OnControlsEnabled(bool /*enabled*/) {}
    // Configuration mode: the "Used" check box (null in a pane).
    QCheckBox* UsedBox() const { return m_used; }

    // Checks between gathering and the write (pane) or the store (configuration); false with the
    // text to show.
    virtual bool CheckBeforeWrite(CMM_Base& /*gathered*/, std::string& /*text*/) { return true; }
    virtual bool CheckBeforeStore(CMM_Base& /*gathered*/, std::string& /*text*/) { return true; }
    // The question of a single-object page when its modified object is not marked "Used".
    virtual std::string UnusedQuestion() const { return {}; }

    void OnInitDialog() override;
    // A configuration form of the page's own: the base made no list, and OK is the page's.
    bool HasOwnForm() const { return m_list == nullptr; }
    // The host name look-ups: the one set, else the system's.
    platform::HostResolver& Resolver() const;

private:
    void StartRead();
    void OnReadDone(std::shared_ptr<FeatureWork> copy, const feature::FeatureFlowResult& result);
    void OnWriteDone(std::shared_ptr<FeatureWork> copy, const feature::FeatureFlowResult& result);
    void OnRowNotified(int row);
    // The question of a pane's number choice that would drop unapplied edits.
    std::string SwitchQuestion() const;
    // The gathered values and answered marks into the working object.
    void TakeGathered(const FeatureWork& gathered);
    void WipeSecrets();
    void FitTextColumns();
    void FillNumbers();
    std::vector<feature::CellEdit> EditedCells(std::string* notLatin1Caption) const;
    // Configuration OK after gathering (and resolving): the question, the check, the store.
    void AcceptGathered(std::unique_ptr<FeatureWork> gathered);

    TlvInspectHost* m_host;
    int m_unitId;
    FeaturePageIds m_ids;
    std::shared_ptr<const feature::FeatureRowTable> m_table;
    std::shared_ptr<FeatureWork> m_work;
    feature::FeatureFlowSetup m_flow;
    feature::PageState m_state;
    std::vector<feature::ShownRow> m_rows;
    std::map<int, std::string> m_secrets;  // shown row -> the text typed (Latin-1 bytes)
    bool m_rowsDependOnAnswers = false;
    bool m_rowsRebuiltByWrite = true;
    bool m_gatheredByNotify = false;  // a notify row's edit went into the working object
    std::vector<std::string> m_notRead;  // what the last Apply's gather found unread (headings, rows)
    bool m_notifyShowsRowOnly = false;
    platform::Clock* m_clock = nullptr;
    platform::HostResolver* m_resolver = nullptr;
    std::function<std::unique_ptr<FeatureWork>(int)> m_makeInstance;
    std::map<int, std::shared_ptr<FeatureWork>> m_instances;  // the numbers not on show
    bool m_gatherOnSwitch = false;
    int m_modulePositions = 0;  // a page on a module position: the positions it lists

    TlvHorizontalListControl* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_used = nullptr;
    QVBoxLayout* m_extra = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QVBoxLayout* m_buttons = nullptr;
    // Configuration mode: resolves names typed in address rows off the GUI thread.
    std::unique_ptr<DeviceJobRunner> m_nameJobs;
    std::optional<int> m_closeAfterNames;  // the result of a close asked for during a look-up
    QVBoxLayout* m_main = nullptr;
    QHBoxLayout* m_top = nullptr;
    QLabel* m_numberLabel = nullptr;
    QComboBox* m_number = nullptr;
};
