/*
 * Tests TlvDeviceList, which reads and writes a tab-separated device file, builds a recently used
 * list and a current device from it, adds controllers from a catalogue, imports an older
 * settings-based list when no file exists, and reports failed saves through UI hooks. Each fixture
 * test gets a scratch folder, in-memory settings, recording UI hooks, a fake catalogue and a list
 * bound to a folder that does not exist yet. Tests either write the file and call LoadDeviceList,
 * then inspect GetDevices, GetRecentDevices and GetCurrentDevice, or call SaveDeviceList and
 * compare the file's bytes. SetRecentLimit is called before loading wherever the limit matters;
 * without it, the saving test expects five recent entries.
 */
#include "model/TlvDeviceList.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/util/ProgramFolders.h"
#include "platform/ControllerCatalogue.h"
#include "support/MemorySettings.h"
#include "support/OrdinaryUser.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"

namespace {

// Stands in for the platform catalogue so that each test chooses which controller names exist and
// which of them can be read.
class FakeCatalogue : public platform::ControllerCatalogue {
public:
    bool namesFail = false;
    std::vector<std::string> names;
    std::map<std::string, platform::ControllerDefinition> definitions;  // a name without one fails

    // Names are copied out even when namesFail is set, so only the return value tells the list
    // that the catalogue could not be read.
    bool GetControllerNames(std::vector<std::string>& out) const override {
        out = names;
        return !namesFail;
    }
    // A name missing from definitions reads as failed, which is how the tests model an unreadable
    // controller such as "Broken".
    bool ReadControllerDefinition(const std::string& name, platform::ControllerDefinition& out) const override {
        const auto it = definitions.find(name);
        if (it == definitions.end()) return false;
        out = it->second;
        return true;
    }
};

// Binary mode keeps CR LF line ends intact, so saved files can be compared byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Connections behave like shared pointers here (get, nullptr comparisons), and this turns a list
// into names for whole-vector comparisons.
std::vector<std::string> NamesOf(const std::vector<TlvDeviceList::Connection>& list) {
    std::vector<std::string> names;
    for (const auto& c : list) names.push_back(c->GetName());
    return names;
}

struct DeviceListTest : ::testing::Test {
    testsupport::ScratchFolder scratch;
    testsupport::MemorySettings settings;
    testsupport::RecordingUiHooks ui;
    FakeCatalogue catalogue;
    // Two levels under the scratch root and not created here; SavingCreatesTheFolderOwnerOnly
    // relies on it being absent.
    std::string folder = scratch.Str() + "/Talvane/Korel Project";
    // Must stay declared after folder, because members are initialised in declaration order and
    // list reads folder.
    TlvDeviceList list{folder, settings, catalogue, ui};

    std::filesystem::path File() const { return std::filesystem::path(folder) / "DeviceNames.ini"; }
    void WriteFile(const std::string& text) { scratch.Write("Talvane/Korel Project/DeviceNames.ini", text); }
    std::string Current() const { return list.GetCurrentDevice() ? list.GetCurrentDevice()->GetName() : "<none>"; }
};

// Unmarked Ethernet line of that name.
std::string Line(const std::string& name, const char* mark = "") {
    // Fields are kind, name, timeout, host and port, with the mark as a prefix; "*" marks the
    // current device, and lines end in LF although saving writes CR LF.
    return std::string(mark) + "1\t" + name + "\t1000\t10.0.0.1\t2001\n";
}

// Only the entry whose zero-based index equals marked gets "*", and the default of -1 marks none;
// Lines({"a","b"},1) marks "b".
std::string Lines(std::initializer_list<const char*> names, int marked = -1) {
    std::string text;
    int i = 0;
    for (const char* name : names) text += Line(name, i++ == marked ? "*" : "");
    return text;
}

// A marked line becomes current and moves to the front of the recent list, which is cut to the
// limit; a zero or negative limit empties the recent list but keeps a current device. With no
// mark, the first device is current. Lines lacking a port, of kind 4, or blank are dropped without
// a message.
TEST_F(DeviceListTest, LoadingBuildsTheRecentlyUsedListAndTheCurrentDevice) {
    const std::string line300(300, 'n');
    struct Case {
        const char* what;
        std::string file;
        int limit;
        std::vector<std::string> devices, recent;
        std::string current;
    } cases[] = {
        {"kinds 1, 2 and 3",
         "1\teth\t1000\t10.0.0.1\t2001\n2\tser\t1000\t5\t3\t115200\n3\tpass\t500\tctl\t2001\t7\t0\t9600\t1\n", 5,
         {"eth", "ser", "pass"}, {"eth", "ser", "pass"}, "eth"},
        {"eight lines, limit 5", Lines({"1", "2", "3", "4", "5", "6", "7", "8"}), 5,
         {"1", "2", "3", "4", "5", "6", "7", "8"}, {"1", "2", "3", "4", "5"}, "1"},
        {"third of four marked", Lines({"1", "2", "3", "4"}, 2), 5, {"1", "2", "3", "4"}, {"3", "1", "2", "4"}, "3"},
        {"limit 1, second of two marked", Lines({"1", "2"}, 1), 1, {"1", "2"}, {"2"}, "2"},
        {"limit 0, marked line", Lines({"1", "2"}, 1), 0, {"1", "2"}, {}, "2"},
        {"negative limit counts as 0", Lines({"1", "2"}, 1), -3, {"1", "2"}, {}, "2"},
        {"no port, kind 4, blank lines",
         "1\tnoport\t1000\t10.0.0.1\n4\tfour\t1000\th\t1\t2\t3\t4\t5\t6\n\n\t\t\n1\tok\t1000\th\t2001\n", 5, {"ok"},
         {"ok"}, "ok"},
        {"CR LF lines", "1\ta\t1000\th\t2001\r\n1\tb\t1000\th\t2001\r\n", 5, {"a", "b"}, {"a", "b"}, "a"},
        {"last line without line break", "1\ta\t1000\th\t2001\n*1\tb\t1000\th\t2001", 5, {"a", "b"}, {"b", "a"}, "b"},
        {"a 300-character line", Line(line300), 5, {line300}, {line300}, line300},
        {"two marked lines: the last wins", Lines({"1", "2", "3"}, 0) + Line("4", "*"), 5, {"1", "2", "3", "4"},
         {"4", "1", "2", "3"}, "4"},
    };
    // Each case builds a fresh list so earlier loads leave nothing behind; the one file is
    // overwritten every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TlvDeviceList fresh{folder, settings, catalogue, ui};
        WriteFile(c.file);
        // The limit is set before loading because the cases expect the recent list to be cut while
        // loading.
        fresh.SetRecentLimit(c.limit);
        fresh.LoadDeviceList();
        EXPECT_EQ(NamesOf(fresh.GetDevices()), c.devices);
        EXPECT_EQ(NamesOf(fresh.GetRecentDevices()), c.recent);
        EXPECT_EQ(fresh.GetCurrentDevice() ? fresh.GetCurrentDevice()->GetName() : "<none>", c.current);
    }
    // None of the cases, dropped lines included, may show a message.
    EXPECT_TRUE(ui.shown.empty());
}

// The input already uses CR LF, so a byte-equal save proves every field of each kind round-trips,
// including the negative timeout -5 on the pass-through line.
TEST_F(DeviceListTest, FieldsOfEachKindAreReadAndWrittenBack) {
    const std::string text =
        "1\teth\t1000\tplc.local\t502\r\n2\tser\t1000\t5\t3\t115200\r\n3\tpass\t-5\t10.1.2.3\t2001\t7\t0\t9600\t1\r\n";
    WriteFile(text);
    list.LoadDeviceList();
    ASSERT_EQ(list.GetDevices().size(), 3u);

    // Each kind loads as its own subclass; a wrong kind gives a null cast, and the ASSERT stops
    // before it is dereferenced.
    const auto* eth = dynamic_cast<const TlvEthernetConnection*>(list.GetDevices()[0].get());
    ASSERT_NE(eth, nullptr);
    EXPECT_EQ(eth->GetIPAddress(), "plc.local");
    EXPECT_EQ(eth->GetPort(), 502);
    const auto* ser = dynamic_cast<const TlvSerialConnection*>(list.GetDevices()[1].get());
    ASSERT_NE(ser, nullptr);
    EXPECT_EQ(ser->GetTimeout(), 1000u);
    EXPECT_EQ(ser->GetSerialAddress(), 5);
    EXPECT_EQ(ser->GetComPort(), 3);
    EXPECT_EQ(ser->GetBaudRate(), 115200);
    // Pass-through fields follow the host: port 2001, serial address 7, controller port 0, baud
    // 9600, and 1 for two-wire.
    const auto* pass = dynamic_cast<const TlvPassThroughConnection*>(list.GetDevices()[2].get());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->GetIPAddress(), "10.1.2.3");
    EXPECT_EQ(pass->GetSerialAddress(), 7);
    EXPECT_EQ(pass->GetControllerPort(), 0);
    EXPECT_EQ(pass->GetBaudRate(), 9600);
    EXPECT_TRUE(pass->IsTwoWire());

    ASSERT_TRUE(list.SaveDeviceList());
    EXPECT_EQ(ReadFile(File()), text);
}

// Saving writes the recent entries first, then the rest in file order, with no mark; on reload,
// the first line is current again, so the recent list and current device match.
TEST_F(DeviceListTest, SavingWritesTheRecentlyUsedListFirstAndReadsBackInTheSameOrder) {
    WriteFile(Lines({"1", "2", "3", "4", "5", "6", "7", "8"}, 6));  // line 7 marked
    list.LoadDeviceList();
    ASSERT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"7", "1", "2", "3", "4"}));
    ASSERT_TRUE(list.SaveDeviceList());
    EXPECT_EQ(ReadFile(File()), [] {
        std::string expected;
        for (const char* n : {"7", "1", "2", "3", "4", "5", "6", "8"}) expected += "1\t" + std::string(n) + "\t1000\t10.0.0.1\t2001\r\n";
        return expected;
    }());

    TlvDeviceList again{folder, settings, catalogue, ui};
    again.LoadDeviceList();
    EXPECT_EQ(NamesOf(again.GetRecentDevices()), NamesOf(list.GetRecentDevices()));
    EXPECT_EQ(again.GetCurrentDevice()->GetName(), "7");
}

// UseDevice moves a device to the front and cuts the list to three, so "3" falls out when "5" is
// used. Each use notifies Lists, then CurrentDevice.
TEST_F(DeviceListTest, UsingAConnectionMovesItToTheFrontAndKeepsTheLimit) {
    WriteFile(Lines({"1", "2", "3", "4", "5", "6"}));
    list.SetRecentLimit(3);
    list.LoadDeviceList();
    std::vector<TlvDeviceList::Change> heard;
    // The returned handle is what RemoveListener needs later.
    const int handle = list.AddListener([&](TlvDeviceList::Change change) { heard.push_back(change); });

    list.UseDevice(list.GetDevices()[4]);  // "5"
    EXPECT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"5", "1", "2"}));
    list.UseDevice(list.GetDevices()[1]);  // "2", already in the list
    EXPECT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"2", "5", "1"}));
    EXPECT_EQ(Current(), "2");
    EXPECT_EQ(heard, (std::vector<TlvDeviceList::Change>{TlvDeviceList::Change::Lists,
                                                         TlvDeviceList::Change::CurrentDevice,
                                                         TlvDeviceList::Change::Lists,
                                                         TlvDeviceList::Change::CurrentDevice}));

    // A window still holding a removed connection keeps a valid object.
    const TlvDeviceList::Connection held = list.GetCurrentDevice();
    // Removing the current device takes it out of both lists and leaves no current device, while
    // the shared copy held here stays usable.
    list.RemoveDevice(held.get());
    EXPECT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"5", "1"}));
    EXPECT_EQ(list.GetDevices().size(), 5u);
    EXPECT_EQ(list.GetCurrentDevice(), nullptr);
    EXPECT_EQ(held->GetName(), "2");

    // With the only listener removed, Clear must notify nobody.
    list.RemoveListener(handle);
    heard.clear();
    list.Clear();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(list.GetDevices().empty());
    EXPECT_TRUE(list.GetRecentDevices().empty());
}

// Catalogue names that are not already listed are added as Ethernet connections with the
// definition's host and timeout and port 2001. Names compare case-sensitively, so "pump" joins
// beside "Pump", while "Broken" is dropped. With nothing marked, the recent list fills in device
// order up to the limit.
TEST_F(DeviceListTest, ControllersOfTheCatalogueCompleteTheList) {
    WriteFile(Lines({"Line", "Pump"}));
    catalogue.names = {"Pump", "pump", "Broken", "Boiler"};
    catalogue.definitions["Pump"] = {"10.0.0.9", 700};
    catalogue.definitions["pump"] = {"10.0.0.8", 800};
    catalogue.definitions["Boiler"] = {"boiler.local", 900};
    list.SetRecentLimit(3);
    list.LoadDeviceList();

    EXPECT_EQ(NamesOf(list.GetDevices()), (std::vector<std::string>{"Line", "Pump", "pump", "Boiler"}));
    EXPECT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"Line", "Pump", "pump"}));
    EXPECT_EQ(Current(), "Line");
    const auto* boiler = dynamic_cast<const TlvEthernetConnection*>(list.GetDevices()[3].get());
    ASSERT_NE(boiler, nullptr);
    EXPECT_EQ(boiler->GetIPAddress(), "boiler.local");
    EXPECT_EQ(boiler->GetTimeout(), 900u);
    EXPECT_EQ(boiler->GetPort(), 2001);

    // A catalogue that cannot be read adds nothing.
    FakeCatalogue failing = catalogue;
    failing.namesFail = true;
    TlvDeviceList other{folder, settings, failing, ui};
    other.LoadDeviceList();
    // Only the two file lines remain.
    EXPECT_EQ(other.GetDevices().size(), 2u);
}

// Controllers with an empty name or host, or with a tab or line break in either, are dropped, and
// all of them are named in quotes in a single warning.
TEST_F(DeviceListTest, CatalogueControllersThatCannotFormALineAreLeftOutAndTheRestSaves) {
    WriteFile(Lines({"Line"}));
    catalogue.names = {"No host", "Tab\tname", "Host\nbreak", "Good", "", "Tab host"};
    catalogue.definitions["No host"] = {"", 700};
    catalogue.definitions["Tab\tname"] = {"10.0.0.7", 700};
    catalogue.definitions["Host\nbreak"] = {"10.0.0.\n6", 700};
    catalogue.definitions["Good"] = {"10.0.0.9", 900};
    catalogue.definitions[""] = {"10.0.0.5", 700};
    catalogue.definitions["Tab host"] = {"10.0.\t0.4", 700};
    list.LoadDeviceList();

    EXPECT_EQ(NamesOf(list.GetDevices()), (std::vector<std::string>{"Line", "Good"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
    for (const char* name : {"\"No host\"", "\"Tab\tname\"", "\"Host\nbreak\"", "\"\"", "\"Tab host\""})
        EXPECT_NE(ui.shown[0].text.find(name), std::string::npos) << name;

    // The session's own changes reach the file beside the catalogue's good controller.
    list.UseDevice(std::make_shared<TlvSerialConnection>("Added", 1000, 3, 2, 9600));
    ui.shown.clear();
    ASSERT_TRUE(list.SaveDeviceList());
    EXPECT_TRUE(ui.shown.empty());
    // An empty catalogue on reload proves "Good" was read from the saved file, not from the
    // catalogue again.
    FakeCatalogue none;
    TlvDeviceList again{folder, settings, none, ui};
    again.LoadDeviceList();
    EXPECT_EQ(NamesOf(again.GetDevices()), (std::vector<std::string>{"Added", "Line", "Good"}));
}

// With no device file, entries are read from the "Inspect" settings section by index, and each
// device's name is its address. An address of 0 or a missing one is skipped, while a missing port
// or timeout defaults to 2001 and 3000. The expected order puts index 1 before index 0, while
// index 0's entry is current and the recent list stays empty.
TEST_F(DeviceListTest, WithoutAFileTheOlderListIsImported) {
    auto set = [&](const std::string& key, const std::string& value) { settings.values[{"Inspect", key}] = value; };
    set("IP Address 0", "16820416");  // 192.168.0.1, the lowest byte first
    set("IP Address 1", "33597632");  // 192.168.0.2
    set("Port 1", "502");
    set("Timeout 1", "1500");
    set("IP Address 2", "0");
    set("IP Address String 5", "");  // empty text: falls back to the number, which is absent
    list.LoadDeviceList();

    EXPECT_EQ(NamesOf(list.GetDevices()), (std::vector<std::string>{"192.168.0.2", "192.168.0.1"}));
    EXPECT_TRUE(list.GetRecentDevices().empty());
    EXPECT_EQ(Current(), "192.168.0.1");
    const auto* first = dynamic_cast<const TlvEthernetConnection*>(list.GetDevices()[0].get());
    const auto* second = dynamic_cast<const TlvEthernetConnection*>(list.GetDevices()[1].get());
    EXPECT_EQ(first->GetPort(), 502);
    EXPECT_EQ(first->GetTimeout(), 1500u);
    EXPECT_EQ(second->GetPort(), 2001);
    EXPECT_EQ(second->GetTimeout(), 3000u);

    // The text value wins over the number.
    set("IP Address String 1", "plc.local");
    TlvDeviceList again{folder, settings, catalogue, ui};
    again.LoadDeviceList();
    EXPECT_EQ(NamesOf(again.GetDevices()), (std::vector<std::string>{"plc.local", "192.168.0.1"}));

    // A text too long for the older list's 44-byte field is not read: the number stands.
    set("IP Address String 0", std::string(44, 'h'));
    set("IP Address String 1", std::string(43, 'h'));
    TlvDeviceList longer{folder, settings, catalogue, ui};
    longer.LoadDeviceList();
    EXPECT_EQ(NamesOf(longer.GetDevices()), (std::vector<std::string>{std::string(43, 'h'), "192.168.0.1"}));

    // Nothing anywhere: an empty list and no current device.
    testsupport::MemorySettings empty;
    TlvDeviceList none{folder, empty, catalogue, ui};
    none.LoadDeviceList();
    EXPECT_TRUE(none.GetDevices().empty());
    EXPECT_EQ(none.GetCurrentDevice(), nullptr);
}

// A failed save shows one warning of the form "Could not write <path>", a blank line, then the
// reason. The old file is kept and no other file is left in the folder, and the in-memory recent
// list is unchanged.
TEST_F(DeviceListTest, AFailedSaveTellsTheUserWhyAndKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const std::string old = Lines({"a", "b"});
    WriteFile(old);
    list.LoadDeviceList();
    list.UseDevice(list.GetDevices()[1]);
    const std::string couldNot = "Could not write " + File().string() + "\n\n";

    // Makes the list's writes fail partway through this save.
    list.FailWritesAfter(4);
    EXPECT_FALSE(list.SaveDeviceList());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, couldNot + "Writing " + File().string() + " failed: No space left on device");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(ReadFile(File()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(NamesOf(list.GetRecentDevices()), (std::vector<std::string>{"b", "a"}));
    // The largest std::size_t is passed so that the saves below fail only because of what lies at
    // the file's path.
    list.FailWritesAfter(static_cast<std::size_t>(-1));

    // Files the save refuses to replace: the message gives the reason, the file stays.
    fs::remove(File());
    // A named pipe at the file's path must be refused and left in place, not replaced.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    ui.shown.clear();
    EXPECT_FALSE(list.SaveDeviceList());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, couldNot + "Cannot write " + File().string() + ": it is a named pipe, not a regular file");
    EXPECT_TRUE(fs::is_fifo(File()));

    fs::remove(File());
    // DeviceNames.ini and ring.ini point at each other, so following the path loops; the count of
    // two entries afterwards shows both links stay and nothing else is created.
    fs::create_symlink("ring.ini", File());
    fs::create_symlink("DeviceNames.ini", fs::path(folder) / "ring.ini");
    ui.shown.clear();
    EXPECT_FALSE(list.SaveDeviceList());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, couldNot + "Cannot write " + File().string() + ": Too many levels of symbolic links");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// Each bad text names its field and the connection's number, 2 for the one added after "a". Every
// case removes its connection again, so the next one is numbered 2 as well.
TEST_F(DeviceListTest, TextsThatCannotFormALineFailTheSave) {
    const std::string old = Lines({"a"});
    WriteFile(old);
    list.LoadDeviceList();
    struct Case {
        std::shared_ptr<TlvDeviceConnection> connection;
        const char* field;
    } cases[] = {
        {std::make_shared<TlvEthernetConnection>("tab\there", 1000, "h", 2001), "The display name of connection 2"},
        {std::make_shared<TlvSerialConnection>("", 1000, 1, 1, 9600), "The display name of connection 2"},
        {std::make_shared<TlvEthernetConnection>("ok", 1000, "h\r\n", 2001), "The IP address or host name of connection 2"},
        {std::make_shared<TlvPassThroughConnection>("ok", 1000, "", 2001, 1, 0, 9600, true),
         "The IP address or host name of connection 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ui.shown.clear();
        list.AddDevice(c.connection);
        EXPECT_FALSE(list.SaveDeviceList());
        ASSERT_EQ(ui.shown.size(), 1u);
        // rfind from position 0 returning 0 is a prefix test; the reason text after the field is
        // not pinned.
        EXPECT_EQ(ui.shown[0].text.rfind("Could not write " + File().string() + "\n\n" + c.field, 0), 0u)
            << ui.shown[0].text;
        EXPECT_EQ(ReadFile(File()), old);
        list.RemoveDevice(c.connection.get());
    }
}

// Saving creates the missing folder with owner-only permissions. A base TlvDeviceConnection with
// no kind is left out of the file, and the one-argument Ethernet constructor uses its text as both
// name and host, with timeout 1000 and port 2001.
TEST_F(DeviceListTest, SavingCreatesTheFolderOwnerOnly) {
    ASSERT_FALSE(std::filesystem::exists(folder));
    list.AddDevice(std::make_shared<TlvEthernetConnection>("10.0.0.5"));
    list.AddDevice(std::make_shared<TlvDeviceConnection>());  // no kind: left out, whatever its texts
    ASSERT_TRUE(list.SaveDeviceList());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(File()), "1\t10.0.0.5\t1000\t10.0.0.5\t2001\r\n");
}

// XDG_DATA_HOME decides the folder, and the previous value, or its absence, is restored
// afterwards.
TEST(DeviceListFolder, LiesInThePerUserDataFolder) {
    testsupport::ScratchFolder scratch;
    const char* saved = getenv("XDG_DATA_HOME");
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", scratch.Str().c_str(), 1);
    EXPECT_EQ(TlvDeviceList::DefaultFolder(), scratch.Str() + "/Talvane/Korel Project");
    if (saved) setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// With no per-user data folder (no HOME, no XDG_DATA_HOME, no entry in the user database) the
// list is written to and read from the program's own folder.
TEST(DeviceListFolder, IsTheProgramFolderWithoutAPerUserDataFolder) {
    namespace fs = std::filesystem;
    // Setting a real user id that has no database entry needs root, so the test is skipped
    // otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "a user without an entry in the user database needs root to be";
    const fs::path file = fs::path(GetProgramFolder()) / TlvDeviceList::kFileName;
    // The test deletes this file at the end, so it refuses to run if one already exists.
    ASSERT_FALSE(fs::exists(file)) << file;  // never the test's to replace
    // Environment and user-id changes happen inside the lambda given to RunInChild, and an empty
    // returned string means success.
    const std::string failure = testsupport::RunInChild([&]() -> std::string {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        // Counts up to the first user id that has no database entry.
        uid_t unknown = 60000;
        while (::getpwuid(unknown) != nullptr) ++unknown;
        // The real user (whose entry is looked up) has none; the effective one still writes.
        if (::setresuid(unknown, 0, 0) != 0) return "could not change the user";
        if (TlvDeviceList::DefaultFolder() != GetProgramFolder()) return "folder: " + TlvDeviceList::DefaultFolder();
        testsupport::MemorySettings settings;
        testsupport::RecordingUiHooks ui;
        FakeCatalogue catalogue;
        TlvDeviceList written{TlvDeviceList::DefaultFolder(), settings, catalogue, ui};
        written.UseDevice(std::make_shared<TlvEthernetConnection>("10.0.0.7"));
        if (!written.SaveDeviceList()) return "not saved: " + (ui.shown.empty() ? std::string() : ui.shown[0].text);
        TlvDeviceList read{TlvDeviceList::DefaultFolder(), settings, catalogue, ui};
        read.LoadDeviceList();
        const std::vector<std::string> names = NamesOf(read.GetDevices());
        return names == std::vector<std::string>{"10.0.0.7"} ? "" : "not read back";
    });
    // The file is read and removed before the checks, so a failing check still leaves nothing in
    // the program folder.
    const std::string written = ReadFile(file);
    fs::remove(file);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(written, "1\t10.0.0.7\t1000\t10.0.0.7\t2001\r\n");
}

}  // namespace
