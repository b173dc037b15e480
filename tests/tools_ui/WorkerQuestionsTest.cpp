// Questions of worker threads reach the user on the GUI thread one at a time; an aborted or
// closed asker gets No without waiting.

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tools/TlvWorkerQuestions.h"

namespace {

// Shows each message as a modal box would: events go on being served while it is up.
class ModalHooks : public platform::UiHooks {
public:
    platform::Answer Message(const std::string& text, const std::string&, platform::MessageIcon,
                             platform::Buttons) override {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        shown.push_back(text);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 5);
        --depth;
        return platform::Answer::Yes;
    }
    int depth = 0;
    int maxDepth = 0;
    std::vector<std::string> shown;
};

void ServeUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(WorkerQuestions, ShownOneAtATimeInTheirOrder) {
    ModalHooks hooks;
    TlvWorkerQuestions questions(hooks);
    std::atomic<int> yes{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        // Each asks once the one before has asked.
        ServeUntil([&] { return questions.PendingCount() + yes.load() >= i; });
        workers.emplace_back([&, i] {
            if (questions.Ask("room " + std::to_string(i), "c", platform::MessageIcon::Question,
                              platform::Buttons::YesNo) == platform::Answer::Yes)
                ++yes;
        });
    }
    ServeUntil([&] { return yes.load() == 3; });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(yes.load(), 3);
    EXPECT_EQ(hooks.maxDepth, 1);
    EXPECT_EQ(hooks.shown, (std::vector<std::string>{"room 0", "room 1", "room 2"}));
}

TEST(WorkerQuestions, AbortAndClosingAnswerNo) {
    ModalHooks hooks;
    auto questions = std::make_unique<TlvWorkerQuestions>(hooks);
    std::atomic<bool> cancel{false};
    std::atomic<int> answered{0};
    platform::Answer first = platform::Answer::Yes;
    platform::Answer second = platform::Answer::Yes;
    // Nobody serves the GUI thread: the questions wait until they are cancelled.
    std::thread aborted([&] {
        first = questions->Ask("a", "c", platform::MessageIcon::Question, platform::Buttons::YesNo, &cancel);
        ++answered;
    });
    std::thread closed([&] {
        second = questions->Ask("b", "c", platform::MessageIcon::Question, platform::Buttons::YesNo);
        ++answered;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
    aborted.join();
    EXPECT_EQ(first, platform::Answer::No);
    questions->CancelAll();
    closed.join();
    EXPECT_EQ(second, platform::Answer::No);
    EXPECT_TRUE(hooks.shown.empty());
    // Once closed, nothing more is shown.
    EXPECT_EQ(questions->Ask("c", "c", platform::MessageIcon::Question, platform::Buttons::YesNo),
              platform::Answer::No);
    questions.reset();
    QApplication::processEvents();
    EXPECT_TRUE(hooks.shown.empty());
}

}  // namespace
