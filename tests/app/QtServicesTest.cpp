#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/QtClipboard.h"
#include "app/QtSettings.h"
#include "app/QtUiHooks.h"
#include "controls/StringTable.h"
#include "support/ScratchFolder.h"
#include "support/UnansweredFifo.h"

namespace {

TEST(QtSettings, TextsNumbersAndKeysWithSeparators) {
    testsupport::ScratchFolder folder;
    const QString file = QString::fromStdString(folder.Str() + "/settings.ini");
    {
        QtSettings settings(file);
        EXPECT_TRUE(settings.WriteText("Dialogs", "Configure Event/Reactions", "10,20,310,220"));
        EXPECT_TRUE(settings.WriteText("Dialogs", "Configure Event", "1,2,3,4"));
        EXPECT_TRUE(settings.WriteText("Dialogs", "back\\slash 100%", "x"));
        EXPECT_TRUE(settings.WriteNumber("General", "Loader Mode Guard Value", 0xFEDCBA98));
        EXPECT_TRUE(settings.WriteText("General", "Text Number", "42"));
    }
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write("\n[Edited]\nList=50,60,70\n");
    }
    QtSettings settings(file);
    EXPECT_EQ("50,60,70", settings.ReadText("Edited", "List").value_or(""));
    EXPECT_EQ("10,20,310,220", settings.ReadText("Dialogs", "Configure Event/Reactions").value_or(""));
    EXPECT_EQ("1,2,3,4", settings.ReadText("Dialogs", "Configure Event").value_or(""));
    EXPECT_EQ("x", settings.ReadText("Dialogs", "back\\slash 100%").value_or(""));
    EXPECT_EQ(0xFEDCBA98u, settings.ReadNumber("General", "Loader Mode Guard Value").value_or(0));
    EXPECT_EQ(42u, settings.ReadNumber("General", "Text Number").value_or(0));
    EXPECT_FALSE(settings.ReadNumber("Dialogs", "Configure Event").has_value());
    EXPECT_FALSE(settings.ReadText("Dialogs", "Missing").has_value());
    EXPECT_TRUE(settings.Remove("Dialogs", "Configure Event"));
    EXPECT_FALSE(settings.ReadText("Dialogs", "Configure Event").has_value());
    EXPECT_TRUE(settings.ReadText("Dialogs", "Configure Event/Reactions").has_value());
}

// A settings file that is there but is no regular file is never opened: the settings start
// empty, hold what is written for the session, and the file is left as it was. The user's own
// settings go through the same check, and so do the fallback files QSettings would read beside
// them (whose values are then not read, the user's own still are).
TEST(QtSettings, ASettingsFileThatIsNoRegularFileIsLeftUnread) {
    testsupport::ScratchFolder folder;
    const std::string home = folder.Str() + "/home";
    const std::string system = folder.Str() + "/system";
    std::filesystem::create_directories(home + "/Talvane");
    std::filesystem::create_directories(system + "/Talvane");
    const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(system));
    struct Case {
        const char* pipe;       // the named pipe, under the folder
        bool ownRead;           // whether the user's own file is still read
    };
    for (const Case& c : {Case{"/home/Talvane/Varnel.conf", false}, Case{"/home/Talvane.conf", true},
                          Case{"/system/Talvane/Varnel.conf", true}, Case{"/system/Talvane.conf", true},
                          Case{"/settings.ini", false}}) {
        SCOPED_TRACE(c.pipe);
        if (c.ownRead) folder.Write("home/Talvane/Varnel.conf", "[Windows]\nKept=yes\n");
        testsupport::UnansweredFifo fifo(folder.Str() + c.pipe);
        ASSERT_TRUE(fifo.Created());
        {
            const bool own = std::string(c.pipe) == "/settings.ini";
            std::unique_ptr<QtSettings> settings =
                own ? std::make_unique<QtSettings>(QString::fromStdString(fifo.Str())) : std::make_unique<QtSettings>();
            EXPECT_FALSE(fifo.Waited());
            EXPECT_EQ(c.ownRead ? "yes" : "", settings->ReadText("Windows", "Kept").value_or(""));
            EXPECT_TRUE(settings->WriteText("Dialogs", "Open", "1,2,3,4"));
            EXPECT_EQ("1,2,3,4", settings->ReadText("Dialogs", "Open").value_or(""));
        }
        EXPECT_FALSE(fifo.Waited());
        EXPECT_TRUE(std::filesystem::is_fifo(folder.Str() + c.pipe));
        std::filesystem::remove(folder.Str() + c.pipe);
        std::filesystem::remove(home + "/Talvane/Varnel.conf");
    }
    for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", oldHome}, std::pair{"XDG_CONFIG_DIRS", oldDirs}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
}

TEST(QtClipboard, BytesUnderTheirFormatOnly) {
    QtClipboard clipboard;
    const std::vector<std::uint8_t> bytes{0, 1, 0xFF, 'A', 0};
    ASSERT_EQ(platform::ClipboardResult::Ok, clipboard.SetData("Talvane I/O Unit Clipboard Format", bytes));
    EXPECT_EQ(QStringLiteral("application/x-talvane.talvane-i-o-unit-clipboard-format"),
              QtClipboard::MimeType("Talvane I/O Unit Clipboard Format"));
    std::vector<std::uint8_t> read;
    EXPECT_EQ(platform::ClipboardResult::Ok, clipboard.GetData("Talvane I/O Unit Clipboard Format", read));
    EXPECT_EQ(bytes, read);
    EXPECT_TRUE(clipboard.HasData("Talvane I/O Unit Clipboard Format"));
    EXPECT_EQ(platform::ClipboardResult::NoData, clipboard.GetData("Other Format", read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(platform::ClipboardResult::FormatNotRegistered, clipboard.SetData("", bytes));

    // Text put there by another program replaces the data.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    EXPECT_FALSE(clipboard.HasData("Talvane I/O Unit Clipboard Format"));
}

TEST(QtUiHooks, AWorkersQuestionIsAnsweredOnTheGuiThreadWhileItKeepsRunning) {
    std::atomic<bool> presentedOnGui{false};
    QtUiHooks hooks([&](const QtUiHooks::Request& request, QWidget*) {
        presentedOnGui = QThread::currentThread() == qApp->thread();
        EXPECT_EQ("Overwrite?", request.text);
        return platform::Answer::No;
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);

    std::atomic<bool> done{false};
    platform::Answer answer = platform::Answer::Ok;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the GUI keeps ticking meanwhile
        answer = hooks.Message("Overwrite?", "Korelix", platform::MessageIcon::Question, platform::Buttons::YesNo);
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_TRUE(presentedOnGui);
    EXPECT_EQ(platform::Answer::No, answer);
    EXPECT_GT(ticks, 3);
}

TEST(QtUiHooks, QuestionsWaitingAtTheEndGetTheirCancellingAnswer) {
    int presented = 0;
    QtUiHooks hooks([&](const QtUiHooks::Request&, QWidget*) {
        ++presented;
        return platform::Answer::Yes;
    });
    platform::Answer answer = platform::Answer::Yes;
    std::thread worker([&] {
        answer = hooks.Message("Continue?", "Korelix", platform::MessageIcon::Question, platform::Buttons::YesNoCancel);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the GUI thread serves no events
    hooks.CancelPendingQuestions();
    worker.join();
    EXPECT_EQ(platform::Answer::Cancel, answer);
    QApplication::processEvents();
    EXPECT_EQ(0, presented);
    // Later questions of workers are not even posted.
    std::thread late([&] {
        answer = hooks.Message("Later?", "Korelix", platform::MessageIcon::Question, platform::Buttons::YesNo);
    });
    late.join();
    EXPECT_EQ(platform::Answer::No, answer);
}

TEST(StringTable, NumberedTextsAndPrompts) {
    EXPECT_STREQ("Korelix", LoadResourceString(57344));
    EXPECT_STREQ("Korelix", LoadResourceString(128));
    EXPECT_STREQ("Fatal Error: Unable to load I/O unit interface definitions.", LoadResourceString(61544));
    EXPECT_EQ(nullptr, LoadResourceString(60000));
    EXPECT_TRUE(LoadText(60000).isEmpty());
    EXPECT_STREQ("Help", LoadCommandPrompt(57670).toolTip);
    EXPECT_EQ(nullptr, LoadCommandPrompt(1).statusTip);
}

}  // namespace
