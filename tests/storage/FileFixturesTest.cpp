// Files as other versions and other hands wrote them: tests/data/storage/legacy.vnx holds the
// older forms of records, legacy.expected.vnx what the writer makes of the model read from it;
// errors.vnx holds a line for each message of the reader, errors.expected.txt the report it
// gives. With VARNEL_WRITE_SAMPLES=1 the expected files are written anew (then review them).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/CAssemblyInstance.h"
#include "model/TlvFeatureObjects.h"
#include "model/TlvMemMapTag.h"
#include "storage/StorageTestSupport.h"

namespace {

using storagetest::FileBytes;
using storagetest::Fixture;
using storagetest::OpenDatabase;

// The text compared with the expected file, or written as it when asked.
void ExpectFile(const std::string& text, const char* name) {
    const char* rewrite = std::getenv("VARNEL_WRITE_SAMPLES");
    if (rewrite && std::string(rewrite) == "1") {
        std::ofstream(Fixture(name), std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, FileBytes(Fixture(name))) << name;
}

// Under the C locale and a German one (comma as decimal point), where the system has one.
template <class Body>
void InEachLocale(Body body) {
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        SCOPED_TRACE(locale);
        body();
    }
    std::setlocale(LC_ALL, "C");
}

TEST(FileFixturesTest, OlderFormsReadIntoTheModelTheWriterWritesToday) {
    InEachLocale([] {
        OpenDatabase db;
        std::string report;
        ASSERT_EQ(ReadTagDatabaseFile(db.model, Fixture("legacy.vnx").string(), &report, nullptr), 0) << report;
        std::string text, reason;
        ASSERT_EQ(WriteTagDatabaseText(db.model, text, &reason), 1) << reason;
        ExpectFile(text, "legacy.expected.vnx");

        // What the older forms mean in the model.
        auto mixed = db.Unit("Mixed");
        ASSERT_TRUE(mixed);
        EXPECT_EQ(mixed->GetTypeKey(), 0x800000u);  // the numeric type code
        auto pump = db.Unit("Pump");
        ASSERT_TRUE(pump);
        EXPECT_EQ(pump->GetSecondaryAddress().str(), "plant-b.example");
        EXPECT_EQ(db.Unit("Serial")->GetSerialAddress(), 17);
        auto legacy = db.Point<TlvAnalogPoint>("Legacy_In", TlvModelMasks::kAnalogPoints);
        ASSERT_TRUE(legacy);
        EXPECT_EQ(legacy->GetModuleDefinitionId(), 1003);  // the old analog type id
        auto loop = db.Loop("Loop_P");
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->GetTypeMask(), TlvTypeMask(0, 0x200, 0, 0, 0));
        // The older PPP line: "|" stood for a comma.
        EXPECT_NE(text.find("PPP2,10.1.1.1,255.255.0.0,4,60,10,3,\"AT,Z\","), std::string::npos);
        const auto& tags = db.storage.MemMapTags().Entries();
        ASSERT_EQ(tags.size(), 3u);
        EXPECT_EQ(tags[0]->GetDisplayFormat(), TlvMemMapTag::kHexadecimal);
        EXPECT_EQ(tags[1]->GetAddress(), 0xF000u);  // an address without "x" reads in decimal
        EXPECT_EQ(tags[1]->GetIntValue(), -7);
        EXPECT_EQ(tags[1]->GetDisplayFormat(), TlvMemMapTag::kDecimal);
        EXPECT_EQ(tags[2]->GetInt64Value(), static_cast<std::int64_t>(0x00000001FFFFFFFFull));
        const auto& instances = db.storage.AssemblyInstances().Entries();
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(instances[0]->GetName(), "");
        EXPECT_EQ(instances[0]->GetMember(0)->GetTagName(), "");
        const auto& blocks = db.storage.Objects<TlvWiFiConfigObject>().Entries();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0]->GetArea().reassociationTimeout.value, 300);
        EXPECT_EQ(blocks[0]->GetArea().wpaKey.value, "secret phrase");
        EXPECT_EQ(db.storage.Connections().Entries().size(), 1u);
    });
}

TEST(FileFixturesTest, EveryMessageOfTheReaderInOneReport) {
    InEachLocale([] {
        OpenDatabase db;
        std::string report;
        ReadTagDatabaseFile(db.model, Fixture("errors.vnx").string(), &report, nullptr);
        ExpectFile(report, "errors.expected.txt");
        // Secrets never reach the report.
        for (const char* secret : {"inpass", "outpass", "FtpSecret", "KeyOfTheNet", "community-secret"})
            EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    });
}

}  // namespace
