#pragma once
// The communication port control page: for each of a unit's four communication ports (0 .. 3)
// the function that controls it (none, PPP or a GSM terminal), whether its traffic is logged,
// and its electrical mode (RS232 or one of the 2-wire and 4-wire RS485 variants). Configuration
// mode (8001, "Configure Communication Port Control") edits the unit's TlvCommPortControl; the
// pane (8002) reads and writes the device's area.
//
// A pane shows port 0 always and each further port only when the device answered both its
// control and logging words; inside a port's section each row needs its own word. The rows are
// built after each successful read, not after a write's read-back.

#include <cstdint>
#include <string>

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureCommPortControl : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8901, kRefreshId = 8902, kApplyId = 8903, kUsedId = 8904 };

    TlvDlgConfigureCommPortControl(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                   int unitId);

    // The mode table: the text of a code (empty for a code without one) and the code of a text
    // (0 for a text without one).
    static std::string GetModeText(std::int32_t code);
    static std::int32_t GetModeCode(const std::string& text);

protected:
    std::string UnusedQuestion() const override;
};
