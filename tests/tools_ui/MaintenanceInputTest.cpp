// The checks the maintenance dialog runs on addresses, address-list files, certificates and
// number boxes before it touches a device.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/ScratchFolder.h"
#include "tools/engine/MaintenanceInput.h"

namespace {

// Reads the file as raw bytes, so the CR LF line ends a save writes are compared exactly, with no
// newline translation.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opened binary and truncating, so each case fully replaces the previous content byte for byte.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(MaintenanceInput, AddressesAreDottedTextsOrHostNames) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"10.0.0.1", true}, {"unit-7.plant.example", true}, {"", false},        {".", false},
        {"..", false},      {"a", false},                   {"bad name", false}, {"host-", false},
    };
    // The failing text is streamed into the message so a failed case names itself.
    for (const auto& c : cases) EXPECT_EQ(IsMaintenanceAddress(c.text), c.accepted) << c.text;
    // Every character here is allowed, so 256 of them are refused on length alone.
    EXPECT_FALSE(IsMaintenanceAddress(std::string(256, 'a')));
}

TEST(MaintenanceInput, AddressListFileRoundTrip) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "units.ipl";
    // CR LF and LF lines, an empty line, "..", an over-long line and a last line without a line end.
    WriteAll(path, "10.0.0.1\r\nunit-b\n\r\n..\r\n" + std::string(300, 'x') + "\r\n192.168.1.9");
    AddressListFile file;
    // Of the six lines, only ".." and the 300-character line count as skipped; the empty line is
    // dropped without being counted.
    ASSERT_EQ(LoadAddressListFile(path.string(), file), 1);
    EXPECT_EQ(file.addresses, (std::vector<std::string>{"10.0.0.1", "unit-b", "192.168.1.9"}));
    EXPECT_EQ(file.skippedLines, 2);
    // LF CR line ends read alike.
    WriteAll(path, "10.0.0.1\n\runit-b\n\r\n\r192.168.1.9\n\r");
    ASSERT_EQ(LoadAddressListFile(path.string(), file), 1);
    EXPECT_EQ(file.addresses, (std::vector<std::string>{"10.0.0.1", "unit-b", "192.168.1.9"}));
    // After "unit-b" the bytes "\n\r\n\r" give an empty line, which again is not counted, so no
    // line is skipped.
    EXPECT_EQ(file.skippedLines, 0);

    std::string reason;
    // Each address is written with CR LF, the last one included, whatever line ends the file was
    // loaded with.
    ASSERT_TRUE(SaveAddressListFile(path.string(), file.addresses, reason)) << reason;
    EXPECT_EQ(ReadAll(path), "10.0.0.1\r\nunit-b\r\n192.168.1.9\r\n");
    // An empty list succeeds and leaves an empty file rather than being refused.
    ASSERT_TRUE(SaveAddressListFile(path.string(), {}, reason));
    EXPECT_EQ(ReadAll(path), "");

    const std::string missing = (folder.Path() / "missing.ipl").string();
    // A file that cannot be opened returns -1 and puts the path with the system error text into
    // the optional reason.
    EXPECT_EQ(LoadAddressListFile(missing, file, &reason), -1);
    EXPECT_EQ(reason, missing + ": No such file or directory");
    // A folder that does not exist: refused, nothing written.
    EXPECT_FALSE(SaveAddressListFile((folder.Path() / "no" / "x.ipl").string(), {"10.0.0.1"}, reason));
}

TEST(MaintenanceInput, CertificateFiles) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "root.pem";
    const std::string one = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {one, ""},
        {one + one, "The file must not have more than one certificate."},
        {"-----END CERTIFICATE-----\n", "The file is not a valid certificate. BEGIN CERTIFICATE not found."},
        {"-----BEGIN CERTIFICATE-----\nMIIB\n", "The file is not a valid certificate. END CERTIFICATE not found."},
        {one + std::string(kMaxCertificateBytes, 'x'), "An error occurred while reading the certificate file."},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.bytes);
        // An empty message means the file is accepted. The last case holds one valid certificate,
        // but kMaxCertificateBytes extra bytes push it over the limit, and that is reported as a
        // read error.
        EXPECT_EQ(CheckCertificateFile(path.string()), c.message);
    }
    const std::string none = (folder.Path() / "none.pem").string();
    // The open failure message is a fixed sentence, a blank line, then the path and the system
    // error.
    EXPECT_EQ(CheckCertificateFile(none), "The certificate file cannot be opened.\n\n" + none + ": No such file or directory");
}

TEST(MaintenanceInput, NumberBoxes) {
    const struct {
        const char* text;
        NumberText kind;
        std::int64_t value;
    } cases[] = {
        {"", NumberText::Empty, 0},          {"  ", NumberText::Empty, 0},
        {"2001", NumberText::Integer, 2001}, {" -1 ", NumberText::Integer, -1},
        {"+7", NumberText::Integer, 7},      {"12abc", NumberText::NotInteger, 0},
        {"1.5", NumberText::NotInteger, 0},  {"+-3", NumberText::NotInteger, 0},
    };
    for (const auto& c : cases) {
        std::int64_t value = 0;
        // Blanks around the number are ignored (" -1 " gives -1) and one leading sign is allowed,
        // but "+-3" or trailing text gives NotInteger.
        EXPECT_EQ(ParseNumberText(c.text, value), c.kind) << c.text;
        // Only Integer results are given an expected value.
        if (c.kind == NumberText::Integer) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
