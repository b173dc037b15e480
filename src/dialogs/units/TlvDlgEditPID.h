#pragma once
// "Add PID Loop" / "Edit PID Loop": one PID loop at a position of an I/O unit. The input and
// the setpoint come from an analog point of the unit, from the host (an initial value) or from
// another current-kind loop's output (the file can name no other); the output goes to an analog output or a time-proportional digital
// output of the unit, or stays with the host. Choosing an output point sets the clamps to its
// range (0 to 100 for a time-proportional output) and both changes to 0. The input, setpoint
// and output combos stand for the entry their text names (letter case ignored, as names are
// looked up), chosen or typed; a text that names no entry is refused at OK.
//
// The dialog edits a copy. OK checks every value in one fixed order and stops at the first
// refusal (nothing stored, the entries kept); an edit that changes nothing stores nothing (a
// loop of the older kind keeps its kind; one that is changed is stored as the current kind once
// the user agrees to lose the values only the older kind keeps, and No stores nothing). A
// number box whose text is still the one it was filled with keeps the stored value bit for bit
// (seven digits do not carry every float: EditValidators.h). A new loop gets a new id, a tree
// node and one reference on its unit, and the opener given as owner hears
// unitReferenceCountChanged. A pending item template asking for a loop gives the new loop
// its name and receives the stored loop's id and name.

#include <QComboBox>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "framework/objects/TlvTypeMask.h"

class TlvDataExchange;
class TlvPidLoop;

class TlvDlgEditPID : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kOk = 1, kCancel = 2,
        kName = 1801, kInputSource = 1802, kInput = 1803, kInputLow = 1804, kInputHigh = 1805, kInputInitial = 1806,
        kInputLowLabel = 1807, kInputHighLabel = 1808, kOutput = 1809, kLowerClamp = 1810, kUpperClamp = 1811,
        kScanRate = 1812, kSetpointSource = 1813, kSetpoint = 1814, kSetpointInitial = 1815, kGain = 1820,
        kIntegral = 1821, kDerivative = 1822, kMaxChange = 1823, kMode = 1824, kEnable = 1825, kSecurity = 1826,
        kDescription = 1828, kInputInitialLabel = 1829, kSquareRoot = 1830, kSetpointInitialLabel = 1831,
        kFeedForward = 1845, kOutputSource = 1848, kAlgorithm = 1849, kFeedForwardGain = 1850, kMinChange = 1851,
        kForceOutput = 1854, kUnderRange = 1855, kOverRange = 1856, kManualOutOfRange = 1857,
        kUnderRangeLabel = 1858, kOverRangeLabel = 1859, kInitOnDownload = 2217, kInitOnRun = 2218,
    };
    static constexpr const char* kEnterName = "Please enter a name for the PID Loop";
    static constexpr const char* kNameExists = "This PID Loop name already exists.";
    static constexpr const char* kNameLetter =
        "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers,\nand "
        "underscores may be used.\n";

    // owner: the window told of an added loop (may be null). loopId: -1 when adding.
    TlvDlgEditPID(DialogServices& app, QWidget* parent, QWidget* owner, bool add, int unitId, int position,
                  int loopId);
    ~TlvDlgEditPID() override;

    // After OK: the id of the loop stored.
    int LoopId() const { return m_loopId; }

    void accept() override;

private:
    // What the input and the setpoint rows share.
    struct SourceRow {
        int sourceCombo, itemCombo, initialEdit, initialLabel;
        const char* initialText;   // the initial value's label in refusals
        const char* pointMissing;  // "I/O Point" without a point
        const char* loopMissing;   // "PID Output" without a loop
        int* id;                   // the chosen point or loop
        float* initial;            // the host's initial value
    };
    struct OutputEntry {
        TlvTypeMask kind;
        int id;
    };

    void BuildControls();
    void LoadStartValues();
    void ShowValues();
    QComboBox* Combo(int id) const;
    QLineEdit* LineEdit(int id) const;
    bool Checked(int id) const;
    static void FillFixed(QComboBox* combo, const std::vector<std::pair<const char*, int>>& entries, int value);

    // Fills the input or setpoint names of the row's source and selects the current id. With no
    // entry of that id, takeFirst selects the first entry; otherwise nothing is selected and the
    // id becomes -1, so that a stored reference that names nothing is not replaced unseen.
    void FillItemCombo(const SourceRow& row, bool takeFirst);
    void ShowSourceControls(const SourceRow& row);
    void OnSourceChanged(const SourceRow& row);
    void FillOutputCombo();
    void ShowOutputControls();
    void ApplyOutputPointDefaults(bool apply);
    void OnOutputChanged();

    // The entry of a name combo that OK takes: the one its text names, whatever entry was chosen
    // before; -1 when the text names none. kAsLoaded: nothing was chosen and nothing typed, so
    // the reference stays as the dialog loaded it.
    static constexpr int kAsLoaded = -2;
    int ShownEntry(int comboId) const;
    // The source step of OK for the input or the setpoint; bounds of the host's value.
    bool ReadSource(const SourceRow& row, std::int32_t& source, std::uint32_t& reference, float low, float high);
    bool ReadOutput(TlvPidLoop& loop);
    bool Unchanged(const TlvPidLoop& loop) const;
    bool StoreLoop(TlvPidLoop& loop);
    void Refuse(const char* text, int focusControl, bool selectAll = false);

    QWidget* m_owner;
    bool m_add;
    int m_unitId;
    std::uint8_t m_position;
    int m_loopId;
    std::unique_ptr<TlvPidLoop> m_stored;  // editing: the loop as stored when opened
    std::unique_ptr<TlvPidLoop> m_values;  // the values the controls start from
    std::unique_ptr<TlvDataExchange> m_exchange;
    std::string m_name;
    std::string m_description;
    int m_security = 0;
    int m_inputId = -1;
    int m_setpointId = -1;
    float m_inputInitial = 0.0f;
    float m_setpointInitial = 0.0f;
    TlvTypeMask m_outputKind;
    int m_outputId = -1;
    std::vector<OutputEntry> m_outputs;
    SourceRow m_inputRow;
    SourceRow m_setpointRow;
};
