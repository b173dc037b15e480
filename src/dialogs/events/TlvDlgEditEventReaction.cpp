/*
 * Adds or edits one event/reaction of an I/O unit: name, description, scan and interrupt flags,
 * enable, security, plus an event side and a reaction side, each built by BuildSide into a Side.
 * Each side's type combo lists the definitions m_builder offers, with a parallel entry vector.
 * Choosing a definition lays out that side's rows from its labels and value kinds. OnInitDialog
 * fills both sides, shows a stored record's values and snapshots them with ControlState. accept
 * skips an unchanged edit; otherwise it copies the stored record, validates each field with a
 * message and focus, encodes the values into words and commits through the builder. After focus
 * changes, typed item names that match no entry lead to an offer to create the item through a
 * configuration dialog.
 */
#include "dialogs/events/TlvDlgEditEventReaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/EditValidators.h"
#include "app/ShellDialogs.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"
#include "controls/EditInputKind.h"
#include "controls/TlvAlphaNumericEditControl.h"
#include "controls/TlvComboBox.h"
#include "controls/TlvEditControl.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"

namespace {

// Limits both the name edit and the text typed into each side's item combo.
constexpr int kNameLength = 50;
// Passed to RestrictToPrintable as the description's length limit.
constexpr int kDescriptionLength = 127;
// A focus move onto the control with this id schedules no item check, so pressing it raises no
// question about a typed item name.
constexpr int kCancelId = 2;
// The levels the security box offers; a stored level above them is shown and kept until the
// user moves the box down into them.
constexpr int kMaxSecurity = 3;

// Fallback label texts for rows whose definition gives no label of its own. The value-type label
// is also used for the reaction side's row 2.
constexpr const char* kMustOnLabel = "Must On Mask:";
constexpr const char* kMustOffLabel = "Must Off Mask:";
constexpr const char* kValueTypeLabel = "&Value Type:";
constexpr const char* kEndpointText = "&Endpoint:";

// Shown through Tell, except kCannotCreate and kOfferQuestion, which OfferMissingItem shows with
// its own buttons.
constexpr const char* kEventItemGone = "The I/O item previously configured to cause the event is not available.\n";
constexpr const char* kReactionItemGone =
    "The I/O item previously configured to cause the reaction is not available.\n";
constexpr const char* kNameMissing = "Please enter a name for the event/reaction.\n";
constexpr const char* kEventItemMissing = "An I/O item must be specified for the event.";
constexpr const char* kReactionItemMissing = "An I/O item must be specified for the Reaction.";
constexpr const char* kNameUsed = "This name already exists. Please enter a\nunique name for the event/reaction.\n";
constexpr const char* kNoDefinitions = "This I/O unit type has no event/reaction definitions.";
constexpr const char* kNoEventType = "Please select an event type.";
constexpr const char* kNoReactionType = "Please select a reaction type.";
constexpr const char* kCannotCreate =
    "The specified event/reaction does not exist.\nYou cannot create additional event/reactions\nfrom within this "
    "dialog.\n";
constexpr const char* kOfferQuestion = "The specified I/O item does not exist. \nDo you want to add it now?\n";

// Operands whose items the point configuration creates, and those of the PID loop one.
bool IsPointOperand(const TlvTypeMask& m) {
    return (m.GetWord(0) & PointKindBits::kDigitalList) != 0 || PointKindBits::IsAnalog(m);
}
// Compares only word 1 of the mask. OfferMissingItem tests IsPointOperand first, so a mask that
// both functions accept goes to the points dialog.
bool IsLoopOperand(const TlvTypeMask& m) { return (m.GetWord(1) & TlvModelMasks::kPidLoops.GetWord(1)) != 0; }

// Null entries are skipped, so callers can pass a side's label3 or valueType even where that side
// has none.
void SetShown(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets)
        if (w) w->setVisible(shown);
}

// Stored strings are read as Latin-1 bytes, one character per byte.
QString Latin1(const TlvTalvaneString& text) { return QString::fromLatin1(text.str()); }

// A label of only whitespace counts as absent. That choice decides whether a definition's own
// label is used or the mask and hidden fallbacks apply.
bool IsBlank(const TlvTalvaneString& text) { return QString::fromLatin1(text.str()).trimmed().isEmpty(); }

// Read-only display of one mask; only ShowMask writes its text.
QLineEdit* MaskBox(QWidget* parent, int id) {
    auto* box = WithId(new QLineEdit(parent), id);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

// Passed to the base constructor. The window title starts as kEditCaption and OnInitDialog sets it
// from the add/edit mode.
const DialogDefinition TlvDlgEditEventReaction::kSpec{
    1051, 0, TlvDlgEditEventReaction::kEditCaption, "Edit Event/Reaction", {}, 8501, false};

// Builds every widget. When editing, it fetches the stored record to take its index, unit and
// definitions. For an add, the id is forced to -1.
TlvDlgEditEventReaction::TlvDlgEditEventReaction(DialogServices& app, bool add, int ioUnitId, int index,
                                                 int eventReactionId, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_builder(app.IoUnitData(), app.Definitions(), ioUnitId),
      m_add(add),
      m_ioUnitId(ioUnitId),
      m_index(index),
      m_eventReactionId(add ? -1 : eventReactionId) {
    // Must be set before BuildSide, which reads side.reaction for the control-id offset, the
    // labels and the endpoint row.
    m_sides[1].reaction = true;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    m_name = WithId(new TlvAlphaNumericEditControl(this), kName);
    m_name->setMaxLength(kNameLength);
    nameLabel->setBuddy(m_name);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    m_description = WithId(new QLineEdit(this), kDescription);
    TlvDataExchange::RestrictToPrintable(m_description, kDescriptionLength);
    m_description->setMinimumWidth(DialogUnitsToPixels(font(), 230, 0).width());
    descriptionLabel->setBuddy(m_description);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_name, 0, 1, 1, 3);
    top->addWidget(descriptionLabel, 1, 0);
    top->addWidget(m_description, 1, 1, 1, 3);
    // Each call puts its Yes/No pair in its own QButtonGroup. The two pairs are therefore
    // exclusive within the pair but independent of each other.
    const auto radioPair = [this, top](int row, const char* label, int yesId, int noId, QRadioButton*& yes,
                                       QRadioButton*& no) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        top->addWidget(caption, row, 0);
        yes = WithId(new QRadioButton(QStringLiteral("Yes"), this), yesId);
        caption->setBuddy(yes);
        no = WithId(new QRadioButton(QStringLiteral("No"), this), noId);
        auto* group = new QButtonGroup(this);
        group->addButton(yes);
        group->addButton(no);
        top->addWidget(yes, row, 1);
        top->addWidget(no, row, 2);
    };
    radioPair(2, "&Scan on Run:", kScanYes, kScanNo, m_scanYes, m_scanNo);
    radioPair(3, "&Interrupt on Event:", kInterruptYes, kInterruptNo, m_interruptYes, m_interruptNo);
    top->setColumnStretch(3, 1);
    layout->addLayout(top);

    layout->addWidget(BuildSide(m_sides[0], "Event"));
    layout->addWidget(BuildSide(m_sides[1], "Reaction"));

    auto* bottom = new QHBoxLayout;
    m_enable = WithId(new QCheckBox(QStringLiteral("Ena&ble"), this), kEnable);
    bottom->addWidget(m_enable);
    bottom->addSpacing(20);
    auto* securityLabel = new QLabel(QStringLiteral("Securit&y:"), this);
    m_security = WithId(new QSpinBox(this), kSecurity);
    m_security->setRange(0, kMaxSecurity);
    // OnInitDialog can raise the maximum above kMaxSecurity to show a higher stored level. The
    // maximum drops back only once the value reaches the offered levels. Example: stored 5 gives a
    // maximum of 5; stepping to 4 keeps it; stepping to 3 sets it to 3, so 4 and 5 can no longer
    // be reached.
    connect(m_security, &QSpinBox::valueChanged, this, [this](int level) {
        if (level <= kMaxSecurity) m_security->setMaximum(kMaxSecurity);
    });
    securityLabel->setBuddy(m_security);
    bottom->addWidget(securityLabel);
    bottom->addWidget(m_security);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    AddClosingButtons(layout);

    // Editing: the stored event/reaction names the unit, the slot and the current definitions.
    if (!add) {
        std::unique_ptr<TlvSelkinItem> item;
        // A zero result or a record of another class leaves m_fetched false. OnInitDialog then
        // shows no stored values, and accept finds no snapshot to compare.
        if (app.IoUnitData().GetItemById(item, eventReactionId, TlvModelMasks::kEventReactions) == 0) return;
        const auto er = CIoUnitData::As<TlvEventReaction>(std::move(item));
        if (!er) return;
        m_fetched = true;
        // The record's index and unit override the arguments. The builder is retargeted so the
        // offered definitions and item lists come from the record's unit.
        m_index = er->index;
        m_ioUnitId = er->ioUnitId;
        m_builder.SetIoUnitId(m_ioUnitId);
        // Kept for FillEventTypes and FillReactionTypes, which preselect these entries.
        m_eventDefinition = er->FindEventDefinition();
        m_reactionDefinition = er->FindReactionDefinition();
    }
}

TlvDlgEditEventReaction::~TlvDlgEditEventReaction() = default;

// Control ids on the reaction side are shifted by kReactionOffset. The item combo and mask1 share
// cell (1,1), and the value and mask2 share (2,1); the type handlers show only one widget of each
// pair. Button and type-change connections capture side by reference, so it must be a member Side.
QWidget* TlvDlgEditEventReaction::BuildSide(Side& side, const char* title) {
    const int offset = side.reaction ? kReactionOffset : 0;
    auto* box = new QGroupBox(QString::fromLatin1(title), this);
    auto* grid = new QGridLayout(box);
    auto* typeLabel = new QLabel(side.reaction ? QStringLiteral("&Reaction Type:") : QStringLiteral("Event &Type:"), box);
    side.type = WithId(new QComboBox(box), kEventType + offset);
    typeLabel->setBuddy(side.type);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(side.type, 0, 1, 1, 2);

    side.label1 = WithId(new QLabel(side.reaction ? QStringLiteral("Must &On Mask:") : QStringLiteral("I/O &Point:"), box),
                         kEventLabel1 + offset);
    side.item = WithId(new QComboBox(box), kEventItem + offset);
    // Typed text is limited here and later matched against the entries by TlvComboBox::EntryNamed.
    auto* filter = new TlvComboBox(side.item);
    filter->SetAllowSpaces(false);
    filter->setMaxLength(kNameLength);
    side.mask1 = MaskBox(box, kEventMask1 + offset);
    side.configureMask = WithId(
        new QPushButton(side.reaction ? QStringLiteral("Configure Mas&k...") : QStringLiteral("Configure &Mask..."), box),
        kEventConfigureMask + offset);
    // Without this, the button would become the default while focused, and Enter would open the
    // mask dialog.
    side.configureMask->setAutoDefault(false);
    grid->addWidget(side.label1, 1, 0);
    grid->addWidget(side.item, 1, 1);
    grid->addWidget(side.mask1, 1, 1);
    grid->addWidget(side.configureMask, 1, 2);

    side.label2 = WithId(new QLabel(side.reaction ? QStringLiteral("Must O&ff Mask:") : QStringLiteral("&Compare Value:"),
                                    box),
                         kEventLabel2 + offset);
    side.value = WithId(new TlvEditControl(kInputInteger, nullptr, box), kEventValue + offset);
    side.mask2 = MaskBox(box, kEventMask2 + offset);
    side.valueType = WithId(new QComboBox(box), kEventValueType + offset);
    grid->addWidget(side.label2, 2, 0);
    grid->addWidget(side.value, 2, 1);
    grid->addWidget(side.mask2, 2, 1);

    side.radix = WithId(new QGroupBox(box), kEventRadix + offset);
    auto* radixLayout = new QHBoxLayout(side.radix);
    radixLayout->setContentsMargins(4, 2, 4, 2);
    const char* radixTexts[] = {"Decima&l", "He&x", "Bin&ary"};
    // Ids run consecutively from kEventDecimal plus the offset. r, in radixTexts order, becomes
    // the side's radixCode.
    for (int r = 0; r < 3; ++r) {
        auto* button = WithId(new QRadioButton(QString::fromLatin1(radixTexts[r]), side.radix), kEventDecimal + offset + r);
        side.radixButtons[static_cast<std::size_t>(r)] = button;
        radixLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this, &side, r] { SetRadix(side, r); });
    }
    grid->addWidget(side.radix, 2, 2);

    if (side.reaction) {
        // The reaction's value type shares row 2 with its value; row 3 is the endpoint.
        grid->addWidget(side.valueType, 2, 1);
        m_endpointLabel = WithId(new QLabel(QString::fromLatin1(kEndpointText), box), kEndpointLabel);
        m_endpoint = WithId(new TlvEditControl(kInputInteger, nullptr, box), kEndpoint);
        m_endpointLabel->setBuddy(m_endpoint);
        grid->addWidget(m_endpointLabel, 3, 0);
        grid->addWidget(m_endpoint, 3, 1);
    } else {
        // Only the event side gets label3; the reaction side's stays null.
        side.label3 = WithId(new QLabel(QString::fromLatin1(kValueTypeLabel), box), kEventLabel3);
        side.label3->setBuddy(side.valueType);
        grid->addWidget(side.label3, 3, 0);
        grid->addWidget(side.valueType, 3, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, DialogUnitsToPixels(font(), 130, 0).width());

    connect(side.configureMask, &QPushButton::clicked, this, [this, &side] { RunMaskDialog(side); });
    // activated fires only on a user's choice. The fill functions also block signals, so
    // OnInitDialog calls both handlers itself.
    connect(side.type, qOverload<int>(&QComboBox::activated), this, [this, &side] {
        if (side.reaction)
            OnSelchangeReactionType();
        else
            OnSelchangeEventType();
    });
    return box;
}

// The definitions are chosen first so the handlers can lay out the rows. Then radix and masks are
// reset, and after that the defaults or the stored values are filled in.
void TlvDlgEditEventReaction::OnInitDialog() {
    // Every row starts hidden; the definitions show what they need.
    for (Side& side : m_sides)
        SetShown({side.label1, side.item, side.mask1, side.configureMask, side.radix, side.label2, side.value,
                  side.mask2, side.label3, side.reaction ? side.valueType : nullptr},
                 false);
    SetShown({m_endpointLabel, m_endpoint}, false);
    setWindowTitle(QString::fromLatin1(m_add ? kAddCaption : kEditCaption));

    FillEventTypes(m_eventDefinition);
    FillReactionTypes(m_reactionDefinition);
    OnSelchangeEventType();
    OnSelchangeReactionType();
    // Each side starts decimal with empty masks. For an edited record in mask mode, the masks are
    // unpacked from the stored words below.
    for (Side& side : m_sides) {
        side.radixButtons[0]->setChecked(true);
        side.radixCode = 0;
        side.maskMode = false;
        side.masks = {};
    }
    // The dialog takes the size of the rows the definitions show.
    adjustSize();

    // A new event/reaction starts enabled, scanned on run, not interrupting, at security 0, with
    // the first value type on each side.
    if (m_add) {
        FillValueTypes(m_sides[0].valueType, 0);
        FillValueTypes(m_sides[1].valueType, 0);
        m_interruptNo->setChecked(true);
        m_scanYes->setChecked(true);
        m_enable->setChecked(true);
        m_security->setValue(0);
        m_name->setFocus();
        return;
    }
    std::unique_ptr<TlvSelkinItem> item;
    // The record is fetched again here. When that fails, m_shown stays empty, and accept always
    // rebuilds and commits.
    if (!m_fetched || App().IoUnitData().GetItemById(item, m_eventReactionId, TlvModelMasks::kEventReactions) == 0)
        return;
    const auto er = CIoUnitData::As<TlvEventReaction>(std::move(item));
    if (!er) return;
    // Stored codes outside kValueTypeTexts still appear, as "<n>" entries.
    FillValueTypes(m_sides[0].valueType, er->eventIndex);
    FillValueTypes(m_sides[1].valueType, er->reactionIndex);
    ShowStoredText(m_name, er->GetName().str());
    m_description->setText(Latin1(er->GetDescription()));
    (er->interruptOnEvent ? m_interruptYes : m_interruptNo)->setChecked(true);
    (er->scanOnRun ? m_scanYes : m_scanNo)->setChecked(true);
    m_enable->setChecked(er->enabled != 0);
    // The maximum is raised before setValue so a level above kMaxSecurity is not clamped. The
    // valueChanged handler then leaves it, because the level exceeds kMaxSecurity.
    m_security->setMaximum(std::max<int>(kMaxSecurity, er->GetSecurity()));
    m_security->setValue(er->GetSecurity());

    // Finds the row whose data is the stored item id. When the item is gone, it warns and leaves
    // the first row that FillItemCombo selected.
    const auto selectItem = [this](QComboBox* combo, int itemId, const char* gone) {
        const int row = combo->findData(itemId);
        if (row >= 0)
            combo->setCurrentIndex(row);
        else
            Tell(gone);
    };
    // A value shown in its edit; a float's box keeps the stored word while its text is untouched
    // (an integer's text reads back as the same word).
    const auto showValue = [](TlvEditControl* edit, std::uint32_t word, std::int32_t kind) {
        if (kind == TlvEventReaction::kFloat)
            ShowFloatInEdit(edit, std::bit_cast<float>(word));
        else if (kind == TlvEventReaction::kUnsigned || kind == TlvEventReaction::kSigned)
            edit->setText(QString::fromLatin1(TlvEventReactionBuilder::ValueText(word, kind)));
    };
    Side& event = m_sides[0];
    Side& reaction = m_sides[1];
    // m_eventDefinition is null when the stored definition is not among the offered ones; that
    // side then shows nothing stored.
    if (m_eventDefinition != nullptr) {
        if (!m_eventDefinition->GetOperandMask().IsEmpty()) selectItem(event.item, er->eventItemId, kEventItemGone);
        // In mask mode, the stored value word holds both packed masks rather than a number.
        if (m_eventDefinition->GetValueKind() == TlvEventReaction::kPointMasks) {
            event.maskMode = true;
            event.masks = TlvEventReactionBuilder::UnpackMasks(er->eventValue);
            ShowEventMask();
        } else {
            showValue(event.value, er->eventValue, m_eventDefinition->GetValueKind());
        }
    }
    if (m_reactionDefinition != nullptr) {
        if (!m_reactionDefinition->GetOperandMask().IsEmpty())
            selectItem(reaction.item, er->reactionItemId, kReactionItemGone);
        if (m_reactionDefinition->GetValueKind() == TlvEventReaction::kPointMasks) {
            reaction.maskMode = true;
            reaction.masks = TlvEventReactionBuilder::UnpackMasks(er->reactionValue);
            ShowReactionMask();
        } else {
            showValue(reaction.value, er->reactionValue, m_reactionDefinition->GetValueKind());
        }
        // The endpoint is filled from the second value by its own kind. Kinds other than float,
        // signed and unsigned leave it blank.
        showValue(m_endpoint, er->reactionValue2, m_reactionDefinition->GetSecondValueKind());
    }
    // The snapshot is taken only after every stored value is shown, so an untouched dialog
    // compares equal in accept.
    m_shown = ControlState();
    m_name->setFocus();
}

// Everything the user can change, in a fixed order. The packed masks are included, so a mask
// dialog change counts. The radix is not included, so changing only the display radix leaves the
// state equal.
QVariantList TlvDlgEditEventReaction::ControlState() const {
    QVariantList state{m_name->text(),           m_description->text(),    m_scanYes->isChecked(),
                       m_scanNo->isChecked(),    m_interruptYes->isChecked(), m_interruptNo->isChecked(),
                       m_enable->isChecked(),    m_security->value(),      m_endpoint->text()};
    for (const Side& side : m_sides)
        state << side.type->currentIndex() << side.item->currentText() << side.value->text()
              << side.valueType->currentData() << TlvEventReactionBuilder::PackMasks(side.masks);
    return state;
}

// m_eventEntries runs parallel to the combo rows. A null definition selects the first entry. A
// definition that is not offered leaves the combo on row -1 and m_eventDefinition null. The loop
// does not break, so a duplicate entry selects its last row.
void TlvDlgEditEventReaction::FillEventTypes(const TlvEventDefinition* definition) {
    QComboBox* combo = m_sides[0].type;
    const QSignalBlocker block(combo);
    combo->clear();
    m_eventEntries.clear();
    const auto offered = m_builder.OfferedDefinitions();
    if (offered.events != nullptr)
        for (const TlvEventDefinition* d : *offered.events) {
            m_eventEntries.push_back(d);
            combo->addItem(Latin1(d->GetName()));
        }
    m_eventDefinition = nullptr;
    if (m_eventEntries.empty()) return;
    if (definition == nullptr) {
        combo->setCurrentIndex(0);
        m_eventDefinition = m_eventEntries.front();
        return;
    }
    combo->setCurrentIndex(-1);
    for (std::size_t i = 0; i < m_eventEntries.size(); ++i)
        if (m_eventEntries[i] == definition) {
            combo->setCurrentIndex(static_cast<int>(i));
            m_eventDefinition = definition;
        }
}

// Same rules as FillEventTypes, for the reaction side's combo and m_reactionEntries.
void TlvDlgEditEventReaction::FillReactionTypes(const TlvReactionDefinition* definition) {
    QComboBox* combo = m_sides[1].type;
    const QSignalBlocker block(combo);
    combo->clear();
    m_reactionEntries.clear();
    const auto offered = m_builder.OfferedDefinitions();
    if (offered.reactions != nullptr)
        for (const TlvReactionDefinition* d : *offered.reactions) {
            m_reactionEntries.push_back(d);
            combo->addItem(Latin1(d->GetName()));
        }
    m_reactionDefinition = nullptr;
    if (m_reactionEntries.empty()) return;
    if (definition == nullptr) {
        combo->setCurrentIndex(0);
        m_reactionDefinition = m_reactionEntries.front();
        return;
    }
    combo->setCurrentIndex(-1);
    for (std::size_t i = 0; i < m_reactionEntries.size(); ++i)
        if (m_reactionEntries[i] == definition) {
            combo->setCurrentIndex(static_cast<int>(i));
            m_reactionDefinition = definition;
        }
}

// Each text's data code is its position in kValueTypeTexts. Example: with fewer than ten texts,
// code 9 is appended as "<9>" with data 9 and selected.
void TlvDlgEditEventReaction::FillValueTypes(QComboBox* combo, int code) {
    combo->clear();
    int code_ = 0;
    for (const char* text : TlvEventReactionBuilder::kValueTypeTexts) combo->addItem(QString::fromLatin1(text), code_++);
    // A stored code without a text is shown as its number and kept unless another is chosen.
    if (combo->findData(code) < 0) combo->addItem(QStringLiteral("<%1>").arg(code), code);
    combo->setCurrentIndex(combo->findData(code));
}

// Item ids are kept as row data. An empty list also clears the edit text, so CheckItemCombos finds
// nothing typed and offers nothing.
void TlvDlgEditEventReaction::FillItemCombo(QComboBox* combo, const TlvTypeMask& operandMask) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& entry : m_builder.ItemsFor(operandMask))
        combo->addItem(QString::fromLatin1(entry.name), entry.id);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    if (combo->count() == 0) combo->setEditText(QString());
}

// The definition's operand label shows the item combo. Otherwise, a mask kind shows the must-on
// mask, its Configure button and the radix. Otherwise, the whole row is hidden.
void TlvDlgEditEventReaction::LayOutItemRow(Side& side, const TlvTalvaneString& label, const TlvTypeMask& operandMask,
                                            std::int32_t kind) {
    if (!IsBlank(label)) {
        side.label1->setText(Latin1(label));
        side.label1->setBuddy(side.item);
        SetShown({side.label1, side.item}, true);
        FillItemCombo(side.item, operandMask);
        SetShown({side.mask1, side.configureMask, side.radix}, false);
    } else if (kind == TlvEventReaction::kPointMasks) {
        side.label1->setText(QString::fromLatin1(kMustOnLabel));
        side.label1->setBuddy(side.configureMask);
        SetShown({side.label1, side.mask1, side.configureMask, side.radix}, true);
        side.item->hide();
        // Redraws both mask boxes, although row 2's mask2 is shown only by the caller.
        ShowMask(side);
    } else {
        SetShown({side.label1, side.item, side.mask1, side.configureMask, side.radix}, false);
    }
}

// Rows outside the entries, such as -1 for a stored definition that is not offered, change
// nothing. The value edit is cleared on every change of type, and its input kind changes only for
// the numeric kinds.
void TlvDlgEditEventReaction::OnSelchangeEventType() {
    Side& side = m_sides[0];
    const int row = side.type->currentIndex();
    if (row < 0 || row >= static_cast<int>(m_eventEntries.size())) return;
    const TlvEventDefinition* d = m_eventEntries[static_cast<std::size_t>(row)];
    m_eventDefinition = d;
    const std::int32_t kind = d->GetValueKind();
    if (kind == TlvEventReaction::kUnsigned || kind == TlvEventReaction::kSigned) side.value->SetInputKind(kInputInteger);
    if (kind == TlvEventReaction::kFloat) side.value->SetInputKind(kInputFloat);
    side.value->clear();

    LayOutItemRow(side, d->GetOperandLabel(), d->GetOperandMask(), kind);
    if (!IsBlank(d->GetValueLabel())) {
        side.label2->setText(Latin1(d->GetValueLabel()));
        side.label2->setBuddy(side.value);
        SetShown({side.label2, side.value}, true);
        side.mask2->hide();
    } else if (kind == TlvEventReaction::kPointMasks) {
        side.label2->setText(QString::fromLatin1(kMustOffLabel));
        SetShown({side.label2, side.mask2}, true);
        side.value->hide();
    } else {
        SetShown({side.label2, side.value, side.mask2}, false);
    }
    // Only the event side has a row 3; the definition's flag alone decides whether it shows.
    SetShown({side.label3, side.valueType}, d->GetValueTypeFlag() != 0);
}

// Row 2 takes the first that applies: the definition's value label, the value-type combo, the
// must-off mask, or nothing. The endpoint edit's input kind follows the second value kind.
void TlvDlgEditEventReaction::OnSelchangeReactionType() {
    Side& side = m_sides[1];
    const int row = side.type->currentIndex();
    if (row < 0 || row >= static_cast<int>(m_reactionEntries.size())) return;
    const TlvReactionDefinition* d = m_reactionEntries[static_cast<std::size_t>(row)];
    m_reactionDefinition = d;
    const auto setKind = [](TlvEditControl* edit, std::int32_t kind) {
        if (kind == TlvEventReaction::kUnsigned || kind == TlvEventReaction::kSigned) edit->SetInputKind(kInputInteger);
        if (kind == TlvEventReaction::kFloat) edit->SetInputKind(kInputFloat);
        edit->clear();
    };
    const std::int32_t kind = d->GetValueKind();
    setKind(side.value, kind);
    setKind(m_endpoint, d->GetSecondValueKind());

    LayOutItemRow(side, d->GetOperandLabel(), d->GetOperandMask(), kind);
    if (!IsBlank(d->GetValueLabel())) {
        side.label2->setText(Latin1(d->GetValueLabel()));
        side.label2->setBuddy(side.value);
        SetShown({side.label2, side.value}, true);
        SetShown({side.mask2, side.valueType}, false);
    } else if (d->GetValueTypeFlag() != 0) {
        side.label2->setText(QString::fromLatin1(kValueTypeLabel));
        side.label2->setBuddy(side.valueType);
        SetShown({side.label2, side.valueType}, true);
        SetShown({side.mask2, side.value}, false);
    } else if (kind == TlvEventReaction::kPointMasks) {
        side.label2->setText(QString::fromLatin1(kMustOffLabel));
        SetShown({side.label2, side.mask2}, true);
        SetShown({side.valueType, side.value}, false);
    } else {
        SetShown({side.label2, side.value, side.mask2, side.valueType}, false);
    }
    // The endpoint row shows when the definition has a non-blank endpoint label. Its caption stays
    // kEndpointText either way.
    SetShown({m_endpointLabel, m_endpoint}, !IsBlank(d->GetEndpointLabel()));
}

// Both boxes use the side's current radix code, so one radix button redraws both masks.
void TlvDlgEditEventReaction::ShowMask(Side& side) {
    side.mask1->setText(QString::fromLatin1(TlvEventReactionBuilder::MaskText(side.masks.mustOn, side.radixCode)));
    side.mask2->setText(QString::fromLatin1(TlvEventReactionBuilder::MaskText(side.masks.mustOff, side.radixCode)));
}

void TlvDlgEditEventReaction::SetRadix(Side& side, int radix) {
    side.radixCode = radix;
    ShowMask(side);
}

// Passes the unit, whether this is the event side, and the address of side.masks. The boxes are
// redrawn from those masks afterward.
void TlvDlgEditEventReaction::RunMaskDialog(Side& side) {
    App().Dialogs().RunModal(TlvDlgConfigureMOMO::kSpec, {m_ioUnitId, !side.reaction, &side.masks});
    ShowMask(side);
}

void TlvDlgEditEventReaction::Tell(const char* text) {
    App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

// Skipped while a question is open, so the focus moves caused by the message box raise no second
// question.
void TlvDlgEditEventReaction::OnControlFocus(int controlId) {
    if (controlId == kCancelId || m_offering) return;
    ScheduleItemCheck();
}

// Coalesces several focus changes into one deferred check.
void TlvDlgEditEventReaction::ScheduleItemCheck() {
    if (m_checkScheduled) return;
    m_checkScheduled = true;
    // Asked once the focus change has completed, never from inside it.
    QTimer::singleShot(0, this, [this] {
        m_checkScheduled = false;
        if (!isVisible() || m_offering) return;
        // A button pressed with the mouse took the focus: its release must not click it after
        // the question.
        auto* pressed = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // Only a button of this dialog is considered.
        if (pressed && !isAncestorOf(pressed)) pressed = nullptr;
        const bool wasDown = pressed && pressed->isDown();
        const auto offersBefore = m_offerCount;
        CheckItemCombos();
        // The button is released only if a question was actually shown.
        if (wasDown && m_offerCount != offersBefore) pressed->setDown(false);
    });
}

// Only visible combos are checked, and only when text has been typed. A name that matches no entry
// raises the offer for that combo's operand.
void TlvDlgEditEventReaction::CheckItemCombos() {
    const std::pair<QComboBox*, TlvTypeMask> combos[] = {
        {m_sides[0].item, m_eventDefinition ? m_eventDefinition->GetOperandMask() : TlvTypeMask()},
        {m_sides[1].item, m_reactionDefinition ? m_reactionDefinition->GetOperandMask() : TlvTypeMask()},
    };
    for (const auto& [combo, operand] : combos) {
        // A hidden combo belongs to a definition without an operand.
        if (!combo->isVisibleTo(this)) continue;
        if (!combo->currentText().isEmpty() && TlvComboBox::EntryNamed(combo) < 0) OfferMissingItem(combo, operand);
    }
}

void TlvDlgEditEventReaction::OfferMissingItem(QComboBox* combo, const TlvTypeMask& operandMask) {
    m_offering = true;
    ++m_offerCount;
    platform::UiHooks& ui = App().Ui();
    // Event/reaction operands cannot be created here. The typed text is selected for correction.
    if (operandMask.Intersects(TlvModelMasks::kEventReactions)) {
        ui.Message(kCannotCreate, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
        m_offering = false;
        return;
    }
    const platform::Answer answer =
        ui.Message(kOfferQuestion, DialogServices::kCaption, platform::MessageIcon::Question,
                   platform::Buttons::YesNoCancel);
    if (answer == platform::Answer::Yes) {
        // The typed name and operand mask become the store's pending new item for the
        // configuration dialog. The previous pending item is put back afterward, whatever the
        // outcome.
        auto pending = std::make_unique<TlvSelkinItem>(1);
        pending->SetTypeMask(operandMask);
        pending->SetName(TlvTalvaneString(combo->currentText().toLatin1().toStdString()));
        TlvSelkinItem* asked = pending.get();
        auto previous = App().Store().ExchangePendingNewItem(std::move(pending));
        if (IsPointOperand(operandMask))
            App().Dialogs().RunModal(shell_dialogs::kConfigurePointsDialog, {m_ioUnitId, -1}, this);
        else if (IsLoopOperand(operandMask))
            App().Dialogs().RunModal(shell_dialogs::kConfigurePidDialog, {m_ioUnitId, -1}, this);
        // An id other than -1 on the pending item is taken to mean the configuration dialog
        // created it.
        if (asked->GetId() != -1) {
            const QString name = QString::fromLatin1(asked->GetName().str());
            // Both sides are refilled, since the new item may fit either operand. The first row
            // whose text starts with the name, case-insensitively, is then selected.
            if (m_eventDefinition && !m_eventDefinition->GetOperandMask().IsEmpty())
                FillItemCombo(m_sides[0].item, m_eventDefinition->GetOperandMask());
            if (m_reactionDefinition && !m_reactionDefinition->GetOperandMask().IsEmpty())
                FillItemCombo(m_sides[1].item, m_reactionDefinition->GetOperandMask());
            for (int row = 0; row < combo->count(); ++row)
                if (combo->itemText(row).startsWith(name, Qt::CaseInsensitive)) {
                    combo->setCurrentIndex(row);
                    break;
                }
            combo->setFocus();
        }
        App().Store().ExchangePendingNewItem(std::move(previous));
    } else if (answer == platform::Answer::No) {
        // No: the typed text is dropped and the first entry is selected, if there is one.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    } else {
        // Cancel: focus returns to the combo and it is remembered as the last focused control.
        SetLastFocusedControl(ControlIdOf(combo));
        combo->setFocus();
    }
    m_offering = false;
}

// Encodes one value into a 32-bit word. Signed values are stored as two's complement, so -1
// becomes 0xFFFFFFFF. Floats are stored as their bit pattern. Other kinds, including point masks,
// come from FixedWord using the side's masks. A float's range comes from the builder, which uses
// the operand, item, use, value type and reaction definition.
bool TlvDlgEditEventReaction::EncodeValue(std::int32_t kind, TlvEditControl* edit, const Side& side,
                                          TlvEventReactionBuilder::ValueUse use, const TlvTypeMask& operandMask,
                                          int itemId, int valueType, std::uint32_t& word) {
    platform::UiHooks& ui = App().Ui();
    switch (kind) {
    case TlvEventReaction::kUnsigned: {
        std::uint32_t value = 0;
        if (!ValidateUnsignedEdit(&value, edit, nullptr, 0, 0xFFFFFFFFu, ui)) return false;
        word = value;
        return true;
    }
    case TlvEventReaction::kSigned: {
        std::int32_t value = 0;
        if (!ValidateIntegerEdit(&value, edit, nullptr, INT32_MIN, INT32_MAX, ui)) return false;
        word = static_cast<std::uint32_t>(value);
        return true;
    }
    case TlvEventReaction::kFloat: {
        const auto range =
            m_builder.FloatRangeFor(operandMask, itemId, use, valueType, m_reactionDefinition ? m_reactionDefinition->GetId() : -1);
        float value = 0;
        if (!ValidateFloatEdit(&value, edit, nullptr, range.minimum, range.maximum, ui)) return false;
        word = std::bit_cast<std::uint32_t>(value);
        return true;
    }
    default:
        word = TlvEventReactionBuilder::FixedWord(kind, side.masks, word, use);
        return true;
    }
}

// Typed item names are checked first. After that, each failed step shows a message, focuses its
// control and leaves the dialog open.
void TlvDlgEditEventReaction::accept() {
    CheckItemCombos();
    // Confirmed as it was opened: the stored event/reaction stays as it is and the document
    // unmarked.
    if (!m_add && !m_shown.isEmpty() && ControlState() == m_shown) {
        TlvSelkinDialog::accept();
        return;
    }
    // When editing, the stored record is copied in first, so the record's fields that this dialog
    // does not edit keep their values.
    auto e = std::make_unique<TlvEventReaction>(1, &App().ModelContext());
    if (!m_add) {
        std::unique_ptr<TlvSelkinItem> item;
        if (App().IoUnitData().GetItemById(item, m_eventReactionId, TlvModelMasks::kEventReactions) != 0)
            if (const auto stored = CIoUnitData::As<TlvEventReaction>(std::move(item))) *e = *stored;
    }
    const QString name = m_name->text();
    if (name.isEmpty()) {
        Tell(kNameMissing);
        m_name->setFocus();
        return;
    }
    // The name box shows a stored name's other characters as '_': the stored name stays unless
    // the box was edited.
    e->SetName(TlvTalvaneString(TextToStore(m_name)));
    const QString description = m_description->text();
    if (HasControlCharacter(description.toLatin1().toStdString())) {
        Tell(TlvDataExchange::kControlCharacter);
        m_description->setFocus();
        m_description->selectAll();
        return;
    }
    // An empty description is stored as a single space.
    e->SetDescription(TlvTalvaneString(description.isEmpty() ? std::string(" ") : WrittenItemText(description.toLatin1().toStdString())));

    // An empty kind means the unit type offers no definitions at all.
    const TlvTypeMask kind = m_builder.EventReactionKind();
    if (kind.IsEmpty()) {
        Tell(kNoDefinitions);
        return;
    }
    e->SetTypeMask(kind);
    e->ioUnitId = m_ioUnitId;
    // The slot index is stored in 8 bits.
    e->index = static_cast<std::uint8_t>(m_index);
    e->interruptOnEvent = m_interruptYes->isChecked() ? 1 : 0;
    e->scanOnRun = m_scanYes->isChecked() ? 1 : 0;
    if (m_eventDefinition == nullptr) {
        Tell(kNoEventType);
        m_sides[0].type->setFocus();
        return;
    }
    e->eventDefinitionId = m_eventDefinition->GetId();

    // The item of a side: its id, -1 without an operand; false after the message.
    const auto chooseItem = [this](const Side& side, const TlvTypeMask& operand, const char* missing, std::int32_t& id) {
        if (operand.IsEmpty()) {
            id = -1;
            return true;
        }
        // A typed name that matches an entry counts the same as a chosen row.
        const int row = side.item->currentText().isEmpty() ? -1 : TlvComboBox::EntryNamed(side.item);
        if (row < 0) {
            Tell(missing);
            side.item->setFocus();
            return false;
        }
        id = side.item->itemData(row).toInt();
        return true;
    };
    Side& event = m_sides[0];
    Side& reaction = m_sides[1];
    using Use = TlvEventReactionBuilder::ValueUse;
    const TlvTypeMask eventOperand = m_eventDefinition->GetOperandMask();
    if (!chooseItem(event, eventOperand, kEventItemMissing, e->eventItemId)) return;
    const bool eventValueType = m_eventDefinition->GetValueTypeFlag() != 0;
    // The value-type code goes to EncodeValue only when the definition uses it; otherwise -1 is
    // passed.
    if (eventValueType) e->eventIndex = event.valueType->currentData().toInt();
    if (!EncodeValue(m_eventDefinition->GetValueKind(), event.value, event, Use::Event, eventOperand, e->eventItemId,
                     eventValueType ? e->eventIndex : -1, e->eventValue))
        return;

    if (m_reactionDefinition == nullptr) {
        Tell(kNoReactionType);
        reaction.type->setFocus();
        return;
    }
    e->reactionDefinitionId = m_reactionDefinition->GetId();
    const TlvTypeMask reactionOperand = m_reactionDefinition->GetOperandMask();
    if (!chooseItem(reaction, reactionOperand, kReactionItemMissing, e->reactionItemId)) return;
    if (!EncodeValue(m_reactionDefinition->GetValueKind(), reaction.value, reaction, Use::ReactionFirst,
                     reactionOperand, e->reactionItemId, -1, e->reactionValue))
        return;
    // Read after the first value is encoded, and not passed to EncodeValue, which gets -1 on the
    // reaction side.
    if (m_reactionDefinition->GetValueTypeFlag() != 0) e->reactionIndex = reaction.valueType->currentData().toInt();
    if (!EncodeValue(m_reactionDefinition->GetSecondValueKind(), m_endpoint, reaction, Use::ReactionSecond,
                     reactionOperand, e->reactionItemId, -1, e->reactionValue2))
        return;
    e->reserved = 0;
    e->enabled = m_enable->isChecked() ? 1 : 0;
    // Only the low 8 bits of the level are kept.
    e->SetSecurity(static_cast<std::uint8_t>(m_security->value() & 0xFF));

    // Gives Commit the model tree, the application's name check and a way to emit
    // unitReferenceCountChanged.
    TlvEventReactionBuilder::CommitHooks hooks;
    hooks.tree = App().ModelContext().tree;
    hooks.checkName = [this](const std::string& n, const TlvTypeMask& k) { return App().CheckItemName(n, k); };
    hooks.unitReferenceCountChanged = [this](int unitId) { Q_EMIT unitReferenceCountChanged(unitId); };
    int id = m_eventReactionId;
    // Stored: the id is kept, the change is noted and the dialog closes. NameUsed: the name is
    // selected for correction. Any other result leaves the dialog open with no message from here.
    switch (m_builder.Commit(*e, m_add, id, hooks)) {
    case TlvEventReactionBuilder::CommitResult::Stored:
        m_eventReactionId = id;
        App().NoteDataChanged();
        TlvSelkinDialog::accept();
        return;
    case TlvEventReactionBuilder::CommitResult::NameUsed:
        Tell(kNameUsed);
        m_name->selectAll();
        m_name->setFocus();
        return;
    default:
        return;
    }
}
