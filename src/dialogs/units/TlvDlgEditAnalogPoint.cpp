/*
 * Edits one analog I/O point on top of the shared point-editor rows, adding a read-only scaling
 * group, default and watchdog value rows, and hidden enable and security controls. The constructor
 * copies the stored point's scaling into m_scaling and finds its module before the controls are
 * built; Initialise then fills the controls from the caller's arguments when adding, or from the
 * stored point when editing. Changing the direction or the module refills the module list and
 * re-derives the shown scaling from m_scaling, which the custom scaling dialog also edits. On OK
 * the values are saved and collected into a point, checked against loop, event-reaction and
 * scaled-range rules, and stored only when something differs from the stored point.
 */
#include "dialogs/units/TlvDlgEditAnalogPoint.h"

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
#include <charconv>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/EditValidators.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/units/TlvDlgScaleAnalogReadings.h"
#include "framework/util/ConversionUtils.h"
#include "model/IoUnitChecks.h"
#include "model/CIoUnitData.h"
#include "model/PidLoopUses.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/PointRowTexts.h"
#include "model/TemperaturePoints.h"

namespace {

// The leading decimal number of a text (at most 63 characters), 0 when it has none.
float LeadingFloat(const std::string& text) {
    // At most 63 characters are read; leading spaces and tabs and one '+' are dropped because
    // from_chars accepts neither, so "  +12.5 mA" gives 12.5 and "mA" gives 0.
    std::string_view s(text.data(), std::min<std::size_t>(text.size(), 63));
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    return ec == std::errc() ? static_cast<float>(value) : 0.0f;
}

// Fixed notation with six decimals, so 4.0f becomes "4.000000"; an empty string comes back when
// the conversion fails.
std::string FixedText(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                         std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

const DialogDefinition TlvDlgEditAnalogPoint::kSpec{754, 0, "Edit Analog Point", "Edit Analog I/O Point", {}, 5501,
                                                    false};

// The row ids and kind masks tell the shared base which controls and point kinds belong to an
// analog point.
TlvDlgEditAnalogPoint::TlvDlgEditAnalogPoint(DialogServices& app, const TlvPointDialogArgs& args)
    : TlvPointEditor(app, kSpec, args, false,
                     RowIds{kName, kDescription, kAutoAdd, kModuleCaption, kModuleLabel, kTypeCaption, kDirectionLabel,
                            kDirection, kPointTypeCaption, kModules},
                     KindMasks{TlvModelMasks::kAnalogInputPoint, TlvModelMasks::kAnalogInputPoint,
                               TlvModelMasks::kAnalogOutputPoint, TlvModelMasks::kAnalogPoints, "analog point"}) {
    // Only a stored analog point seeds the scaling; the four custom values are taken in the same
    // order that CollectPoint writes them back.
    if (const auto* stored = dynamic_cast<const TlvAnalogPoint*>(m_stored.get())) {
        m_scaling.custom = stored->GetCustomScaling();
        m_scaling.units = stored->GetUnits().str();
        const auto& values = stored->GetCustomScalingValues();
        m_scaling.lowerActual = values[0];
        m_scaling.lowerScaled = values[1];
        m_scaling.upperActual = values[2];
        m_scaling.upperScaled = values[3];
        m_scaling.zeroScale = stored->GetZeroScale();
        m_scaling.fullScale = stored->GetFullScale();
        // The module is looked up in the input list for direction 0 and in the output list
        // otherwise, so m_direction must already be set by the base; a failed lookup leaves
        // m_module null, which UpdateScaling and Initialise check for.
        const TlvDefinitionStore& definitions = App().Definitions();
        m_module = (m_direction == 0 ? definitions.AnalogInputModules() : definitions.AnalogOutputModules())
                       .FindById(stored->GetModuleDefinitionId());
    }
    // Controls are built before Initialise because Initialise finds every control by its id.
    BuildControls();
    Initialise();
}

TlvDlgEditAnalogPoint::~TlvDlgEditAnalogPoint() = default;


// Casts whatever control has the id to a button, so it is only meant for the radio buttons and
// check box.
bool TlvDlgEditAnalogPoint::Checked(int controlId) const {
    return static_cast<QAbstractButton*>(FindControl(this, controlId))->isChecked();
}

void TlvDlgEditAnalogPoint::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // A fixed size lets the dialog shrink and grow as the default and watchdog rows are hidden and
    // shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    int row = AddSharedRows(grid, this);
    auto label = [this](const char* text, int id) { return WithId(new QLabel(QString::fromLatin1(text), this), id); };
    layout->addLayout(grid);

    auto* scaling = WithId(new QGroupBox(QStringLiteral("Scaling"), this), kScalingGroup);
    auto* scalingGrid = new QGridLayout(scaling);
    const struct {
        int labelId;
        const char* text;
        int editId;
    } values[] = {{kUnitsLabel, "&Units:", kUnits}, {kZeroLabel, "&Zero Scale:", kZero}, {kFullLabel, "&Full Scale:", kFull}};
    // The three edits are read-only: UpdateScaling fills them, and the user changes scaling only
    // through the Default and Custom buttons.
    for (int r = 0; r < 3; ++r) {
        auto* edit = WithId(new QLineEdit(scaling), values[r].editId);
        edit->setReadOnly(true);
        auto* caption = WithId(new QLabel(QString::fromLatin1(values[r].text), scaling), values[r].labelId);
        caption->setBuddy(edit);
        scalingGrid->addWidget(caption, r, 0);
        scalingGrid->addWidget(edit, r, 1);
    }
    auto* defaultScaling = WithId(new QPushButton(QStringLiteral("D&efault"), scaling), kDefaultScaling);
    auto* customScaling = WithId(new QPushButton(QStringLiteral("&Custom..."), scaling), kCustomScaling);
    scalingGrid->addWidget(defaultScaling, 0, 2);
    scalingGrid->addWidget(customScaling, 1, 2);
    connect(defaultScaling, &QPushButton::clicked, this, [this] { OnDefaultScaling(); });
    connect(customScaling, &QPushButton::clicked, this, [this] { OnCustomScaling(); });
    layout->addWidget(scaling);

    auto* bottom = new QGridLayout;
    // Only the "No" button is returned, because in an exclusive group its toggled signal fires
    // whenever either button of the pair changes.
    auto radioRow = [&](int r, int labelId, const char* text, int noId, int yesId, int valueId) {
        bottom->addWidget(label(text, labelId), r, 0);
        auto* no = WithId(new QRadioButton(QStringLiteral("No"), this), noId);
        auto* yes = WithId(new QRadioButton(QStringLiteral("Yes"), this), yesId);
        auto* group = new QButtonGroup(this);
        group->addButton(no);
        group->addButton(yes);
        bottom->addWidget(no, r, 1);
        bottom->addWidget(yes, r, 2);
        bottom->addWidget(WithId(new QLineEdit(this), valueId), r, 3);
        return no;
    };
    auto* defaultNo = radioRow(0, kDefaultLabel, "Default Value:", kDefaultNo, kDefaultYes, kDefaultValue);
    auto* watchdogNo = radioRow(1, kWatchdogLabel, "Watchdog:", kWatchdogNo, kWatchdogYes, kWatchdogValue);
    bottom->addWidget(WithId(new QCheckBox(QStringLiteral("Ena&ble"), this), kEnable), 2, 1);
    auto* security = WithId(new QSpinBox(this), kSecurity);
    security->setRange(0, 3);
    bottom->addWidget(security, 2, 2);
    // Enable and security stay hidden and disabled, yet their values are still set in Initialise
    // and written by CollectPoint.
    for (const int id : {int(kEnable), int(kSecurity)}) {
        FindControl(this, id)->hide();
        FindControl(this, id)->setEnabled(false);
    }
    bottom->setColumnStretch(3, 1);
    layout->addLayout(bottom);
    (void)row;

    AddClosingButtons(layout);

    // The default and watchdog numbers are validated only while their "Yes" button is checked,
    // over the whole float range.
    m_exchange->Integer(kSecurity, m_security, 0, 3);
    m_exchange->Float(kDefaultValue, m_defaultValue, -FLT_MAX, FLT_MAX, [this] { return Checked(kDefaultYes); });
    m_exchange->Float(kWatchdogValue, m_watchdogValue, -FLT_MAX, FLT_MAX, [this] { return Checked(kWatchdogYes); });

    // The direction list reacts only to user choices, while the module list also reacts to changes
    // made in code, such as refilling it.
    connect(DirectionList(), &QComboBox::activated, this, [this](int item) { OnSelChangeType(item); });
    connect(ModuleList(), &QComboBox::currentIndexChanged, this, [this](int) { OnSelChangeModule(); });
    connect(defaultNo, &QRadioButton::toggled, this, [this] { UpdateDefaultValueControls(); });
    connect(watchdogNo, &QRadioButton::toggled, this, [this] { UpdateWatchdogControls(); });
}

void TlvDlgEditAnalogPoint::Initialise() {
    InitSharedRows("Add Analog Point", "Edit Analog Point");
    const TlvDefinitionStore& definitions = App().Definitions();
    bool moduleListEnabled = true;
    // When adding, the module preselected is the one the unit holds at this point index, unless
    // the caller fixed a point type.
    if (m_args.isAdd) {
        const TlvDefinition* preselect = m_unit ? m_unit->GetModuleDefinition(m_pointIndex) : nullptr;
        if (!m_args.pointType.IsEmpty()) {
            // Word 1 of the point type decides the list: with the analog-input bit the caller's
            // module id is looked up among input modules, with the output bit among output
            // modules, otherwise nothing is preselected; the module list is then locked.
            const std::uint32_t w1 = m_args.pointType.GetWord(1);
            preselect = (w1 & PointKindBits::kAnalogInput) != 0
                            ? definitions.AnalogInputModules().FindById(m_args.moduleDefinitionId)
                        : (w1 & PointKindBits::kAnalogOutput) != 0
                            ? definitions.AnalogOutputModules().FindById(m_args.moduleDefinitionId)
                            : nullptr;
            moduleListEnabled = false;
        }
        FillModuleList(m_direction, preselect);
        // A new point starts with no default value, no watchdog, enabled, and security 0.
        static_cast<QRadioButton*>(FindControl(this, kDefaultNo))->setChecked(true);
        static_cast<QRadioButton*>(FindControl(this, kWatchdogNo))->setChecked(true);
        static_cast<QCheckBox*>(FindControl(this, kEnable))->setChecked(true);
        m_security = 0;
    } else if (const auto* point = dynamic_cast<const TlvAnalogPoint*>(m_stored.get())) {
        FillModuleList(m_direction, m_module);
        m_hasDefault = point->GetDefaultEnabled();
        static_cast<QRadioButton*>(FindControl(this, m_hasDefault ? kDefaultYes : kDefaultNo))->setChecked(true);
        // A temperature point stored in the other temperature units (its unit was switched
        // without it) shows its range converted, and its values with it.
        TlvAnalogPoint shown = *point;
        // Only the shown copy is converted, so accept compares against the unconverted stored
        // values and stores the point unless they match bit for bit.
        if (m_module != nullptr) ConvertTemperaturePoint(shown, *m_module, UnitIsFahrenheit());
        m_defaultValue = shown.GetDefaultValue();
        static_cast<QRadioButton*>(FindControl(this, point->GetWatchdogEnabled() ? kWatchdogYes : kWatchdogNo))
            ->setChecked(true);
        m_watchdogValue = shown.GetWatchdogValue();
        static_cast<QCheckBox*>(FindControl(this, kEnable))->setChecked(point->GetEnabled());
        m_security = point->GetSecurity();
    }
    // Load runs after the member values are set so the edits show them.
    m_exchange->Load();
    ShowDirection();
    UpdateDefaultValueControls();
    UpdateWatchdogControls();
    // With the module layout the list is enabled, also for a point type the caller chose.
    ApplyLayout(m_args.modularLayout || moduleListEnabled);
    // A point that drives a loop keeps its direction list disabled.
    if (!m_drivingLoop.empty()) DirectionList()->setEnabled(false);
}

void TlvDlgEditAnalogPoint::FillModuleList(int direction, const TlvDefinition* preselect) {
    const TlvDefinitionStore& definitions = App().Definitions();
    const TlvAnalogModuleDefinitionList& source =
        direction == 0 ? definitions.AnalogInputModules() : definitions.AnalogOutputModules();
    const auto* present =
        m_unit ? dynamic_cast<const TlvAnalogModuleDefinition*>(m_unit->GetModuleDefinition(m_pointIndex)) : nullptr;
    TlvDefinitionChoices choices;
    // Without a module at this position, or outside the modular layout, every module matching the
    // unit's type is offered.
    if (present == nullptr || !m_args.modularLayout) {
        choices = FillComboByUnitMask(source, UnitType64(), false);
    } else {
        // The ranges of the module in the position that this channel can take.
        const int channel = m_pointIndex % std::max(1, m_unit->GetPointsPerModule());
        for (const TlvDefinitionChoice& choice : FillComboByUnitMask(source, UnitType64(), true)) {
            const auto* range = static_cast<const TlvAnalogModuleDefinition*>(choice.definition);
            if (range->GetModuleTypeCode() == present->GetModuleTypeCode() && channel < 32 &&
                ((range->GetChannelMask() >> channel) & 1u) != 0)
                choices.push_back(choice);
        }
    }
    // The chosen entry becomes m_module, and the scaling shown is recomputed for it.
    m_module = static_cast<TlvAnalogModuleDefinition*>(FillModuleChoices(choices, preselect));
    UpdateScaling();
}

// A dialog without a unit is treated as not Fahrenheit.
bool TlvDlgEditAnalogPoint::UnitIsFahrenheit() const { return m_unit && point_texts::IsFahrenheit(*m_unit); }

void TlvDlgEditAnalogPoint::UpdateScaling() {
    // With no module the scaling edits keep whatever they showed.
    if (m_module == nullptr) return;
    // A temperature range follows the unit's temperature units.
    TakeModuleScaling(m_scaling, m_module->GetUnitsText().str(), m_module->GetMinimum(), m_module->GetMaximum(),
                      m_module->GetScalableFlag() != 0, UnitIsFahrenheit());
    auto setText = [this](int id, const std::string& text) {
        static_cast<QLineEdit*>(FindControl(this, id))->setText(FromBytes(text));
    };
    auto showFloat = [this](int id, float value) {
        ShowFloatInEdit(static_cast<QLineEdit*>(FindControl(this, id)), value);
    };
    // Custom scaling shows m_scaling's zero, full and units; otherwise the module range's minimum,
    // maximum and default units are shown.
    if (m_scaling.custom) {
        showFloat(kZero, m_scaling.zeroScale);
        showFloat(kFull, m_scaling.fullScale);
        setText(kUnits, m_scaling.units);
    } else {
        showFloat(kZero, m_scaling.rangeMinimum);
        showFloat(kFull, m_scaling.rangeMaximum);
        setText(kUnits, m_scaling.defaultUnits);
    }
    // A module that is not scalable disables the whole group and both buttons.
    for (const int id : {int(kScalingGroup), int(kDefaultScaling), int(kCustomScaling)})
        FindControl(this, id)->setEnabled(m_scaling.scalable);
}

// Only the flag is cleared; the custom values stay in m_scaling and CollectPoint still writes
// them.
void TlvDlgEditAnalogPoint::OnDefaultScaling() {
    m_scaling.custom = false;
    UpdateScaling();
}

void TlvDlgEditAnalogPoint::OnCustomScaling() {
    // The scale dialog works on m_scaling itself; only an OK result switches the point to custom
    // scaling.
    if (App().Dialogs().RunModal(TlvDlgScaleAnalogReadings::kSpec, {&m_scaling}) != DialogRegistry::kOk) return;
    m_scaling.custom = true;
    UpdateScaling();
}

void TlvDlgEditAnalogPoint::UpdateDefaultValueControls() {
    // The default row shows while the point has a default value, so that a value outside a
    // newly chosen range can be corrected.
    const bool shown = m_hasDefault || Checked(kDefaultYes);
    for (const int id : {int(kDefaultLabel), int(kDefaultNo), int(kDefaultYes)}) {
        FindControl(this, id)->setVisible(shown);
        FindControl(this, id)->setEnabled(shown);
    }
    // The value edit is shown only while "Yes" is checked.
    FindControl(this, kDefaultValue)->setVisible(Checked(kDefaultYes));
}

void TlvDlgEditAnalogPoint::UpdateWatchdogControls() {
    auto* yes = static_cast<QRadioButton*>(FindControl(this, kWatchdogYes));
    // Only direction 1, output, can have a watchdog; for an input the "No" button is forced on and
    // the value edit hides.
    if (m_direction == 1) {
        yes->setEnabled(true);
    } else {
        yes->setEnabled(false);
        static_cast<QRadioButton*>(FindControl(this, kWatchdogNo))->setChecked(true);
    }
    FindControl(this, kWatchdogValue)->setVisible(yes->isChecked());
}

void TlvDlgEditAnalogPoint::OnSelChangeType(int item) {
    // Item 0 is input and any other item output; picking the current direction does nothing,
    // otherwise the module list is refilled without a preselection.
    const int direction = item == 0 ? 0 : 1;
    if (direction == m_direction) return;
    m_direction = direction;
    ShowDirection();
    FillModuleList(m_direction, nullptr);
    UpdateWatchdogControls();
}

void TlvDlgEditAnalogPoint::OnSelChangeModule() {
    auto* selected = static_cast<TlvAnalogModuleDefinition*>(SelectedModule());
    // The module name is refreshed even when the same module is reselected; a different module
    // drops custom scaling.
    ShowModuleName();
    if (selected == m_module) return;
    m_module = selected;
    m_scaling.custom = false;
    UpdateScaling();
}

bool TlvDlgEditAnalogPoint::CollectPoint(TlvAnalogPoint& point) {
    // On failure the point is left partly filled and accept returns without closing.
    if (!CheckUnitAndModule(m_module)) return false;
    point.SetIoUnitId(m_ioUnitId);
    point.SetModuleDefinitionId(m_module->GetId());
    point.SetPointIndex(m_pointIndex);
    if (RefuseEmptyName()) return false;
    point.SetName(TlvTalvaneString(m_name.c_str()));
    // An empty description is written as a single space.
    point.SetDescription(TlvTalvaneString(m_description.empty() ? " " : WrittenItemText(m_description)));
    // Word 1 of the type mask is 1 for an input and 2 for an output, matching the bits Initialise
    // tests.
    point.SetTypeMask(TlvTypeMask(0, m_direction == 0 ? 1u : 2u, 0, 0, 0));
    point.SetEnabled(Checked(kEnable));
    point.SetDefaultEnabled(Checked(kDefaultYes));
    point.SetDefaultValue(m_defaultValue);
    point.SetWatchdogEnabled(Checked(kWatchdogYes));
    point.SetWatchdogValue(m_watchdogValue);
    point.SetSecurity(static_cast<std::uint8_t>(m_security));
    // The scaling: the shown values, or the custom ones as computed.
    point.SetUnits(TlvTalvaneString(ToBytes(static_cast<QLineEdit*>(FindControl(this, kUnits))->text()).c_str()));
    if (m_scaling.custom) {
        point.SetZeroScale(m_scaling.zeroScale);
        point.SetFullScale(m_scaling.fullScale);
    } else {
        // Without custom scaling each shown edit supplies its value: the one UntouchedFloat
        // returns, or else the leading number of its text.
        const auto shown = [this](int id) {
            const auto* edit = static_cast<const QLineEdit*>(FindControl(this, id));
            return UntouchedFloat(edit).value_or(LeadingFloat(ToBytes(edit->text())));
        };
        point.SetZeroScale(shown(kZero));
        point.SetFullScale(shown(kFull));
    }
    point.SetCustomScaling(m_scaling.custom);
    // The custom values are written even when custom scaling is off, so switching back later
    // restores them.
    point.SetCustomScalingValues({m_scaling.lowerActual, m_scaling.lowerScaled, m_scaling.upperActual,
                                  m_scaling.upperScaled});
    // The point takes its coefficients from the chosen module.
    point.SetCoefficients(m_module->GetExtendedParameters());
    return true;
}

bool TlvDlgEditAnalogPoint::StorePoint(TlvAnalogPoint& point) {
    std::unique_ptr<TlvSelkinItem> stored;
    // A false BeginStore is a failure; a null result means the point was added as new, so no
    // update is needed.
    if (!BeginStore(point, TlvModelMasks::kAnalogPoints, stored)) return false;
    if (!stored) return true;  // added
    App().IoUnitData().UpdateItem(&point);
    m_pointId = point.GetId();
    return true;
}

void TlvDlgEditAnalogPoint::accept() {
    if (!m_exchange->Save()) return;
    // Starting from a copy of the stored point keeps any fields that CollectPoint does not set.
    TlvAnalogPoint point(1, &App().ModelContext());
    if (const auto* stored = dynamic_cast<const TlvAnalogPoint*>(m_stored.get())) point = *stored;
    if (!CollectPoint(point)) return;
    // A point that drives a loop and was stored as an output may not be changed into an input.
    if (!m_drivingLoop.empty() && m_stored && m_stored->GetTypeMask().Intersects(TlvModelMasks::kAnalogOutputPoint) &&
        !point.GetTypeMask().Intersects(TlvModelMasks::kAnalogOutputPoint)) {
        Refuse(OutputDirectionHeldText(m_drivingLoop), m_ids.directionList);
        return;
    }
    if (RefuseKindHeldByEventReaction(point.GetTypeMask())) return;
    const float zero = point.GetZeroScale();
    const float full = point.GetFullScale();
    const float value = point.GetDefaultValue();
    // The range runs from the smaller to the larger of zero and full, so a reversed scale of 100
    // to 0 still accepts 50.
    const auto outside = [&](float v) { return v < std::min(zero, full) || v > std::max(zero, full); };
    if (point.GetDefaultEnabled() && outside(value)) {
        Refuse("The default value for this point is outside the scaled range of\n  " + FixedText(zero) + " to " +
                   FixedText(full) + ".",
               kDefaultValue);
        return;
    }
    // The device drives an output to its watchdog value when communication is lost: a value
    // outside the output's own range would force it there.
    if (point.GetWatchdogEnabled() && outside(point.GetWatchdogValue())) {
        Refuse("The watchdog value for this point is outside the scaled range of\n  " + FixedText(zero) + " to " +
                   FixedText(full) + ".",
               kWatchdogValue);
        return;
    }
    // The default and watchdog values are compared bit for bit, the scale ends with ==; an
    // unchanged point is not stored and keeps its stored id.
    const auto* stored = dynamic_cast<const TlvAnalogPoint*>(m_stored.get());
    const bool unchanged =
        stored != nullptr && SameCommonFields(point) && stored->GetDefaultEnabled() == point.GetDefaultEnabled() &&
        SameFloatBits(stored->GetDefaultValue(), point.GetDefaultValue()) &&
        SameFloatBits(stored->GetWatchdogValue(), point.GetWatchdogValue()) &&
        stored->GetCustomScaling() == point.GetCustomScaling() && stored->GetUnits().str() == point.GetUnits().str() &&
        stored->GetCustomScalingValues() == point.GetCustomScalingValues() &&
        stored->GetZeroScale() == point.GetZeroScale() && stored->GetFullScale() == point.GetFullScale();
    if (!unchanged) {
        if (!StorePoint(point)) return;
        MarkModified();
    } else {
        m_pointId = stored->GetId();
    }
    // The base accept runs only after every check has passed.
    TlvSelkinDialog::accept();
}
