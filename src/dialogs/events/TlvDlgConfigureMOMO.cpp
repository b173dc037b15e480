/*
 * Builds a grid of kChannelCount channel rows, each a number label, a read-only name and a
 * three-state spin box, and maps those states to and from the must-on/must-off mask pair.
 * OnInitDialog asks TlvEventReactionBuilder for the unit's channels on the chosen side, hides rows
 * beyond that count and enables only the channels marked enabled. accept collects one state per
 * shown channel, 0 for a disabled one, and packs them back into the mask pair the caller passed by
 * reference before closing.
 */
#include "dialogs/events/TlvDlgConfigureMOMO.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"

const DialogSpec<ConfigureMomoArgs> TlvDlgConfigureMOMO::kSpec{1951, 0, "Configure MOMO", "Configure MOMO", {}, 13501, false};

TlvMomoStateBox::TlvMomoStateBox(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 3);
    // With wrapping, stepping down from X (1) lands on Off (3), and stepping up from Off lands
    // back on X.
    setWrapping(true);
    setValue(1);
    // The state changes only by stepping; the text is shown, not typed.
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignCenter);
}

QString TlvMomoStateBox::StateText(int state) {
    switch (state) {
    case 2:
        return QStringLiteral("On");
    case 3:
        return QStringLiteral("Off");
    default:
        return QStringLiteral("X");
    }
}

QString TlvMomoStateBox::textFromValue(int value) const { return StateText(value); }

// Text that names no state keeps the current value instead of failing.
int TlvMomoStateBox::valueFromText(const QString& text) const {
    for (int state = 1; state <= 3; ++state)
        if (text == StateText(state)) return state;
    return value();
}

// A partial or unknown text is Invalid rather than Intermediate, so only the three names can stand
// in the box.
QValidator::State TlvMomoStateBox::validate(QString& text, int&) const {
    for (int state = 1; state <= 3; ++state)
        if (text == StateText(state)) return QValidator::Acceptable;
    return QValidator::Invalid;
}

TlvDlgConfigureMOMO::TlvDlgConfigureMOMO(DialogServices& app, MaskPair& masks, int ioUnitId, bool eventSide,
                                         QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_masks(masks),
      m_ioUnitId(ioUnitId),
      m_eventSide(eventSide) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Ch. #"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("MOMO"), this), 0, 2);
    for (int i = 0; i < kChannelCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_numbers[at] = WithId(new QLabel(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), this), kNumberBase + i);
        m_names[at] = WithId(new QLineEdit(this), kNameBase + i);
        m_names[at]->setReadOnly(true);
        // Widths come from dialog units, so they scale with the dialog font.
        m_names[at]->setMinimumWidth(DialogUnitsToPixels(font(), 120, 0).width());
        m_states[at] = WithId(new TlvMomoStateBox(this), kStateBase + i);
        m_states[at]->setFixedWidth(DialogUnitsToPixels(font(), 40, 0).width());
        grid->addWidget(m_numbers[at], i + 1, 0);
        grid->addWidget(m_names[at], i + 1, 1);
        grid->addWidget(m_states[at], i + 1, 2);
    }
    layout->addLayout(grid);
    AddClosingButtons(layout);
}

void TlvDlgConfigureMOMO::OnInitDialog() {
    TlvEventReactionBuilder builder(App().IoUnitData(), App().Definitions(), m_ioUnitId);
    // With no such unit the rows stay as built: all visible, names empty, states X and
    // m_channelsShown 0, so OK packs an empty state list.
    if (!builder.Unit()) return;
    const auto channels = builder.MaskChannels(m_eventSide, m_masks);
    m_channelsShown = static_cast<int>(channels.size());
    for (int i = 0; i < kChannelCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i >= m_channelsShown) {
            for (QWidget* w : {static_cast<QWidget*>(m_numbers[at]), static_cast<QWidget*>(m_names[at]),
                               static_cast<QWidget*>(m_states[at])})
                w->hide();
            continue;
        }
        const auto& channel = channels[at];
        m_names[at]->setText(QString::fromLatin1(channel.name));
        m_enabled[at] = channel.enabled;
        // A disabled channel keeps the box's initial X; accept ignores its box anyway.
        if (channel.enabled) m_states[at]->setValue(channel.state);
        for (QWidget* w : {static_cast<QWidget*>(m_names[at]), static_cast<QWidget*>(m_states[at])})
            w->setEnabled(channel.enabled);
    }
    adjustSize();
}

std::uint32_t TlvDlgConfigureMOMO::GetControlHelpId(int controlId) const {
    // The number labels and every other control get 0, no help id.
    if (controlId >= kNameBase && controlId < kNameBase + kChannelCount) return kNameHelpId;
    if (controlId >= kStateBase && controlId < kStateBase + kChannelCount) return kStateHelpId;
    return 0;
}

void TlvDlgConfigureMOMO::accept() {
    // Only shown channels enter the vector: with 8 channels shown, states holds 8 entries, and a
    // disabled channel's entry stays 0.
    std::vector<int> states(static_cast<std::size_t>(m_channelsShown), 0);
    for (int i = 0; i < m_channelsShown; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (m_enabled[at]) states[at] = m_states[at]->value();
    }
    m_masks = TlvEventReactionBuilder::PackChannelStates(states);
    TlvSelkinDialog::accept();
}
