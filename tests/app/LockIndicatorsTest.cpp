#include <QApplicationStateChangeEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <optional>

#include "ShellTestSupport.h"
#include "app/LockKeyState.h"

namespace {

// Reads whatever the test last put in `state`.
class FakeLockKeys final : public LockKeyState {
public:
    explicit FakeLockKeys(const std::optional<LockKeys>& state) : m_state(state) {}
    std::optional<LockKeys> Read() override { return m_state; }

private:
    const std::optional<LockKeys>& m_state;
};

class LockIndicators : public apptest::ShellFixture {
protected:
    QLabel* Pane(int id) { return Frame().statusBar()->findChild<QLabel*>(QStringLiteral("c%1").arg(id)); }
    QString Text(int id) { return Pane(id)->text(); }
    void UseFakeState() { Frame().SetLockKeyState(std::make_unique<FakeLockKeys>(state)); }
    static void SendApplicationState(Qt::ApplicationState s) {
        QApplicationStateChangeEvent event(s);
        QCoreApplication::sendEvent(qGuiApp, &event);
    }

    static constexpr int kCaps = CMainFrame::kCapsLockPane;
    static constexpr int kNum = CMainFrame::kNumLockPane;
    static constexpr int kScroll = CMainFrame::kScrollLockPane;
    std::optional<LockKeys> state;
};

TEST_F(LockIndicators, TheMessagePaneComesFirstThenCapsNumAndScrollWhichAMessageDoesNotHide) {
    // No X server here: the platform's source cannot tell, so every indicator is blank.
    EXPECT_FALSE(LockKeyState::ForPlatform()->Read());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    Frame().ShowStatusMessage(QStringLiteral("Saving"));
    QCoreApplication::sendPostedEvents();  // the status bar's layout
    EXPECT_EQ(QStringLiteral("Saving"), Frame().statusBar()->currentMessage());
    int left = 0;
    for (const int id : {kCaps, kNum, kScroll}) {
        QLabel* pane = Pane(id);
        ASSERT_NE(nullptr, pane) << id;
        EXPECT_TRUE(pane->isVisible()) << id;
        EXPECT_EQ(QString(), pane->text()) << id;
        EXPECT_GT(pane->x(), left) << id;  // right of the message pane and of the one before
        left = pane->x();
    }
}

TEST_F(LockIndicators, EachPaneShowsItsTextOnlyWhileItsLockIsOnAndKeepsItsWidth) {
    UseFakeState();
    const std::pair<int, const char*> panes[] = {{kCaps, "CAP"}, {kNum, "NUM"}, {kScroll, "SCRL"}};
    std::map<int, int> blankWidth;
    for (const auto& [id, text] : panes) {
        blankWidth[id] = Pane(id)->sizeHint().width();
        EXPECT_GE(blankWidth[id], Pane(id)->fontMetrics().horizontalAdvance(QString::fromLatin1(text))) << text;
    }
    struct Case {
        std::optional<LockKeys> state;
        bool caps, num, scroll;
    };
    const Case cases[] = {
        {LockKeys{true, false, false}, true, false, false},
        {LockKeys{false, true, false}, false, true, false},
        {LockKeys{false, false, true}, false, false, true},
        {LockKeys{true, true, true}, true, true, true},
        {std::nullopt, false, false, false},  // the state can no longer be read
        {LockKeys{true, false, true}, true, false, true},
        {LockKeys{}, false, false, false},
    };
    for (const Case& c : cases) {
        state = c.state;
        Frame().UpdateLockIndicators();
        const bool on[] = {c.caps, c.num, c.scroll};
        for (std::size_t i = 0; i < std::size(panes); ++i) {
            const auto& [id, text] = panes[i];
            EXPECT_EQ(on[i] ? QString::fromLatin1(text) : QString(), Text(id)) << text;
            EXPECT_EQ(blankWidth[id], Pane(id)->sizeHint().width()) << text;
        }
    }
}

TEST_F(LockIndicators, ReadAgainAfterALockKeyInAnyWindowWhenTheProgramIsActiveAgainAndWhileItIs) {
    QWidget dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    UseFakeState();
    SendApplicationState(Qt::ApplicationInactive);  // no poll: only the key reads the state again

    state = LockKeys{true, false, false};
    QTest::keyClick(&dialog, Qt::Key_CapsLock);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(kCaps) == QStringLiteral("CAP"); }, 2000));

    state = LockKeys{true, true, false};
    SendApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(QStringLiteral("NUM"), Text(kNum));

    // A lock can change without a key event reaching the program (another keyboard, a program
    // that sets it): the poll shows it while the program is active.
    state = LockKeys{true, true, true};
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(kScroll) == QStringLiteral("SCRL"); }, 4 * CMainFrame::kLockPollMs));

    SendApplicationState(Qt::ApplicationInactive);
    state = LockKeys{};
    QTest::qWait(2 * CMainFrame::kLockPollMs);
    EXPECT_EQ(QStringLiteral("CAP"), Text(kCaps));  // not read while the program is inactive
}

}  // namespace
