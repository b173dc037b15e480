// The import report never shows a password, key or community string: a line of a record with
// secrets is quoted with its keyword and the fields before its first free text (each a valid
// value of its kind), and masked from there to its end, wherever its fields have moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/util/ConversionUtils.h"
#include "memmap/areas/MMFields.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"
#include "storage/TagReadContext.h"
#include "storage/TagRecordTable.h"

namespace {

using storagetest::TagFileTest;

const std::string kUnitLine = "IOUNIT,1,QM-131,Pump, ,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

std::string Filters() {
    std::string filters;
    for (int i = 0; i < 10; ++i) filters += ",10.0.0." + std::to_string(i) + ",255.255.255.0";
    return filters;
}

// A well-formed line of each record that holds secrets, field by field (the keyword first), with
// secret values found nowhere else in the line.
struct SecretRecord {
    std::vector<std::string> fields;
    std::vector<int> secretFields;  // numbered from 1, the keyword being field 1
    int firstText;                  // the first free-text field: masked from there on
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

const std::vector<SecretRecord>& Records() {
    static const std::vector<SecretRecord> records = {
        {Split("PPP2,192.168.0.1,255.255.255.0,3,60,10,3,\"AT\",\"ATH\",19200,None,8,1,None,Disabled,No,30,"
               "192.168.0.2,in,InPassW0rd,\"ATA\",Disabled,No,No,out,OutPassW0rd,\"555\",30,0,0,0,0,FALSE"),
         {20, 26}, 19},
        {Split("PPP,10.1.1.1,255.255.0.0,4,TRUE,AT|Z,ATH,9600,Odd,7,2,None,Enabled,Yes,15,10.1.1.2,in,InPassW0rd,ATA,"
               "Enabled,No,Yes,out,OutPassW0rd,555,31,32,33,34,35"),
         {18, 24}, 6},
        {Split("SNMPCOMMUNITY,C0mmunityStr,Yes,No,Yes"), {2}, 2},
        {Split("SNMPHOST,H0stCommunity,10.0.0.9"), {2}, 2},
        {Split("IPSECURITY,2001,502,161,21,Yes" + Filters() + ",22001,ftpuser,FtpPassW0rd,Enabled,80,1"), {29}, 28},
        {Split("NOKIATERMINALCOMM,Enabled,Enabled,chapuser,ChapPassW0rd,WAPBearerConnection1,Yes"), {5}, 4},
        {Split("NOKIATERMINALCONNECTION,1,GPRS,1,2,3,apn,10.0.0.9,chapuser,ChapPassW0rd,AUTOBAUD"), {10}, 7},
        {Split("WIFICFG,Enabled,1,2,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,Net,WPA2,ASCII,"
               "WiFiKeyW0rd,30"),
         {14}, 11},
    };
    return records;
}

// The records above, and each again with secrets that pass as values of other fields: digits
// and a dotted address (found nowhere else in the line either).
const std::vector<SecretRecord>& RecordsWithShapedSecrets() {
    static const std::vector<SecretRecord> records = [] {
        std::vector<SecretRecord> all = Records();
        for (const std::string shape : {"90817263", "198.51.100.77"}) {
            for (SecretRecord record : Records()) {
                for (const int n : record.secretFields) record.fields[static_cast<std::size_t>(n - 1)] = shape;
                all.push_back(record);
            }
        }
        return all;
    }();
    return records;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
    return line + "\n";
}

std::vector<std::string> SecretsOf(const SecretRecord& record) {
    std::vector<std::string> secrets;
    for (const int n : record.secretFields) secrets.push_back(record.fields[static_cast<std::size_t>(n - 1)]);
    return secrets;
}

// The malformed lines around each secret field s: an extra comma or a stray quote before it
// (in the field before, or in the secret itself when the keyword is before it) and early in the
// line, a field missing before and after it, an extra field before it and at the end, and lines
// short of as many fields before it as bring it into each field the report may show.
std::vector<std::string> MalformedLines(const SecretRecord& record) {
    std::vector<std::string> lines;
    auto changed = [&](auto change) {
        std::vector<std::string> fields = record.fields;
        change(fields);
        lines.push_back(Join(fields));
    };
    for (const int n : record.secretFields) {
        const auto s = static_cast<std::size_t>(n - 1);  // index of the secret
        const std::size_t before = s > 1 ? s - 1 : s;
        for (const char* stray : {",", "\""}) {
            changed([&](auto& f) { f[before].insert(1, stray); });
            changed([&](auto& f) { f[1].insert(1, stray); });
        }
        if (s > 1) changed([&](auto& f) { f.erase(f.begin() + static_cast<std::ptrdiff_t>(s - 1)); });
        changed([&](auto& f) { f.pop_back(); });
        changed([&](auto& f) { f.insert(f.begin() + static_cast<std::ptrdiff_t>(s), "x"); });
        changed([&](auto& f) { f.push_back("x"); });
        for (int shownField = 2; shownField < std::min(n, record.firstText); ++shownField) {
            changed([&](auto& f) {
                f.erase(f.begin() + shownField - 1, f.begin() + static_cast<std::ptrdiff_t>(s));
            });
        }
    }
    return lines;
}

const TagRecordRow& RowOf(std::string_view keyword) {
    for (const TagRecordRow& row : TagRecordRows())
        if (row.keyword == keyword) return row;
    ADD_FAILURE() << keyword;
    return TagRecordRows().front();
}

// Whether the text shows a secret or a part of it cut at a stray comma or quote.
::testing::AssertionResult ShowsNoSecret(const std::string& text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        for (std::size_t cut = 1; cut + 1 < secret.size(); ++cut) {
            for (const std::string& piece : {secret.substr(0, cut + 1), secret.substr(cut)}) {
                if (piece.size() >= 4 && text.find(piece) != std::string::npos)
                    return ::testing::AssertionFailure() << "shows \"" << piece << "\" in " << text;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

using SecretMasking = TagFileTest;

// Every record kind whose fields hold a secret is in the table above.
TEST_F(SecretMasking, TheTableCoversEveryRecordWithSecrets) {
    std::set<std::string_view> withSecrets, covered;
    for (const TagRecordRow& row : TagRecordRows()) {
        if (!row.secretFields) continue;
        withSecrets.insert(row.keyword);
        // Every field before the free texts has a kind to check.
        for (int n = 2; n < row.firstText; ++n)
            EXPECT_TRUE(row.kinds && row.kinds->FieldAt(n)) << row.keyword << " field " << n;
    }
    for (const SecretRecord& record : Records()) {
        const TagRecordRow& row = RowOf(record.fields[0]);
        covered.insert(row.keyword);
        std::uint64_t bits = 0;
        for (const int n : record.secretFields) bits |= TagSecretField(n);
        EXPECT_EQ(bits, row.secretFields) << record.fields[0];
        EXPECT_EQ(row.firstText, record.firstText) << record.fields[0];
        // The count of fields that tells a short line.
        if (row.kinds) EXPECT_EQ(row.kinds->AllFields(), static_cast<int>(record.fields.size())) << record.fields[0];
    }
    EXPECT_EQ(withSecrets, covered);
}

// A well-formed line reads cleanly; a report quotes it up to its first free text, the rest
// masked.
TEST_F(SecretMasking, AWellFormedLineIsQuotedUpToItsFirstFreeText) {
    for (const SecretRecord& record : Records()) {
        const std::string line = Join(record.fields);
        Reset();
        EXPECT_EQ(Read(kUnitLine + line), 0) << line << report;
        const TagRecordRow& row = RowOf(record.fields[0]);
        std::string errors;
        TagImportReport report(&errors, nullptr);
        TagReadContext context(db().model, report);
        context.BeginLine(line, row.Secrets());
        std::vector<std::string> expected(record.fields.begin(), record.fields.begin() + record.firstText - 1);
        expected.push_back(mm::kSecretMask);
        EXPECT_EQ(context.QuotedLine(), Join(expected));
    }
}

TEST_F(SecretMasking, AMalformedLineNeverShowsItsSecrets) {
    const TagMessage message{kTagLead, "Reason"};
    int lines = 0;
    int reported = 0;
    for (const SecretRecord& record : RecordsWithShapedSecrets()) {
        const std::vector<std::string> secrets = SecretsOf(record);
        const TagRecordRow& row = RowOf(record.fields[0]);
        for (const std::string& line : MalformedLines(record)) {
            ++lines;
            // As the reader reports it, whatever the record makes of the line.
            Reset();
            Read(kUnitLine + line);
            EXPECT_TRUE(ShowsNoSecret(report, secrets)) << line;
            if (report.find("TAG: ") != std::string::npos) ++reported;

            // Any value a record may print: every field as the tokens, the quote-aware and the
            // plain comma splits cut it (the tokens in place, the others as copies).
            std::string errors;
            TagImportReport importReport(&errors, nullptr);
            TagReadContext context(db().model, importReport);
            context.BeginLine(line, row.Secrets());
            context.ErrorAtField(message);
            while (const auto token = context.Next()) context.Error(message, *token);
            context.ErrorAtField(message);
            for (int n = 1; n <= 40; ++n) {
                context.Error(message, GetDelimitedField(line, n, ',', false));
                context.Error(message, GetDelimitedField(line, n, ',', true));
            }
            for (const std::string& field : Split(line)) context.Error(message, field);
            EXPECT_TRUE(ShowsNoSecret(errors, secrets)) << line;
            // The line is still quoted up to the first field that could hold a secret.
            EXPECT_NE(errors.find(std::string(kTagLead) + std::string(record.fields[0])), std::string::npos) << errors;
        }
    }
    // Many of them are refused by their record and so quoted in the report.
    EXPECT_GT(reported, lines / 4) << lines;
}

// A CR alone inside a line of an LF or CR LF file joins the next line to it, and so does any
// other control character where the writer put a line end (the end-of-file mark of a file
// appended to another, a NUL, a form feed, ...): whatever record the line is of, nothing from
// that character on is quoted, the message says why, and the lines around it read as they are.
TEST_F(SecretMasking, AControlCharacterInsideALineHidesTheRestOfIt) {
    const std::string before[] = {
        "IOUNIT,1,QM-131,Other, ,8,2001,10.0.0.6,FALSE,0.500000,TRUE,0, ",
        "SNMPAGENT,agent,Room, ,Yes,No,162,1",
        "MEMMAPSTRING,0xF0D90020,North plant,Site name",
        "DEVICECONNECTION,Plant,1,2000,plc.example,2001, , , , ",
    };
    const std::string lineBreak = "The line holds a line break (a carriage return alone)";
    const std::string control = "The field holds a carriage return or another control character";
    const struct Joiner {
        std::string character;
        const std::string& reason;
    } joiners[] = {
        {"\r", lineBreak},   {"\x1A", control}, {std::string(1, '\0'), control}, {"\f", control}, {"\v", control},
        {"\t", control},     {"\x1B", control}, {"\a", control},                 {"\x7F", control},
    };
    const std::string after = "DEVICECONNECTION,After,1,1000,h,2001, , , , \n";
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const auto ended = [lineEnd](std::string line) { return line.substr(0, line.size() - 1) + lineEnd; };
        for (const Joiner& joiner : joiners) {
            for (const SecretRecord& record : RecordsWithShapedSecrets()) {
                for (const std::string& first : before) {
                    const std::string joined = first + joiner.character + Join(record.fields);
                    Reset();
                    EXPECT_EQ(Read(ended(kUnitLine) + ended(joined) + ended(after)), 2) << joined;
                    EXPECT_TRUE(ShowsNoSecret(report, SecretsOf(record))) << joined;
                    EXPECT_EQ(Messages(), "\r\nTAG: " + first + std::string(mm::kSecretMask) + "\n\r\n  " +
                                              mm::kSecretMask + " - " + joiner.reason)
                        << joined;
                    EXPECT_EQ(db().storage.Connections().GetSize(), 1) << joined;
                }
            }
        }
    }
}

// A comma in the network name, with and without the optional last field: the record refuses
// the line and the report quotes what comes before the network name, the rest masked.
TEST_F(SecretMasking, TheReportQuotesTheFieldsBeforeAMovedSecret) {
    struct Case {
        std::string line;
        std::string quoted;  // the line as the report quotes it
    } cases[] = {
        // A comma in the network name moves the key one field on, where the time-out stands.
        {"WIFICFG,Enabled,1,9,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,Plant,North,WPA2,ASCII,WiFiKeyW0rd,30\n",
         "WIFICFG,Enabled,1,9,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,********\n"},
        // An older line without the time-out and a comma in the name splits into 15 fields.
        {"WIFICFG,Enabled,3,2,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,Plant,North,WPA2,ASCII,WiFiKeyW0rd\n",
         "WIFICFG,Enabled,3,2,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,********\n"},
        // A field missing before the network name: the mask starts at the first field out of place.
        {"WIFICFG,Enabled,1,9,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,Plant,WPA2,ASCII,WiFiKeyW0rd,30,x\n",
         "WIFICFG,Enabled,1,9,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,********\n"},
        // An empty field before it: the tokens skip it, and the fields after it have moved.
        {"WIFICFG,Enabled,7,,0,10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0,Plant,WPA2,ASCII,WiFiKeyW0rd\n",
         "WIFICFG,Enabled,7,,********\n"},
    };
    for (const Case& c : cases) {
        Reset();
        EXPECT_EQ(Read(kUnitLine + c.line), 2) << c.line;
        EXPECT_NE(Messages().find("TAG: " + c.quoted), std::string::npos) << Messages();
        EXPECT_TRUE(ShowsNoSecret(report, {"WiFiKeyW0rd"}));
    }
}

// Per record, a field missing or empty before the secret crossed with none, one and two extra
// fields after it, each with a trigger that makes the reader report the line: the count of
// fields can come right again and the secret stand where another field belongs, and still the
// report shows none of it.
TEST_F(SecretMasking, AMovedSecretIsNeverShownWhateverTheCountOfFields) {
    // A trigger changes one field of the well-formed line (numbered from 1); field 0: a tab
    // after the last field of the changed line.
    struct Trigger {
        int field;
        std::string text;
    };
    struct Table {
        std::string line;
        std::vector<int> before;  // fields before the secret that go missing or empty
        std::vector<Trigger> triggers;
    };
    const Trigger tab{0, "\t"};
    const std::string filters = Filters();
    const std::string wifiAddresses = "10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0";
    const Table tables[] = {
        {"PPP2,192.168.0.1,255.255.255.0,3,60,10,3,\"AT\",\"ATH\",19200,None,8,1,None,Disabled,No,30,192.168.0.2,in,"
         "InPassW0rd,\"ATA\",Disabled,No,No,out,OutPassW0rd,\"555\",30,0,0,0,0,FALSE",
         {19, 18, 2, 25},
         {{2, "plc.local"}, {18, "gateway.local"}, tab}},
        {"PPP,10.1.1.1,255.255.0.0,4,TRUE,AT|Z,ATH,9600,Odd,7,2,None,Enabled,Yes,15,10.1.1.2,in,InPassW0rd,ATA,Enabled,"
         "No,Yes,out,OutPassW0rd,555,31,32,33,34,35",
         {17, 16, 2, 23},
         {{2, "plc.local"}, {16, "gateway.local"}, tab}},
        {"SNMPCOMMUNITY,C0mmunityStr,Yes,No,Yes", {}, {tab}},
        {"SNMPHOST,H0stCommunity,10.0.0.9", {}, {{3, "nms.local"}, tab}},
        {"IPSECURITY,2001,502,161,21,Yes" + filters + ",22001,ftpuser,FtpPassW0rd,Enabled,80,1",
         {28, 27, 2},
         {{7, "plc.local"}, tab}},
        {"NOKIATERMINALCOMM,Enabled,Enabled,chapuser,ChapPassW0rd,WAPBearerConnection1,Yes", {4, 3, 2}, {tab}},
        {"NOKIATERMINALCONNECTION,1,GPRS,1,2,3,apn,10.0.0.9,chapuser,ChapPassW0rd,AUTOBAUD", {9, 8, 7, 3}, {tab}},
        {"WIFICFG,Enabled,1,2," + wifiAddresses + ",Net,WPA2,ASCII,WiFiKeyW0rd,30",
         {11, 10, 2},
         {{3, "5"}, {4, "9"}, {5, "plc.local"}, tab}},
    };
    for (const Table& table : tables) {
        const std::vector<std::string> base = Split(table.line);
        const SecretRecord* record = nullptr;
        for (const SecretRecord& r : Records())
            if (r.fields[0] == base[0]) record = &r;
        ASSERT_TRUE(record) << base[0];
        const std::vector<std::string> secrets = SecretsOf(*record);
        const auto secret = static_cast<std::size_t>(record->secretFields.front() - 1);
        // How the field before goes: erased, emptied; and an empty field put before the secret.
        std::vector<std::function<void(std::vector<std::string>&)>> changes;
        for (const int n : table.before) {
            const auto i = static_cast<std::size_t>(n - 1);
            changes.push_back([i](auto& f) { f.erase(f.begin() + static_cast<std::ptrdiff_t>(i)); });
            changes.push_back([i](auto& f) { f[i].clear(); });
        }
        changes.push_back([secret](auto& f) { f.insert(f.begin() + static_cast<std::ptrdiff_t>(secret), ""); });
        for (const Trigger& trigger : table.triggers) {
            for (const auto& change : changes) {
                for (int extra = 0; extra <= 2; ++extra) {
                    std::vector<std::string> fields = base;
                    if (trigger.field > 0) fields[static_cast<std::size_t>(trigger.field - 1)] = trigger.text;
                    change(fields);
                    for (int e = 0; e < extra; ++e) fields.push_back(e == 0 ? "1" : "Yes");
                    if (trigger.field == 0) fields.back() += trigger.text;
                    const std::string line = Join(fields);
                    Reset();
                    Read(kUnitLine + line);
                    EXPECT_NE(report.find("TAG: " + base[0]), std::string::npos) << "no message for " << line;
                    EXPECT_TRUE(ShowsNoSecret(report, secrets)) << line;
                }
            }
        }
    }
}

}  // namespace
