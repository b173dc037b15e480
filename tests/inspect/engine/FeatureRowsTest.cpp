// The row declarations of the feature pages without a window: the codecs (show and read back,
// the refusal reasons), which rows a pane shows, gathering only the edited rows, secrets, and
// names in address rows resolved before a write.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "inspect/engine/pages/FeatureRows.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "support/FakeResolver.h"

namespace {

using namespace feature;

// A small area with a secret and an address a name may be typed into.
class CMM_Sample : public CMM_Base {
public:
    // At 0xF1000000, read back as a signed 32-bit long.
    MMValue<std::int32_t> count;
    // 16 bytes from 0xF1000004, declared writable and secret, so its pane row is masked.
    MMValue<std::string> password;
    // At 0xF1000014, which is 4 + 16 bytes on, declared writable and Ip4, so its row edits as an
    // address.
    MMValue<std::uint32_t> server;
    CMM_Sample() { Clear(); }
    CMM_AREA_COPY(CMM_Sample)

protected:
    void Layout(MMFields& f) override {
        f.Long(0xF1000000, "Count", count);
        f.String(0xF1000004, 16, "Password", password, mm::Rw | mm::Secret);
        f.Dword(0xF1000014, "Server", server, mm::Rw | mm::Ip4);
    }
};

// Row 0 is the heading and rows 1 to 3 are Count, Password and Server; the gather and secret tests
// address rows by these indices.
FeatureRowTable SampleRows() {
    FeatureRowTable rows;
    rows.Heading("SAMPLE")
        .Value<CMM_Sample>("    Count", &CMM_Sample::count, Decimal())
        .Value<CMM_Sample>("    Password", &CMM_Sample::password, Text(16))
        .Value<CMM_Sample>("    Server", &CMM_Sample::server, Ipv4OrHostName(), Always());
    return rows;
}

// When ok is true only value is checked, otherwise only reason.
template <class T>
struct ParseCase {
    std::string text;
    bool ok;
    T value;
    std::string reason;
};

template <class T>
void ExpectParses(const Codec<T>& codec, const std::vector<ParseCase<T>>& cases) {
    for (const auto& c : cases) {
        T value{};
        std::string reason;
        EXPECT_EQ(c.ok, codec.parse(c.text, value, reason)) << c.text;
        if (c.ok) EXPECT_EQ(c.value, value) << c.text;
        else EXPECT_EQ(c.reason, reason) << c.text;
    }
}

TEST(FeatureCodecs, ShowAndReadBackWithTheirRefusals) {
    EXPECT_EQ("-5", Decimal().format(-5));
    // Surrounding blanks and a leading sign are accepted. Text that is not a whole number, even
    // empty text, is kNotANumber, while a well-formed number outside the int32 range is
    // kOutOfRange, including one too long for 64 bits.
    ExpectParses<std::int32_t>(Decimal(), {{" -5 ", true, -5, ""},
                                           {"+12", true, 12, ""},
                                           {"2147483647", true, 2147483647, ""},
                                           {"12ab", false, 0, kNotANumber},
                                           {"", false, 0, kNotANumber},
                                           {"2147483648", false, 0, kOutOfRange},
                                           {"-2147483649", false, 0, kOutOfRange},
                                           {"99999999999999999999", false, 0, kOutOfRange}});
    // Negative text is refused as out of range rather than wrapped to 0xFFFFFFFF.
    ExpectParses<std::uint32_t>(Unsigned(), {{"4294967295", true, 0xFFFFFFFF, ""}, {"-1", false, 0, kOutOfRange}});

    EXPECT_EQ("0x 0000FFFF", Hex32().format(0xFFFF));
    // The "0x " prefix is optional and digits are case-insensitive; a ninth significant digit
    // overflows 32 bits.
    ExpectParses<std::uint32_t>(Hex32(), {{"0x 0000ffff", true, 0xFFFF, ""},
                                          {"DEADBEEF", true, 0xDEADBEEF, ""},
                                          {"0x 1DEADBEEF", false, 0, kOutOfRange},
                                          {"0x 12G4", false, 0, kNotANumber}});
    // Two groups of eight digits separated by two spaces, high word first; parsing accepts the
    // same shape back.
    EXPECT_EQ("0x 00000001  80000000", Hex64().format(0x0000000180000000ull));
    ExpectParses<std::uint64_t>(Hex64(), {{"0x 00000001  80000000", true, 0x0000000180000000ull, ""}});

    EXPECT_EQ("-32768.000", Float(3).format(-32768.0f));
    EXPECT_EQ("-2147483648.000000", Float().format(-2147483648.0f));
    // Only '.' is a decimal separator and nan is not a number. Infinities and magnitudes beyond
    // the normal float range, large or small, are out of range; -1e-40 lies below the smallest
    // normal float and is also refused. Exact zero is accepted.
    ExpectParses<float>(Float(3), {{"1.5", true, 1.5f, ""},
                                   {"-2.5e3", true, -2500.0f, ""},
                                   {"1,5", false, 0, kNotANumber},
                                   {"nan", false, 0, kNotANumber},
                                   {"inf", false, 0, kOutOfRange},
                                   {"1e39", false, 0, kOutOfRange},
                                   {"-1e39", false, 0, kOutOfRange},
                                   {"1e-50", false, 0, kOutOfRange},
                                   {"-1e-40", false, 0, kOutOfRange},
                                   {"0", true, 0.0f, ""}});

    EXPECT_EQ("10.0.0.5", Ipv4().format(0x0A000005));
    // Three parts do not form an address and are reported as not resolving.
    ExpectParses<std::uint32_t>(Ipv4(), {{"10.0.0.5", true, 0x0A000005, ""}, {"10.0.0", false, 0, kDoesNotResolve}});

    // Formatting stops at the embedded NUL of the six-byte input and turns the control byte 0x01
    // into '?'.
    EXPECT_EQ("ab?c", Text(8).format(std::string("ab\x01" "c\0zz", 6)));
    // Text(4) takes at most four characters; a fifth gives kTooLong.
    ExpectParses<std::string>(Text(4), {{"abcd", true, "abcd", ""}, {"abcde", false, "", kTooLong}});

    const auto blink = Choice({{0, "Disabled"}, {1, "Enabled"}});
    EXPECT_EQ("Enabled", blink.format(1));
    // A value with no label shows as "Out of range - " plus its number, unless a format is given,
    // as in the next line.
    EXPECT_EQ("Out of range - 7", blink.format(7));
    EXPECT_EQ("<9>", Choice({{1, "One"}}, {}, "<%d>").format(9));
    ExpectParses<std::int32_t>(blink, {{"Disabled", true, 0, ""}});
    const auto flag = Flag("Yes", "No");
    EXPECT_EQ("Yes", flag.format(true));
    // Parsing maps each label back to its value.
    ExpectParses<bool>(flag, {{"Yes", true, true, ""}, {"No", true, false, ""}});
}

TEST(FeatureCodecs, NumbersIgnoreTheUsersLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer names.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A German locale uses ',' as its decimal separator, so this checks that formatting and
    // parsing still use '.'. The previous locale is restored at the end.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ("-32768.000", Float(3).format(-32768.0f));
    float value = 0;
    std::string reason;
    EXPECT_TRUE(Float(3).parse("2.25", value, reason));
    EXPECT_EQ(2.25f, value);
    std::setlocale(LC_ALL, before.c_str());
}

TEST(FeatureRowTable, PaneShowsAnsweredRowsAndConfigurationEveryRow) {
    CMM_StatusWrite area;
    // Only these two fields are valid; tcpMinRto stays invalid.
    area.commWatchdogTime.valid = true;
    area.ethernet2Ip.valid = true;  // brings its heading
    FeatureRowTable rows;
    // The heading is shown only while its predicate holds, here because ethernet2Ip is valid.
    rows.Value<CMM_StatusWrite>("Comm Watchdog", &CMM_StatusWrite::commWatchdogTime, Decimal())
        .Value<CMM_StatusWrite>("TCP Minimum", &CMM_StatusWrite::tcpMinRto, Decimal())
        .Heading("ETHERNET 2 Interface",
                 ShownWhen([](const CMM_Base& a) { return static_cast<const CMM_StatusWrite&>(a).ethernet2Ip.valid; }))
        .Value<CMM_StatusWrite>("    IP Address", &CMM_StatusWrite::ethernet2Ip, Ipv4());

    // With false (the pane), rows whose fields did not answer are dropped. Comm Watchdog, the
    // heading and IP Address remain, and the heading's address is a blank.
    const auto pane = rows.BuildRows(area, {}, false);
    ASSERT_EQ(3u, pane.size());
    EXPECT_EQ("Comm Watchdog", pane[0].caption);
    EXPECT_EQ("0xFFFF F038 0010", pane[0].address);
    EXPECT_EQ(" ", pane[1].address);
    EXPECT_EQ(EditKind::Ip, pane[2].kind);
    // With true (configuration) every row is listed, TCP Minimum included.
    EXPECT_EQ(4u, rows.BuildRows(area, {}, true).size());
}

// An area whose level lies at one of two words by the mode, and whose extra exists in mode 1 only.
class CMM_Modes : public CMM_Base {
public:
    MMValue<std::int32_t> mode;
    MMValue<std::int32_t> level;
    MMValue<std::int32_t> extra;
    CMM_Modes() { Clear(); }
    CMM_AREA_COPY(CMM_Modes)

protected:
    void Layout(MMFields& f) override {
        f.Long(0xF2000000, "Mode", mode);
        // When takes its condition at layout time, so Level's declared address follows the current
        // mode: 0xF2000010 in mode 1, 0xF2000020 otherwise. Extra is declared only in mode 1.
        f.When(mode.value == 1).Long(0xF2000010, "Level", level);
        f.When(mode.value != 1).Long(0xF2000020, "Level", level);
        f.When(mode.value == 1).Long(0xF2000030, "Extra", extra);
    }
};

TEST(FeatureRowTable, RowsShowTheAddressTheirAreaDeclaresForTheirField) {
    FeatureRowTable rows;
    // The Record row takes its address from the page state, so index 1 gives 0xF2000100, while its
    // field is declared at 0xF2000000.
    rows.Value<CMM_Modes>("Mode", &CMM_Modes::mode, Decimal())
        .Value<CMM_Modes>("Level", &CMM_Modes::level, Decimal())
        .Value<CMM_Modes>("Extra", &CMM_Modes::extra, Decimal())
        .Value<CMM_Modes>(
            "Record", [](const PageState& s) { return 0xF2000000u + 0x100u * static_cast<std::uint32_t>(s.index); },
            &CMM_Modes::mode, Decimal())
        .ValueAtOtherWord<CMM_Modes>("Watched", 0xF3000000, &CMM_Modes::mode, Decimal());
    // Builds in configuration mode, so every row, valid or not, yields an address.
    const auto addresses = [&rows](CMM_Modes& area, const PageState& state) {
        std::vector<std::string> out;
        for (const ShownRow& row : rows.BuildRows(area, state, true)) out.push_back(row.address);
        return out;
    };
    CMM_Modes area;
    // Mode is not 1 here, so Level shows 0xF2000020. Extra still shows 0xF2000030, its only
    // declaration.
    const PageState first{0, 0};
    // The declaration that holds now; a field declared in another state only at that one.
    EXPECT_EQ((std::vector<std::string>{"0xFFFF F200 0000", "0xFFFF F200 0020", "0xFFFF F200 0030",
                                        "0xFFFF F200 0000", "0xFFFF F300 0000"}),
              addresses(area, first));
    // When every row sits at its own field's declared address there are no faults.
    EXPECT_TRUE(rows.AddressFaults(area, first).empty());
    // In mode 1 Level moves to its other declaration. With page index 1 the Record row shows
    // 0xF2000100 against its field's 0xF2000000, so it is named; Watched, placed at another word
    // on purpose, is not.
    area.mode.value = 1;
    EXPECT_EQ("0xFFFF F200 0010", addresses(area, first)[1]);

    // A row whose own address is not its field's is named; the row of another word is not.
    EXPECT_EQ(std::vector<std::string>{"Record: shows 0xF2000100, its field 0xF2000000"},
              rows.AddressFaults(area, PageState{1, 0}));
}

// An area of four records of 0x20 bytes; its layout counts how often it runs, and one member
// it never declares.
class CMM_Records : public CMM_Base {
public:
    MMValue<std::int32_t> count;
    MMValue<float> level;
    MMValue<std::int32_t> undeclared;
    // Counts every Layout run, including any made while constructing.
    int layoutRuns = 0;
    // The index picks the record: RecordAddress gives 0xF4000000 + 0x20 * index, so index 3 puts
    // Count at 0xF4000060 and Level at 0xF4000064.
    explicit CMM_Records(int index) : CMM_Base(3) {
        SetIndex(static_cast<std::uint32_t>(index));
        Clear();
    }
    CMM_AREA_COPY(CMM_Records)

protected:
    void Layout(MMFields& f) override {
        ++layoutRuns;
        const std::uint32_t r = RecordAddress(0xF4000000, 0x20);
        f.Long(r + 0x00, "Count", count);
        f.Float(r + 0x04, "Level", level);
    }
};

TEST(FeatureRowTable, IndexedRowsShowTheRecordOfTheInstanceOnShowFromOneListing) {
    FeatureRowTable rows;
    rows.Heading("RECORD")
        .Value<CMM_Records>("Count", &CMM_Records::count, Decimal())
        .Value<CMM_Records>("Level", &CMM_Records::level, Float());
    // With the heading, Count and Level this makes 43 rows, which must still share one layout run
    // per build.
    for (int k = 0; k < 40; ++k) rows.Value<CMM_Records>("Level again", &CMM_Records::level, Float());
    const struct {
        int index;
        const char* count;
        const char* level;
    } cases[] = {{0, "0xFFFF F400 0000", "0xFFFF F400 0004"},
                 {1, "0xFFFF F400 0020", "0xFFFF F400 0024"},
                 {3, "0xFFFF F400 0060", "0xFFFF F400 0064"}};
    for (const auto& c : cases) {
        CMM_Records area(c.index);
        // Reset so only the runs made during BuildRows are counted.
        area.layoutRuns = 0;
        const auto shown = rows.BuildRows(area, PageState{c.index, c.index}, true);
        ASSERT_EQ(43u, shown.size());
        EXPECT_EQ(c.count, shown[1].address) << c.index;
        EXPECT_EQ(c.level, shown[2].address) << c.index;
        // The last repeat of Level shows the same record address as the first.
        EXPECT_EQ(c.level, shown.back().address) << c.index;
        // However many rows: one run of the layout per build.
        EXPECT_EQ(1, area.layoutRuns) << c.index;
        EXPECT_TRUE(rows.AddressFaults(area, PageState{c.index, c.index}).empty()) << c.index;
    }

    // A row on a member the layout never declares would show 0x0: named.
    rows.Value<CMM_Records>("Undeclared", &CMM_Records::undeclared, Decimal());
    CMM_Records area(2);
    EXPECT_EQ(std::vector<std::string>{"Undeclared: its field is not in the area's layout"},
              rows.AddressFaults(area, PageState{2, 2}));
}

TEST(FeatureRowTable, GatherParsesOnlyEditedRowsAndStopsAtTheFirstRefusal) {
    CMM_Sample area;
    area.count.value = 7;
    area.server.value = 0x01020304;
    const FeatureRowTable rows = SampleRows();
    // Built in configuration mode, so the rows are the heading, Count, Password and Server at
    // indices 0 to 3.
    const auto shown = rows.BuildRows(area, {}, true);

    CMM_Sample copy(area);
    // With no edits nothing changes, and the copy still equals the original.
    GatherOutcome outcome = rows.GatherValues(shown, {}, copy);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(copy == area);

    // Each edit pairs a row index with typed text. Row 1 is refused, so the edit for row 3 is not
    // applied.
    outcome = rows.GatherValues(shown, {{1, "12ab"}, {3, "10.1.1.1"}}, copy);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ("Count", outcome.caption);  // without its blanks
    EXPECT_EQ(kNotANumber, outcome.reason);
    EXPECT_EQ(0x01020304u, copy.server.value);  // nothing after the refused row

    outcome = rows.GatherValues(shown, {{3, "10.1.1.1"}, {1, "9"}, {0, "heading text"}}, copy);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(9, copy.count.value);
    EXPECT_EQ(0x0A010101u, copy.server.value);
}

TEST(FeatureRowTable, SecretsShowTheMaskAndNamesResolveBeforeAWrite) {
    CMM_Sample area;
    const FeatureRowTable rows = SampleRows();
    auto shown = rows.BuildRows(area, {}, true);
    ASSERT_TRUE(shown[2].secret);  // declared mm::Secret in the area
    EXPECT_EQ(EditKind::Text, shown[2].kind);
    // An empty secret shows as empty text, not as the mask.
    EXPECT_EQ("", rows.ShowValue(shown[2], area));
    area.password.value = "hunter2";
    EXPECT_EQ(mm::kSecretMask, rows.ShowValue(shown[2], area));

    testsupport::FakeResolver resolver;
    resolver.names["brain.example"] = 0x0A000009;
    // Gathering does not write a host name into the area; it queues the name in outcome.names for
    // ResolveNames.
    GatherOutcome outcome = rows.GatherValues(shown, {{3, "brain.example"}}, area);
    ASSERT_TRUE(outcome.ok);
    ASSERT_EQ(1u, outcome.names.size());
    // A result that tests false means every queued name resolved and its address was stored.
    EXPECT_FALSE(rows.ResolveNames(outcome.names, area, resolver));
    EXPECT_EQ(0x0A000009u, area.server.value);

    // A name that does not resolve refuses the write; the address is never set to 0.0.0.0.
    outcome = rows.GatherValues(shown, {{3, "nowhere.example"}}, area);
    // A name that fails returns the refused row's caption and reason, and the field keeps its
    // previous value.
    const auto refused = rows.ResolveNames(outcome.names, area, resolver);
    ASSERT_TRUE(refused);
    EXPECT_EQ("Server", refused->caption);
    EXPECT_EQ(kDoesNotResolve, refused->reason);
    EXPECT_EQ(0x0A000009u, area.server.value);
}

}  // namespace
