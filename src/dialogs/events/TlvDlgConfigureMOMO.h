#pragma once
// "Configure MOMO": the must-on/must-off mask pair of an event/reaction over the first 16 point
// positions of its I/O unit. Each channel cycles X (neither mask), On (must-on) and Off
// (must-off) with its up/down control or the arrow keys, wrapping around. On the event side
// every channel with a point is enabled; on the reaction side only outputs. Channels beyond
// the unit's point count are hidden. OK writes both words (a disabled channel clears its
// bits); Cancel leaves them alone.

#include <QSpinBox>
#include <array>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"
#include "dialogs/events/TlvEventReactionBuilder.h"

class QLabel;
class QLineEdit;

// The state control of one channel: 1 "X", 2 "On", 3 "Off", wrapping; the text is not typed.
class TlvMomoStateBox : public QSpinBox {
public:
    explicit TlvMomoStateBox(QWidget* parent = nullptr);
    static QString StateText(int state);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

struct ConfigureMomoArgs {
    int unitId = -1;
    bool eventSide = false;
    TlvEventReactionBuilder::MaskPair* masks = nullptr;  // written on OK only; without one nothing opens
};

class TlvDlgConfigureMOMO : public TlvSelkinDialog {
public:
    static const DialogSpec<ConfigureMomoArgs> kSpec;
    static constexpr int kChannelCount = TlvEventReactionBuilder::kMaskChannels;
    // Control ids: channel i's number, name and state controls are base + i.
    static constexpr int kNumberBase = 1970;
    static constexpr int kNameBase = 1990;
    static constexpr int kStateBase = 2010;
    static constexpr std::uint32_t kNameHelpId = 13502;
    static constexpr std::uint32_t kStateHelpId = 13503;

    using MaskPair = TlvEventReactionBuilder::MaskPair;

    // masks: read now, written on OK only; it must outlive the dialog.
    TlvDlgConfigureMOMO(DialogServices& app, MaskPair& masks, int ioUnitId, bool eventSide, QWidget* parent = nullptr);

    std::uint32_t GetControlHelpId(int controlId) const override;
    void accept() override;

    TlvMomoStateBox* StateBox(int channel) const { return m_states[static_cast<std::size_t>(channel)]; }
    QLineEdit* NameEdit(int channel) const { return m_names[static_cast<std::size_t>(channel)]; }

protected:
    void OnInitDialog() override;

private:
    MaskPair& m_masks;
    int m_ioUnitId;
    bool m_eventSide;
    int m_channelsShown = 0;
    std::array<QLabel*, kChannelCount> m_numbers{};
    std::array<QLineEdit*, kChannelCount> m_names{};
    std::array<TlvMomoStateBox*, kChannelCount> m_states{};
    std::array<bool, kChannelCount> m_enabled{};
};
