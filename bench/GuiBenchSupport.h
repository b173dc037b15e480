// The run of benchmarks that need widgets: inside a QApplication, offscreen unless
// QT_QPA_PLATFORM names another platform.

#pragma once

#include <QApplication>
#include <cstdlib>

#include "bench/BenchSupport.h"

namespace benchsupport {

// Qt takes its own arguments first; the benchmark flags are parsed from what is left.
inline int RunGuiBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv, reporter);
}

}  // namespace benchsupport
