/*
 * Checks the assembly model: image sizing and member alignment of CAssemblyInstance, the XML text
 * form of CAssemblyMember, and how CAssemblyClassList loads a class list. Image builds an instance
 * whose members take consecutive positions, so bit offsets are the running sum of member sizes.
 * Class-list tests feed small hand-written texts to LoadText, truncated texts to check the loader
 * stops at their end, and bad files to Load to check the single failure message. Finally the
 * shipped class file is loaded, and its class and attribute counts are matched against a plain
 * substring count of its text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "framework/util/ProgramFolders.h"
#include "model/CAssemblyClassList.h"
#include "model/CAssemblyInstance.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"

namespace {

// Instance 100 gets members at positions 0, 1, 2 and so on, in list order; each pair is a class id
// and a size in bits.
std::unique_ptr<CAssemblyInstance> Image(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> members) {
    auto instance = std::make_unique<CAssemblyInstance>(100, 1);
    int position = 0;
    for (const auto& [classId, bits] : members) instance->AddMember(std::make_unique<CAssemblyMember>(position++, classId, bits));
    return instance;
}

int Count(const std::string& text, std::string_view what) {
    int n = 0;
    // The search restarts one character after each match, so overlapping occurrences are counted;
    // an empty text gives 0.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(CAssemblyInstance, ImageSizesRoundUp) {
    auto image = Image({{4, 64}, {4, 32}});
    // 64+32 = 96 bits make 12 bytes and three 32-bit words.
    EXPECT_EQ(image->GetTotalBits(), 96);
    EXPECT_EQ(image->GetByteSize(), 12);
    EXPECT_EQ(image->GetWordSize(), 3);
    // One more bit gives 97, and bytes and words round up to 13 and 4. The null member still
    // counts in GetMemberCount but adds no bits, and GetMember returns null both for it and past
    // the end.
    image->AddMember(std::make_unique<CAssemblyMember>(2, 8, 1));
    image->AddMember(nullptr);
    EXPECT_EQ(image->GetTotalBits(), 97);
    EXPECT_EQ(image->GetByteSize(), 13);
    EXPECT_EQ(image->GetWordSize(), 4);
    EXPECT_EQ(image->GetMemberCount(), 4);
    EXPECT_EQ(image->GetMember(3), nullptr);
    EXPECT_EQ(image->GetMember(4), nullptr);
}

TEST(CAssemblyInstance, Alignment) {
    struct Case {
        const char* what;
        std::uint16_t thirdClass;
        std::uint16_t thirdBits;
        int n;
        bool aligned;
    };
    // Members of 16 and 8 bits, then the third: its offset is 24.
    const Case cases[] = {
        {"ordinary 16 at 24", 4, 16, 2, false},
        {"ordinary 8 at 24", 4, 8, 2, true},
        {"padding 16 at 24 crosses 32", 0, 16, 2, false},
        {"padding 8 at 24 ends on 32", 0, 8, 2, true},
        {"class 0x71 at 24", 0x71, 32, 2, false},
        {"size 0 is aligned", 4, 0, 2, true},
        {"first member", 4, 16, 0, true},
        {"past the members", 4, 16, 3, false},
        {"negative", 4, 16, -1, false},
    };
    // Offsets are 0, 16 and 24. At offset 24 an 8-bit member passes and a 16-bit one fails, for
    // class 0 as for ordinary classes. Class 0x71 fails there, a zero-size member passes and
    // member 0 passes. Indices past the end or negative give false rather than an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = Image({{4, 16}, {4, 8}, {c.thirdClass, c.thirdBits}});
        EXPECT_EQ(image->GetBitOffset(2), 24);
        EXPECT_EQ(image->IsMemberAligned(c.n), c.aligned);
    }
    // Class 0x71 at offset 32 is aligned, so its failure above comes from the offset 24.
    EXPECT_TRUE(Image({{4, 32}, {0x71, 16}})->IsMemberAligned(1));
}

TEST(CAssemblyInstance, CheckImageSizeTexts) {
    testsupport::RecordingUiHooks ui;
    const auto image = Image({{4, 32}, {4, 32}});
    // The image holds 64 bits. A limit above that passes silently; at the limit the text says
    // reached and below it exceeded, each shown once as a Warning.
    EXPECT_TRUE(image->CheckImageSize(65, ui));
    EXPECT_FALSE(image->CheckImageSize(64, ui));
    EXPECT_FALSE(image->CheckImageSize(63, ui));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "The maximum Assembly Image size (64 bits) for Instance 100 has been reached.");
    EXPECT_EQ(ui.shown[1].text, "The maximum Assembly Image size (63 bits) for Instance 100 has been exceeded.");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
}

TEST(CAssemblyMember, XmlTextRoundTripAndMissingPieces) {
    const CAssemblyMember member(3, 0xF5, "TCP/IP Interface", 1, 6, "Host Name", 32, "tag");
    const std::string xml = member.ToXml();
    // Only position, ids and size are written: the class id in hex with 0x, the position as
    // element text. Class and tag names are left out, so the round trip returns them empty.
    EXPECT_EQ(xml, "<AssemblyMember ClassId=\"0xF5\" InstanceId=\"1\" AttributeId=\"6\" SizeInBits=\"32\">3</AssemblyMember>");
    const CAssemblyMember back(xml);
    EXPECT_EQ(back.GetPosition(), 3);
    EXPECT_EQ(back.GetClassId(), 0xF5);
    EXPECT_EQ(back.GetInstanceId(), 1);
    EXPECT_EQ(back.GetAttributeId(), 6);
    EXPECT_EQ(back.GetSizeInBits(), 32);
    EXPECT_TRUE(back.GetClassName().empty() && back.GetTagName().empty());

    // Reading stops at the first missing piece: here the attribute id, so the size stays 0.
    const CAssemblyMember partial("<AssemblyMember ClassId=\"1A\" InstanceId=\"2\" SizeInBits=\"8\">5</AssemblyMember>");
    // ClassId "1A" without 0x still reads as hexadecimal 26. SizeInBits stays 0 although present,
    // because reading stopped at the missing AttributeId.
    EXPECT_EQ(partial.GetPosition(), 5);
    EXPECT_EQ(partial.GetClassId(), 0x1A);
    EXPECT_EQ(partial.GetInstanceId(), 2);
    EXPECT_EQ(partial.GetAttributeId(), 0);
    EXPECT_EQ(partial.GetSizeInBits(), 0);

    // Text with no tag leaves every field 0.
    const CAssemblyMember nothing("no tag at all");
    EXPECT_EQ(nothing.GetPosition(), 0);
    EXPECT_EQ(nothing.GetClassId(), 0);
    const CAssemblyMember unclosed("<AssemblyMember ClassId=\"0x44>7");
    EXPECT_EQ(unclosed.GetPosition(), 7);  // the first '>' is followed by 7
    EXPECT_EQ(unclosed.GetClassId(), 0);   // no closing quote: reading stops
}

TEST(CAssemblyClassList, HandScanOfSmallFixtures) {
    CAssemblyClassList list;
    ASSERT_TRUE(list.LoadText(R"(<classlist><class id="1A" name="Widget"><attributes>
        <attribute id="3" access="GET" type="udint" name="Count"><description>how many</description></attribute>
        <attribute id="4" access="set" type="STRUCT OF" name="Small"><description>s</description><struct>BYTE[1..16]</struct></attribute>
        <attribute id="5" access="set" type="STRUCT OF" name="Big"><description>b</description><struct>BYTE[1..200]</struct></attribute>
        <attribute id="6" access="set" type="STRUCT OF" name="Zero"><description>z</description><struct>BYTE[1..0]</struct></attribute>
        <attribute id="7" access="get" type="INT" name="Undescribed"></attribute>
        <attribute id="8" access="get" type="INT" name="Empty"><description></description></attribute>
        <attribute id="9" access="get" type="WORD" name="Unknown"><description>u</description></attribute>
        <attribute id="10" access="get" type="DEPENDS ON SIZE" name="Varies"><description>v</description></attribute>
        <attribute id="11" type="INT" name="No access"><description>n</description></attribute>
        </attributes></class>
        <class name="Nameless id"><attributes></attributes></class>
        <class id="2" name=""><attributes></attributes></class>
      </classlist>)"));
    const auto& classes = list.GetClasses();
    // Of the three classes only Widget survives: the one without an id and the one with an empty
    // name are dropped, and a Pad class with id 0 is appended last.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0]->GetClassId(), 26);
    EXPECT_EQ(classes[0]->GetName(), "Widget");
    EXPECT_EQ(classes[1]->GetName(), "Pad");
    EXPECT_EQ(classes[1]->GetClassId(), 0);

    const auto& attributes = classes[0]->GetAttributes();
    // Four of nine attributes load. Zero (BYTE[1..0]), Undescribed and Empty (no or empty
    // description), Unknown (type WORD) and No access (no access attribute) are all dropped.
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0]->GetName(), "Count");
    EXPECT_EQ(attributes[0]->GetDataType(), CAssemblyAttribute::kUdint);
    EXPECT_EQ(attributes[0]->GetSizeInBits(), 32);
    // Access is matched regardless of case: GET gives 0 and set gives 1. UDINT is 32 bits.
    EXPECT_EQ(attributes[0]->GetAccess(), 0);
    EXPECT_EQ(attributes[0]->GetDescription(), "how many");
    // BYTE[1..16] gives 16*8 = 128 bits, while BYTE[1..200] comes out at 1040 bits, not 1600.
    EXPECT_EQ(attributes[1]->GetSizeInBits(), 128);
    EXPECT_EQ(attributes[1]->GetAccess(), 1);
    EXPECT_EQ(attributes[2]->GetSizeInBits(), 1040);
    EXPECT_EQ(attributes[3]->GetName(), "Varies");
    EXPECT_EQ(attributes[3]->GetDataType(), CAssemblyAttribute::kDepends);
    EXPECT_EQ(attributes[3]->GetSizeInBits(), 32);

    EXPECT_EQ(list.GetClassName(0x1A), "Widget");
    EXPECT_EQ(list.GetAttributeName(0x1A, 4), "Small");
    // Attribute 7 was dropped, and id 0x11A is not folded onto 0x1A, so both lookups find nothing.
    EXPECT_EQ(list.GetAttributeName(0x1A, 7), "");
    EXPECT_EQ(list.GetClassName(0x11A), "");
}

TEST(CAssemblyClassList, EmptyClassListHoldsOnlyPadAndLastMatchingClassNamesAttributes) {
    CAssemblyClassList empty;
    // A list with no classes still receives the Pad class.
    ASSERT_TRUE(empty.LoadText("<classlist version=\"1\">\n</classlist>"));
    ASSERT_EQ(empty.GetClasses().size(), 1u);
    EXPECT_EQ(empty.GetClassName(0), "Pad");

    CAssemblyClassList twice;
    ASSERT_TRUE(twice.LoadText(R"(<classlist>
      <class id="5" name="First"><attributes><attribute id="1" access="get" type="INT" name="A"><description>d</description></attribute></attributes></class>
      <class id="5" name="Second"><attributes><attribute id="1" access="get" type="INT" name="B"><description>d</description></attribute></attributes></class>
      </classlist>)"));
    // With two classes sharing id 5, the class name comes from the first and the attribute name
    // from the second.
    EXPECT_EQ(twice.GetClassName(5), "First");
    EXPECT_EQ(twice.GetAttributeName(5, 1), "B");
}

TEST(CAssemblyClassList, BrokenTextsNeverReadPastTheirEnd) {
    const char* const texts[] = {
        "", "<classlist", "<class", "<classlist>", "<classlist><class id=\"1\" name=\"x\"",
        "<classlist><class id=\"1\" name=\"x\"><attributes><attribute id=\"1\"",
        "<classlist><class id=\"1\" name=\"x\"><attributes><attribute id=\"1\" access=\"get\" type=\"STRUCT OF\" name=\"s\"><description>d</description><struct>..",
        "<classlist><class id=\"1\" name=\"x\"><attributes><attribute id=\"", "<classlist><class id=\"1\" name=\"x",
    };
    for (const char* text : texts) {
        CAssemblyClassList list;
        const bool ok = list.LoadText(text);
        // LoadText succeeds exactly when the text holds "<classlist" and some '>', however it is
        // cut off. None of these truncations may read beyond the text.
        EXPECT_EQ(ok, std::string_view(text).find("<classlist") != std::string_view::npos &&
                          std::string_view(text).find('>') != std::string_view::npos)
            << text;
    }
}

TEST(CAssemblyClassList, LoadFailuresAreToldOnce) {
    testsupport::ScratchFolder folder;
    testsupport::RecordingUiHooks ui;
    CAssemblyClassList list;
    // A missing file, an empty file, a file without a classlist and a folder each fail with the
    // same message, one per call. They leave no classes, not even Pad.
    EXPECT_FALSE(list.Load(folder.Str() + "/missing.xml", ui));
    folder.Write("empty.xml", "");
    EXPECT_FALSE(list.Load(folder.Str() + "/empty.xml", ui));
    folder.Write("nolist.xml", "<class id=\"1\" name=\"x\">");
    EXPECT_FALSE(list.Load(folder.Str() + "/nolist.xml", ui));
    EXPECT_FALSE(list.Load(folder.Str(), ui));  // a folder is no file
    ASSERT_EQ(ui.shown.size(), 4u);
    for (const auto& shown : ui.shown) EXPECT_EQ(shown.text, "Initialization of class list failed.");
    EXPECT_TRUE(list.GetClasses().empty());
}

TEST(CAssemblyClassList, ShippedFileLoadsEveryClassAndAttribute) {
    const std::string path = GetProgramFolder() + "/" + CAssemblyClassList::kFileName;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    testsupport::RecordingUiHooks ui;
    CAssemblyClassList list;
    ASSERT_TRUE(list.Load(path, ui));
    EXPECT_TRUE(ui.shown.empty());

    const auto& classes = list.GetClasses();
    // Classes equal the "<class " occurrences plus Pad. The trailing space keeps "<classlist" out
    // of this count, just as it keeps "<attributes>" out of the attribute count below.
    ASSERT_EQ(static_cast<int>(classes.size()), Count(text, "<class ") + 1);
    std::size_t attributes = 0;
    for (const auto& cls : classes) {
        EXPECT_FALSE(cls->GetName().empty());
        for (const auto& attribute : cls->GetAttributes()) {
            EXPECT_FALSE(attribute->GetName().empty());
            EXPECT_FALSE(attribute->GetDescription().empty());
            EXPECT_GT(attribute->GetSizeInBits(), 0) << attribute->GetName();
            if (attribute->GetDataType() != CAssemblyAttribute::kString) {  // structures give their own length
                // Non-string attributes stay under 1040 bits, the size the hand-scan test gave its
                // 200-byte structure.
                EXPECT_LT(attribute->GetSizeInBits(), 1040) << attribute->GetName();
            }
        }
        attributes += cls->GetAttributes().size();
    }
    EXPECT_EQ(static_cast<int>(attributes), Count(text, "<attribute "));

    EXPECT_EQ(list.GetClassName(0x01), "Identity");
    EXPECT_EQ(list.GetClassName(0xF5), "TCP/IP Interface");
    EXPECT_EQ(list.GetClassName(0xF6), "Ethernet Link");
    EXPECT_EQ(list.GetClassName(0), "Pad");
    EXPECT_EQ(list.GetAttributeName(0x01, 7), "Product Name");
    EXPECT_EQ(list.GetAttributeName(0x09, 5), "Fault Action");
    EXPECT_EQ(classes.back()->GetName(), "Pad");
    // The structures: revision 2 bytes, MAC address 6 bytes, interface counters 44 bytes.
    const auto sizeOf = [&](std::uint16_t classId, std::uint16_t attributeId) -> int {
        // Returns the attribute size from the first class with that id that has the attribute, or
        // -1 when none does.
        for (const auto& cls : classes)
            if (cls->GetClassId() == classId)
                if (const auto* a = cls->FindAttribute(attributeId)) return a->GetSizeInBits();
        return -1;
    };
    // Eight bits per byte: 2*8 = 16, 6*8 = 48 and 44*8 = 352; class 0x04 attribute 3 checks a
    // plain 32-bit attribute.
    EXPECT_EQ(sizeOf(0x01, 4), 16);
    EXPECT_EQ(sizeOf(0xF6, 3), 48);
    EXPECT_EQ(sizeOf(0xF6, 4), 352);
    EXPECT_EQ(sizeOf(0x04, 3), 32);
}
