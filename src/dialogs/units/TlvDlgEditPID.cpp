/*
 * Adds or edits a PID loop of one I/O unit: name, description, the input, setpoint and output
 * sources, ranges, clamps, tuning and out-of-range options. LoadStartValues fills m_values and the
 * reference members from the stored loop or from new-loop defaults; the constructor then fills the
 * fixed and item combos and shows the values. Changing a source refills that row, and picking an
 * output point replaces the clamps with the point's scale. accept builds a fresh loop, runs kSteps
 * in order (later bounds read earlier values), and stores through StoreLoop only when the loop
 * differs from the stored one.
 */
#include "dialogs/units/TlvDlgEditPID.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cctype>

#include "app/DialogServices.h"
#include "app/EditValidators.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/FitComboDropWidth.h"
#include "controls/TextCodec.h"
#include "controls/TlvAlphaNumericEditControl.h"
#include "controls/TlvComboBox.h"
#include "dialogs/units/TlvUnitPositionListDialog.h"
#include "model/IoUnitChecks.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"

namespace {

// One limit for the name box and for the edit part of each item combo.
constexpr int kMaxName = 50;
// Description limit applied by the data exchange.
constexpr int kMaxDescription = 127;
constexpr std::uint32_t kTimeProportionalOutput = 0x10000u;  // word 0 of a digital point's kind

// The largest floats short of the limits: what an entry may be at most.
const float kLo = std::bit_cast<float>(0xFF7FFFFDu);
const float kHi = std::bit_cast<float>(0x7F7FFFFDu);

// A bound of an OK step: a constant or a value read by an earlier step.
enum class Bound { Lo, Hi, Zero, ScanMax, InputLow, InputHigh, LowerClamp, MinChange, Span };

// Resolves a bound against the loop being filled, so it sees whatever earlier steps stored.
// Example: with clamps 0 and 100 already read, the minimum and maximum change must lie in 0..100.
float BoundValue(Bound bound, const TlvPidLoop& loop) {
    switch (bound) {
    case Bound::Lo: return kLo;
    case Bound::Hi: return kHi;
    case Bound::Zero: return 0.0f;
    case Bound::ScanMax: return 4294967.0f;
    case Bound::InputLow: return loop.inputLowRange;
    case Bound::InputHigh: return loop.inputHighRange;
    case Bound::LowerClamp: return loop.outputLowerClamp;
    case Bound::MinChange: return loop.outputMinChange;
    // Not negative once reached, because the upper-clamp step already refused an upper clamp below
    // the lower one.
    case Bound::Span: return loop.outputUpperClamp - loop.outputLowerClamp;
    }
    // Only reached for a value outside the enum.
    return 0.0f;
}

// The steps of OK in their order. A step without an edit reads a source or the algorithm.
enum class Read { Float, InputSource, SetpointSource, OutputSource, Algorithm };
// One OK step: how it reads, the edit and message label of a float read, bounds resolved when the
// step runs, and the loop member a float goes into (null for the other reads).
struct OkStep {
    Read read;
    int edit;
    const char* label;
    Bound minimum, maximum;
    float TlvPidLoop::*into;
};
using D = TlvDlgEditPID;
// Order matters: a bound naming a loop member must follow the step that reads it. Input low comes
// before high, both before the input source (a host input's initial value is bounded by them),
// lower clamp before upper, clamps before changes and forced values, minimum change before
// maximum. ShowValues also walks this table to fill the float edits.
constexpr OkStep kSteps[] = {
    {Read::Float, D::kScanRate, "The scan rate", Bound::Zero, Bound::ScanMax, &TlvPidLoop::scanRate},
    {Read::Float, D::kInputLow, "The input's lower clamp", Bound::Lo, Bound::Hi, &TlvPidLoop::inputLowRange},
    {Read::Float, D::kInputHigh, "The input's upper clamp", Bound::InputLow, Bound::Hi, &TlvPidLoop::inputHighRange},
    {Read::InputSource, 0, nullptr, Bound::Lo, Bound::Hi, nullptr},
    {Read::SetpointSource, 0, nullptr, Bound::Lo, Bound::Hi, nullptr},
    {Read::Float, D::kLowerClamp, "The output's lower clamp", Bound::Lo, Bound::Hi, &TlvPidLoop::outputLowerClamp},
    {Read::Float, D::kUpperClamp, "The output's upper clamp", Bound::LowerClamp, Bound::Hi,
     &TlvPidLoop::outputUpperClamp},
    {Read::Float, D::kMinChange, "The output's minimum change", Bound::Zero, Bound::Span,
     &TlvPidLoop::outputMinChange},
    {Read::Float, D::kMaxChange, "The output's maximum change", Bound::MinChange, Bound::Span,
     &TlvPidLoop::outputMaxChange},
    // The forced values are bounded by the span, not by the clamps.
    {Read::Float, D::kUnderRange, "The output's forced value when the input is under-range", Bound::Zero,
     Bound::Span, &TlvPidLoop::outputUnderRangeValue},
    {Read::Float, D::kOverRange, "The output's forced value when the input is over-range", Bound::Zero, Bound::Span,
     &TlvPidLoop::outputOverRangeValue},
    {Read::OutputSource, 0, nullptr, Bound::Lo, Bound::Hi, nullptr},
    {Read::Float, D::kGain, "The gain", Bound::Lo, Bound::Hi, &TlvPidLoop::gain},
    {Read::Float, D::kIntegral, "The integral", Bound::Lo, Bound::Hi, &TlvPidLoop::integral},
    {Read::Float, D::kDerivative, "The derivative", Bound::Lo, Bound::Hi, &TlvPidLoop::derivative},
    {Read::Algorithm, 0, nullptr, Bound::Lo, Bound::Hi, nullptr},
    {Read::Float, D::kFeedForwardGain, "The feed forward gain", Bound::Lo, Bound::Hi, &TlvPidLoop::feedForwardGain},
    {Read::Float, D::kFeedForward, "The feed forward", Bound::Lo, Bound::Hi, &TlvPidLoop::feedForwardInitial},
};

// Each entry's data equals its row, so the combo's index (which ReadSource and ReadOutput read)
// gives the same code as its data.
const std::vector<std::pair<const char*, int>> kInputSources{{"I/O Point", 0}, {"Host", 1}, {"PID Output", 2}};
const std::vector<std::pair<const char*, int>> kOutputSources{{"I/O Point", 0}, {"Host", 1}};
const std::vector<std::pair<const char*, int>> kModes{{"Auto", 0}, {"Manual", 1}};
// Data are not in row order, so this combo is read by data, never by index.
const std::vector<std::pair<const char*, int>> kAlgorithms{
    {"Velocity (Type C)", 5}, {"ISA", 6}, {"Parallel", 7}, {"Interacting", 8}, {"Velocity (Type B - Obsolete)", 1},
    {"ISA (Obsolete)", 2}, {"Parallel (Obsolete)", 3}, {"Interacting (Obsolete)", 4}};

// Compares characters after tolower, so "abc" sorts before "ABD", and a prefix sorts first ("Tank"
// before "tank2").
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

struct Named {
    std::string name;
    int value;
};
// Entries of a sorted combo box: by name, ignoring letter case.
void SortByName(std::vector<Named>& entries) {
    // Stable: names equal but for case keep the order they were found in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Named& a, const Named& b) { return LessIgnoringCase(a.name, b.name); });
}

}  // namespace

const DialogDefinition TlvDlgEditPID::kSpec{904, 0, "Edit PID Loop", "Edit PID", {}, 7001, false};

// m_loopId is -1 when adding. The two SourceRow members bind each row's control ids, messages and
// the members it reads and writes, so one set of functions serves both input and setpoint.
TlvDlgEditPID::TlvDlgEditPID(DialogServices& app, QWidget* parent, QWidget* owner, bool add, int unitId,
                             int position, int loopId)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_owner(owner),
      m_add(add),
      m_unitId(unitId),
      m_position(static_cast<std::uint8_t>(position)),
      m_loopId(add ? -1 : loopId),
      m_inputRow{kInputSource, kInput, kInputInitial, kInputInitialLabel, "The input's initial value",
                 "Please select a valid I/O point for the input.", "Please select a valid PID loop for the input.",
                 &m_inputId, &m_inputInitial},
      m_setpointRow{kSetpointSource, kSetpoint, kSetpointInitial, kSetpointInitialLabel,
                    "The setpoint's initial value", "Please select a valid I/O point for the setpoint.",
                    "Please select a valid PID loop for the setpoint.", &m_setpointId, &m_setpointInitial} {
    // Start values come first: FillFixed selects by m_values, and the item combos select by the
    // row ids filled here.
    LoadStartValues();
    BuildControls();
    setWindowTitle(QString::fromLatin1(m_add ? "Add PID Loop" : "Edit PID Loop"));
    FillFixed(Combo(kMode), kModes, m_values->mode);
    FillFixed(Combo(kInputSource), kInputSources, m_values->inputSource);
    // Runs after the source combo is filled, because it reads that combo's current data.
    ShowSourceControls(m_inputRow);
    // An edited loop shows a reference that resolves to nothing as no selection.
    FillItemCombo(m_inputRow, m_add);
    FillFixed(Combo(kSetpointSource), kInputSources, m_values->setpointSource);
    ShowSourceControls(m_setpointRow);
    FillItemCombo(m_setpointRow, m_add);
    FillFixed(Combo(kOutputSource), kOutputSources, m_values->outputSource);
    ShowOutputControls();
    // Filled after the output source, because its defaults apply only to a point source.
    FillOutputCombo();
    FillFixed(Combo(kAlgorithm), kAlgorithms, m_values->algorithm);
    FitComboDropWidth(Combo(kAlgorithm));
    // Last step: it loads the exchange and all edits, and enables the forced-value edits from the
    // check box it sets.
    ShowValues();
}

TlvDlgEditPID::~TlvDlgEditPID() = default;

// If an edited loop's id fetches nothing, or no PID loop, m_stored stays null and new-loop
// defaults are used.
void TlvDlgEditPID::LoadStartValues() {
    if (!m_add) {
        std::unique_ptr<TlvSelkinItem> item;
        App().IoUnitData().GetItemById(item, m_loopId, TlvModelMasks::kPidLoops);
        m_stored = CIoUnitData::As<TlvPidLoop>(std::move(item));
    }
    if (m_stored) {
        // m_values is the copy the controls show. m_stored stays as fetched, for the unchanged
        // test and as the base of OK.
        m_values = std::make_unique<TlvPidLoop>(*m_stored);
        m_name = m_stored->GetName().str();
        m_description = m_stored->GetDescription().str();
        m_security = m_stored->GetSecurity();
        // A host source's reference holds the initial value, read through AsFloat. Any other
        // source's reference is an item id.
        const auto reference = [](std::int32_t source, std::uint32_t value, int& id, float& initial) {
            if (source == TlvPidLoop::kFromHost) initial = TlvPidLoop::AsFloat(value);
            else id = static_cast<int>(value);
        };
        reference(m_stored->inputSource, m_stored->input, m_inputId, m_inputInitial);
        reference(m_stored->setpointSource, m_stored->setpoint, m_setpointId, m_setpointInitial);
        // Only a point output has a kind and id to select; otherwise both keep their initial
        // values.
        if (m_stored->outputSource == TlvPidLoop::kFromPoint) {
            m_outputKind = m_stored->outputTypeMask;
            m_outputId = m_stored->outputPointId;
        }
        return;
    }
    // A new loop's start values.
    m_values = std::make_unique<TlvPidLoop>(1, &App().ModelContext());
    TlvPidLoop& v = *m_values;
    v.inputSource = v.setpointSource = v.outputSource = TlvPidLoop::kFromPoint;
    v.inputHighRange = 10.0f;
    v.scanRate = 1.0f;
    v.gain = 1.0f;
    v.algorithm = 5;
    v.mode = 0;
    v.communicationEnabled = 1;
    v.initializeOn = 1;
    // An add started from a pending new item with a name offers that name.
    if (const TlvSelkinItem* pending = App().Store().GetPendingNewItem();
        m_add && pending != nullptr && !pending->GetName().str().empty())
        m_name = pending->GetName().str();
}

QComboBox* TlvDlgEditPID::Combo(int id) const { return static_cast<QComboBox*>(FindControl(this, id)); }
QLineEdit* TlvDlgEditPID::LineEdit(int id) const { return static_cast<QLineEdit*>(FindControl(this, id)); }
// Unlike Combo and LineEdit, a missing control reads as unchecked here.
bool TlvDlgEditPID::Checked(int id) const {
    const auto* button = static_cast<const QAbstractButton*>(FindControl(this, id));
    return button != nullptr && button->isChecked();
}

void TlvDlgEditPID::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // Only labels given an id get one, because only those are later shown, hidden or enabled by
    // id.
    auto label = [](QWidget* parent, const char* text, int id = -1) {
        auto* made = new QLabel(QString::fromLatin1(text), parent);
        return id < 0 ? made : WithId(made, id);
    };
    auto edit = [](QWidget* parent, int id) {
        auto* made = WithId(new QLineEdit(parent), id);
        made->setMinimumWidth(80);
        return made;
    };
    // A combo box whose edit part takes names: no blanks, at most 50 characters.
    auto nameCombo = [](QWidget* parent, int id) {
        auto* combo = WithId(new QComboBox(parent), id);
        // The TlvComboBox built on the combo enforces the no-blanks and length rules in its edit
        // part.
        auto* field = new TlvComboBox(combo);
        field->SetAllowSpaces(false);
        field->setMaxLength(kMaxName);
        combo->setMinimumWidth(180);
        return combo;
    };

    auto* top = new QGridLayout;
    auto* name = WithId(new TlvAlphaNumericEditControl(this), kName);
    name->setMaxLength(kMaxName);
    top->addWidget(label(this, "&Name:"), 0, 0);
    top->addWidget(name, 0, 1);
    top->addWidget(label(this, "&Description:"), 1, 0);
    top->addWidget(edit(this, kDescription), 1, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* input = new QGroupBox(QStringLiteral("Input"), this);
    auto* inputGrid = new QGridLayout(input);
    inputGrid->addWidget(label(input, "&Input:"), 0, 0);
    inputGrid->addWidget(WithId(new QComboBox(input), kInputSource), 0, 1);
    inputGrid->addWidget(nameCombo(input, kInput), 1, 1);
    inputGrid->addWidget(label(input, "Initial Value:", kInputInitialLabel), 2, 0);
    inputGrid->addWidget(edit(input, kInputInitial), 2, 1);
    inputGrid->addWidget(WithId(new QCheckBox(QStringLiteral("Square Root"), input), kSquareRoot), 3, 1);
    inputGrid->addWidget(label(input, "Low Range:", kInputLowLabel), 4, 0);
    inputGrid->addWidget(edit(input, kInputLow), 4, 1);
    inputGrid->addWidget(label(input, "High Range:", kInputHighLabel), 5, 0);
    inputGrid->addWidget(edit(input, kInputHigh), 5, 1);
    left->addWidget(input);
    auto* setpoint = new QGroupBox(QStringLiteral("Setpoint"), this);
    auto* setpointGrid = new QGridLayout(setpoint);
    setpointGrid->addWidget(label(setpoint, "&Setpoint:"), 0, 0);
    setpointGrid->addWidget(WithId(new QComboBox(setpoint), kSetpointSource), 0, 1);
    setpointGrid->addWidget(nameCombo(setpoint, kSetpoint), 1, 1);
    setpointGrid->addWidget(label(setpoint, "Initial Value:", kSetpointInitialLabel), 2, 0);
    setpointGrid->addWidget(edit(setpoint, kSetpointInitial), 2, 1);
    left->addWidget(setpoint);
    auto* tuning = new QGroupBox(QStringLiteral("Tuning"), this);
    auto* tuningGrid = new QGridLayout(tuning);
    tuningGrid->addWidget(label(tuning, "Scan &Rate:"), 0, 0);
    tuningGrid->addWidget(edit(tuning, kScanRate), 0, 1);
    tuningGrid->addWidget(label(tuning, "sec."), 0, 2);
    tuningGrid->addWidget(label(tuning, "&Gain:"), 1, 0);
    tuningGrid->addWidget(edit(tuning, kGain), 1, 1);
    tuningGrid->addWidget(label(tuning, "Tune I:"), 2, 0);
    tuningGrid->addWidget(edit(tuning, kIntegral), 2, 1);
    tuningGrid->addWidget(label(tuning, "Tune D:"), 3, 0);
    tuningGrid->addWidget(edit(tuning, kDerivative), 3, 1);
    tuningGrid->addWidget(label(tuning, "Algorithm:"), 4, 0);
    tuningGrid->addWidget(WithId(new QComboBox(tuning), kAlgorithm), 4, 1, 1, 2);
    tuningGrid->addWidget(label(tuning, "&Mode:"), 5, 0);
    tuningGrid->addWidget(WithId(new QComboBox(tuning), kMode), 5, 1, 1, 2);
    left->addWidget(tuning);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* output = new QGroupBox(QStringLiteral("Output"), this);
    auto* outputGrid = new QGridLayout(output);
    outputGrid->addWidget(label(output, "&Output:"), 0, 0);
    outputGrid->addWidget(WithId(new QComboBox(output), kOutputSource), 0, 1);
    outputGrid->addWidget(nameCombo(output, kOutput), 1, 1);
    outputGrid->addWidget(label(output, "Lower &Clamp:"), 2, 0);
    outputGrid->addWidget(edit(output, kLowerClamp), 2, 1);
    outputGrid->addWidget(label(output, "Upper C&lamp:"), 3, 0);
    outputGrid->addWidget(edit(output, kUpperClamp), 3, 1);
    outputGrid->addWidget(label(output, "Min Change:"), 4, 0);
    outputGrid->addWidget(edit(output, kMinChange), 4, 1);
    outputGrid->addWidget(label(output, "Max Change:"), 5, 0);
    outputGrid->addWidget(edit(output, kMaxChange), 5, 1);
    outputGrid->addWidget(label(output, "When the input is out of range:"), 6, 0, 1, 2);
    outputGrid->addWidget(
        WithId(new QCheckBox(QStringLiteral("Switch to manual mode when input goes out of range"), output),
               kManualOutOfRange),
        7, 0, 1, 2);
    auto* force = WithId(
        new QCheckBox(QStringLiteral("Force output when input is out of range (auto mode only)"), output), kForceOutput);
    outputGrid->addWidget(force, 8, 0, 1, 2);
    outputGrid->addWidget(label(output, "Output value when input is under-range:", kUnderRangeLabel), 9, 0);
    outputGrid->addWidget(edit(output, kUnderRange), 9, 1);
    outputGrid->addWidget(label(output, "and over-range:", kOverRangeLabel), 10, 0);
    outputGrid->addWidget(edit(output, kOverRange), 10, 1);
    right->addWidget(output);
    auto* feed = new QGroupBox(QStringLiteral("Feed Forward"), this);
    auto* feedGrid = new QGridLayout(feed);
    feedGrid->addWidget(label(feed, "Initial:"), 0, 0);
    feedGrid->addWidget(edit(feed, kFeedForward), 0, 1);
    feedGrid->addWidget(label(feed, "Gain:"), 1, 0);
    feedGrid->addWidget(edit(feed, kFeedForwardGain), 1, 1);
    right->addWidget(feed);
    right->addStretch(1);
    middle->addLayout(right);
    layout->addLayout(middle);

    // Kept in the loop but not offered: communication, initialisation and security.
    auto* enable = WithId(new QCheckBox(QStringLiteral("Ena&ble communication"), this), kEnable);
    auto* onRun = WithId(new QRadioButton(QStringLiteral("Initialize on strategy &run"), this), kInitOnRun);
    auto* onDownload =
        WithId(new QRadioButton(QStringLiteral("&Initialize on strategy download"), this), kInitOnDownload);
    auto* security = WithId(new QSpinBox(this), kSecurity);
    security->setRange(0, 3);
    // These stay real controls: ShowValues sets them from the loop and accept reads them back, so
    // communication, initialisation and security pass through OK unchanged.
    for (QWidget* hidden : std::initializer_list<QWidget*>{enable, onRun, onDownload, security}) {
        hidden->hide();
        hidden->setEnabled(false);
    }

    AddClosingButtons(layout);

    // Only name, description and security go through the exchange. The float edits are read and
    // bounded by kSteps at OK.
    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    m_exchange->Text(kName, m_name, kMaxName);
    m_exchange->Text(kDescription, m_description, kMaxDescription);
    m_exchange->Integer(kSecurity, m_security, 0, 3);

    // Each lambda captures a pointer to a member row, valid for the dialog's life. A source change
    // refills its row, and an item pick writes its id straight into the row's member.
    for (const SourceRow* row : {&m_inputRow, &m_setpointRow}) {
        connect(Combo(row->sourceCombo), &QComboBox::currentIndexChanged, this, [this, row] { OnSourceChanged(*row); });
        connect(Combo(row->itemCombo), &QComboBox::currentIndexChanged, this, [this, row](int index) {
            // A cleared combo reports index -1, which leaves the id alone.
            if (index >= 0) *row->id = Combo(row->itemCombo)->itemData(index).toInt();
        });
    }
    connect(Combo(kOutputSource), &QComboBox::currentIndexChanged, this, [this] { ShowOutputControls(); });
    connect(Combo(kOutput), &QComboBox::currentIndexChanged, this, [this] { OnOutputChanged(); });
    // Toggling "force output" enables or disables the forced-value edits and labels.
    connect(force, &QCheckBox::toggled, this, [this] { ShowOutputControls(); });
}

void TlvDlgEditPID::FillFixed(QComboBox* combo, const std::vector<std::pair<const char*, int>>& entries, int value) {
    // Signals are blocked so filling does not fire the refill handlers. A value missing from the
    // list selects no row, because findData gives -1.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& [text, data] : entries) combo->addItem(QString::fromLatin1(text), data);
    combo->setCurrentIndex(combo->findData(value));
}

void TlvDlgEditPID::ShowValues() {
    m_exchange->Load();
    for (const OkStep& step : kSteps)
        if (step.read == Read::Float) ShowFloatInEdit(LineEdit(step.edit), (*m_values).*step.into);
    ShowFloatInEdit(LineEdit(kInputInitial), m_inputInitial);
    ShowFloatInEdit(LineEdit(kSetpointInitial), m_setpointInitial);
    const std::uint32_t options = m_values->options;
    static_cast<QCheckBox*>(FindControl(this, kSquareRoot))->setChecked((options & TlvPidLoop::kSquareRootInput) != 0);
    static_cast<QCheckBox*>(FindControl(this, kManualOutOfRange))
        ->setChecked((options & TlvPidLoop::kManualOutOfRange) != 0);
    static_cast<QCheckBox*>(FindControl(this, kForceOutput))
        ->setChecked((options & TlvPidLoop::kForceOutputOutOfRange) != 0);
    static_cast<QCheckBox*>(FindControl(this, kEnable))->setChecked(m_values->communicationEnabled != 0);
    // An initializeOn other than 0 or 1 leaves both radios unchecked, and accept then keeps the
    // value copied from the stored loop.
    if (m_values->initializeOn == 1) static_cast<QRadioButton*>(FindControl(this, kInitOnRun))->setChecked(true);
    else if (m_values->initializeOn == 0)
        static_cast<QRadioButton*>(FindControl(this, kInitOnDownload))->setChecked(true);
    ShowOutputControls();
}

// --- input and setpoint

void TlvDlgEditPID::FillItemCombo(const SourceRow& row, bool takeFirst) {
    // Lists what the row's source offers and reselects the row's id. With takeFirst, an id not
    // found falls back to the first row; without it, the combo shows nothing and the id becomes
    // -1.
    QComboBox* combo = Combo(row.itemCombo);
    const QSignalBlocker block(combo);
    combo->clear();
    // No source selected gives -1, which matches neither branch, so the list stays empty.
    const int source = Combo(row.sourceCombo)->currentData().isValid() ? Combo(row.sourceCombo)->currentData().toInt() : -1;
    CIoUnitData& data = App().IoUnitData();
    std::vector<Named> entries;
    // Point source: the analog points in this unit's occupied slots.
    if (source == TlvPidLoop::kFromPoint) {
        std::unique_ptr<TlvSelkinItem> unitItem;
        data.GetItemById(unitItem, m_unitId, TlvModelMasks::kIoUnits);
        if (const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(unitItem)))
            for (int slot = 0; slot < unit->GetPointSlotCount(); ++slot) {
                const TypeMaskWithValue entry = unit->GetPointSlot(slot);
                if (!PointKindBits::IsAnalog(entry.mask) || entry.IsFree()) continue;
                std::unique_ptr<TlvSelkinItem> point;
                data.GetItemById(point, entry.value, TlvModelMasks::kAnalogPoints);
                // A slot whose point is gone is passed over; the points after it still count.
                if (point) entries.push_back({point->GetName().str(), point->GetId()});
            }
    } else if (source == TlvPidLoop::kFromPidLoop) {
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, TlvModelMasks::kPidLoops, false); item;
             data.GetNextItem(item, TlvModelMasks::kPidLoops, false)) {
            const auto* loop = dynamic_cast<const TlvPidLoop*>(item.get());
            // A loop is no source of its own. The file names only loops of the current kind as
            // sources: one of the older kind offered here would be lost at the next save.
            if (loop != nullptr && loop->ioUnitId == m_unitId && loop->IsCurrentKind() &&
                (m_add || loop->GetId() != m_loopId))
                entries.push_back({loop->GetName().str(), loop->GetId()});
        }
    }
    SortByName(entries);
    for (const Named& entry : entries) combo->addItem(FromBytes(entry.name), entry.value);
    // An empty list sets the id to -1, so OK refuses this row.
    if (combo->count() == 0) {
        *row.id = -1;
        combo->setCurrentIndex(-1);
        return;
    }
    // Example: id 42 found at row 3 selects row 3. Id 42 not found selects row 0 when takeFirst,
    // and the id becomes row 0's item.
    int at = combo->findData(*row.id);
    if (at < 0 && takeFirst) at = 0;
    combo->setCurrentIndex(at);
    *row.id = at >= 0 ? combo->currentData().toInt() : -1;
}

// A host source shows the initial-value edit and label in place of the item combo; the square root
// box follows the input's item combo only. Nothing changes while no source is selected.
void TlvDlgEditPID::ShowSourceControls(const SourceRow& row) {
    const QVariant source = Combo(row.sourceCombo)->currentData();
    if (!source.isValid()) return;
    const bool host = source.toInt() == TlvPidLoop::kFromHost;
    FindControl(this, row.itemCombo)->setVisible(!host);
    if (row.itemCombo == kInput) FindControl(this, kSquareRoot)->setVisible(!host);
    FindControl(this, row.initialEdit)->setVisible(host);
    FindControl(this, row.initialLabel)->setVisible(host);
}

// The id is cleared first, so the refill picks the first offered item rather than a value meant
// for the other source's items.
void TlvDlgEditPID::OnSourceChanged(const SourceRow& row) {
    *row.id = -1;
    FillItemCombo(row, true);
    ShowSourceControls(row);
}

// --- output

void TlvDlgEditPID::FillOutputCombo() {
    // Offers the unit's analog-output and time-proportional points. Each row's data is an index
    // into m_outputs, which keeps the slot's kind mask with the point id so OK can store both.
    QComboBox* combo = Combo(kOutput);
    const QSignalBlocker block(combo);
    combo->clear();
    m_outputs.clear();
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvSelkinItem> unitItem;
    data.GetItemById(unitItem, m_unitId, TlvModelMasks::kIoUnits);
    std::vector<Named> entries;
    std::vector<OutputEntry> found;
    if (const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(unitItem)))
        for (int slot = 0; slot < unit->GetPointSlotCount(); ++slot) {
            const TypeMaskWithValue entry = unit->GetPointSlot(slot);
            if (entry.IsFree()) continue;
            // Kept: slots with the analog-output bit in word 1 or the time-proportional bit in
            // word 0.
            if ((entry.mask.GetWord(1) & PointKindBits::kAnalogOutput) == 0 && (entry.mask.GetWord(0) & kTimeProportionalOutput) == 0) continue;
            std::unique_ptr<TlvSelkinItem> point;
            data.GetItemById(point, entry.value, entry.mask);
            if (!point) continue;
            // The value is the index into found, so each name still leads to its point's kind and
            // id after sorting.
            entries.push_back({point->GetName().str(), static_cast<int>(found.size())});
            found.push_back({entry.mask, point->GetId()});
        }
    SortByName(entries);
    for (const Named& entry : entries) {
        combo->addItem(FromBytes(entry.name), static_cast<int>(m_outputs.size()));
        // m_outputs is rebuilt in sorted order, so row i's data is i.
        m_outputs.push_back(found[static_cast<std::size_t>(entry.value)]);
    }
    if (m_outputs.empty()) {
        m_outputId = -1;
        return;
    }
    int select = -1;
    bool apply = true;
    // A loaded choice must match both the id and the kind. A match means the stored clamps stay,
    // and no defaults are applied.
    if (m_outputId != -1)
        for (std::size_t i = 0; i < m_outputs.size(); ++i)
            if (m_outputs[i].id == m_outputId && m_outputs[i].kind == m_outputKind) {
                select = static_cast<int>(i);
                apply = false;
            }
    // Only an add falls back to the first point. An edit whose point is not offered shows no row.
    if (select < 0 && m_add) select = 0;
    combo->setCurrentIndex(select);
    if (select >= 0) {
        m_outputKind = m_outputs[static_cast<std::size_t>(select)].kind;
        m_outputId = m_outputs[static_cast<std::size_t>(select)].id;
    }
    // An edited loop whose output point is not offered (it is gone) keeps its stored range:
    // defaults of a point nobody chose would change the loop behind the user's back.
    ApplyOutputPointDefaults(apply && select >= 0);
}

// The output combo is visible only for a point source. The forced-value edits and labels are
// enabled only while "force output" is checked.
void TlvDlgEditPID::ShowOutputControls() {
    const QVariant source = Combo(kOutputSource)->currentData();
    if (source.isValid()) FindControl(this, kOutput)->setVisible(source.toInt() == TlvPidLoop::kFromPoint);
    const bool forced = Checked(kForceOutput);
    for (const int id : {int(kUnderRange), int(kOverRange), int(kUnderRangeLabel), int(kOverRangeLabel)})
        FindControl(this, id)->setEnabled(forced);
}

// With apply and a chosen point output, sets the clamps from the point and zeroes the changes:
// 0..100 for a time-proportional output, the analog point's zero and full scale otherwise. It then
// shows the four output values, unless the analog point cannot be fetched, in which case it
// returns before changing or showing anything.
void TlvDlgEditPID::ApplyOutputPointDefaults(bool apply) {
    TlvPidLoop& v = *m_values;
    const QVariant source = Combo(kOutputSource)->currentData();
    if (apply && m_outputId != -1 && source.isValid() && source.toInt() == TlvPidLoop::kFromPoint) {
        if ((m_outputKind.GetWord(0) & kTimeProportionalOutput) != 0) {
            v.outputLowerClamp = 0.0f;
            v.outputUpperClamp = 100.0f;
        } else {
            std::unique_ptr<TlvSelkinItem> item;
            App().IoUnitData().GetItemById(item, m_outputId, TlvModelMasks::kAnalogPoints);
            const auto point = CIoUnitData::As<TlvAnalogPoint>(std::move(item));
            if (!point) return;
            v.outputLowerClamp = point->GetZeroScale();
            v.outputUpperClamp = point->GetFullScale();
        }
        v.outputMaxChange = v.outputMinChange = 0.0f;
    }
    for (const auto& [id, value] : {std::pair{int(kMaxChange), v.outputMaxChange}, std::pair{int(kMinChange), v.outputMinChange},
                                    std::pair{int(kLowerClamp), v.outputLowerClamp},
                                    std::pair{int(kUpperClamp), v.outputUpperClamp}})
        ShowFloatInEdit(LineEdit(id), value);
}

// A user's pick always applies the point's defaults, replacing the clamps and changes shown. The
// entry's data indexes m_outputs.
void TlvDlgEditPID::OnOutputChanged() {
    const QVariant entry = Combo(kOutput)->currentData();
    if (!entry.isValid()) return;
    const OutputEntry& chosen = m_outputs[static_cast<std::size_t>(entry.toInt())];
    m_outputKind = chosen.kind;
    m_outputId = chosen.id;
    ApplyOutputPointDefaults(true);
}

// --- OK

void TlvDlgEditPID::Refuse(const char* text, int focusControl, bool selectAll) {
    // Warns first, then focuses the control. For a combo, the text selected is its edit part's.
    App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    QWidget* control = FindControl(this, focusControl);
    if (control == nullptr) return;
    control->setFocus(Qt::OtherFocusReason);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (const auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
    if (edit != nullptr && selectAll) edit->selectAll();
}

// kAsLoaded when the combo shows neither a row nor typed text, so the id kept since loading still
// counts. Otherwise EntryNamed gives the row the text names, negative for none.
int TlvDlgEditPID::ShownEntry(int comboId) const {
    const QComboBox* combo = Combo(comboId);
    if (combo->currentIndex() < 0 && combo->currentText().isEmpty()) return kAsLoaded;
    return TlvComboBox::EntryNamed(combo);
}

// A point or loop source stores an item id in reference. A host source stores the initial value's
// bits after checking it against low..high: the input's own range for the input, the open limits
// for the setpoint.
bool TlvDlgEditPID::ReadSource(const SourceRow& row, std::int32_t& source, std::uint32_t& reference, float low,
                               float high) {
    source = Combo(row.sourceCombo)->currentIndex();
    switch (source) {
    case TlvPidLoop::kFromPoint:
    case TlvPidLoop::kFromPidLoop: {
        const int entry = ShownEntry(row.itemCombo);
        // Example: a combo still blank from loading reuses *row.id, while typed text naming no row
        // gives -1 and a refusal.
        const int id = entry == kAsLoaded ? *row.id : entry < 0 ? -1 : Combo(row.itemCombo)->itemData(entry).toInt();
        if (id == -1) {
            Refuse(source == TlvPidLoop::kFromPoint ? row.pointMissing : row.loopMissing, row.itemCombo, true);
            return false;
        }
        reference = static_cast<std::uint32_t>(id);
        return true;
    }
    case TlvPidLoop::kFromHost: {
        float value = 0.0f;
        if (!ValidateFloatEdit(&value, LineEdit(row.initialEdit), row.initialText, low, high, App().Ui())) return false;
        reference = TlvPidLoop::FloatBits(value);
        return true;
    }
    default: return false;  // no source chosen
    }
}

// A host output needs nothing more. Any other non-point source returns false without a message.
bool TlvDlgEditPID::ReadOutput(TlvPidLoop& loop) {
    loop.outputSource = Combo(kOutputSource)->currentIndex();
    if (loop.outputSource == TlvPidLoop::kFromPoint) {
        // An edited loop whose point is no longer offered shows no entry and keeps its point.
        OutputEntry shown{m_outputKind, m_outputId};
        if (const int entry = ShownEntry(kOutput); entry != kAsLoaded)
            shown = entry < 0 ? OutputEntry{{}, -1}
                              : m_outputs[static_cast<std::size_t>(Combo(kOutput)->itemData(entry).toInt())];
        if (shown.id == -1) {
            Refuse("Please select a valid I/O point for the output.", kOutput, true);
            return false;
        }
        loop.outputTypeMask = shown.kind;
        loop.outputPointId = shown.id;
        return true;
    }
    return loop.outputSource == TlvPidLoop::kFromHost;
}

void TlvDlgEditPID::accept() {
    // Starts from a copy of the stored loop, so fields the dialog does not show are kept. A
    // refusal at any later step returns with the dialog open and nothing stored.
    TlvPidLoop loop(1, &App().ModelContext());
    if (m_stored) loop = *m_stored;
    // The exchange rejects a bad name, description or security value itself, and OK stops there.
    if (!m_exchange->Save()) return;
    // Every OK writes the current kind; Unchanged leaves the kind out of its test.
    loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
    loop.ioUnitId = m_unitId;
    loop.loopIndex = m_position;
    if (m_name.empty()) {
        Refuse(kEnterName, kName);
        return;
    }
    loop.SetName(TlvTalvaneString(m_name.c_str()));
    // An empty description is stored as one blank, and Unchanged applies the same rule to the
    // stored text.
    loop.SetDescription(TlvTalvaneString(m_description.empty() ? " " : WrittenItemText(m_description)));
    loop.communicationEnabled = Checked(kEnable) ? 1 : 0;
    loop.mode = Combo(kMode)->currentIndex();
    // Rebuilt from the three boxes alone, so no other bit of the stored options is carried over.
    loop.options = (Checked(kSquareRoot) ? TlvPidLoop::kSquareRootInput : 0u) |
                   (Checked(kManualOutOfRange) ? TlvPidLoop::kManualOutOfRange : 0u) |
                   (Checked(kForceOutput) ? TlvPidLoop::kForceOutputOutOfRange : 0u);
    // Each float is checked against bounds read from loop as it stands, so values stored by
    // earlier steps bound later ones.
    for (const OkStep& step : kSteps) {
        bool read = true;
        switch (step.read) {
        case Read::Float:
            read = ValidateFloatEdit(&(loop.*step.into), LineEdit(step.edit), step.label,
                                     BoundValue(step.minimum, loop), BoundValue(step.maximum, loop), App().Ui());
            break;
        case Read::InputSource:
            read = ReadSource(m_inputRow, loop.inputSource, loop.input, loop.inputLowRange, loop.inputHighRange);
            break;
        // A host setpoint's initial value is bounded only by the open limits.
        case Read::SetpointSource: read = ReadSource(m_setpointRow, loop.setpointSource, loop.setpoint, kLo, kHi); break;
        case Read::OutputSource: read = ReadOutput(loop); break;
        case Read::Algorithm: loop.algorithm = Combo(kAlgorithm)->currentData().toInt(); break;
        }
        if (!read) return;
    }
    if (Checked(kInitOnRun)) loop.initializeOn = 1;
    else if (Checked(kInitOnDownload)) loop.initializeOn = 0;

    // An edit with nothing changed closes without storing and without marking the data changed.
    if (m_stored && Unchanged(loop)) {
        TlvSelkinDialog::accept();
        return;
    }
    // A changed loop of the older kind is stored as the current kind, which keeps none of the
    // older kind's own values: only with the user's word. No stores nothing.
    if (m_stored && !m_stored->IsCurrentKind() &&
        App().Ui().Message(m_stored->GetName().str() + " is a PID loop of the older kind. Stored as a current PID loop it "
                               "drops " + m_stored->OlderKindValuesText() + ".\n\nStore it as a current PID loop?",
                           DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (!StoreLoop(loop)) return;
    // Marked changed only after a successful store.
    App().NoteDataChanged();
    TlvSelkinDialog::accept();
}

namespace {
// A description as OK stores it: an empty one as one blank.
std::string StoredText(const std::string& text) { return text.empty() ? std::string(" ") : text; }
}  // namespace

// Compares the name, security, sources, references, ranges, clamps, tuning, options and flags
// field by field, with the description compared after the blank-for-empty rule.
bool TlvDlgEditPID::Unchanged(const TlvPidLoop& loop) const {
    const TlvPidLoop& s = *m_stored;
    // The kind is left out: a loop of the older kind confirmed without a change keeps its kind
    // and the values only that kind carries.
    return s.GetName().str() == loop.GetName().str() &&
           s.GetSecurity() == loop.GetSecurity() && s.inputSource == loop.inputSource && s.input == loop.input &&
           s.setpointSource == loop.setpointSource && s.setpoint == loop.setpoint &&
           s.outputSource == loop.outputSource && s.outputPointId == loop.outputPointId &&
           s.outputTypeMask == loop.outputTypeMask &&
           s.scanRate == loop.scanRate && s.gain == loop.gain && s.integral == loop.integral &&
           s.derivative == loop.derivative && s.mode == loop.mode && s.inputLowRange == loop.inputLowRange &&
           s.inputHighRange == loop.inputHighRange && s.setpointLowRange == loop.setpointLowRange &&
           s.setpointHighRange == loop.setpointHighRange && s.outputLowerClamp == loop.outputLowerClamp &&
           s.outputUpperClamp == loop.outputUpperClamp && s.outputMaxChange == loop.outputMaxChange &&
           s.outputMinChange == loop.outputMinChange && s.outputUnderRangeValue == loop.outputUnderRangeValue &&
           s.outputOverRangeValue == loop.outputOverRangeValue &&
           s.communicationEnabled == loop.communicationEnabled && s.feedForwardGain == loop.feedForwardGain &&
           s.feedForwardInitial == loop.feedForwardInitial && s.options == loop.options &&
           s.algorithm == loop.algorithm && s.initializeOn == loop.initializeOn &&
           StoredText(s.GetDescription().str()) == loop.GetDescription().str();
}

// For an edit, fetches the stored loop again (false if it is gone) to compare names. Adding takes
// the next id, adds the loop, puts it in the tree when there is one, calls AddReference(-1) on the
// unit and tells the owner's position list. Editing updates the loop in place.
bool TlvDlgEditPID::StoreLoop(TlvPidLoop& loop) {
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvPidLoop> stored;
    if (!m_add) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, m_loopId, TlvModelMasks::kPidLoops);
        stored = CIoUnitData::As<TlvPidLoop>(std::move(item));
        if (!stored) return false;
    }
    // Name rules run only for a new loop or a changed name, and a change of letter case alone
    // counts as a change.
    if (m_add || loop.GetName().str() != stored->GetName().str()) {
        if (!CIoUnitData::NameStartsWithLetter(loop.GetName())) {
            Refuse(kNameLetter, kName, true);
            return false;
        }
        // Any item's name in any letter case is taken, except this loop's own (a rename that
        // only changes the letter case).
        const OwnItem own{m_add ? -1 : m_loopId, TlvModelMasks::kPidLoops};
        if (IsItemNameTaken(data, NamedItemKind::PidLoop, loop.GetName().view(), own)) {
            Refuse(kNameExists, kName, true);
            return false;
        }
    }
    if (m_add) {
        int id = -1;
        // No next id stops the store without a message, and the dialog stays open.
        if (data.GetNextId(id, TlvModelMasks::kPidLoops) == 0 || id < 0) return false;
        loop.SetId(id);
        if (data.AddItem(&loop) == 0) return false;
        if (TlvTreeSink* tree = App().ModelContext().tree) {
            tree->InsertObjectNode(&loop);
            data.UpdateItem(&loop);
        }
        std::unique_ptr<TlvSelkinItem> unit;
        data.GetItemById(unit, m_unitId, TlvModelMasks::kIoUnits);
        if (unit) {
            unit->AddReference(-1);
            data.UpdateItem(unit.get());
        }
        // The owner's position list is told about the unit only after the loop and the unit are
        // updated.
        TlvUnitPositionListDialog::NotifyUnitChanged(m_owner, m_unitId);
        // The window that set the template re-selects the new loop by its id and name.
        if (TlvSelkinItem* pending = App().Store().GetPendingNewItem();
            pending != nullptr && pending->GetTypeMask().Intersects(TlvModelMasks::kPidLoops)) {
            pending->SetId(id);
            pending->SetName(loop.GetName());
        }
    } else {
        data.UpdateItem(&loop);
    }
    // Keeps an added loop's new id, so m_loopId names the stored loop after OK.
    m_loopId = loop.GetId();
    return true;
}
