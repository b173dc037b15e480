/*
 * Counts every warning beep in an atomic counter before sounding it.
 */
#include "controls/WarningBeep.h"

#include <QApplication>
#include <atomic>

namespace {
std::atomic<int> g_beeps{0};
}

void WarningBeep() {
    ++g_beeps;
    QApplication::beep();
}

int WarningBeepCount() { return g_beeps.load(); }
