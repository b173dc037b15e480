#pragma once
// The streaming and I/O mirroring settings: whether a unit streams a block of its memory map, how
// often, which block, to which UDP port and eight targets, and whether I/O mirroring is on.
//
// Configuration mode, "Configure Streaming" (6101): a form on the unit's TlvStreamObject in the
// open tag database. Switching to I/O mirroring without streaming selects the default data area
// and greys what mirroring does not use (the area fields, targets 2 to 8); target 1 is then the
// mirror target. OK warns about combinations that waste network traffic and checks the
// hexadecimal area address.
//
// Pane (7051, template 7052): the same settings live on the device as fixed rows. Only a whole
// answer (1) counts as read or written.

#include <array>
#include <memory>
#include <string>

#include "inspect/pages/TlvFeaturePage.h"
#include "inspect/pages/UnitObjectForm.h"
#include "model/TlvStreamObject.h"

class TlvIpAddressEdit;

class TlvDlgConfigureStreaming : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    static const DialogDefinition kPaneSpec;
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

    // The pane's list and buttons.
    enum : int { kListId = 7951, kRefreshId = 7952, kApplyId = 7953 };

    TlvDlgConfigureStreaming(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                             int unitId);
    // The configuration dialog.
    TlvDlgConfigureStreaming(DialogServices& app, int unitId, QWidget* parent = nullptr)
        : TlvDlgConfigureStreaming(app, DialogMode::Configuration, parent, nullptr, unitId) {}
    ~TlvDlgConfigureStreaming() override;

    void accept() override;

    // Enables and relabels the controls after a change of either drop-down or the area radios.
    void UpdateControlStates();

private:
    void BuildForm();
    // Enabling and labels from the members.
    void ApplyStates();
    TlvIpAddressEdit* TargetEdit(int index) const { return m_targets[static_cast<std::size_t>(index)]; }
    bool CheckForm();
    void StoreValues(TlvStreamObject& object);

    std::unique_ptr<UnitObjectForm<TlvStreamObject>> m_form;

    int m_streaming = 0;
    int m_mirroring = 0;
    int m_area = 0;  // 0 the default area, 1 a specified one
    int m_interval = 0;
    int m_port = 0;
    int m_size = 0;
    std::array<TlvIpAddressEdit*, TlvStreamObject::kTargets> m_targets{};
};
