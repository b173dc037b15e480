/*
 * Shared base of the digital and analog point editors. The constructor loads the stored point
 * (when editing), the unit and its type definition, then derives which directions the point's
 * position allows and a starting direction. Its protected helpers serve the derived editors:
 * AddSharedRows builds the common grid rows and the data exchange, InitSharedRows fills title,
 * name and description, and ApplyLayout and FillModuleChoices set up the module list. On OK the
 * check helpers refuse through Refuse (message, then focus on the control), and BeginStore and
 * StoreNewPoint store a new point and update the pending template.
 */
#include "dialogs/units/TlvPointEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/FillComboWithObjectNames.h"
#include "controls/FitComboDropWidth.h"
#include "controls/TextCodec.h"
#include "controls/TlvAlphaNumericEditControl.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/units/TlvDlgAutoAdd.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/EventReactionUses.h"
#include "model/PidLoopUses.h"
#include "model/CVNXStorage.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

namespace {

// Length limits handed to the data exchange for the name and description edits.
constexpr int kMaxName = 50;
constexpr int kMaxDescription = 127;

// The module's short name: the text before the first ':', empty when the name has none.
std::string TextBeforeColon(const TlvTalvaneString& name) {
    const std::string& text = name.str();
    // E.g. "AB12:Digital in" gives "AB12"; "Relay" has no colon and gives an empty string.
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : text.substr(0, colon);
}

}  // namespace

TlvPointEditor::TlvPointEditor(DialogServices& app, const DialogDefinition& spec, const TlvPointDialogArgs& args,
                               bool digital, const RowIds& ids, const KindMasks& kind)
    : TlvSelkinDialog(app, spec, DialogMode::Configuration, static_cast<QWidget*>(args.parent)),
      m_args(args),
      m_ids(ids),
      m_kind(kind),
      m_digital(digital) {
    CIoUnitData& data = App().IoUnitData();
    m_pointIndex = args.pointIndex;
    m_ioUnitId = args.ioUnitId;
    // When editing, the stored point's own index and unit id replace the ones in args; if the
    // point is not found m_stored stays null and the args' values are used.
    if (!args.isAdd) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, args.pointId, PointList());
        m_stored = CIoUnitData::As<TlvIoPoint>(std::move(item));
        if (m_stored) {
            m_pointIndex = m_stored->GetPointIndex();
            m_ioUnitId = m_stored->GetIoUnitId();
            m_drivingLoop = PidLoopDrivingPoint(data, m_stored->GetId(), m_stored->GetTypeMask());
        }
    }
    std::unique_ptr<TlvSelkinItem> unitItem;
    data.GetItemById(unitItem, m_ioUnitId, TlvModelMasks::kIoUnits);
    m_unit = CIoUnitData::As<TlvIoUnit>(std::move(unitItem));
    // The 64-bit type key is split into its low and high 32 bits for FindByMask64; m_unitType
    // stays null when no definition matches, which CheckUnitAndModule later refuses.
    if (m_unit)
        m_unitType = App().Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(m_unit->GetTypeKey()),
                                                                   static_cast<std::uint32_t>(m_unit->GetTypeKey() >> 32));

    // The directions the position allows: the unit type's position masks, and no mixing of
    // inputs and outputs within the position's group of points.
    if (m_unit && m_unitType) {
        // m is the point's module position and selects a bit of the type's position masks, e.g.
        // input mask 0b101 with m 2 has bit 2 set; m outside 0..31 disallows both directions
        // instead of shifting by an out-of-range amount.
        const int m = m_unit->GetModuleOfPoint(m_pointIndex);
        const bool inMask = m >= 0 && m < 32;
        m_inputsAllowed = inMask && ((m_unitType->GetInputPositionMask() >> m) & 1u) != 0 &&
                          m_unit->ModuleDirectionMatches(true, m_pointIndex) == 0;
        m_outputsAllowed = inMask && ((m_unitType->GetOutputPositionMask() >> m) & 1u) != 0 &&
                           m_unit->ModuleDirectionMatches(false, m_pointIndex) == 0;
    }

    const TlvSelkinItem* pending = App().Store().GetPendingNewItem();
    // Start direction by priority: the stored point's mask when editing (output if it was not
    // found); else the pending template's mask; else the caller's point type (input when it meets
    // inputType, output when it meets only outputType, input otherwise); else input when allowed,
    // otherwise output.
    if (!args.isAdd)
        m_direction = m_stored && IsInputMask(m_stored->GetTypeMask()) ? 0 : 1;
    else if (pending != nullptr)
        m_direction = IsInputMask(pending->GetTypeMask()) ? 0 : 1;
    else if (!args.pointType.IsEmpty())
        m_direction = args.pointType.Intersects(m_kind.inputType) ? 0 : (args.pointType.Intersects(m_kind.outputType) ? 1 : 0);
    else
        m_direction = m_inputsAllowed ? 0 : 1;
    // -1 marks an unstored point until StoreNewPoint assigns the new id.
    m_pointId = args.isAdd ? -1 : args.pointId;
}

TlvPointEditor::~TlvPointEditor() = default;

const TlvTypeMask& TlvPointEditor::PointList() const {
    return m_digital ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints;
}

// 0 when the unit type has no definition.
std::uint64_t TlvPointEditor::UnitType64() const { return m_unitType ? m_unitType->GetTypeMask64() : 0; }

QLineEdit* TlvPointEditor::Edit(int controlId) const { return static_cast<QLineEdit*>(FindControl(this, controlId)); }
QComboBox* TlvPointEditor::ModuleList() const { return static_cast<QComboBox*>(FindControl(this, m_ids.moduleList)); }
QComboBox* TlvPointEditor::DirectionList() const {
    return static_cast<QComboBox*>(FindControl(this, m_ids.directionList));
}

// Builds rows 0 to 4 and returns 5. Row 2 puts the module name label and the direction combo in
// the same cells; ApplyLayout shows only one of them.
int TlvPointEditor::AddSharedRows(QGridLayout* grid, QWidget* parent) {
    auto label = [parent](const char* text, int id) { return WithId(new QLabel(QString::fromLatin1(text), parent), id); };
    auto* name = WithId(new TlvAlphaNumericEditControl(parent), m_ids.name);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), parent);
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1, 1, 2);
    auto* autoAdd = WithId(new QPushButton(QStringLiteral("&Auto Add..."), parent), m_ids.autoAdd);
    autoAdd->hide();  // nothing shows it
    connect(autoAdd, &QPushButton::clicked, this, [this] { OnAutoAdd(); });
    grid->addWidget(autoAdd, 0, 3);
    auto* description = WithId(new QLineEdit(parent), m_ids.description);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), parent);
    descriptionLabel->setBuddy(description);
    grid->addWidget(descriptionLabel, 1, 0);
    grid->addWidget(description, 1, 1, 1, 2);

    // Captions of plain texts (the module's name, the direction) take no mnemonic: there is no
    // control for the key to go to.
    grid->addWidget(label("Module:", m_ids.moduleCaption), 2, 0);
    grid->addWidget(label("", m_ids.moduleLabel), 2, 1, 1, 2);
    auto* direction = WithId(new QComboBox(parent), m_ids.directionList);
    direction->addItem(QStringLiteral("Input"));
    direction->addItem(QStringLiteral("Output"));
    grid->addWidget(direction, 2, 1, 1, 2);
    grid->addWidget(label("Type:", m_ids.typeCaption), 3, 0);
    grid->addWidget(label("", m_ids.directionLabel), 3, 1, 1, 2);
    auto* pointTypeCaption = label("&Point Type:", m_ids.pointTypeCaption);
    grid->addWidget(pointTypeCaption, 4, 0);
    auto* modules = WithId(new QComboBox(parent), m_ids.moduleList);
    pointTypeCaption->setBuddy(modules);
    modules->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(modules, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // The data exchange is created here and binds m_name and m_description to their edits, so this
    // must run before anything uses m_exchange.
    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    m_exchange->Text(m_ids.name, m_name, kMaxName);
    m_exchange->Text(m_ids.description, m_description, kMaxDescription);
    return 5;
}

bool TlvPointEditor::InitSharedRows(const char* addTitle, const char* editTitle) {
    setWindowTitle(QString::fromLatin1(m_args.isAdd ? addTitle : editTitle));
    bool refused = false;
    if (m_args.isAdd) {
        const TlvSelkinItem* pending = App().Store().GetPendingNewItem();
        // Only a pending template of this editor's kind counts. Its name is taken when its
        // direction is allowed; otherwise the result is true and the direction is forced to the
        // one allowed. If neither is allowed, the direction is left as it was.
        if (pending != nullptr && pending->GetTypeMask().Intersects(m_kind.wanted)) {
            const bool input = IsInputMask(pending->GetTypeMask());
            if ((input && m_inputsAllowed) || (!input && m_outputsAllowed)) {
                m_name = pending->GetName().str();
            } else {
                refused = true;
                if (!m_inputsAllowed)
                    m_direction = 1;
                else if (!m_outputsAllowed)
                    m_direction = 0;
            }
        }
    } else if (m_stored) {
        m_name = m_stored->GetName().str();
        m_description = m_stored->GetDescription().str();
    }
    return refused;
}

void TlvPointEditor::ShowDirection() {
    DirectionList()->setCurrentIndex(m_direction);
    static_cast<QLabel*>(FindControl(this, m_ids.directionLabel))
        ->setText(m_direction == 0 ? QStringLiteral("Input") : QStringLiteral("Output"));
}

void TlvPointEditor::ApplyLayout(bool moduleListEnabled) {
    const bool modular = m_args.modularLayout;
    // Modular layout shows the module short name, "Type:" caption and direction label; flat layout
    // hides them and shows the direction combo, and both captions swap texts.
    for (const int id : {m_ids.moduleLabel, m_ids.typeCaption, m_ids.directionLabel}) FindControl(this, id)->setVisible(modular);
    DirectionList()->setVisible(!modular);
    auto* moduleCaption = static_cast<QLabel*>(FindControl(this, m_ids.moduleCaption));
    auto* pointTypeCaption = static_cast<QLabel*>(FindControl(this, m_ids.pointTypeCaption));
    moduleCaption->setText(modular ? QStringLiteral("Module:") : QStringLiteral("Type:"));
    pointTypeCaption->setText(modular ? QStringLiteral("&Point Type:") : QStringLiteral("Module:"));
    ModuleList()->setEnabled(moduleListEnabled);
}

TlvIoModuleDefinition* TlvPointEditor::FillModuleChoices(const TlvDefinitionChoices& offered,
                                                         const TlvDefinition* preselect) {
    // A copy, so adding the stored module leaves the caller's choices untouched.
    TlvDefinitionChoices choices = offered;
    // The edited point's own module stays on offer where the unit's type would not give it, so
    // that opening and confirming the editor changes nothing.
    if (m_stored && preselect != nullptr && preselect->GetId() == m_stored->GetModuleDefinitionId() &&
        std::none_of(choices.begin(), choices.end(),
                     [preselect](const TlvDefinitionChoice& choice) { return choice.definition == preselect; })) {
        const TlvTalvaneString& name = static_cast<const TlvIoModuleDefinition*>(preselect)->GetName();
        // The added entry's text follows the layout: the description after the colon when modular,
        // the full name when flat.
        choices.push_back({m_args.modularLayout ? DescriptionAfterColon(name) : name, const_cast<TlvDefinition*>(preselect)});
    }
    QComboBox* list = ModuleList();
    // Signals are blocked while the list is cleared and refilled, so no connected slot sees the
    // partly built list; ShowModuleName is then called directly.
    const QSignalBlocker block(list);
    list->clear();
    FillComboWithChoices(list, choices);
    const int at = FindComboDefinition(list, preselect);
    // Falls back to the first entry when preselect is absent, and to no selection when the list is
    // empty.
    list->setCurrentIndex(at >= 0 ? at : (list->count() > 0 ? 0 : -1));
    ShowModuleName();
    FitComboDropWidth(list);
    return SelectedModule();
}

void TlvPointEditor::ShowModuleName() {
    const TlvIoModuleDefinition* selected = SelectedModule();
    static_cast<QLabel*>(FindControl(this, m_ids.moduleLabel))
        ->setText(selected ? FromBytes(TextBeforeColon(selected->GetName())) : QString());
}

TlvIoModuleDefinition* TlvPointEditor::SelectedModule() const {
    return ComboDefinition<TlvIoModuleDefinition>(ModuleList(), ModuleList()->currentIndex());
}

void TlvPointEditor::Refuse(const std::string& text, int focusControl, bool selectAll) {
    App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::None, platform::Buttons::Ok);
    // A negative id means message only; selectAll applies only when the control is a line edit.
    if (focusControl < 0) return;
    QWidget* control = FindControl(this, focusControl);
    if (control == nullptr) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit != nullptr && selectAll) edit->selectAll();
}

bool TlvPointEditor::CheckUnitAndModule(const TlvIoModuleDefinition* module) {
    // Unit type comes first, module second, so only the first failure is shown.
    if (!m_unit || m_unitType == nullptr) {
        Refuse(kIncompatibleType);
        return false;
    }
    if (module == nullptr) {
        Refuse(kSelectModule, m_ids.moduleList);
        return false;
    }
    return true;
}

bool TlvPointEditor::RefuseEmptyName() {
    if (!m_name.empty()) return false;
    Refuse(std::string("Please enter a name for the ") + m_kind.text + ".\n", m_ids.name);
    return true;
}

bool TlvPointEditor::CheckName(const std::string& name, const std::string& storedName) {
    // Exact comparison: a case-only rename such as "Pump" to "PUMP" still goes through
    // IsItemNameTaken, where own leaves the point itself out.
    if (!m_args.isAdd && name == storedName) return true;
    // Ids count per list: only the point's own list holds the point itself.
    const OwnItem own{m_args.isAdd ? -1 : m_pointId, PointList()};
    if (IsItemNameTaken(App().IoUnitData(), NamedItemKind::Point, name, own)) return RefuseNameUsed();
    return true;
}

bool TlvPointEditor::RefuseNameUsed() {
    Refuse(std::string("This name already exists. Please enter a\nunique name for the ") + m_kind.text + ".\n",
           m_ids.name, true);
    return false;
}

bool TlvPointEditor::RefuseKindHeldByEventReaction(const TlvTypeMask& newKind) {
    // No check when adding or when the kind is unchanged.
    if (!m_stored || m_stored->GetTypeMask() == newKind) return false;
    const std::string holder =
        EventReactionRefusingKind(App().IoUnitData(), m_stored->GetId(), PointList(), newKind);
    // An empty holder means no event/reaction refuses the new kind.
    if (holder.empty()) return false;
    Refuse(KindHeldByEventReactionText(holder), m_ids.directionList);
    return true;
}

bool TlvPointEditor::BeginStore(TlvIoPoint& point, const TlvTypeMask& list, std::unique_ptr<TlvSelkinItem>& stored) {
    // Cleared first so that when adding `stored` stays empty.
    stored.reset();
    if (!m_args.isAdd) {
        App().IoUnitData().GetItemById(stored, m_pointId, list);
        if (!stored) return false;
    }
    // When adding, the stored name passed is empty, which CheckName ignores on the adding path.
    if (!CheckName(point.GetName().str(), stored ? stored->GetName().str() : std::string())) return false;
    // Editing succeeds once the name passes; adding returns what StoreNewPoint returns.
    return stored || StoreNewPoint(point);
}

bool TlvPointEditor::StoreNewPoint(TlvIoPoint& point) {
    CIoUnitData& data = App().IoUnitData();
    int id = -1;
    // Both a zero return from GetNextId and a negative id count as failure, and nothing is stored.
    if (data.GetNextId(id, PointList()) == 0 || id < 0) return false;
    point.SetId(id);
    if (data.AddItem(&point) == 0) return false;
    // A tree node is inserted only when the model context has a tree sink.
    if (TlvTreeSink* tree = App().ModelContext().tree) {
        tree->InsertObjectNode(&point);
        data.UpdateItem(&point);
    }
    // Set only after the add succeeded, so PointId() stays -1 when storing fails.
    m_pointId = id;
    // The window that set the template picks the new point up by its id and name.
    if (TlvSelkinItem* pending = App().Store().GetPendingNewItem();
        pending != nullptr && pending->GetTypeMask().Intersects(point.GetTypeMask())) {
        pending->SetId(id);
        pending->SetName(point.GetName());
    }
    return true;
}

void TlvPointEditor::MarkModified() {
    App().NoteDataChanged();
}

bool TlvPointEditor::SameCommonFields(const TlvIoPoint& point) const {
    const TlvIoPoint* stored = m_stored.get();
    // The description matches when the collected one equals the stored one or when the stored one
    // equals the text shown, e.g. stored "" collected as " " still counts as unchanged.
    return stored != nullptr && stored->GetName().str() == point.GetName().str() &&
           (stored->GetDescription().str() == point.GetDescription().str() ||
            stored->GetDescription().str() == m_description) &&
           stored->GetTypeMask() == point.GetTypeMask() && stored->GetSecurity() == point.GetSecurity() &&
           stored->GetModuleDefinitionId() == point.GetModuleDefinitionId() &&
           stored->GetPointIndex() == point.GetPointIndex() && stored->GetIoUnitId() == point.GetIoUnitId() &&
           stored->GetEnabled() == point.GetEnabled() && stored->GetWatchdogEnabled() == point.GetWatchdogEnabled();
}

void TlvPointEditor::OnAutoAdd() {
    App().Dialogs().RunModal(TlvDlgAutoAdd::kSpec, {});  // it adds nothing; how it closed does not matter
}
