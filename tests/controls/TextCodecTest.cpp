// Texts shown to the user: file names as the system names them (UTF-8), messages that name a file
// likewise, device and database texts of 8-bit characters byte for byte.

#include "controls/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, FileNamesAndMessagesNamingThemShowAsUtf8AndDeviceTextsAsLatin1) {
    EXPECT_EQ(FileNameText("/home/u/my dir \xC3\xA4/plant n\xC3\xA4me.vnx"), QStringLiteral("/home/u/my dir \u00E4/plant n\u00E4me.vnx"));
    const struct {
        const char* bytes;
        QString shown;
    } cases[] = {
        {"Save changes to plant n\xC3\xA4me?", QStringLiteral("Save changes to plant n\u00E4me?")},
        {"/my dir \xC3\xA4/plant n\xC3\xA4me.vnx was not found.", QStringLiteral("/my dir \u00E4/plant n\u00E4me.vnx was not found.")},
        {"Device: Pumpe_\xE4 - Operation Failed!", QStringLiteral("Device: Pumpe_\u00E4 - Operation Failed!")},  // Latin-1
        {"plain text", QStringLiteral("plain text")},
        {"", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageText(c.bytes), c.shown) << c.bytes;
}

}  // namespace
