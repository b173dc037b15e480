// Passwords, keys, community strings and PIN codes are listed with mm::Secret so that the panes
// mask them; no other field carries the flag.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memmap/areas/CMM_Email.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/areas/CMM_NokiaTerminalConnectionConfig.h"
#include "memmap/areas/CMM_NokiaTerminalSimConfig.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "memmap/areas/CMM_Security.h"
#include "memmap/areas/CMM_WiFiConfig.h"
#include "memmap/areas/CMM_WirelessConfig.h"

namespace {

using Labels = std::vector<std::string>;

// Collects, in DescribeFields order, the label of every field whose flags include mm::Secret; a
// label found twice is listed twice, as PPP's two "Password" fields are.
Labels SecretLabels(CMM_Base& area) {
    Labels labels;
    for (const auto& field : area.DescribeFields()) {
        if (field.flags & mm::Secret) labels.push_back(field.label);
    }
    return labels;
}

// Formats count labels through MMLabel with k running from 0 to count - 1, building the numbered
// labels of repeated entries.
Labels Numbered(const char* format, int count) {
    Labels labels;
    for (int k = 0; k < count; ++k) labels.push_back(MMLabel(format, k).Text());
    return labels;
}

// Appends b after a; order matters, since the expected list is compared element by element.
Labels Join(Labels a, const Labels& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SecretFields, DescribeFieldsMarksExactlyTheSecrets) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CMM_Base>()> make;
        Labels secrets;
    };
    // Each list names the secret fields in DescribeFields order; an empty list means the area must
    // flag none.
    const std::vector<Case> cases{
        {"security", [] { return std::make_unique<CMM_Security>(); }, {"FTP Password"}},
        {"snmp", [] { return std::make_unique<CMM_SNMPAgent>(); },
         Join(Numbered("Community %d - String", CMM_SNMPAgent::kCommunities),
              Numbered("Host %d - Community String", CMM_SNMPAgent::kHosts))},
        {"ppp (logins stay visible)", [] { return std::make_unique<CMM_PPP>(); },
         {"Password", "Password"}},
        {"gsm terminal", [] { return std::make_unique<CMM_NokiaTerminalCommConfig>(); },
         {"Incoming CHAP Password"}},
        {"gsm connection", [] { return std::make_unique<CMM_NokiaTerminalConnectionConfig>(2); },
         {"Outgoing CHAP Password"}},
        {"sim mailboxes", [] { return std::make_unique<CMM_NokiaTerminalSimConfig>(); },
         {"Send PIN Code", "Send PUK Code", "Enable Auto PIN", "Disable Auto PIN",
          "Enable SIM Lock", "Disable SIM Lock", "Change PIN Code"}},
        {"wifi", [] { return std::make_unique<CMM_WiFiConfig>(0, 6); },
         {"Network Key", "Network Key", "WEP Key 2", "WEP Key 3", "WEP Key 4"}},
        {"wireless (no keys)", [] { return std::make_unique<CMM_WirelessConfig>(); }, {}},
        {"e-mail (no secrets)", [] { return std::make_unique<CMM_Email>(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vectors must match exactly, so an extra flag, a missing one or a reordering fails;
        // each area is built fresh for its case.
        EXPECT_EQ(c.secrets, SecretLabels(*c.make()));
    }
}

}  // namespace
