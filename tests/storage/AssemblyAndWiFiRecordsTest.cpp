/*
 * Tests how assembly instances and their members, and the wireless network blocks of an I/O unit,
 * are written as tag database text and read back through the TagFileTest fixture. Each test fills
 * or resets the database through db(), then writes with Written() or reads with Read(), whose
 * result is 0 when nothing is reported and 1 when only warnings are. Messages() holds the composed
 * report. Instances and Blocks list the stored objects in storage order, skipping empty slots, so
 * that tests can index them by the order in which they were added or read.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/CAssemblyInstance.h"
#include "model/TlvFeatureObjects.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

// The unit that the ASSEMBLY and WIFICFG lines after it belong to; the second unit differs only in
// its name and address.
constexpr char kUnitLine[] = "IOUNIT,1,QM-131,Plant, ,8,2001,203.0.113.30,FALSE,0.500000,TRUE,0, \n";
constexpr char kSecondUnitLine[] = "IOUNIT,1,QM-131,Other, ,8,2001,203.0.113.31,FALSE,0.500000,TRUE,0, \n";

class AssemblyAndWiFiRecordsTest : public TagFileTest {
protected:
    std::vector<const CAssemblyInstance*> Instances() {
        std::vector<const CAssemblyInstance*> out;
        for (const auto& entry : db().storage.AssemblyInstances().Entries())
            if (entry) out.push_back(entry.get());
        return out;
    }
    std::vector<const TlvWiFiConfigObject*> Blocks() {
        std::vector<const TlvWiFiConfigObject*> out;
        for (const auto& entry : db().storage.Objects<TlvWiFiConfigObject>().Entries())
            if (entry) out.push_back(entry.get());
        return out;
    }
    // Input lines end in a bare newline, while the writer ends its lines with a carriage return
    // and a newline; the reader accepts both.
    static std::string Line(const char* keyword, const std::string& fields) {
        return std::string(keyword) + "," + fields + "\n";
    }
};

TEST_F(AssemblyAndWiFiRecordsTest, AssembliesAndNetworkBlocksSurviveSaveAndReopen) {
    auto unit = db().AddUnit<TlvDigitalIoUnit>("Plant", 1, 8, "203.0.113.30");
    auto instance = std::make_unique<CAssemblyInstance>(101, unit->GetId(), "Inputs");
    // Written as "ASSEMBLYMEMBER,1,1,1,16,Vendor": the first argument, the position, is left out
    // of the text because the reader takes positions from the order of the lines.
    instance->AddMember(std::make_unique<CAssemblyMember>(0, 1, "", 1, 1, "", 16, "Vendor"));
    instance->AddMember(std::make_unique<CAssemblyMember>(1, 0, 16));  // padding, no tag name
    instance->AddMember(std::make_unique<CAssemblyMember>(2, 4, "", 100, 3, "", 32, "Image"));
    db().storage.AssemblyInstances().Add(std::move(instance));
    // An empty name is written as a single space, as in "ASSEMBLYINSTANCE,115, ".
    db().storage.AssemblyInstances().Add(std::make_unique<CAssemblyInstance>(115, unit->GetId(), ""));
    // One block per encryption kind, with the text and the hexadecimal key forms.
    const char* keys[] = {"", "0A0B0C0D0E", "Wep128 key 13", "pass phrase", "0123456789abcdef"};
    // Each kind gets one block, and keys is indexed by kind; the written text shows the kinds in
    // order as None, WEP64, WEP128, WPA and WPA2.
    for (int kind = 0; kind < CMM_WiFiConfig::kKindCount; ++kind) {
        auto block = std::make_unique<TlvWiFiConfigObject>(unit->GetId(), kind, CMM_WiFiConfig::kBlocks);
        CMM_WiFiConfig& a = block->GetArea();
        a.wlanEnable.value = kind != 0;
        a.wlanLogging.value = kind % 3;
        a.reassociationTimeout.value = 60 + kind;
        a.blockInUse.value = true;
        a.ipAddress.value = 0xC0A80001u + static_cast<std::uint32_t>(kind);
        a.subnetMask.value = 0xFFFFFF00u;
        a.primaryGateway.value = 0xC0A800FEu;
        a.primaryDns.value = 0x08080808u;
        a.networkName.value = kind == 1 ? "" : "Plant Net " + std::to_string(kind);
        // Even kinds write "ASCII" and odd kinds write "Hexadecimal" as the key form.
        a.keyIsText = kind % 2 == 0;
        a.SetEncryptionKind(kind);
        // WEP kinds keep their key in the first WEP slot and WPA kinds keep theirs in wpaKey; kind
        // 0 has no key and writes a space.
        if (kind == CMM_WiFiConfig::kWep64 || kind == CMM_WiFiConfig::kWep128) a.wepKeys[0].value = keys[kind];
        if (kind >= CMM_WiFiConfig::kWpaTkip) a.wpaKey.value = keys[kind];
        db().storage.Objects<TlvWiFiConfigObject>().Add(std::move(block));
    }
    const std::string text = Written();
    // Each fragment only has to appear somewhere in the text; the first one also fixes the order:
    // the members follow their instance and the first WIFICFG line follows the assembly records.
    for (const char* expected : {
             "ASSEMBLYINSTANCE,101,Inputs\r\nASSEMBLYMEMBER,1,1,1,16,Vendor\r\nASSEMBLYMEMBER,0,0,0,16, \r\n"
             "ASSEMBLYMEMBER,4,100,3,32,Image\r\nASSEMBLYINSTANCE,115, \r\nWIFICFG,Disabled,0,0,",
             "WIFICFG,Disabled,0,0,192.168.0.1,255.255.255.0,192.168.0.254,0.0.0.0,8.8.8.8,0.0.0.0,Plant Net 0,None,"
             "ASCII, ,60\r\n",
             "WIFICFG,Enabled,1,1,192.168.0.2,255.255.255.0,192.168.0.254,0.0.0.0,8.8.8.8,0.0.0.0, ,WEP64,"
             "Hexadecimal,0A0B0C0D0E,61\r\n",
             ",Plant Net 2,WEP128,ASCII,Wep128 key 13,62\r\n",
             ",Plant Net 3,WPA,Hexadecimal,pass phrase,63\r\n",
             ",Plant Net 4,WPA2,ASCII,0123456789abcdef,64\r\n",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    // A second write of the read-back database must give exactly the same text.
    EXPECT_EQ(Written(), text);
    const auto instances = Instances();
    ASSERT_EQ(instances.size(), 2u);
    ASSERT_EQ(instances[0]->GetMemberCount(), 3);
    // Names come from the class list, positions from the order of the lines.
    const CAssemblyMember& vendor = *instances[0]->GetMember(0);
    EXPECT_EQ(vendor.GetClassName(), "Identity");
    EXPECT_EQ(vendor.GetAttributeName(), "Vendor ID");
    EXPECT_EQ(instances[0]->GetMember(2)->GetClassName(), "Assembly");
    EXPECT_EQ(instances[0]->GetMember(2)->GetPosition(), 2);
    EXPECT_EQ(instances[0]->GetMember(1)->GetTagName(), "");
    EXPECT_EQ(instances[1]->GetName(), "");
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[3]->GetArea().wpaKey.value, "pass phrase");
    // The WPA block, index 3, must read back with these encryption and cipher values.
    EXPECT_EQ(blocks[3]->GetArea().encryptionType.value, 1);
    EXPECT_EQ(blocks[3]->GetArea().cipher.value, 8);
    EXPECT_EQ(blocks[1]->GetArea().wepKeys[0].value, "0A0B0C0D0E");
    EXPECT_EQ(blocks[1]->GetArea().networkName.value, "");
    // The index comes from the third WIFICFG field, after the enable flag and the logging value.
    EXPECT_EQ(blocks[1]->GetIndex(), 1);
    EXPECT_TRUE(blocks[1]->GetArea().blockInUse.value);
}

TEST_F(AssemblyAndWiFiRecordsTest, AssemblyLimitsAreWarnings) {
    std::string text = kUnitLine;
    // Instance numbers outside 100 to 115 draw a warning, and the instance is dropped together
    // with its members.
    text += Line("ASSEMBLYINSTANCE", "99,Low") + Line("ASSEMBLYMEMBER", "1,1,1,16,Lost");
    text += Line("ASSEMBLYINSTANCE", "116,High") + Line("ASSEMBLYMEMBER", "1,1,1,16,Lost");
    // An instance with no name reads back with an empty name; its one member takes the attribute
    // name "Device Type" from the class list.
    text += Line("ASSEMBLYINSTANCE", "100") + Line("ASSEMBLYMEMBER", "1,1,2,16");
    text += Line("ASSEMBLYINSTANCE", "101,Big");
    // These 4095 padding members plus instance 100's one member make 4096, so each of the two
    // "Over" lines is past the limit, is warned about with an empty value and is dropped.
    for (int i = 1; i < 4096; ++i) text += Line("ASSEMBLYMEMBER", "0,0,0,8,Pad");
    const std::string over = Line("ASSEMBLYMEMBER", "0,0,0,8,Over");
    text += over + over;
    // The second unit starts a fresh count, so its instance 100 is accepted.
    text += std::string(kSecondUnitLine) + Line("ASSEMBLYINSTANCE", "100,Next") + Line("ASSEMBLYMEMBER", "1,1,1,16");
    // Warnings only: no error bit.
    EXPECT_EQ(Read(text), 1) << report;
    const TagMessage range{kTagLead, "the Assembly Instance number must be in the range of 100 to 115."};
    const TagMessage limit{kTagLead, "The total number of Assembly Members for a device must not exceed 4096.", true};
    EXPECT_EQ(Messages(), TagImportReport::Compose(range, Line("ASSEMBLYINSTANCE", "99,Low"), "99") +
                              TagImportReport::Compose(range, Line("ASSEMBLYINSTANCE", "116,High"), "116") +
                              TagImportReport::Compose(limit, over, "") + TagImportReport::Compose(limit, over, ""));
    const auto instances = Instances();
    // Only instances 100, Big and Next remain.
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0]->GetInstanceId(), 100);
    EXPECT_EQ(instances[0]->GetName(), "");
    ASSERT_EQ(instances[0]->GetMemberCount(), 1);
    EXPECT_EQ(instances[0]->GetMember(0)->GetPosition(), 0);
    EXPECT_EQ(instances[0]->GetMember(0)->GetAttributeName(), "Device Type");
    EXPECT_EQ(instances[1]->GetMemberCount(), 4095);
    // The next unit counts afresh.
    EXPECT_EQ(instances[2]->GetMemberCount(), 1);
}

TEST_F(AssemblyAndWiFiRecordsTest, NetworkBlockReadingRules) {
    // The six address fields in written order; the checks below show the fifth is the primary DNS
    // server and the sixth the secondary one.
    const std::string addresses = "10.0.0.5,255.0.0.0,10.0.0.1,0.0.0.0,10.0.0.2,0.0.0.0";
    const TagMessage logging{kTagLead, "Wireless LAN logging value is out of range."};
    const TagMessage block{kTagLead, "Wireless LAN Network Block Number value is out of range."};
    struct Refused {
        std::string fields;
        const TagMessage& message;
        const char* value;
    } refused[] = {
        {"Enabled,3,0," + addresses + ",Net,WPA2,ASCII,k,5", logging, "3"},
        {"Enabled,1,6," + addresses + ",Net,WPA2,ASCII,k,5", block, "6"},
    };
    for (const Refused& c : refused) {
        Reset();
        const std::string line = Line("WIFICFG", c.fields);
        Read(kUnitLine + line);
        // The report quotes the line up to the network name, the rest masked.
        std::string quoted = line;
        // Everything from the network name on is replaced by asterisks, so no key text ever
        // reaches the report.
        quoted.replace(quoted.find(",Net,"), std::string::npos, ",********\n");
        EXPECT_EQ(Messages(), TagImportReport::Compose(c.message, quoted, c.value)) << line;
        EXPECT_TRUE(Blocks().empty()) << line;
    }
    // Addresses are never looked up: a name reads as 0.0.0.0 with a warning naming the field,
    // and the block keeps its other settings. Where an address belongs a text may be a moved
    // field, so the report masks from there on.
    {
        Reset();
        const std::string line = Line("WIFICFG", "Enabled,1,0," + addresses.substr(0, addresses.size() - 8) + ",dns.local,Net,WPA2,ASCII,k,5");
        EXPECT_EQ(Read(kUnitLine + line), 1) << report;
        const std::string quoted = line.substr(0, line.find("dns.local")) + "********\n";
        const std::string reason = storagetest::Unresolved("wireless LAN secondary DNS server");
        EXPECT_EQ(Messages(), TagImportReport::Compose({kTagLead, reason}, quoted, "********"));
        const auto blocks = Blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0]->GetArea().secondaryDns.value, 0u);
        EXPECT_EQ(blocks[0]->GetArea().primaryDns.value, 0x0A000002u);
        EXPECT_EQ(blocks[0]->GetArea().wpaKey.value, "k");
    }
    struct Stored {
        std::string fields;
        int kind;
        const char* wpaKey;
        const char* wepKey;
        bool keyIsText;
        int reassociation;
        int index;
    } stored[] = {
        // Block 5 is the last the writer writes; the last field may be missing.
        {"Enabled,1,5," + addresses + ",Net,wpa2,ASCII,secret", 4, "secret", "", true, 300, 5},
        // No size: no encryption, and the key is not kept; "ascii" is not "ASCII".
        {"Enabled,1,0," + addresses + ",Net,WEP,ascii,0102030405,30", 0, "", "", false, 30, 0},
        {"Disabled,0,1," + addresses + ",Net,wep128,ASCII,abcdefghijklm,30", 2, "", "abcdefghijklm", true, 30, 1},
    };
    for (const Stored& c : stored) {
        Reset();
        const std::string line = Line("WIFICFG", c.fields);
        EXPECT_EQ(Read(kUnitLine + line), 0) << report;
        const auto blocks = Blocks();
        ASSERT_EQ(blocks.size(), 1u) << line;
        const CMM_WiFiConfig& a = blocks[0]->GetArea();
        EXPECT_EQ(a.encryptionKind, c.kind) << line;
        EXPECT_EQ(a.wpaKey.value, c.wpaKey) << line;
        EXPECT_EQ(a.wepKeys[0].value, c.wepKey) << line;
        EXPECT_EQ(a.keyIsText, c.keyIsText) << line;
        EXPECT_EQ(a.reassociationTimeout.value, c.reassociation) << line;
        EXPECT_EQ(blocks[0]->GetIndex(), c.index) << line;
        // The IP address reads the same in every accepted case.
        EXPECT_EQ(a.ipAddress.value, 0x0A000005u) << line;
    }
}

// The reader splits lines on commas and line breaks, so the writer refuses any network name or key
// that holds one.
TEST_F(AssemblyAndWiFiRecordsTest, TextsThatWouldNotReadBackFailTheSave) {
    struct Case {
        const char* name;
        const char* key;
        const char* reason;
    } cases[] = {
        {"Net,1", "Pw9", "Cannot save the I/O unit \"Plant\": its wireless network name holds a comma or a line break."},
        {"Net", "Pw9\r\n", "Cannot save the I/O unit \"Plant\": its wireless network key holds a comma or a line break."},
    };
    for (const Case& c : cases) {
        Reset();
        auto unit = db().AddUnit<TlvDigitalIoUnit>("Plant", 1, 8, "203.0.113.30");
        auto block = std::make_unique<TlvWiFiConfigObject>(unit->GetId(), 0, CMM_WiFiConfig::kBlocks);
        block->GetArea().networkName.value = c.name;
        block->GetArea().SetEncryptionKind(CMM_WiFiConfig::kWpa2Aes);
        block->GetArea().wpaKey.value = c.key;
        db().storage.Objects<TlvWiFiConfigObject>().Add(std::move(block));
        std::string text, reason;
        // A failed save returns 0, and the reason names the unit and the field at fault.
        EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
        EXPECT_EQ(reason, c.reason);
        // The reason must never quote the key itself.
        EXPECT_EQ(reason.find("Pw9"), std::string::npos);
    }
}

}  // namespace
