#pragma once
// The PPP status pane's report: the link state, connection type, timers and counters of a PPP
// status area as fixed-width lines (address, description, value), each ended by CR LF. The
// current local address line comes only when the device answered that word.

#include <string>

#include "memmap/areas/CMM_PPPStatus.h"

std::string PppStatusReport(const CMM_PPPStatus& status);
