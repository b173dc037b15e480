#pragma once
// Before a send to several units, the user is asked about units that would reach the same
// device. Runs on the GUI thread with the store, before the log is touched.
//
// Walking the selected units top to bottom: a serial unit's stored connection (the one of its
// name) is compared with every other stored connection in list order (not only those of
// selected units; empty entries and connections of the same name skipped); a connection of the
// same kind with the same COM port and serial address (serial) or the same controller host
// text, controller port and serial address (pass-through) asks "Duplicate Serial Addresses
// exist in %s and %s. ...". Any other unit's own address is compared, ignoring case, with the
// own address of every selected unit below it and asks "Duplicate IP Addresses exist in %s and
// %s. ...". Each unit asks at most once; Yes goes on with the next unit, No ends the check.

#include <span>

#include "platform/UiHooks.h"

class CVNXStorage;

// True when the user declined to go on. Nothing is asked for fewer than two selected units.
bool CheckDuplicateAddresses(const CVNXStorage& store, std::span<const int> selectedUnitIds, platform::UiHooks& ui);
