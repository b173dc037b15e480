#pragma once
// "Configure Streaming": the streaming and I/O mirroring settings of one I/O unit in the open
// tag database (its TlvStreamObject). Switching to I/O mirroring without streaming selects the
// default data area and greys what mirroring does not use (the area fields, targets 2 to 8);
// target 1 is then the mirror target. OK warns about combinations that waste network traffic
// and checks the hexadecimal area address. It never talks to a device (the streaming pane does).

#include <array>
#include <string>

#include "app/TlvObjectFormDialog.h"
#include "model/TlvStreamObject.h"

class TlvIpAddressEdit;

class TlvDlgConfigureStreaming : public TlvSingleObjectForm<TlvStreamObject> {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kStreamingId = 7001, kDefaultAreaId = 7002, kSpecifiedAreaId = 7003, kAddressId = 7004, kSizeId = 7005,
        kMirroringId = 7006, kIntervalId = 7007, kPortId = 7008, kFirstTargetId = 7009, kAddressLabelId = 7018,
        kSizeLabelId = 7019, kFirstTargetLabelId = 7020,
    };
    static constexpr int kMaxSize = 1480;
    static constexpr const char* kBothQuestion =
        "Streaming and I/O Mirroring are both enabled. Both streaming and mirroring packets will be sent to Stream "
        "Target #1 (I/O Mirror Target). The streaming packets will be ignored but this will result in unnecessary "
        "network traffic. Do you want to continue?";
    static constexpr const char* kTargetsWarning =
        "Warning ! I/O Mirroring is enabled and you have one or more Stream Target IP Addresses entered. Only the "
        "I/O Mirror Target IP Address is used for I/O Mirroring.";

    TlvDlgConfigureStreaming(CTalvaneMorvApp& app, int unitId, QWidget* parent = nullptr);
    ~TlvDlgConfigureStreaming() override;

    // Enables and relabels the controls after a change of either drop-down or the area radios.
    void UpdateControlStates();

private:
    // Enabling and labels from the members.
    void ApplyStates();
    TlvIpAddressEdit* TargetEdit(int index) const { return m_targets[static_cast<std::size_t>(index)]; }
    bool CheckForm() override;
    void StoreValues(TlvStreamObject& object) override;

    int m_streaming = 0;
    int m_mirroring = 0;
    int m_area = 0;  // 0 the default area, 1 a specified one
    int m_interval = 0;
    int m_port = 0;
    int m_size = 0;
    std::array<TlvIpAddressEdit*, TlvStreamObject::kTargets> m_targets{};
};
