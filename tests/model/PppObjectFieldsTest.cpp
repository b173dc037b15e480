// The tag database's PPP object against the shared PPP settings table: every setting has its
// field, and a new object holds the table's defaults.

#include <gtest/gtest.h>

#include "model/PppSettings.h"

namespace {

TEST(PppObjectFieldsTest, ANewObjectHoldsTheDefaultOfEverySetting) {
    const TlvPPPObject object(3);
    for (const ppp_settings::Setting& setting : ppp_settings::Settings())
        EXPECT_EQ(setting.tagDefault, ppp_settings::ObjectText(object, setting)) << setting.dialogLabel;
}

TEST(PppObjectFieldsTest, ValuesShowAsTheDialogShowsThem) {
    TlvPPPObject object(3);
    object.subnetMask = 0xFFFFFF00;
    object.localAddress = 0;
    object.outgoingEnabled = 1;
    object.incomingEnabled = 7;  // no text of its own: the table's text for other codes
    object.baudRate = 1;
    object.parity = "Mark";
    const std::pair<int, const char*> cases[] = {{2, "255.255.255.0"}, {1, ""}, {21, "Enabled"}, {14, "Enabled"},
                                                 {3, "1"},           {4, "Mark"}};
    for (const auto& [row, text] : cases)
        EXPECT_EQ(text, ppp_settings::ObjectText(object, ppp_settings::SettingOfRow(row))) << row;
}

}  // namespace
