#pragma once
// Runs the GUI event loop until a condition holds, for window tests whose work ends on a worker
// thread or a timer. False once the limit has passed without it.
//
// EXPECT_EVENTUALLY is the GoogleTest form of that wait. QtTest's QTRY_ macros must not be used
// under GoogleTest: their failure is only logged by QtTest and returns from the function, so a
// wait that never ends passes the test.

#include <QApplication>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testsupport

#define EXPECT_EVENTUALLY(condition, limitMs)                                                      \
    EXPECT_TRUE(::testsupport::WaitFor([&] { return static_cast<bool>(condition); },              \
                                       std::chrono::milliseconds(limitMs)))                      \
        << "still false after " #limitMs " ms: " #condition
