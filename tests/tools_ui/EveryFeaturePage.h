#pragma once
// The Inspect window on the demo device with every feature page of every registered pane at
// hand: checks that hold for each page take them from the area commands, so a new pane is covered
// as soon as its command exists.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InspectOnDemoDevice.h"
#include "app/TlvDlgRestartPrompt.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_ScratchPadBits.h"
#include "memmap/client/DeviceAddresses.h"
#include "sim/WirelessStatusArea.h"

namespace everywindow {

// Words a write may touch that no read takes: a command the device needs to take what was
// written (the store to flash, the terminal's bearer and reset commands), the short login and
// password forms PPP sends besides the long ones a device answered with, and the scratch-pad masks
// when they set and clear nothing.
inline bool WrittenWithoutRead(std::uint32_t at, std::uint8_t byte) {
    const auto within = [at](std::uint32_t first, std::uint32_t bytes) { return at >= first && at < first + bytes; };
    if (byte == 0 && within(CMM_ScratchPadBits::kOnMaskAddress, 16)) return true;
    if (within(mmaddr::kCommandWord, 4) || within(CMM_NokiaTerminalCommConfig::kCommandAddress, 4)) return true;
    for (const std::uint32_t shortForm : {CMM_PPP::kIncomingLoginShort, CMM_PPP::kIncomingPasswordShort,
                                          CMM_PPP::kOutgoingLoginShort, CMM_PPP::kOutgoingPasswordShort})
        if (within(shortForm, 16)) return true;
    return false;
}

class EveryFeaturePage : public InspectOnDemoDevice {
protected:
    void PresetDevice() override { devsim::WirelessStatus{}.ApplyTo(device); }

    // Each registered pane opened by its command, and every feature page it shows (the pane or
    // pages inside it), handed to check with the pane's caption.
    void ForEveryPage(const std::function<void(TlvFeaturePage&, const std::string&)>& check) {
        int pages = 0;
        for (const InspectAreaCommand& command : InspectAreaCommands()) {
            WaitIdle();
            window->OnCommand(command.command);
            WaitIdle();
            QWidget* pane = window->CurrentPane();
            if (!pane) continue;
            std::vector<TlvFeaturePage*> found;
            if (auto* page = dynamic_cast<TlvFeaturePage*>(pane)) found.push_back(page);
            for (QWidget* child : pane->findChildren<QWidget*>())
                if (auto* page = dynamic_cast<TlvFeaturePage*>(child)) found.push_back(page);
            for (TlvFeaturePage* page : found) {
                page->SetClock(&clock);
                ++pages;
                check(*page, command.pane.caption);
                WaitIdle();
            }
        }
        EXPECT_GE(pages, 10);
    }

    // A fresh read of the page; false when it did not succeed (the device has no such area).
    bool Refresh(TlvFeaturePage& page) {
        device.ClearLog();
        page.ReadFromDevice();
        WaitIdle();
        return page.ApplyButton()->isEnabled() && Status().find("rror") == std::string::npos;
    }

    // Apply as the user clicks it, every question answered No; the questions asked.
    std::vector<std::string> Apply(TlvFeaturePage& page) {
        device.ClearLog();
        ui.shown.clear();
        ui.answers.assign(8, platform::Answer::No);
        // A page without a write hides its Apply (the SIM commands have buttons of their own).
        if (page.ApplyButton()->isEnabled() && !page.ApplyButton()->isHidden()) page.ApplyButton()->click();
        WaitIdle();
        ui.answers.clear();
        std::vector<std::string> questions;
        // A page may ask in a window of its own (the restart prompt): that is a question too,
        // answered as No.
        for (QDialog* dialog : page.findChildren<QDialog*>()) {
            auto* prompt = dynamic_cast<TlvDlgRestartPrompt*>(dialog);
            if (!prompt || !prompt->isVisible()) continue;
            questions.push_back(TlvDlgRestartPrompt::kText);
            prompt->reject();
            WaitIdle();
        }
        for (const auto& shown : ui.shown)
            if (shown.icon == platform::MessageIcon::Question) questions.push_back(shown.text);
        return questions;
    }

    // The writes since the last ClearLog that put anything but what read took there: each a
    // text naming the byte ("writes 0x.. at 0x.. where it read 0x..", "writes 0x.. that no read
    // took"), at most one per write.
    std::vector<std::string> WritesBeyond(const Snapshot& read) const {
        std::vector<std::string> faults;
        const auto hex = [](std::uint32_t v) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%X", v);
            return std::string(text);
        };
        for (const devsim::LoggedRequest& w : Writes()) {
            for (std::size_t i = 0; i < w.data.size(); ++i) {
                const std::uint32_t at = w.address + static_cast<std::uint32_t>(i);
                const auto was = read.find(at);
                if (was == read.end()) {
                    if (WrittenWithoutRead(at, w.data[i])) continue;
                    // The complement word of a protected value follows the value it guards.
                    const auto value = read.find(at - 4);
                    if (i >= 4 && value != read.end() && w.data[i] == static_cast<std::uint8_t>(~w.data[i - 4])) continue;
                    faults.push_back("writes " + hex(at) + " that no read took");
                    break;
                }
                if (was->second != w.data[i]) {
                    faults.push_back("writes " + hex(w.data[i]) + " at " + hex(at) + " where it read " + hex(was->second));
                    break;
                }
            }
        }
        return faults;
    }
};

}  // namespace everywindow
