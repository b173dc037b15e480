/*
 * Serves the streaming settings in configuration or pane mode, picked at construction. The pane
 * gets a fixed row table and an inspect work object that TlvFeaturePage reads and writes. The
 * configuration dialog builds a form whose combos, radio pair and number edits are bound to
 * members through the data exchange, while the hex address and the target IP edits are set and
 * read directly. Changes to the enable combos or the area radios run UpdateControlStates, which
 * saves the controls into the members and lets ApplyStates enable or relabel controls. OK checks
 * with CheckForm and writes back with StoreValues.
 */
#include "inspect/TlvDlgConfigureStreaming.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>

#include "app/EditValidators.h"
#include "controls/ControlIds.h"
#include "controls/EditInputKind.h"
#include "controls/TextCodec.h"
#include "controls/TlvEditControl.h"
#include "controls/TlvIpAddressEdit.h"
#include "inspect/engine/TlvInspectAreaObject.h"
#include "platform/UiHooks.h"

const DialogDefinition TlvDlgConfigureStreaming::kSpec{6101, 0, "Configure Streaming", nullptr, {}, 8110, false};
const DialogDefinition TlvDlgConfigureStreaming::kPaneSpec{7051, 7052, "Configure Streaming", nullptr,
                                                           {"Streaming Settings List"}, 0, true};

namespace {

using S = CMM_Stream;

// Targets are numbered from 1 here, so k = 0 gives "Streaming Target #1", matching the form's
// labels; the enable flag lists Disabled first among its choices.
feature::FeatureRowTable StreamingRows() {
    using namespace feature;
    auto enable = Flag("Enabled", "Disabled");
    enable.choices = {"Disabled", "Enabled"};
    FeatureRowTable rows;
    // The size is not checked against the configuration dialog's 0 .. 1480 here.
    rows.Heading("STREAMING")
        .Value<S>("    Enable Streaming", &S::streaming, enable, Always())
        .Value<S>("    Stream Interval (milliseconds)", &S::interval, Decimal(), Always())
        .Value<S>("    Address of data to stream", &S::dataAddress, Hex32(), Always())
        .Value<S>("    Size of data to stream", &S::dataSize, Decimal(), Always())
        .Value<S>("    Streaming Port #", &S::port, Decimal(), Always())
        .Heading("TARGET IP ADDRESSES");
    for (int k = 0; k < S::kTargets; ++k) {
        rows.Value<S>("    Streaming Target #" + FormatDecimal(k + 1),
                      [k](S& a) -> MMValue<std::uint32_t>& { return a.targets[static_cast<std::size_t>(k)]; },
                      Ipv4OrHostName(), Always());
    }
    rows.Heading("I/O MIRROR").Value<S>("    Enable I/O Mirror", &S::ioMirror, enable, Always());
    return rows;
}


// Index 0 gives "Stream Target #1:"; ApplyStates reuses this to restore the first label when
// mirroring is off.
QString TargetLabel(int index) { return QStringLiteral("Stream Target #%1:").arg(index + 1); }

// A label and its control on the next line of a grid.
void AddLine(QGridLayout* grid, QLabel* label, QWidget* control) {
    const int line = grid->rowCount();
    // The label becomes the control's buddy for keyboard focus.
    label->setBuddy(control);
    grid->addWidget(label, line, 0);
    grid->addWidget(control, line, 1);
}

}  // namespace

TlvDlgConfigureStreaming::TlvDlgConfigureStreaming(DialogServices& app, DialogMode mode, QWidget* parent,
                                                   TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, mode == DialogMode::Pane ? kPaneSpec : kSpec, mode, parent, host, unitId,
                     {kListId, kRefreshId, kApplyId, 0}, ConfigurationLayout::OwnForm) {
    // m_form exists only in configuration mode. The early return keeps the pane set-up from
    // running for a dialog, and accept() tests IsPane() before touching m_form.
    if (!IsPane()) {
        m_form = std::make_unique<UnitObjectForm<TlvStreamObject>>(this, app, unitId);
        BuildForm();
        return;
    }
    SetTable(StreamingRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectStreaming>>(TlvInspectStreaming(unitId)));
    Flow().areaName = "Streaming";
    // A partly supported area counts as a failure of the read, the write and the read-back.
    Flow().success = {kMemMapSuccess};
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
    SetListName(kPaneSpec.listNames[0]);
}

void TlvDlgConfigureStreaming::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGridLayout;
    layout->addLayout(general);
    // No comes first, so index 1 means Yes, and the members are compared against 1 throughout.
    const QStringList noYes{QStringLiteral("No"), QStringLiteral("Yes")};
    auto* streaming = WithId(new QComboBox(this), kStreamingId);
    streaming->addItems(noYes);
    auto* mirroring = WithId(new QComboBox(this), kMirroringId);
    mirroring->addItems(noYes);
    AddLine(general, new QLabel(QStringLiteral("Enable Streaming:"), this), streaming);
    AddLine(general, new QLabel(QStringLiteral("Enable I/O Mirroring:"), this), mirroring);
    AddLine(general, new QLabel(QStringLiteral("Interval (milliseconds):"), this), WithId(new QLineEdit(this), kIntervalId));

    auto* source = new QGroupBox(QStringLiteral("Source Memory Map Information"), this);
    auto* sourceGrid = new QGridLayout(source);
    auto* defaultArea = WithId(new QRadioButton(QStringLiteral("Use Default Streaming Area"), source), kDefaultAreaId);
    auto* specifiedArea = WithId(new QRadioButton(QStringLiteral("Specify Streaming Area"), source), kSpecifiedAreaId);
    sourceGrid->addWidget(defaultArea, 0, 0, 1, 2);
    sourceGrid->addWidget(specifiedArea, 1, 0, 1, 2);
    // The address is hexadecimal; "0x" stands in the label, not in the text.
    auto* address = WithId(new TlvEditControl(kInputHex, nullptr, source), kAddressId);
    AddLine(sourceGrid, WithId(new QLabel(QStringLiteral("MemMap Address:   0x"), source), kAddressLabelId), address);
    AddLine(sourceGrid, WithId(new QLabel(QStringLiteral("Size of Data:"), source), kSizeLabelId),
            WithId(new QLineEdit(source), kSizeId));
    layout->addWidget(source);

    auto* target = new QGroupBox(QStringLiteral("Target Device Information"), this);
    auto* targetGrid = new QGridLayout(target);
    AddLine(targetGrid, new QLabel(QStringLiteral("Port:"), target), WithId(new QLineEdit(target), kPortId));
    for (int i = 0; i < TlvStreamObject::kTargets; ++i) {
        // Edits and their labels take consecutive ids from kFirstTargetId and kFirstTargetLabelId,
        // which ApplyStates relies on to find the label for target i.
        m_targets[static_cast<std::size_t>(i)] = WithId(new TlvIpAddressEdit(target), kFirstTargetId + i);
        TargetEdit(i)->setMinimumWidth(130);
        AddLine(targetGrid, WithId(new QLabel(TargetLabel(i), target), kFirstTargetLabelId + i), TargetEdit(i));
    }
    layout->addWidget(target);
    AddClosingButtons(layout);

    m_form->Exchange().ComboIndex(kStreamingId, m_streaming);
    m_form->Exchange().ComboIndex(kMirroringId, m_mirroring);
    m_form->Exchange().Radio({kDefaultAreaId, kSpecifiedAreaId}, m_area);
    // The size is refused outside 0 .. kMaxSize, so the stored value stays in that range.
    m_form->Exchange().Integer(kSizeId, m_size, 0, kMaxSize);
    // The unit's interval is kept as a signed 32-bit number in the tag database.
    m_form->Exchange().Integer(kIntervalId, m_interval, 0, INT_MAX);
    m_form->Exchange().Integer(kPortId, m_port, INT_MIN, INT_MAX);

    const TlvStreamObject& object = m_form->Target();
    m_streaming = object.streamingEnabled != 0 ? 1 : 0;
    m_mirroring = object.mirroringEnabled != 0 ? 1 : 0;
    // The radio index is the reverse of the flag: a nonzero useDefaultDataArea selects the first
    // button, index 0.
    m_area = object.useDefaultDataArea != 0 ? 0 : 1;
    m_interval = object.intervalMs;
    m_size = object.dataSize;
    m_port = object.port;
    // The hex address text has no exchange binding; StoreValues reads it back from the control as
    // text.
    address->setText(FromBytes(object.dataAddress));
    for (int i = 0; i < TlvStreamObject::kTargets; ++i)
        if (const std::uint32_t value = object.targets[static_cast<std::size_t>(i)]; value != 0) TargetEdit(i)->SetValue(value);
    m_form->Exchange().Load();

    // Any change of either enable combo, or a click on either area button, re-derives the control
    // states.
    connect(streaming, &QComboBox::currentIndexChanged, this, [this] { UpdateControlStates(); });
    connect(mirroring, &QComboBox::currentIndexChanged, this, [this] { UpdateControlStates(); });
    connect(defaultArea, &QRadioButton::clicked, this, [this] { UpdateControlStates(); });
    connect(specifiedArea, &QRadioButton::clicked, this, [this] { UpdateControlStates(); });
    // The stored values are shown as they are; a refusal waits for the user's first change.
    ApplyStates();
}

TlvDlgConfigureStreaming::~TlvDlgConfigureStreaming() = default;

void TlvDlgConfigureStreaming::accept() {
    if (IsPane()) return;
    if (m_form->Accept([this] { return CheckForm(); }, [this](TlvStreamObject& object) { StoreValues(object); }))
        TlvSelkinDialog::accept();
}

// Save must run first, since ApplyStates reads m_mirroring and m_streaming from the members, not
// from the combos.
void TlvDlgConfigureStreaming::UpdateControlStates() {
    m_form->Exchange().Save();  // a refused number was told; the members keep what was read before it
    ApplyStates();
}

void TlvDlgConfigureStreaming::ApplyStates() {
    // Mirroring without streaming forces the default area. m_area is set to 0 and Load pushes it,
    // together with every other member, back into the controls.
    const bool mirrorOnly = m_mirroring == 1 && m_streaming != 1;
    if (mirrorOnly) {
        m_area = 0;
        m_form->Exchange().Load();
    }
    FindControl(this, kSpecifiedAreaId)->setEnabled(!mirrorOnly);
    // Only the first target stays usable for mirroring. From index 1 on, edits and labels are
    // disabled, and the first label reads "I/O Mirror Target:" while mirroring is on.
    for (int i = 1; i < TlvStreamObject::kTargets; ++i) {
        TargetEdit(i)->setEnabled(!mirrorOnly);
        FindControl(this, kFirstTargetLabelId + i)->setEnabled(!mirrorOnly);
    }
    static_cast<QLabel*>(FindControl(this, kFirstTargetLabelId))
        ->setText(m_mirroring == 1 ? QStringLiteral("I/O Mirror Target:") : TargetLabel(0));
    // The radio's checked state is read after any Load above, so a forced default area also
    // disables address and size.
    const bool specified = static_cast<QRadioButton*>(FindControl(this, kSpecifiedAreaId))->isChecked();
    for (const int id : {kAddressLabelId, kAddressId, kSizeLabelId, kSizeId}) FindControl(this, id)->setEnabled(specified);
}

bool TlvDlgConfigureStreaming::CheckForm() {
    platform::UiHooks& ui = App().Ui();
    // With both enabled the user must confirm; answering no keeps the dialog open.
    if (m_streaming == 1 && m_mirroring == 1 && !ui.AskYesNo(kBothQuestion, DialogServices::kCaption)) return false;
    if (m_mirroring == 1 && m_streaming != 1) {
        for (int i = 1; i < TlvStreamObject::kTargets; ++i) {
            // In mirror-only mode, filled later targets draw one warning, not a refusal, and the
            // loop stops after it.
            if (TargetEdit(i)->FilledFields() == 0) continue;
            ui.Message(kTargetsWarning, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
            break;
        }
    }
    // The address is checked only for a specified area, as an unsigned number up to 0xFFFFFFFF.
    // The parsed value is discarded because StoreValues stores the text.
    if (m_area == 1) {
        auto* address = static_cast<QLineEdit*>(FindControl(this, kAddressId));
        // The typed text names the field in the refusal; an empty one leaves the plain message.
        const std::string typed = ToBytes(address->text());
        std::uint32_t value = 0;
        if (!ValidateUnsignedEdit(&value, address, typed.empty() ? nullptr : typed.c_str(), 0, 0xFFFFFFFFu, ui)) {
            // A refused address beeps and keeps the dialog open.
            QApplication::beep();
            return false;
        }
    }
    return true;
}

// m_area 1 means the specified area, so useDefaultDataArea gets 0. The address text and every
// target are stored whatever the area choice or enabled state.
void TlvDlgConfigureStreaming::StoreValues(TlvStreamObject& object) {
    object.streamingEnabled = m_streaming == 1 ? 1 : 0;
    object.mirroringEnabled = m_mirroring == 1 ? 1 : 0;
    object.intervalMs = m_interval;
    object.useDefaultDataArea = m_area == 1 ? 0 : 1;
    object.dataAddress = ToBytes(static_cast<QLineEdit*>(FindControl(this, kAddressId))->text());
    object.dataSize = m_size;
    object.port = m_port;
    for (int i = 0; i < TlvStreamObject::kTargets; ++i) object.targets[static_cast<std::size_t>(i)] = TargetEdit(i)->Value();
}
