// What the reader takes without a word the writer writes back. The PPP lines are the records that
// take their texts another way than as plain fields (quote-aware, or cut at commas), so they can
// hand over a text the writer refuses: a double quote, a blank at either end of a login. Every
// such text is either reported on opening (the line refused, naming the field) or saved and
// read back as it was taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/StorageTestSupport.h"

namespace {

using storagetest::OpenDatabase;

const std::string kUnit = "IOUNIT,4194304,QM-171,Rack, ,8,2001,10.0.0.1,FALSE,0.500000,TRUE,0, \n";

// The fields of a "PPP2" line (field 2 first), and those of an older "PPP" line.
std::vector<std::string> Ppp2Fields() {
    return {"192.168.0.1", "255.255.255.0", "3", "60", "10", "3", "\"AT&F0\"", "\"ATH0\"", "19200", "None", "8", "1",
            "None", "Disabled", "No", "30", "192.168.0.2", "inlogin", "inpass", "\"ATS0=1\"", "Enabled", "No", "No",
            "outlogin", "outpass", "\"9,555\"", "30", "0", "3", "30", "0", "FALSE"};
}
std::vector<std::string> LegacyFields() {
    return {"10.1.1.1", "255.255.0.0", "4", "TRUE", " AT|Z", "ATH", "9600", "Odd", "7", "2", "None", "Enabled",
            "Yes", "15", "10.1.1.2", "in", "inpass", "ATA", "Enabled", "No", "Yes", "out", "outpass", " 9,,555",
            "31", "32", "33", "34", "35"};
}

std::string Line(const char* keyword, const std::vector<std::string>& fields) {
    std::string line = keyword;
    for (const std::string& f : fields) line += "," + f;
    return line + "\n";
}

struct Outcome {
    std::string report;  // the messages, without the title line
    std::string saved;
};

Outcome ReadAndSave(const std::string& file) {
    OpenDatabase db;
    std::string text = file, report;
    ReadTagDatabaseText(db.model, text, &report, nullptr);
    Outcome o;
    o.report = report.substr(std::string("Tag Database Import Errors\r\n").size());
    std::string reason;
    if (WriteTagDatabaseText(db.model, o.saved, &reason) != 1) o.saved = "(cannot be saved: " + reason + ")";
    return o;
}

// The file is reported and saves (the message names the field, unless a quote without its pair
// moved the fields and the line came out short); or reads without a word and saves to a text
// that reads back to itself.
void ExpectReportedOrKept(const std::string& file, const std::string& field) {
    SCOPED_TRACE(file);
    const Outcome first = ReadAndSave(file);
    EXPECT_EQ(first.saved.find("(cannot be saved"), std::string::npos) << first.saved;
    if (!first.report.empty()) {
        if (first.report.find("(null) - Syntax of tag is incorrect") == std::string::npos)
            EXPECT_NE(first.report.find(field), std::string::npos) << first.report;
        return;
    }
    const Outcome again = ReadAndSave(first.saved);
    EXPECT_EQ(again.report, "");
    EXPECT_EQ(again.saved, first.saved);
}

TEST(QuotedTextFieldsTest, EveryPppTextTheWriterRefusesIsReportedOrKept) {
    struct Field {
        int index;  // in the list of fields, field 2 first
        const char* name;
    };
    const Field ppp2[] = {{6, "modem initialization string"}, {7, "modem hangup string"}, {17, "incoming login"},
                          {18, "incoming password"}, {19, "modem listen string"}, {23, "outgoing login"},
                          {24, "outgoing password"}, {25, "phone number"}};
    const char* quotedValues[] = {"\"a\"b\"", "\"a\"\"b\"", "\"ab", "ab\"", "\"\"", "\" x \"", "\"a,\"b\"\""};
    const char* bareValues[] = {"a\"b", "\"ab\"", "a\"\"b", "\"", "\"a,b\"", " a ", "a\"b\"c"};
    for (const Field& f : ppp2) {
        const bool quoted = f.index == 6 || f.index == 7 || f.index == 19 || f.index == 25;
        for (const char* value : quoted ? std::vector<const char*>(std::begin(quotedValues), std::end(quotedValues))
                                        : std::vector<const char*>(std::begin(bareValues), std::end(bareValues))) {
            auto fields = Ppp2Fields();
            fields[static_cast<std::size_t>(f.index)] = value;
            ExpectReportedOrKept(kUnit + Line("PPP2", fields), f.name);
        }
    }
    const Field legacy[] = {{4, "modem initialization string"}, {5, "modem hangup string"}, {15, "incoming login"},
                            {16, "incoming password"}, {17, "modem listen string"}, {21, "outgoing login"},
                            {22, "outgoing password"}, {23, "phone number"}};
    for (const Field& f : legacy)
        for (const char* value : {"a\"b", "\"ab\"", " \"AT", "in ", "a b "}) {
            auto fields = LegacyFields();
            fields[static_cast<std::size_t>(f.index)] = value;
            ExpectReportedOrKept(kUnit + Line("PPP", fields), f.name);
        }
}

// The faults as found: a double quote in an incoming login or password, and an older line whose
// modem initialization string opens a quote.
TEST(QuotedTextFieldsTest, AQuoteTheFileCannotKeepRefusesTheLineNamingTheField) {
    auto fields = Ppp2Fields();
    fields[17] = "\"admin\"";
    Outcome o = ReadAndSave(kUnit + Line("PPP2", fields));
    EXPECT_NE(o.report.find("The PPP incoming login holds a double quote, which the file cannot keep"), std::string::npos)
        << o.report;
    EXPECT_EQ(o.saved.find("PPP2"), std::string::npos);
    auto legacy = LegacyFields();
    legacy[4] = "\"AT&F0";
    o = ReadAndSave(kUnit + Line("PPP", legacy));
    EXPECT_NE(o.report.find("The PPP modem initialization string holds a double quote or a line break, which the file "
                            "cannot keep"),
              std::string::npos)
        << o.report;
    EXPECT_EQ(o.saved.find("PPP2"), std::string::npos);
}

}  // namespace
