/*
 * Adds or edits one digital point of an I/O unit in a dialog made of the editor's shared rows,
 * plus a feature list, timing rows, a hidden default state and a watchdog group. The constructor
 * works out, from the stored point or the pending new item, the module, the feature, the feature
 * bits the point already carries and whether uses lock them, and only then builds and fills the
 * controls. Changing the direction refills both the modules and the features; changing the module
 * refills only the features; choosing a feature shows the timing rows it needs. On OK the
 * exchanged values are checked and collected into a fresh point, changes a driving loop or an
 * event reaction holds are refused, an unchanged edit closes without storing, and otherwise the
 * point is stored and the document marked modified.
 */
#include "dialogs/units/TlvDlgEditDigitalPoint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <climits>

#include "app/DialogServices.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/FillComboWithObjectNames.h"
#include "controls/TextCodec.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "model/IoUnitChecks.h"
#include "model/CIoUnitData.h"
#include "model/PidLoopUses.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

namespace {

constexpr std::uint32_t kInputBits = PointKindBits::kDigitalInput;
constexpr std::uint32_t kOutputBits = PointKindBits::kDigitalOutput;
constexpr std::uint32_t kInputFeatureBits = PointKindBits::kDigitalInputFeatures;
constexpr std::uint32_t kOutputFeatureBits = PointKindBits::kDigitalOutputFeatures;
// Bits of word 0 of a feature's type mask, tested against module, unit and feature masks below.
constexpr std::uint32_t kQuadrature = 0x2u;
constexpr std::uint32_t kTpo = 0x10000u;
constexpr std::uint32_t kPulseTrain = 0x20000u;

// Unit types whose digital points carry their feature bits; 0x4 and 0x20000 keep the direction
// bit only; other types take no digital point.
constexpr std::uint64_t kFeatureUnitTypes[] = {0x1,      0x2,      0x10,      0x20,      0x100,      0x200,
                                               0x2000,   0x10000,  0x40000,   0x80000,   0x100000,   0x200000,
                                               0x400000, 0x800000, 0x1000000, 0x10000000, 0x20000000, 0x80000000};
// Points on these unit types get only the plain direction bit in CollectPoint, with no feature
// bits.
constexpr std::uint64_t kDirectionOnlyUnitTypes[] = {0x4, 0x20000};

// Exact match against one entry of the list, so a type with several bits set matches only if it is
// listed as that whole value.
template <std::size_t N>
bool Listed(const std::uint64_t (&list)[N], std::uint64_t type) {
    for (const std::uint64_t t : list)
        if (t == type) return true;
    return false;
}

// The feature definition of a list whose mask is exactly (bits, 0, 0, 0, 0).
TlvDigitalFeatureDefinition* FeatureWithMask(const TlvDigitalFeatureDefinitionList& list, const TlvTypeMask& mask) {
    // The first feature whose whole mask is equal wins; with no match the result is null, and the
    // point shows no feature.
    for (TlvDigitalFeatureDefinition* feature : list)
        if (feature->GetTypeMask() == mask) return feature;
    return nullptr;
}

}  // namespace

const DialogDefinition TlvDlgEditDigitalPoint::kSpec{2053, 0, "Edit Digital Point", nullptr, {}, 13026, false, false};

// The base editor gets the ids of the shared rows, the masks for input points with and without
// features, for output points and for the list of digital points, and the kind's name used in its
// texts.
TlvDlgEditDigitalPoint::TlvDlgEditDigitalPoint(DialogServices& app, const TlvPointDialogArgs& args)
    : TlvPointEditor(app, kSpec, args, true,
                     RowIds{kName, kDescription, kAutoAdd, kModuleCaption, kModuleLabel, kTypeCaption, kDirectionLabel,
                            kDirection, kPointTypeCaption, kModules},
                     KindMasks{TlvTypeMask(kInputBits | kInputFeatureBits, 0, 0, 0, 0), TlvTypeMask(kInputBits, 0, 0, 0, 0),
                               TlvTypeMask(kOutputBits, 0, 0, 0, 0),
                               TlvTypeMask::DigitalPointList(),
                               "digital point"}) {
    TlvDefinitionStore& definitions = App().Definitions();
    const TlvSelkinItem* pending = App().Store().GetPendingNewItem();
    // Editing: the stored point decides the module, the feature and the feature lock before any
    // control exists.
    if (m_stored) {
        const TlvTypeMask mask = m_stored->GetTypeMask();
        const std::uint32_t w0 = mask.GetWord(0);
        // A point that other items use keeps its feature: what counts its uses, and the loop
        // that drives it as a time-proportional output.
        if ((w0 & (kOutputFeatureBits | kInputFeatureBits)) != 0 &&
            (m_stored->GetTotalReferenceCount() > 0 || !m_drivingLoop.empty()))
            m_lockedFeatures = mask & TlvTypeMask(kOutputFeatureBits | kInputFeatureBits, 0, 0, 0, 0);
        // The module is looked up in the input or output module list by id and stays null if that
        // id is not there.
        const bool input = (w0 & (kInputBits | kInputFeatureBits)) != 0;
        m_module = (input ? definitions.DigitalInputModules() : definitions.DigitalOutputModules())
                       .FindById(m_stored->GetModuleDefinitionId());
        // Only the feature bits that belong to the point's plain direction are kept: a point with
        // the plain input bit keeps its input feature bits, one with the plain output bit its
        // output feature bits, anything else 0.
        const std::uint32_t bits = (w0 & PointKindBits::kPlainDigitalInput) != 0    ? (w0 & kInputFeatureBits)
                                   : (w0 & PointKindBits::kPlainDigitalOutput) != 0 ? (w0 & kOutputFeatureBits)
                                                                                    : 0u;
        // The feature is looked up by m_direction, not by the input test above, among that
        // direction's features.
        if (bits != 0)
            m_feature = FeatureWithMask(m_direction == 0 ? definitions.DigitalInputFeatures()
                                                         : definitions.DigitalOutputFeatures(),
                                        TlvTypeMask(bits, 0, 0, 0, 0));
        // Remembered so CollectPoint can write back exactly the stored bits while this feature
        // stays chosen, and so FillFeatureList keeps the feature on offer.
        m_ownFeatureBits = bits;
        m_ownFeature = m_feature;
    } else if (args.isAdd && pending != nullptr && !pending->GetTypeMask().IsEmpty()) {
        m_feature = FeatureWithMask(
            m_direction == 0 ? definitions.DigitalInputFeatures() : definitions.DigitalOutputFeatures(),
            pending->GetTypeMask());
    }
    // These flags decide which timing rows show and which exchanged values are checked on save.
    if (m_feature != nullptr) {
        m_tpo = (m_feature->GetTypeMask().GetWord(0) & kTpo) != 0;
        m_pulseTrain = (m_feature->GetTypeMask().GetWord(0) & kPulseTrain) != 0;
    }
    // BuildControls must run first: Initialise finds every control by id and loads the values
    // BuildControls registered with the exchange.
    BuildControls();
    Initialise();
}

TlvDlgEditDigitalPoint::~TlvDlgEditDigitalPoint() = default;



// The id must name a button; the cast is not checked.
bool TlvDlgEditDigitalPoint::Checked(int controlId) const {
    return static_cast<QAbstractButton*>(FindControl(this, controlId))->isChecked();
}

// Gives the item data of the current entry, or 0 when the list has no selection.
int TlvDlgEditDigitalPoint::SelectedValue(int controlId) const {
    auto* list = static_cast<QComboBox*>(FindControl(this, controlId));
    return list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

void TlvDlgEditDigitalPoint::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // A fixed-size layout lets the dialog shrink and grow as rows are hidden and shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* main = WithId(new QGroupBox(this), kMainGroup);
    auto* grid = new QGridLayout(main);
    // The shared rows fill the top of the grid; the returned row is the first free one.
    int row = AddSharedRows(grid, main);
    auto label = [main](const char* text, int id) { return WithId(new QLabel(QString::fromLatin1(text), main), id); };

    grid->addWidget(label("Feature:", kFeatureLabel), row, 0);
    grid->addWidget(WithId(new QComboBox(main), kFeatures), row++, 1, 1, 2);
    // The trigger and polarity rows of the template are never shown.
    for (const int id : {kTriggerLabel, kTriggerEnabled, kTriggerDisabled, kPolarityLabel, kPolarityNormal,
                         kPolarityInverted})
        WithId(new QLabel(main), id)->hide();

    // One row per timing value; an units id of -1 means the row has no "seconds" caption.
    const struct {
        int labelId;
        const char* label;
        int editId;
        int unitsId;
    } timing[] = {{kPeriodLabel, "Period:", kPeriod, kPeriodSeconds},
                  {kPercentLabel, "Percent:", kPercent, -1},
                  {kDelayLabel, "Initial Delay:", kDelay, kDelaySeconds},
                  {kPulsesLabel, "# of Pulses:", kPulses, -1}};
    for (const auto& t : timing) {
        grid->addWidget(label(t.label, t.labelId), row, 0);
        grid->addWidget(WithId(new QLineEdit(main), t.editId), row, 1);
        if (t.unitsId >= 0) grid->addWidget(label("seconds", t.unitsId), row, 2);
        ++row;
    }
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("Invert Pulse"), main), kInvert), row++, 1);

    // Kept from the template, hidden and disabled: the default state, enable and security.
    grid->addWidget(label("Default State:", kDefaultLabel), row, 0);
    auto* defaultRadios = new QHBoxLayout;
    auto* defaultNo = WithId(new QRadioButton(QStringLiteral("No"), main), kDefaultNo);
    auto* defaultYes = WithId(new QRadioButton(QStringLiteral("Yes"), main), kDefaultYes);
    defaultRadios->addWidget(defaultNo);
    defaultRadios->addWidget(defaultYes);
    defaultRadios->addWidget(WithId(new QComboBox(main), kDefaultList));
    grid->addLayout(defaultRadios, row++, 1, 1, 2);
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("&Enable"), main), kEnable), row, 1);
    auto* security = WithId(new QSpinBox(main), kSecurity);
    security->setRange(0, 3);
    grid->addWidget(security, row++, 2);
    // Hidden and disabled together so neither the user nor the keyboard can reach them.
    for (const int id : {int(kDefaultLabel), int(kDefaultNo), int(kDefaultYes), int(kEnable), int(kSecurity)}) {
        FindControl(this, id)->hide();
        FindControl(this, id)->setEnabled(false);
    }
    // A group of their own keeps these two radios exclusive of each other only, apart from the
    // watchdog pair.
    auto* defaults = new QButtonGroup(this);
    defaults->addButton(defaultNo);
    defaults->addButton(defaultYes);
    layout->addWidget(main);

    auto* watchdog = WithId(new QGroupBox(QStringLiteral("Watchdog"), this), kWatchdogGroup);
    auto* watchdogRow = new QHBoxLayout(watchdog);
    auto* no = WithId(new QRadioButton(QStringLiteral("No"), watchdog), kWatchdogNo);
    auto* yes = WithId(new QRadioButton(QStringLiteral("Yes"), watchdog), kWatchdogYes);
    watchdogRow->addWidget(WithId(new QLabel(QStringLiteral("Enabled:"), watchdog), kWatchdogLabel));
    watchdogRow->addWidget(no);
    watchdogRow->addWidget(yes);
    watchdogRow->addWidget(WithId(new QComboBox(watchdog), kWatchdogList));
    watchdogRow->addStretch();
    auto* watchdogs = new QButtonGroup(this);
    watchdogs->addButton(no);
    watchdogs->addButton(yes);
    layout->addWidget(watchdog);

    AddClosingButtons(layout);

    // The same 0 to 3 range as the spin box, so a loaded security outside it is refused on save.
    m_exchange->Integer(kSecurity, m_security, 0, 3);
    // The device takes the times as floats and the count as an unsigned word: none may be
    // negative, and a duty cycle is a share of the period. The rows count only while the
    // feature that shows them is chosen.
    const auto timed = [this] { return m_tpo || m_pulseTrain; };
    const auto pulsed = [this] { return m_pulseTrain; };
    m_exchange->Integer(kPulses, m_pulses, 0, INT_MAX, pulsed);
    m_exchange->Float(kPeriod, m_period, 0.0f, FLT_MAX, timed);
    m_exchange->Float(kPercent, m_percent, 0.0f, 100.0f, pulsed);
    m_exchange->Float(kDelay, m_delay, 0.0f, FLT_MAX, pulsed);
    m_exchange->Check(kInvert, m_invert);

    // The direction reacts only to the user's choice, not to lists being filled in code.
    connect(DirectionList(), &QComboBox::activated, this, [this](int item) { OnSelChangeType(item); });
    connect(ModuleList(), &QComboBox::currentIndexChanged, this, [this](int) { OnSelChangeModule(); });
    connect(static_cast<QComboBox*>(FindControl(this, kFeatures)), &QComboBox::currentIndexChanged, this,
            [this](int) { FollowSelectedFeature(); });
    // Only No is connected: in an exclusive pair No toggles whenever Yes does, so one slot sees
    // every change.
    connect(no, &QRadioButton::toggled, this, [this] { UpdateWatchdogControls(); });
    connect(defaultNo, &QRadioButton::toggled, this, [this] { UpdateDefaultStateControls(); });
}

void TlvDlgEditDigitalPoint::Initialise() {
    // When the template is refused, the preselected feature is dropped before the feature list is
    // filled.
    const bool templateRefused = InitSharedRows("Add Digital Point", "Edit Digital Point");
    const TlvDefinitionStore& definitions = App().Definitions();
    if (m_args.isAdd) {
        const TlvDefinition* preselect = nullptr;
        // The module already fitted at this point index is preselected when that slot's module
        // matches either direction.
        if (m_unit && (m_unit->ModuleDirectionMatches(false, m_pointIndex) != 0 ||
                       m_unit->ModuleDirectionMatches(true, m_pointIndex) != 0))
            preselect = m_unit->GetModuleDefinition(m_pointIndex);
        // A modular layout overrides that with the module the caller names, looked up by the
        // direction of the requested point type.
        if (m_args.modularLayout) {
            const std::uint32_t w0 = m_args.pointType.GetWord(0);
            if ((w0 & kInputBits) != 0)
                preselect = definitions.DigitalInputModules().FindById(m_args.moduleDefinitionId);
            else if ((w0 & kOutputBits) != 0)
                preselect = definitions.DigitalOutputModules().FindById(m_args.moduleDefinitionId);
        }
        if (templateRefused) m_feature = nullptr;
        FillModuleList(m_direction, preselect);
        FillFeatureList(m_feature);
        // Default state data runs 1 for Off and 2 for On while the watchdog uses 0 and 1; a value
        // of 0 finds no default entry and falls to the first one.
        FillValueList(kDefaultList, {{"Off", 1}, {"On", 2}}, 0);
        FillValueList(kWatchdogList, {{"Off", 0}, {"On", 1}}, 0);
        // The direction can only be changed when the unit allows both inputs and outputs.
        DirectionList()->setEnabled(m_inputsAllowed && m_outputsAllowed);
        static_cast<QRadioButton*>(FindControl(this, kDefaultNo))->setChecked(true);
        static_cast<QRadioButton*>(FindControl(this, kWatchdogNo))->setChecked(true);
        static_cast<QCheckBox*>(FindControl(this, kEnable))->setChecked(true);
        m_security = 0;
        // Load pushes the member values into the registered controls.
        m_exchange->Load();
    } else if (m_stored) {
        const auto& point = static_cast<const TlvDigitalPoint&>(*m_stored);
        FillModuleList(m_direction, m_module);
        FillFeatureList(m_feature);
        // A point stored with no feature bits gets the list entry whose mask word is 0, selected
        // with signals blocked and m_feature set by hand.
        if (m_ownFeatureBits == 0) {
            // The entry meaning no feature, wherever the list has it.
            auto* features = static_cast<QComboBox*>(FindControl(this, kFeatures));
            for (int i = 0; i < features->count(); ++i) {
                const auto* feature = ComboDefinition<TlvDigitalFeatureDefinition>(features, i);
                if (feature != nullptr && feature->GetTypeMask().GetWord(0) == 0) {
                    const QSignalBlocker block(features);
                    features->setCurrentIndex(i);
                    m_feature = ComboDefinition<TlvDigitalFeatureDefinition>(features, i);
                    break;
                }
            }
        }
        // A stored default state of 1 shows Off, 2 shows On, and 0 falls back to the first entry,
        // Off.
        FillValueList(kDefaultList, {{"Off", 1}, {"On", 2}}, point.GetDefaultState());
        FillValueList(kWatchdogList, {{"Off", 0}, {"On", 1}}, point.GetWatchdogState());
        DirectionList()->setEnabled(false);
        // A locked feature cannot be changed here; FillModuleList has already limited the modules
        // to ones that offer it.
        FindControl(this, kFeatures)->setEnabled(m_lockedFeatures.IsEmpty());
        static_cast<QRadioButton*>(FindControl(this, point.GetDefaultState() != 0 ? kDefaultYes : kDefaultNo))
            ->setChecked(true);
        static_cast<QRadioButton*>(FindControl(this, point.GetWatchdogEnabled() ? kWatchdogYes : kWatchdogNo))
            ->setChecked(true);
        static_cast<QCheckBox*>(FindControl(this, kEnable))->setChecked(point.GetEnabled());
        m_security = point.GetSecurity();
        m_period = point.GetPeriod();
        m_percent = point.GetPercent();
        m_delay = point.GetInitialDelay();
        m_pulses = point.GetPulseCount();
        m_invert = point.GetInvertPulse() ? 1 : 0;
        m_exchange->Load();
    } else {
        m_exchange->Load();  // the edited point vanished: the dialog shows without values
    }
    // With the values in place, visibility is settled; FollowSelectedFeature comes last so the
    // flags and timing rows match the final selection.
    ShowDirection();
    UpdateDefaultStateControls();
    UpdateWatchdogControls();
    ShowFeatureControls();
    ApplyLayout(!m_args.modularLayout);
    FollowSelectedFeature();
}

// A value found in no entry selects the first entry instead of leaving the list blank.
void TlvDlgEditDigitalPoint::FillValueList(int controlId, std::initializer_list<std::pair<const char*, int>> items,
                                           int value) {
    auto* list = static_cast<QComboBox*>(FindControl(this, controlId));
    list->clear();
    for (const auto& [text, datum] : items) list->addItem(QString::fromLatin1(text), datum);
    const int at = list->findData(value);
    list->setCurrentIndex(at >= 0 ? at : 0);
}

void TlvDlgEditDigitalPoint::FillModuleList(int direction, const TlvDefinition* preselect) {
    const TlvDefinitionStore& definitions = App().Definitions();
    TlvDefinitionChoices choices =
        FillComboByUnitMask(direction == 0 ? definitions.DigitalInputModules() : definitions.DigitalOutputModules(),
                            UnitType64(), m_args.modularLayout);
    // Only modules offering at least one of the locked feature bits remain, so the point can keep
    // its feature on any module offered.
    if (!m_lockedFeatures.IsEmpty())
        std::erase_if(choices, [this](const TlvDefinitionChoice& choice) {
            const auto* module = static_cast<const TlvDigitalModuleDefinition*>(choice.definition);
            return !module->GetFeatureMask().Intersects(m_lockedFeatures);
        });
    // FillModuleChoices gives back the definition it selected, which may differ from the
    // preselection.
    m_module = static_cast<TlvDigitalModuleDefinition*>(FillModuleChoices(choices, preselect));
}

void TlvDlgEditDigitalPoint::FillFeatureList(const TlvDefinition* preselect) {
    const TlvDefinitionStore& definitions = App().Definitions();
    // A feature is offered only if both the module and the unit type allow it; with either missing
    // the mask is 0.
    const std::uint32_t w = (m_module ? m_module->GetFeatureMask().GetWord(0) : 0u) &
                            (m_unitType ? m_unitType->GetDigitalFeatureMask() : 0u);
    // The channels of a quadrature module pair up as counters and always have that input
    // feature: no entry without one, unless the edited point has none. Modules that offer the
    // quadrature counter among other features also take plain inputs.
    const std::uint32_t own = m_module ? m_module->GetFeatureMask().GetWord(0) & kInputFeatureBits : 0u;
    // Example: a module whose input features are only kQuadrature, for a new point, gives
    // quadratureOnly true and ownNone false, so the list gets no entry without a feature; a module
    // with kQuadrature and another input feature passes true. With kQuadrature in the mask the
    // input features are listed whatever the direction.
    const bool quadratureOnly = own == kQuadrature;
    const bool ownNone = m_stored != nullptr && m_ownFeatureBits == 0;
    TlvDefinitionChoices choices =
        (w & kQuadrature) != 0
            ? FillComboByFeatureMask(definitions.DigitalInputFeatures(), w, !quadratureOnly || ownNone)
            : FillComboByFeatureMask(
                  m_direction == 0 ? definitions.DigitalInputFeatures() : definitions.DigitalOutputFeatures(), w, true);
    // The edited point's own feature stays on offer even where the module would not give it.
    if (m_ownFeature != nullptr &&
        std::none_of(choices.begin(), choices.end(),
                     [this](const TlvDefinitionChoice& choice) { return choice.definition == m_ownFeature; }))
        choices.push_back({m_ownFeature->GetName(), m_ownFeature});
    auto* list = static_cast<QComboBox*>(FindControl(this, kFeatures));
    // Signals stay blocked while refilling, so callers follow the new selection themselves.
    const QSignalBlocker block(list);
    list->clear();
    FillComboWithChoices(list, choices);
    const int at = FindComboDefinition(list, preselect);
    // A preselection not in the list falls back to the first entry, or to no selection when the
    // list is empty; m_feature follows whatever ends up current.
    list->setCurrentIndex(at >= 0 ? at : (list->count() > 0 ? 0 : -1));
    m_feature = ComboDefinition<TlvDigitalFeatureDefinition>(list, list->currentIndex());
}

void TlvDlgEditDigitalPoint::UpdateDefaultStateControls() {
    // The stored default state is shown, greyed with its caption, and never changed here.
    const bool shown = Checked(kDefaultYes);
    for (const int id : {int(kDefaultLabel), int(kDefaultList)}) {
        FindControl(this, id)->setVisible(shown);
        FindControl(this, id)->setEnabled(false);
    }
}

void TlvDlgEditDigitalPoint::UpdateWatchdogControls() {
    auto* yes = static_cast<QRadioButton*>(FindControl(this, kWatchdogYes));
    auto* no = static_cast<QRadioButton*>(FindControl(this, kWatchdogNo));
    // The watchdog is offered only for outputs on unit types outside the simple board family;
    // elsewhere No is forced, which fires this slot again, and the second pass changes nothing.
    if (m_direction == 1 && !UnitFamily::kSimpleBoard.Has(UnitType64())) {
        yes->setEnabled(true);
    } else {
        yes->setEnabled(false);
        no->setChecked(true);
    }
    // The watchdog state list shows only while Yes is checked.
    FindControl(this, kWatchdogList)->setVisible(yes->isChecked());
}

// Called again on each direction change so the feature row stays shown and the template rows stay
// hidden.
void TlvDlgEditDigitalPoint::ShowFeatureControls() {
    FindControl(this, kFeatures)->show();
    FindControl(this, kFeatureLabel)->show();
    for (const int id : {kTriggerLabel, kTriggerEnabled, kTriggerDisabled, kPolarityLabel, kPolarityNormal,
                         kPolarityInverted})
        FindControl(this, id)->hide();
}

void TlvDlgEditDigitalPoint::LayoutFeatureRows() {
    // The same split as the exchange predicates: the period serves TPO and pulse trains, the other
    // rows only pulse trains.
    const bool period = m_tpo || m_pulseTrain;
    for (const int id : {kPeriodLabel, kPeriod, kPeriodSeconds}) FindControl(this, id)->setVisible(period);
    for (const int id : {kPercentLabel, kPercent, kDelayLabel, kDelay, kDelaySeconds, kPulsesLabel, kPulses, kInvert})
        FindControl(this, id)->setVisible(m_pulseTrain);
}

void TlvDlgEditDigitalPoint::FollowSelectedFeature() {
    auto* list = static_cast<QComboBox*>(FindControl(this, kFeatures));
    m_feature = ComboDefinition<TlvDigitalFeatureDefinition>(list, list->currentIndex());
    // No selection gives 0, turning both flags off and hiding every timing row.
    const std::uint32_t w0 = m_feature ? m_feature->GetTypeMask().GetWord(0) : 0u;
    m_tpo = (w0 & kTpo) != 0;
    m_pulseTrain = (w0 & kPulseTrain) != 0;
    LayoutFeatureRows();
}

void TlvDlgEditDigitalPoint::OnSelChangeType(int item) {
    // Item 0 is input and any other item output; choosing the current direction again does
    // nothing.
    const int direction = item == 0 ? 0 : 1;
    if (direction == m_direction) return;
    m_direction = direction;
    ShowDirection();
    // The modules are refilled before the features because the feature list depends on the
    // selected module.
    FillModuleList(m_direction, nullptr);
    FillFeatureList(nullptr);
    UpdateWatchdogControls();
    ShowFeatureControls();
    FollowSelectedFeature();
}

void TlvDlgEditDigitalPoint::OnSelChangeModule() {
    m_module = static_cast<TlvDigitalModuleDefinition*>(SelectedModule());
    ShowModuleName();
    // With a locked feature the feature list is left as it is.
    if (!m_lockedFeatures.IsEmpty()) return;
    auto* list = static_cast<QComboBox*>(FindControl(this, kFeatures));
    // The feature chosen before is chosen again by name, case-insensitively, when the new module
    // offers it too.
    const QString remembered = list->currentText();
    FillFeatureList(nullptr);
    const int same = list->findText(remembered, Qt::MatchFixedString);
    if (same >= 0) list->setCurrentIndex(same);
    FollowSelectedFeature();
}

// withMessages is false for the silent passes StorePoint and accept make on copies.
bool TlvDlgEditDigitalPoint::CollectPoint(TlvDigitalPoint& point, bool withMessages) {
    if (!CheckUnitAndModule(m_module)) return false;
    point.SetIoUnitId(m_ioUnitId);
    point.SetModuleDefinitionId(m_module->GetId());
    // Two-channel modules need an even index and the next slot free or already holding this point;
    // for example index 3 is refused, while index 4 is taken when slot 5 exists and is free.
    if (m_module->GetChannelCount() == 2) {
        std::unique_ptr<TlvSelkinItem> item;
        App().IoUnitData().GetItemById(item, m_ioUnitId, TlvModelMasks::kIoUnits);
        const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        if (!unit) return false;
        const TypeMaskWithValue next = unit->GetPointSlot(m_pointIndex + 1);
        const bool nextUsable = next.IsFree() || (!m_args.isAdd && next.value == m_pointId);
        if (m_pointIndex % 2 != 0 || m_pointIndex + 1 >= unit->GetPointSlotCount() || !nextUsable) {
            if (withMessages)
                Refuse("This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n");
            return false;
        }
    }
    point.SetPointIndex(m_pointIndex);
    if (RefuseEmptyName()) return false;
    point.SetName(TlvTalvaneString(m_name.c_str()));
    point.SetId(m_pointId);
    // An empty description is stored as a single space.
    point.SetDescription(TlvTalvaneString(m_description.empty() ? " " : WrittenItemText(m_description)));

    // The plain input or output bit for the chosen direction is the base of the stored mask.
    std::uint32_t w0 = PointKindBits::PlainDigital(m_direction != 0);
    const std::uint64_t unitType = UnitType64();
    // A point that already stands on a unit of another type is edited as on the types with
    // features: it keeps its direction and feature unless the user changes them.
    const bool directionOnly = Listed(kDirectionOnlyUnitTypes, unitType);
    // Feature types, and edits on any type outside the direction-only list, get feature bits;
    // direction-only types keep just the direction bit; adds on any other type are refused.
    if (Listed(kFeatureUnitTypes, unitType) || (!m_args.isAdd && !directionOnly)) {
        // The point's own feature, while chosen, keeps the bits it was stored with.
        if (m_stored != nullptr && m_feature == m_ownFeature)
            w0 |= m_ownFeatureBits;
        else if (m_feature != nullptr)
            w0 |= m_feature->GetTypeMask().GetWord(0);
    } else if (!directionOnly) {
        if (withMessages) Refuse(kUnsupportedUnit);
        return false;
    }
    point.SetTypeMask(TlvTypeMask(w0, 0, 0, 0, 0));
    point.SetEnabled(Checked(kEnable));
    // The dialog never changes the default state: an edit keeps the stored one and an add gets 0.
    point.SetDefaultState(m_stored ? static_cast<const TlvDigitalPoint&>(*m_stored).GetDefaultState() : 0);
    point.SetWatchdogEnabled(Checked(kWatchdogYes));
    point.SetWatchdogState(SelectedValue(kWatchdogList));
    point.SetSecurity(static_cast<std::uint8_t>(m_security));
    // Timing values are written only for the kind that uses them; other kinds keep whatever the
    // point already held.
    if ((w0 & kTpo) != 0) {
        point.SetPeriod(m_period);
    } else if ((w0 & kPulseTrain) != 0) {
        point.SetPeriod(m_period);
        point.SetPercent(m_percent);
        point.SetInitialDelay(m_delay);
        point.SetPulseCount(m_pulses);
        point.SetInvertPulse(m_invert != 0);
    }
    return true;
}

bool TlvDlgEditDigitalPoint::StorePoint(TlvDigitalPoint& point) {
    std::unique_ptr<TlvSelkinItem> item;
    // A null item after BeginStore means the point was added and nothing is left to update.
    if (!BeginStore(point, TlvModelMasks::kDigitalPoints, item)) return false;
    if (!item) return true;  // added
    auto stored = CIoUnitData::As<TlvDigitalPoint>(std::move(item));
    if (!stored) return false;
    CIoUnitData& data = App().IoUnitData();

    std::unique_ptr<TlvSelkinItem> unitItem;
    data.GetItemById(unitItem, stored->GetIoUnitId(), TlvModelMasks::kIoUnits);
    auto unit = CIoUnitData::As<TlvIoUnit>(std::move(unitItem));
    if (!unit) return false;
    // One release, one assignment: the unit's count of points stays as it was.
    unit->ReleasePointSlot(stored->GetTypeMask(), stored->GetPointIndex(), stored->GetModuleDefinitionId());
    if (!CollectPoint(*stored, false)) return false;
    unit->AssignPointSlot(stored->GetTypeMask(), stored->GetId(), stored->GetPointIndex(),
                          stored->GetModuleDefinitionId());
    // Both the point and the unit whose slots changed are written back.
    data.UpdateItem(stored.get());
    data.UpdateItem(unit.get());
    m_pointId = stored->GetId();
    return true;
}

void TlvDlgEditDigitalPoint::accept() {
    // A value outside its range keeps the dialog open.
    if (!m_exchange->Save()) return;
    // A fresh point collects the values for the checks below.
    TlvDigitalPoint point(1, &App().ModelContext());
    if (!CollectPoint(point, true)) return;
    // The loop's output stays time-proportional (an output the file gave it otherwise stays as it is).
    const auto tpo = [](const TlvIoPoint& p) { return (p.GetTypeMask().GetWord(0) & kTpo) != 0; };
    // Only a change away from TPO is refused while a loop drives the point.
    if (!m_drivingLoop.empty() && m_stored && tpo(*m_stored) && !tpo(point)) {
        Refuse(OutputFeatureHeldText(m_drivingLoop), kFeatures);
        return;
    }
    if (RefuseKindHeldByEventReaction(point.GetTypeMask())) return;
    // Over the stored point, so that the fields the boxes do not show compare as kept.
    if (const auto* stored = dynamic_cast<const TlvDigitalPoint*>(m_stored.get())) {
        // Compared over a copy of the stored point, the unchanged case closes without storing or
        // marking the document modified.
        TlvDigitalPoint collected = *stored;
        if (CollectPoint(collected, false) && SameCommonFields(collected) &&
            stored->GetDefaultState() == collected.GetDefaultState() &&
            stored->GetWatchdogState() == collected.GetWatchdogState() &&
            SameFloatBits(stored->GetPeriod(), collected.GetPeriod()) &&
            SameFloatBits(stored->GetPercent(), collected.GetPercent()) &&
            SameFloatBits(stored->GetInitialDelay(), collected.GetInitialDelay()) &&
            stored->GetPulseCount() == collected.GetPulseCount() &&
            stored->GetInvertPulse() == collected.GetInvertPulse()) {
            m_pointId = stored->GetId();
            TlvSelkinDialog::accept();
            return;
        }
    }
    // The document is marked modified only after the store succeeds.
    if (!StorePoint(point)) return;
    MarkModified();
    TlvSelkinDialog::accept();
}
