#pragma once
// The row tables of the module-slot pages, per mode, and the verdicts on what module a slot
// holds. Addresses follow the slot on show (PageState::module). No Qt here: tested without a
// window.

#include <cstdint>
#include <string>

#include "inspect/engine/pages/FeatureRows.h"

namespace moduleslot {

// A slot holds a CAN module (type 252), a HART module (171 or 42), a motion or Profibus module
// (the area's verdict: its type with a subtype other than 0), a PID module (208), an SSI module
// (250), a Wiegand module (the area's verdict: type 249).
bool IsCanModule(const CMM_Base& area);
bool IsHartModule(const CMM_Base& area);
bool IsMotionOrProfibusModule(const CMM_Base& area);
bool IsPidModule(const CMM_Base& area);
bool IsSsiModule(const CMM_Base& area);
bool IsWiegandModule(const CMM_Base& area);

// configuration: the rows of the configuration dialog (every row, information section where the
// page has it); else those of the pane, shown by what the device answered.
feature::FeatureRowTable CanModuleRows(bool configuration);
feature::FeatureRowTable HartModuleRows(bool configuration);
feature::FeatureRowTable MotionModuleRows(bool configuration);
feature::FeatureRowTable ProfibusModuleRows(bool configuration);
feature::FeatureRowTable PidModuleRows(bool configuration);
// SSI: the clock divider, data delay and data bits rows notify, and show their figures after the
// value (the clock frequency, the delay time, the data bits' maximum, to which they are clamped).
feature::FeatureRowTable SsiModuleRows(bool configuration);
// Wiegand: the information rows in both modes; each port's "Format" row notifies, its positions
// and lengths are editable only for the custom format "C", its parity rows are shown only.
feature::FeatureRowTable WiegandModuleRows(bool configuration);

// The figures of the SSI rows, from the unsigned quadlets in single precision ("" without one).
std::string SsiClockFrequencyFigure(std::uint32_t divider);
std::string SsiDelayTimeFigure(std::uint32_t delay, std::uint32_t divider);

}  // namespace moduleslot
