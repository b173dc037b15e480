/*
 * Builds the form that edits one unit's TlvStreamObject. The combo boxes, radios and number edits
 * are bound through Exchange to int members. The constructor copies the object into those members
 * and loads them into the controls. The area address and the target edits are read and written
 * directly, outside Exchange. ApplyStates derives enabling and labels from the members, and
 * UpdateControlStates saves the controls into the members before calling it. CheckForm can refuse
 * OK through a question or a bad address, and StoreValues writes the members and controls back
 * into the object.
 */
#include "dialogs/network/TlvDlgConfigureStreaming.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>

#include "app/EditValidators.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/EditInputKind.h"
#include "controls/TextCodec.h"
#include "controls/TlvEditControl.h"
#include "controls/TlvIpAddressEdit.h"
#include "platform/UiHooks.h"

const DialogDefinition TlvDlgConfigureStreaming::kSpec{6101, 0, "Configure Streaming", nullptr, {}, 8110, false};

namespace {

// The index is zero-based and the label one-based; index 0 gives "Stream Target #1:".
QString TargetLabel(int index) { return QStringLiteral("Stream Target #%1:").arg(index + 1); }

// A label and its control on the next line of a grid.
void AddLine(QGridLayout* grid, QLabel* label, QWidget* control) {
    const int line = grid->rowCount();
    // The buddy lets the label's mnemonic move focus to its control; each call places the pair on
    // the next free grid line.
    label->setBuddy(control);
    grid->addWidget(label, line, 0);
    grid->addWidget(control, line, 1);
}

}  // namespace

TlvDlgConfigureStreaming::TlvDlgConfigureStreaming(CTalvaneMorvApp& app, int unitId, QWidget* parent)
    : TlvSingleObjectForm(app, kSpec, unitId, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGridLayout;
    layout->addLayout(general);
    // The item index is the flag itself: "No" is index 0 and "Yes" is index 1, which ComboIndex
    // maps to the members.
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
    // Ids and label ids are consecutive per target; for example, i = 2 gives control 7011 and
    // label 7022.
    for (int i = 0; i < TlvStreamObject::kTargets; ++i) {
        m_targets[static_cast<std::size_t>(i)] = WithId(new TlvIpAddressEdit(target), kFirstTargetId + i);
        TargetEdit(i)->setMinimumWidth(130);
        AddLine(targetGrid, WithId(new QLabel(TargetLabel(i), target), kFirstTargetLabelId + i), TargetEdit(i));
    }
    layout->addWidget(target);
    AddButtons(layout);

    // The bindings are made before any member is set, and nothing reaches the controls until the
    // Load below.
    Exchange().ComboIndex(kStreamingId, m_streaming);
    Exchange().ComboIndex(kMirroringId, m_mirroring);
    Exchange().Radio({kDefaultAreaId, kSpecifiedAreaId}, m_area);
    // The data size is accepted only from 0 to kMaxSize (1480); the port accepts any int.
    Exchange().Integer(kSizeId, m_size, 0, kMaxSize);
    // The unit's interval is kept as a signed 32-bit number in the tag database.
    Exchange().Integer(kIntervalId, m_interval, 0, INT_MAX);
    Exchange().Integer(kPortId, m_port, INT_MIN, INT_MAX);

    const TlvStreamObject& object = Target();
    m_streaming = object.streamingEnabled != 0 ? 1 : 0;
    m_mirroring = object.mirroringEnabled != 0 ? 1 : 0;
    // Radio index 0 is the default area, so a nonzero useDefaultDataArea maps to 0.
    m_area = object.useDefaultDataArea != 0 ? 0 : 1;
    m_interval = object.intervalMs;
    m_size = object.dataSize;
    m_port = object.port;
    // The address text is not bound through Exchange; StoreValues reads it straight from the edit.
    address->setText(FromBytes(object.dataAddress));
    for (int i = 0; i < TlvStreamObject::kTargets; ++i)
        if (const std::uint32_t value = object.targets[static_cast<std::size_t>(i)]; value != 0) TargetEdit(i)->SetValue(value);
    // Pushes the members set above into the bound controls.
    Exchange().Load();

    // Each combo change or radio click saves the controls and re-derives the states.
    connect(streaming, &QComboBox::currentIndexChanged, this, [this] { UpdateControlStates(); });
    connect(mirroring, &QComboBox::currentIndexChanged, this, [this] { UpdateControlStates(); });
    connect(defaultArea, &QRadioButton::clicked, this, [this] { UpdateControlStates(); });
    connect(specifiedArea, &QRadioButton::clicked, this, [this] { UpdateControlStates(); });
    // The stored values are shown as they are; a refusal waits for the user's first change.
    ApplyStates();
}

TlvDlgConfigureStreaming::~TlvDlgConfigureStreaming() = default;

void TlvDlgConfigureStreaming::UpdateControlStates() {
    Exchange().Save();  // a refused number was told; the members keep what was read before it
    ApplyStates();
}

void TlvDlgConfigureStreaming::ApplyStates() {
    // Mirror-only means mirroring is "Yes" while streaming is not.
    const bool mirrorOnly = m_mirroring == 1 && m_streaming != 1;
    if (mirrorOnly) {
        // Load rewrites every bound control from the members. UpdateControlStates therefore saves
        // first, so other unsaved edits are not lost.
        m_area = 0;
        Exchange().Load();
    }
    FindControl(this, kSpecifiedAreaId)->setEnabled(!mirrorOnly);
    // Starts at 1 because target 1 stays usable as the mirror target.
    for (int i = 1; i < TlvStreamObject::kTargets; ++i) {
        TargetEdit(i)->setEnabled(!mirrorOnly);
        FindControl(this, kFirstTargetLabelId + i)->setEnabled(!mirrorOnly);
    }
    static_cast<QLabel*>(FindControl(this, kFirstTargetLabelId))
        ->setText(m_mirroring == 1 ? QStringLiteral("I/O Mirror Target:") : TargetLabel(0));
    // The radio's checked state decides enabling; after a forced Load it matches m_area.
    const bool specified = static_cast<QRadioButton*>(FindControl(this, kSpecifiedAreaId))->isChecked();
    for (const int id : {kAddressLabelId, kAddressId, kSizeLabelId, kSizeId}) FindControl(this, id)->setEnabled(specified);
}

bool TlvDlgConfigureStreaming::CheckForm() {
    platform::UiHooks& ui = App().Ui();
    // With both streaming and mirroring enabled, answering No keeps the form open.
    if (m_streaming == 1 && m_mirroring == 1 && !ui.AskYesNo(kBothQuestion, CTalvaneMorvApp::kCaption)) return false;
    if (m_mirroring == 1 && m_streaming != 1) {
        // Warns at most once when any of targets 2 and up has a filled field; OK still goes on.
        for (int i = 1; i < TlvStreamObject::kTargets; ++i) {
            if (TargetEdit(i)->FilledFields() == 0) continue;
            ui.Message(kTargetsWarning, CTalvaneMorvApp::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
            break;
        }
    }
    // The address is checked only for a specified area; with the default area any text is
    // accepted.
    if (m_area == 1) {
        auto* address = static_cast<QLineEdit*>(FindControl(this, kAddressId));
        // The typed text names the field in the refusal; an empty one leaves the plain message.
        const std::string typed = ToBytes(address->text());
        std::uint32_t value = 0;
        // The address must be an unsigned value from 0 to 0xFFFFFFFF; on failure the form beeps
        // and refuses.
        if (!ValidateUnsignedEdit(&value, address, typed.empty() ? nullptr : typed.c_str(), 0, 0xFFFFFFFFu, ui)) {
            QApplication::beep();
            return false;
        }
    }
    return true;
}

void TlvDlgConfigureStreaming::StoreValues(TlvStreamObject& object) {
    object.streamingEnabled = m_streaming == 1 ? 1 : 0;
    object.mirroringEnabled = m_mirroring == 1 ? 1 : 0;
    object.intervalMs = m_interval;
    // Inverts the radio index back to the stored flag: m_area 1 stores useDefaultDataArea 0.
    object.useDefaultDataArea = m_area == 1 ? 0 : 1;
    // The address text is stored as typed, without its "0x" label.
    object.dataAddress = ToBytes(static_cast<QLineEdit*>(FindControl(this, kAddressId))->text());
    object.dataSize = m_size;
    object.port = m_port;
    // Every target is written, including targets that mirroring greys out.
    for (int i = 0; i < TlvStreamObject::kTargets; ++i) object.targets[static_cast<std::size_t>(i)] = TargetEdit(i)->Value();
}
