/*
 * Defines the expanded digital event page, used as a dialog or as an Inspect pane, on top of the
 * indexed event page. TimerRows declares the settings list: for an area with a non-zero
 * extendedSelection it shows source selections, module and scratch-pad index rows only for the
 * sources that need them, and ON/OFF masks; for any other area the same mask fields show as four
 * plain mask pairs. Editing a selection row rebuilds the configuration word through EncodeFlags.
 * In pane mode each read probes the device for its event count, a second list shows live status
 * read into a cloned copy, and CheckBeforeWrite keeps an Apply from restarting a running delay.
 */
#include "dialogs/events/TlvDlgConfigureTimers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/pages/IndexedEventRows.h"
#include "model/CVNXStorage.h"
#include "model/TlvFeatureObjects.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvScratchPadTable.h"

const DialogDefinition TlvDlgConfigureTimers::kSpec{6501,
                                                    6502,
                                                    "Configure Digital Events - Expanded",
                                                    "Enhanced Digital Events",
                                                    {"Digital Events - Expanded Settings List"},
                                                    0,
                                                    true,
                                                    false};  // placement: restored here, saved by OK only

namespace {

using M = CMM_Timer;
using feature::CellEdit;
using feature::Codec;
using feature::EditKind;
using feature::FeatureRow;
using feature::FeatureRowTable;

// CheckBeforeWrite finds the enable row by this caption, so the row and the lookup must use the
// same text.
constexpr const char* kEnableCaption = "    Event Enable/Disable";
constexpr std::uint32_t kNewEventWord = 0x210000;  // every selection "Digital Point State"

// Every row callback here assumes the area is a CMM_Timer.
const M& Timer(const CMM_Base& area) { return static_cast<const M&>(area); }
// The trigger and reaction mask fields each appear under two captions, and these two predicates
// make exactly one caption of each pair exist for a given area.
bool Expanded(const CMM_Base& area) { return Timer(area).extendedSelection != 0; }
bool Fixed(const CMM_Base& area) { return !Expanded(area); }

// Expanded, and the selection is one of the codes.
std::function<bool(const CMM_Base&)> Selected(std::int32_t M::*selection, std::vector<std::int32_t> codes) {
    return [selection, codes](const CMM_Base& area) {
        return Expanded(area) && std::find(codes.begin(), codes.end(), Timer(area).*selection) != codes.end();
    };
}

std::vector<std::string> Names(const char* const* names, int count) { return {names, names + count}; }

// An out-of-range code shows as an empty string rather than reading past the names.
std::string NameOf(const std::vector<std::string>& names, int code) {
    return code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code)] : std::string();
}

// A row on one selection of the data selection word (or its once flag): it shows the selection's
// name; an edit sets the selection and recomposes the word from all of them. The word is left
// alone while none of these rows is edited, so bits outside the table go back as read.
FeatureRow SelectionRow(const char* caption, std::vector<std::string> names, std::function<int(const M&)> get,
                        std::function<void(M&, int)> set, bool notify) {
    // The codec only gives the row its Choice editor and list; its format and parse do nothing,
    // because the row's own show and parse are replaced below.
    Codec<std::uint32_t> codec;
    codec.kind = EditKind::Choice;
    codec.choices = names;
    codec.format = [](const std::uint32_t&) { return std::string(); };
    codec.parse = [](const std::string&, std::uint32_t&, std::string&) { return true; };
    feature::RowOptions options = feature::Always().ExistsWhen(&Expanded);
    if (notify) options.Notify();
    FeatureRowTable one;
    // A one-row table is built just to get a row bound to configurationWord with these options;
    // its show and parse are then overridden.
    one.Value<M>(caption, &M::configurationWord, codec, options);
    FeatureRow row = one.Rows().front();
    row.show = [names, get](const CMM_Base& area) { return NameOf(names, get(Timer(area))); };
    row.parse = [names, set](CMM_Base& area, const std::string& text, std::string& reason, std::string&) {
        const auto found = std::find(names.begin(), names.end(), text);
        // Text not among the names is refused with kOutOfRange and the area is untouched.
        if (found == names.end()) {
            reason = feature::kOutOfRange;
            return false;
        }
        auto& timer = static_cast<M&>(area);
        set(timer, static_cast<int>(found - names.begin()));
        // The word is rebuilt from all decoded selections after one changes, so the word and the
        // selection fields agree.
        timer.configurationWord.value = timer.EncodeFlags();
        return true;
    };
    return row;
}

FeatureRow SourceRow(const char* caption, std::int32_t M::*selection, bool trigger) {
    // Trigger rows choose among the trigger source names and reaction rows among the reaction
    // target names; every source row is built with Notify set.
    std::vector<std::string> names = trigger ? Names(M::kTriggerSourceNames, M::kTriggerSourceCount)
                                             : Names(M::kReactionTargetNames, M::kReactionTargetCount);
    return SelectionRow(
        caption, std::move(names), [selection](const M& t) { return t.*selection; },
        [selection](M& t, int code) { t.*selection = code; }, true);
}

// "Disabled" is state 4; anything else written is 0.
Codec<std::int32_t> EnableCodec() {
    Codec<std::int32_t> c;
    c.kind = EditKind::Choice;
    c.choices = {"Enabled", "Disabled"};
    // Any state other than kEventStateDisabled, including values read from the device that match
    // neither constant, shows as "Enabled".
    c.format = [](const std::int32_t& state) {
        return std::string(state == M::kEventStateDisabled ? "Disabled" : "Enabled");
    };
    c.parse = [](const std::string& text, std::int32_t& state, std::string&) {
        state = text == "Disabled" ? M::kEventStateDisabled : M::kEventStateEnabled;
        return true;
    };
    return c;
}

void Masks(FeatureRowTable& rows, MMValue<std::uint64_t> M::*onMask, MMValue<std::uint64_t> M::*offMask) {
    // Both mask rows exist only in the expanded layout, whatever source is selected.
    rows.Value<M>("        ON Mask", onMask, feature::Hex64(), feature::Answered().ExistsWhen(&Expanded))
        .Value<M>("        OFF Mask", offMask, feature::Hex64(), feature::Answered().ExistsWhen(&Expanded));
}

// A module or index row of one selection's codes.
void Number(FeatureRowTable& rows, const char* caption, MMValue<std::int32_t> M::*field,
            std::int32_t M::*selection, std::vector<std::int32_t> codes, bool notify,
            feature::Codec<std::int32_t> codec = feature::Decimal()) {
    // The row exists only while the selection holds one of codes; an edit notifies only when the
    // caller asks for it.
    feature::RowOptions options = feature::Always().ExistsWhen(Selected(selection, std::move(codes)));
    if (notify) options.Notify();
    rows.Value<M>(caption, field, std::move(codec), options);
}

// An index row takes only the elements of the 64-bit scratch-pad table: another number would
// make the device and the pane use a word outside it.
void Index(FeatureRowTable& rows, MMValue<std::int32_t> M::*field, std::int32_t M::*selection,
           std::vector<std::int32_t> codes, bool notify) {
    Number(rows, "        Index of Scratch Pad Integer 64 To Use", field, selection, std::move(codes), notify,
           feature::DecimalIn(0, scratchpad::kElements64 - 1));
}

feature::FeatureRowTable TimerRows() {
    using namespace feature;
    constexpr const char* kModule = "        High Density Digital Module #";
    constexpr const char* kOutputModule = "        High Density Digital Output Module #";
    // Each call gives a new option set, so the eight plain mask rows share no options object.
    const auto fixed = [] { return Answered().ExistsWhen(&Fixed); };
    FeatureRowTable rows;
    rows.Heading("EVENT")
        .Value<M>(kEnableCaption, &M::eventState, EnableCodec(), Always().ExistsWhen(&Expanded))
        .Add(SourceRow("    Use which data for trigger #1?", &M::trigger1Source, true));
    // The codes are positions in the trigger source names: module rows exist for sources 3, 4 and
    // 5, the scratch-pad index row for 7.
    Number(rows, kModule, &M::trigger1Module, &M::trigger1Source, {3, 4, 5}, true);
    Index(rows, &M::trigger1Integer64, &M::trigger1Source, {7}, true);
    Masks(rows, &M::trigger1OnMask, &M::trigger1OffMask);
    rows.Add(SourceRow("    Use which data for trigger #2?", &M::trigger2Source, true));
    Number(rows, kModule, &M::trigger2Module, &M::trigger2Source, {3, 4, 5}, true);
    Index(rows, &M::trigger2Integer64, &M::trigger2Source, {7}, true);
    Masks(rows, &M::trigger2OnMask, &M::trigger2OffMask);
    // For an area in the fixed layout the four trigger mask fields show as plain digital and
    // scratch-pad masks instead.
    rows.Value<M>("    Digital ON", &M::trigger1OnMask, Hex64(), fixed())
        .Value<M>("    Digital Off", &M::trigger1OffMask, Hex64(), fixed())
        .Value<M>("    Scratch Pad ON", &M::trigger2OnMask, Hex64(), fixed())
        .Value<M>("    Scratch Pad OFF", &M::trigger2OffMask, Hex64(), fixed())
        .Value<M>("    Length of Delay Before Reaction (msec.)", &M::delay, Decimal())
        .Blank()
        .Heading("REACTION")
        .Add(SelectionRow(
            "    Reaction Occurs", {"Once", "Continuously"}, [](const M& t) { return t.reactionOnce ? 0 : 1; },
            [](M& t, int code) { t.reactionOnce = code == 0; }, false))
        .Add(SourceRow("    Use which data for reaction #1?", &M::reaction1Target, false));
    // Reaction module rows exist for target codes 2 and 3, index rows for code 5, positions in the
    // reaction target names.
    Number(rows, kOutputModule, &M::reaction1Module, &M::reaction1Target, {2, 3}, false);
    Index(rows, &M::reaction1Integer64, &M::reaction1Target, {5}, false);
    Masks(rows, &M::reaction1OnMask, &M::reaction1OffMask);
    rows.Add(SourceRow("    Use which data for reaction #2?", &M::reaction2Target, false));
    Number(rows, kOutputModule, &M::reaction2Module, &M::reaction2Target, {2, 3}, true);
    Index(rows, &M::reaction2Integer64, &M::reaction2Target, {5}, false);
    Masks(rows, &M::reaction2OnMask, &M::reaction2OffMask);
    rows.Value<M>("    Digital ON", &M::reaction1OnMask, Hex64(), fixed())
        .Value<M>("    Digital OFF", &M::reaction1OffMask, Hex64(), fixed())
        .Value<M>("    Scratch Pad ON", &M::reaction2OnMask, Hex64(), fixed())
        .Value<M>("    Scratch Pad OFF", &M::reaction2OffMask, Hex64(), fixed());
    return rows;
}

// The status list: the state, the time remaining and the values the two triggers watch, each
// named by its source and shown at the word its source selects (read after the record, no
// field of the layout).
feature::FeatureRowTable StatusRows() {
    using namespace feature;
    // The state row has no editor; its text comes from EventStateText.
    Codec<std::int32_t> state;
    state.kind = EditKind::None;
    state.format = [](const std::int32_t& value) { return std::string(M::EventStateText(value)); };
    state.parse = [](const std::string&, std::int32_t&, std::string&) { return true; };
    const std::vector<std::string> sources = Names(M::kTriggerSourceNames, M::kTriggerSourceCount);
    FeatureRowTable rows;
    rows.Heading("CURRENT STATUS")
        .Value<M>("    Event State", &M::eventState, state, Answered().ReadOnly())
        .Value<M>("    Time Remaining (msec.)", &M::timeRemaining, Decimal(), Answered().ReadOnly())
        .Value<M>("    Current 1st Trigger Value - ", &M::trigger1Value, Hex64(),
                  Answered()
                      .ReadOnly()
                      .AddressFrom([](const CMM_Base& a, const PageState&) { return Timer(a).trigger1ValueAddress; })
                      .OtherWord()
                      .CaptionFrom([sources](const CMM_Base& a) {
                          return "    Current 1st Trigger Value - " + NameOf(sources, Timer(a).trigger1Source);
                      }))
        .Value<M>("    Current 2nd Trigger Value - ", &M::trigger2Value, Hex64(),
                  Answered()
                      .ReadOnly()
                      .AddressFrom([](const CMM_Base& a, const PageState&) { return Timer(a).trigger2ValueAddress; })
                      .OtherWord()
                      .CaptionFrom([sources](const CMM_Base& a) {
                          return "    Current 2nd Trigger Value - " + NameOf(sources, Timer(a).trigger2Source);
                      }));
    return rows;
}

IndexedEventDeclaration TimerDeclaration(int count) {
    using P = TlvDlgConfigureTimers;
    // Starts from the page's generic declaration and fills in this page's wording and default
    // size.
    IndexedEventDeclaration d = DeclarationOfPage<P>(count);
    d.paneNumberLabel = "Event &Number:";
    d.areaName = "Expanded Digital Event";
    d.unusedQuestion =
        "The following events have been modified but not marked as used. Unused events will not be saved.\n\n%s)\n\n"
        "Are you sure you want to continue?";
    d.consecutiveQuestion =
        "The following events are not consecutive.\n\n%s)\n\nTo reduce scanning time, scanning of events stops when an "
        "unused event is reached. Make sure to use event numbers in order, starting with the lowest.\n\nAre you sure "
        "you want to continue?";
    d.width = 360;
    d.height = 320;
    return d;
}

// A number without a stored event starts with every selection on the digital point state.
TlvTimerEvent NewEvent(int unitId, int number, int count) {
    // The word must be set before DecodeFlags, so that the selection fields are decoded from it.
    TlvTimerEvent event(unitId, number, count);
    M& timer = event.GetArea();
    timer.configurationWord.value = kNewEventWord;
    timer.DecodeFlags();
    return event;
}

int CountOf(DialogServices& app, DialogMode mode, int unitId) {
    if (mode == DialogMode::Pane) return TlvDlgConfigureTimers::kMaxCount;  // until a read tells
    std::unique_ptr<TlvSelkinItem> item;
    // A unit that is missing or not a TlvIoUnit gives type key 0, which falls through to
    // kMaxCount.
    app.Store().GetIoUnitData().GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
    return TlvDlgConfigureTimers::CountForUnitType(unit ? unit->GetTypeKey() : 0);
}

// Copies exactly text.size() bytes, so embedded nulls are kept and no terminator is needed.
QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Five listed type keys have fewer events, three with 128 and two with 64; every other key,
// including 0, gets kMaxCount.
int TlvDlgConfigureTimers::CountForUnitType(std::uint64_t typeKey) {
    if (typeKey == 0x40000 || typeKey == 0x100000 || typeKey == 0x400000) return 128;
    if (typeKey == 0x80000 || typeKey == 0x200000) return 64;
    return kMaxCount;
}

// A 512 answer wins whatever the second probe says; otherwise (false, true) gives 128 and (false,
// false) gives 64.
int TlvDlgConfigureTimers::CountFromProbes(bool event511Answered, bool event64Answered) {
    if (event511Answered) return 512;
    return event64Answered ? 128 : 64;
}

TlvDlgConfigureTimers::TlvDlgConfigureTimers(DialogServices& app, DialogMode mode, QWidget* parent,
                                             TlvInspectHost* host, int unitId)
    : TlvDlgConfigureTimers(app, mode, parent, host, unitId, CountOf(app, mode, unitId)) {}

TlvDlgConfigureTimers::TlvDlgConfigureTimers(DialogServices& app, DialogMode mode, QWidget* parent,
                                             TlvInspectHost* host, int unitId, int count)
    : TlvIndexedEventPage(app, kSpec, mode, parent, host, unitId, TimerDeclaration(count),
                          std::make_unique<IndexedEventObjectsOf<TlvTimerEvent>>(
                              unitId, count, [count](int unit, int n) { return NewEvent(unit, n, count); }),
                          TimerRows()),
      m_count(count), m_statusTable(StatusRows()) {
    SetColumnWidths(100, 275, 100);
    if (!IsPane()) return;

    // The device decides the count on every read: a probe it refuses says the events are not
    // there; a probe it does not answer says nothing, and the read fails with it (a smaller count
    // would put another event on show).
    Flow().read = [](TlvFrellIoMemMap& client, CMM_Base& area) {
        std::uint32_t ignored = 0;
        const int probe512 = client.ReadQuadlet(kProbe512, &ignored);
        if (!DeviceResponded(probe512)) return probe512;
        const bool has512 = probe512 == kMemMapSuccess;
        // With 512 answered the second probe is skipped, and has128 stays false.
        const int probe128 = has512 ? kMemMapSuccess : client.ReadQuadlet(kProbe128, &ignored);
        if (!DeviceResponded(probe128)) return probe128;
        const bool has128 = !has512 && probe128 == kMemMapSuccess;
        auto& timer = static_cast<M&>(area);
        timer.SetEventCount(CountFromProbes(has512, has128));
        return timer.Read(&client);
    };

    m_statusList = WithId(new TlvHorizontalListControl(this), kStatusListId);
    for (int c = 0; c < 3; ++c) m_statusList->InsertColumn(c, QString(), Qt::AlignLeft, c == 1 ? 275 : 100);
    m_statusList->setFixedHeight(m_statusList->verticalHeader()->defaultSectionSize() * 6 + 8);
    m_statusRefresh = WithId(new QPushButton(QStringLiteral("Re&fresh"), this), kStatusRefreshId);
    // Not auto-default, so the button does not become the default and catch Enter when it gets
    // focus.
    m_statusRefresh->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(m_statusList, 1);
    row->addWidget(m_statusRefresh, 0, Qt::AlignBottom);
    ExtraArea()->addLayout(row);
    connect(m_statusRefresh, &QPushButton::clicked, this, [this] { ReadStatus(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 reads the whole event again, not only the status, and only while focus is inside this
    // page.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { ReadFromDevice(); });
}

CMM_Timer& TlvDlgConfigureTimers::Event() { return static_cast<CMM_Timer&>(WorkingArea()); }

void TlvDlgConfigureTimers::OnInitDialog() {
    TlvIndexedEventPage::OnInitDialog();
    // A pane is placed by the Inspect window that holds it; the dialog keeps its own placement.
    if (!IsPane()) RestoreWindowPlacement(kSpec.PlacementName());
    if (layout()) layout()->activate();
    // Never smaller than the write button (OK and Cancel in the dialog) plus a margin.
    if (const QWidget* button = FindControl(this, IsPane() ? kApplyId : kCancelId)) {
        const QSize least = minimumSizeHint();
        setMinimumSize(std::max(least.width(), button->width() + 15),
                       std::max(least.height(), button->geometry().bottom() + 15));
    }
    // m_setUp lets SyncStatusColumns work only once the event list has its real column widths.
    m_setUp = true;
    SyncStatusColumns();
}

TlvFeaturePage::NumberList TlvDlgConfigureTimers::Numbers() {
    NumberList numbers = TlvIndexedEventPage::Numbers();
    // The base count is replaced with this page's count and inUse is cut to it, so numbers past
    // the device's count are not listed.
    numbers.count = m_count;
    if (numbers.inUse.size() > static_cast<std::size_t>(m_count)) numbers.inUse.resize(static_cast<std::size_t>(m_count));
    return numbers;
}

void TlvDlgConfigureTimers::OnWorkReplaced() {
    // The read may have found fewer events than the number asked for: it read the last one.
    m_count = Event().GetMaxIndex() + 1;
    State().index = Event().GetIndex();
    // CheckBeforeWrite compares against this value to decide whether the state is written.
    m_stateAsRead = Event().eventState.value;
}

void TlvDlgConfigureTimers::OnReadFinished(bool succeeded) {
    // Kept so that a later successful status read does not re-enable a list whose area read
    // failed.
    m_areaReadOk = succeeded;
    if (succeeded) {
        ReadStatus();
        return;
    }
    if (!m_statusList) return;
    // A failed area read keeps its error on show, and the status of the event read before is no
    // longer the device's.
    m_statusList->ClearColumn(2);
    m_statusList->setEnabled(false);
}

void TlvDlgConfigureTimers::OnNotifiedEdit() {
    if (IsPane()) ReadStatus();
}

bool TlvDlgConfigureTimers::CheckBeforeWrite(CMM_Base& gathered, std::string&) {
    // A running delay is never restarted by an Apply: the time remaining stays the device's,
    // the state goes out only when the enable setting was edited.
    auto& timer = static_cast<M&>(gathered);
    // RowOf gives -1 when the enable row is not shown, as in the fixed layout; then only a state
    // changed from the one read sends it.
    const int enableRow = RowOf(kEnableCaption);
    timer.writesTimeRemaining = false;
    timer.writesEventState =
        (enableRow >= 0 && List()->IsRowEdited(enableRow)) || timer.eventState.value != m_stateAsRead;
    return true;
}

void TlvDlgConfigureTimers::OnStored() { SaveWindowPlacement(kSpec.PlacementName()); }

void TlvDlgConfigureTimers::resizeEvent(QResizeEvent* event) {
    // Column widths are recomputed on every resize, because the event list's columns may change
    // with it.
    TlvIndexedEventPage::resizeEvent(event);
    SyncStatusColumns();
}

void TlvDlgConfigureTimers::SyncStatusColumns() {
    if (!m_statusList || !m_setUp) return;
    // The status list lines up with the event list, except that its descriptions (which name the
    // data a trigger watches) take the room they need from the values; a pane too narrow for
    // both scrolls sideways rather than cut either.
    const QAbstractItemView* status = m_statusList;
    // With event columns 100/275/100 and status captions needing 300, the caption column gets 300
    // and the values get 100 - 25 = 75, unless their own size hint is larger.
    const int caption = std::max(List()->columnWidth(1), status->sizeHintForColumn(1));
    m_statusList->setColumnWidth(0, List()->columnWidth(0));
    m_statusList->setColumnWidth(1, caption);
    m_statusList->setColumnWidth(
        2, std::max(List()->columnWidth(2) - (caption - List()->columnWidth(1)), status->sizeHintForColumn(2)));
}

void TlvDlgConfigureTimers::ReadStatus() {
    // Nothing starts outside a pane, without a host or while another device job runs.
    if (!IsPane() || !Host() || Host()->IsDeviceJobRunning()) return;
    SyncStatusColumns();
    Host()->SetStatusText(QString::fromLatin1(feature::kAttemptingRead));
    const feature::FeatureDevice device = CaptureDevice();
    // The status is read into a clone, so the status read never overwrites the working area being
    // edited.
    std::shared_ptr<FeatureWork> copy = Working().Clone();
    feature::FeatureFlowSetup setup;
    setup.areaName = "Status";
    setup.success = {kMemMapSuccess, kMemMapPartlySupported};
    StartDeviceOperation<feature::FeatureFlowResult>(
        *Host(), this,
        [device, copy, setup](const StopCheck&) {
            return feature::ReadFlow(device, setup, [copy](TlvFrellIoMemMap& client) {
                return static_cast<M&>(copy->Area()).ReadStatus(&client);
            });
        },
        [this, copy, connection = device.connection](const feature::FeatureFlowResult& result) {
            NoteResult(result.code, connection);
            if (result.succeeded) {
                m_status = copy;
                BuildStatusRows();
                m_statusList->setEnabled(true);
                // A main list whose last area read failed stays disabled and empty.
                if (m_areaReadOk) {
                    // A list cleared by an earlier status failure is enabled again and refilled
                    // with the working values.
                    const bool wasCleared = !List()->isEnabled();
                    EnableControls(true, true);
                    if (wasCleared) ShowValues();
                }
                ShowStatus();
            } else {
                // A failed status read disables the controls and clears the status values.
                EnableControls(false, true);
                m_statusList->ClearColumn(2);
                m_statusList->setEnabled(false);
            }
            Host()->SetStatusText(QString::fromLatin1(result.status.c_str()));
        });
}

void TlvDlgConfigureTimers::BuildStatusRows() {
    // Rows are rebuilt from the status copy each time, so captions follow the current trigger
    // sources; ShowStatus fills in the values afterwards.
    m_statusRows = m_statusTable.BuildRows(m_status->Area(), State(), false);
    m_statusList->DeleteAllItems();
    for (std::size_t r = 0; r < m_statusRows.size(); ++r) {
        const feature::ShownRow& row = m_statusRows[r];
        const int i = m_statusList->InsertItem(static_cast<int>(r), Latin1(row.address));
        m_statusList->FillItemText(i, 1, Latin1(row.caption));
        m_statusList->FillItemText(i, 2, QString());
        m_statusList->SetRowEditKind(i, 0);
    }
}

void TlvDlgConfigureTimers::ShowStatus() {
    for (std::size_t r = 0; r < m_statusRows.size(); ++r)
        if (m_statusRows[r].value)
            m_statusList->FillItemText(static_cast<int>(r), 2,
                                       Latin1(m_statusTable.ShowValue(m_statusRows[r], m_status->Area())));
    SyncStatusColumns();
}
