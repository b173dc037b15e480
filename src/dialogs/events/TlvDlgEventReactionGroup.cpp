/*
 * Lets the user name the event/reaction groups of one I/O unit: the list holds one entry for each
 * full run of kSlotsPerGroup slots, and the edit holds the name of the selected group. Control
 * runs from FillGroupList, which selects and shows a group, through OnSelchangeGroup, which saves
 * the group being left before showing the new one, to accept, which saves once more before
 * closing. m_currentGroup and m_storedName hold the group on show and its stored name.
 * SaveCurrentGroup compares the typed name against m_storedName, and ShowGroup refreshes it.
 */
#include "dialogs/events/TlvDlgEventReactionGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/EditValidators.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvAlphaNumericEditControl.h"
#include "dialogs/events/EventReactionDocumentHooks.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "model/TlvIoUnit.h"

namespace {
constexpr int kSlotsPerGroup = EventReactionEditing::kSlotsPerGroup;
}  // namespace

const DialogSpec<EventReactionGroupArgs> TlvDlgEventReactionGroup::kSpec{
    1101, 0, "Name E/R Groups", "Name Event/Reaction Group", {}, 9001, false};

TlvDlgEventReactionGroup::TlvDlgEventReactionGroup(DialogServices& app, int ioUnitId, int selectedRow,
                                                   QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_editing(app.IoUnitData(), &app.Definitions(), EventReactionDocumentHooks(app)),
      m_unitId(ioUnitId),
      m_selectedRow(selectedRow) {
    // The editing object's hook is passed on as the dialog's own Qt signal, so whoever opens the
    // dialog only needs to connect to that signal.
    m_editing.Hooks().unitReferenceCountChanged = [this](int unitId) { Q_EMIT unitReferenceCountChanged(unitId); };
    setWindowTitle(QString::fromLatin1(kSpec.caption));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* listLabel = new QLabel(QStringLiteral("&Physical E/Rs:"), this);
    m_list = WithId(new QListWidget(this), kGroupList);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("E/Rs000 to 015")) + 40);
    listLabel->setBuddy(m_list);
    auto* nameLabel = new QLabel(QStringLiteral("&Group Name:"), this);
    m_name = WithId(new TlvAlphaNumericEditControl(this), kName);
    m_name->setMaxLength(kNameLength);
    m_name->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    nameLabel->setBuddy(m_name);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_list, 1, 0, 3, 1);
    grid->addWidget(nameLabel, 0, 1);
    grid->addWidget(m_name, 1, 1);
    grid->setRowStretch(3, 1);
    layout->addLayout(grid, 1);

    AddCloseRow(layout);

    FillGroupList();
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelchangeGroup(); });
    m_name->setFocus(Qt::OtherFocusReason);
}

TlvDlgEventReactionGroup::~TlvDlgEventReactionGroup() = default;

std::uint32_t TlvDlgEventReactionGroup::GetControlHelpId(int controlId) const {
    switch (controlId) {
    case kGroupList: return 9002;
    case kName: return 9003;
    default: return 0;
    }
}

void TlvDlgEventReactionGroup::FillGroupList() {
    m_list->clear();
    const auto unit = m_editing.Unit(m_unitId);
    if (!unit) return;
    // Integer division drops a trailing partial group. For example, 40 slots at 16 per group give
    // 2 entries. std::max keeps a negative count from producing a negative group count.
    m_groupCount = std::max(0, unit->GetEventReactionCount() / kSlotsPerGroup);
    for (int g = 0; g < m_groupCount; ++g) m_list->addItem(FromBytes(EventReactionEditing::GroupEntryText(g)));
    if (m_groupCount == 0) return;
    // m_selectedRow is a slot, not a group. With 16 slots per group, slot 20 selects group 1. A
    // value of -1, or a slot past the last full group, falls back to group 0.
    const int selected = m_selectedRow >= 0 && m_selectedRow / kSlotsPerGroup < m_groupCount
                             ? m_selectedRow / kSlotsPerGroup
                             : 0;
    // Without the blocker, setCurrentRow would run OnSelchangeGroup, which would first save
    // whatever group was current before a refill. ShowGroup is called directly instead.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(selected);
    ShowGroup(selected);
}

void TlvDlgEventReactionGroup::ShowGroup(int groupIndex) {
    m_currentGroup = groupIndex;
    const auto unit = m_editing.Unit(m_unitId);
    // currentRow gives -1 when nothing is selected. That case, or a missing unit, shows an empty
    // name.
    m_storedName = unit && groupIndex >= 0 ? m_editing.GroupName(*unit, groupIndex) : std::string();
    ShowStoredText(m_name, m_storedName);
}

void TlvDlgEventReactionGroup::OnSelchangeGroup() {
    // A refusal has said why; the newly selected group is shown all the same.
    SaveCurrentGroup();
    ShowGroup(m_list->currentRow());
}

bool TlvDlgEventReactionGroup::SaveCurrentGroup() {
    // No group has been shown yet, so there is nothing to compare or save.
    if (m_currentGroup < 0) return true;
    // The box shows a stored name's other characters as '_': the stored name stays unless the
    // box was edited.
    const std::string name = TextToStore(m_name);
    switch (m_editing.SaveGroupName(m_unitId, m_currentGroup, m_storedName, name)) {
    case EventReactionEditing::Result::Nothing: return true;
    case EventReactionEditing::Result::Done:
        m_changed = true;
        // The new name becomes the baseline, so saving the same group again reports Nothing.
        m_storedName = name;
        return true;
    case EventReactionEditing::Result::NameUsed: {
        std::string text(kNameUsedBefore);
        text.append(name).append(kNameUsedAfter);
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        break;
    }
    case EventReactionEditing::Result::Referenced:
        App().Ui().Message(TlvDlgConfigureER::kGroupReferenced, DialogServices::kCaption,
                           platform::MessageIcon::Warning, platform::Buttons::Ok);
        break;
    // Any other result refuses without a message and leaves the edit's text as typed.
    default: return false;
    }
    // The stored name again, ready to be typed over; a second "Close" closes.
    ShowStoredText(m_name, m_storedName);
    m_name->selectAll();
    m_name->setFocus(Qt::OtherFocusReason);
    return false;
}

void TlvDlgEventReactionGroup::accept() {
    if (SaveCurrentGroup()) done(QDialog::Accepted);
}

// The typed name is not saved here. Names already saved by changing the selection stay stored.
void TlvDlgEventReactionGroup::reject() { done(kEscapeResult); }
