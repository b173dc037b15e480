#pragma once
// Refused keys and characters sound the warning beep through this one function, so that tests
// count the beeps instead of listening for them.

// Beeps and counts the beep.
void WarningBeep();
// The beeps sounded since the program started.
int WarningBeepCount();
