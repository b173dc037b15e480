#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "app/QtClipboard.h"
#include "app/QtSettings.h"
#include "app/QtUiHooks.h"
#include "controls/StringTable.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/UnansweredFifo.h"

namespace {

// Variables set (or, given no value, unset) for a while, then put back as they were.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            m_saved.emplace_back(name, qgetenv(name));
            value ? qputenv(name, value) : qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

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
    const ScopedEnvironment environment{{"XDG_CONFIG_HOME", home.c_str()}, {"XDG_CONFIG_DIRS", system.c_str()}};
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
}

// The lock file QSettings takes beside the settings file at every write: a pipe there would block
// the first write for ever, a device or a folder would make it spin. The settings file is then
// left alone as when it is no regular file itself.
TEST(QtSettings, ALockFileThatIsNoRegularFileLeavesTheSettingsFileAlone) {
    testsupport::ScratchFolder folder;
    const std::string file = folder.Str() + "/settings.ini";
    folder.Write("settings.ini", "[Windows]\nKept=yes\n");
    const std::string lock = file + ".lock";
    for (const char* kind : {"pipe", "device", "folder"}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<testsupport::UnansweredFifo> fifo;
        if (std::string(kind) == "pipe") fifo = std::make_unique<testsupport::UnansweredFifo>(lock);
        if (std::string(kind) == "device") std::filesystem::create_symlink("/dev/zero", lock);
        if (std::string(kind) == "folder") std::filesystem::create_directory(lock);
        {
            QtSettings settings(QString::fromStdString(file));
            EXPECT_EQ("", settings.ReadText("Windows", "Kept").value_or(""));
            EXPECT_TRUE(settings.WriteText("Dialogs", "Open", "1,2,3,4"));
            EXPECT_EQ("1,2,3,4", settings.ReadText("Dialogs", "Open").value_or(""));
        }
        if (fifo) EXPECT_FALSE(fifo->Waited());
        std::filesystem::remove(lock);
    }
    std::ifstream kept(file, std::ios::binary);
    EXPECT_EQ("[Windows]\nKept=yes\n", std::string(std::istreambuf_iterator<char>(kept), {}));
    QtSettings settings(QString::fromStdString(file));
    EXPECT_EQ("yes", settings.ReadText("Windows", "Kept").value_or(""));
}

// The user's font configuration as fontconfig reads it when Qt first loads fonts (in its own
// process: fontconfig reads it once in a process). A named pipe or a device in its place, or a
// pipe among the files of its folders, would hold the program there for ever: the program starts
// on the system's configuration instead, says so, and removes that configuration's folder at its
// end. With everything in place a regular file, nothing is changed. A configuration the user
// names with FONTCONFIG_FILE is left alone unless that file is no regular file.
TEST(FontConfigGuard, TheProgramReachesAWindowWithFontsWhateverTheUsersFontConfiguration) {
    constexpr int kPatienceSeconds = 20;
    const std::string regular =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig><dir>/usr/share/fonts</dir></fontconfig>\n";
    enum class Make { Fifo, ZeroDevice, Regular };
    struct Place {
        const char* name;  // below the scratch folder
        Make make;
        const char* text = nullptr;  // of a regular file, when not the usual one
    };
    struct Case {
        const char* what;
        std::vector<Place> places;
        const char* chosen;   // FONTCONFIG_FILE as the user set it, below the scratch folder
        const char* unread;   // the place reported left unread, none when all is well
        bool systemOnly;      // whether the system's configuration replaces the user's
        const char* system = nullptr;  // the system's configuration folder below the scratch folder, else /etc/fonts
        const char* linked = nullptr;  // the system's conf.d entries the replacement keeps, when checked
    };
    // A system whose configuration brings the user's files in itself as well as through a conf.d
    // entry: neither is read; an entry whose user's include is commented out is kept.
    const std::vector<Place> system = {
        {"system/fonts.conf", Make::Regular,
         "<fontconfig><dir>/usr/share/fonts</dir><include ignore_missing=\"yes\">conf.d</include>\n"
         "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>\n"
         "<include ignore_missing='yes'> ~/.fonts.conf </include></fontconfig>\n"},
        {"system/conf.d/10-kept.conf", Make::Regular,
         "<fontconfig><!-- <include prefix=\"xdg\">fontconfig/conf.d</include> --><config/></fontconfig>\n"},
        {"system/conf.d/50-user.conf", Make::Regular,
         "<fontconfig><include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/conf.d</include></fontconfig>\n"},
        {"system/conf.d/README", Make::Regular},
        {"config/fontconfig/fonts.conf", Make::Fifo},
        {"home/.fonts.conf", Make::Fifo},
    };
    const Case cases[] = {
        {"a named pipe as fonts.conf", {{"config/fontconfig/fonts.conf", Make::Fifo}}, nullptr,
         "config/fontconfig/fonts.conf", true},
        {"a named pipe in conf.d",
         {{"config/fontconfig/conf.d/10-mine.conf", Make::Regular}, {"config/fontconfig/conf.d/20-pipe.conf", Make::Fifo}},
         nullptr, "config/fontconfig/conf.d/20-pipe.conf", true},
        {"the zero device as fonts.conf", {{"config/fontconfig/fonts.conf", Make::ZeroDevice}}, nullptr,
         "config/fontconfig/fonts.conf", true},
        {"a named pipe as the older ~/.fonts.conf", {{"home/.fonts.conf", Make::Fifo}}, nullptr, "home/.fonts.conf", true},
        {"a named pipe in a folder of the older ~/.fonts.conf.d",
         {{"home/.fonts.conf.d/sub/00-pipe.conf", Make::Fifo}, {"home/.fonts.conf.d/5-sub.conf", Make::Regular}},
         nullptr, nullptr, false},
        {"a named pipe in a folder fontconfig reads in ~/.fonts.conf.d",
         {{"home/.fonts.conf.d/5-sub.conf/00-pipe.conf", Make::Fifo}}, nullptr,
         "home/.fonts.conf.d/5-sub.conf/00-pipe.conf", true},
        {"everything regular",
         {{"config/fontconfig/fonts.conf", Make::Regular}, {"config/fontconfig/conf.d/10-mine.conf", Make::Regular},
          {"home/.fonts.conf", Make::Regular}},
         nullptr, nullptr, false},
        {"a chosen configuration that is regular", {{"chosen.conf", Make::Regular}}, "chosen.conf", nullptr, false},
        // fontconfig reads the user's places to list its templates, whatever configuration it is given.
        {"a chosen configuration that is regular, a named pipe as fonts.conf",
         {{"config/fontconfig/fonts.conf", Make::Fifo}, {"chosen.conf", Make::Regular}}, "chosen.conf",
         "config/fontconfig/fonts.conf", false},
        {"a chosen configuration that is a named pipe", {{"chosen.conf", Make::Fifo}}, "chosen.conf", "chosen.conf", true},
        {"a system configuration that brings the user's files in", system, nullptr, "config/fontconfig/fonts.conf", true,
         "system", "10-kept.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder folder;
        for (const Place& place : c.places) {
            const std::filesystem::path path = folder.Path() / place.name;
            std::filesystem::create_directories(path.parent_path());
            if (place.make == Make::Fifo) ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            if (place.make == Make::ZeroDevice) std::filesystem::create_symlink("/dev/zero", path);
            if (place.make == Make::Regular) folder.Write(place.name, place.text ? place.text : regular);
        }
        std::filesystem::create_directories(folder.Path() / "home");
        std::filesystem::create_directory(folder.Path() / "runtime");
        std::filesystem::permissions(folder.Path() / "runtime", std::filesystem::perms::owner_all);
        const std::string home = folder.Str() + "/home";
        const std::string config = folder.Str() + "/config";
        const std::string runtime = folder.Str() + "/runtime";
        const std::string chosen = c.chosen ? folder.Str() + '/' + c.chosen : std::string();
        const std::string output = folder.Str() + "/output.txt";
        int result = -1;
        {
            const ScopedEnvironment environment{{"HOME", home.c_str()},
                                                {"XDG_CONFIG_HOME", config.c_str()},
                                                {"XDG_RUNTIME_DIR", runtime.c_str()},
                                                {"FONTCONFIG_FILE", c.chosen ? chosen.c_str() : nullptr},
                                                {"FONTCONFIG_PATH", nullptr},
                                                {"QT_QPA_PLATFORM", "offscreen"}};
            std::vector<std::string> probe{VARNEL_FONT_START_PROBE, std::to_string(kPatienceSeconds)};
            if (c.system) probe.push_back(folder.Str() + '/' + c.system);
            result = testsupport::ChildProcess::Run(probe, std::chrono::seconds(kPatienceSeconds + 10), output);
        }
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        std::map<std::string, std::string> said;
        for (std::string line; std::getline(text, line);)
            if (const auto equals = line.find('='); equals != std::string::npos && !line.starts_with("korelix:"))
                said[line.substr(0, equals)] = line.substr(equals + 1);
        SCOPED_TRACE(text.str());
        // Ended neither by the alarm nor for want of fonts.
        EXPECT_EQ(result, 0);
        EXPECT_GT(std::atoi(said["families"].c_str()), 0);
        EXPECT_GT(std::atoi(said["width"].c_str()), 0);
        const std::string privateFolder = said["folder"];
        if (c.unread) {
            EXPECT_NE(text.str().find("korelix: the font configuration " + folder.Str() + '/' + c.unread + " is not read: "),
                      std::string::npos);
            EXPECT_NE(text.str().find(c.systemOnly ? "korelix: fonts are set up from the system's configuration only\n"
                                                   : "korelix: fonts are set up from " + chosen + " alone\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(text.str().find("korelix: "), std::string::npos);
        }
        if (c.systemOnly) {
            EXPECT_TRUE(privateFolder.starts_with(runtime + "/"));
            EXPECT_EQ(said["configuration"], privateFolder + "/fonts.conf");
            if (c.linked) EXPECT_EQ(said["linked"], c.linked);
        } else {
            EXPECT_EQ(privateFolder, "");
            EXPECT_EQ(said["configuration"], chosen);
        }
        // The private folder went with the program; the user's files are as they were.
        EXPECT_TRUE(std::filesystem::is_empty(runtime));
        for (const Place& place : c.places) {
            const auto status = std::filesystem::symlink_status(folder.Path() / place.name).type();
            EXPECT_EQ(status, place.make == Make::Fifo         ? std::filesystem::file_type::fifo
                              : place.make == Make::ZeroDevice ? std::filesystem::file_type::symlink
                                                               : std::filesystem::file_type::regular)
                << place.name;
        }
    }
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
