/*
 * Sets up the SNMP pane: a row table over CMM_SNMPAgent, read and written through an
 * InspectObjectWork of TlvInspectSNMP for the unit. The table starts with the system variables and
 * trap settings. A COMMUNITY and a HOST section follow, each with one group of rows per community
 * or host. Those sections' headings and rows show only when the device's answer filled that block.
 * The rows are marked as depending on the device's answers.
 */
#include "inspect/TlvDlgInspectSNMP.h"

#include "inspect/engine/TlvInspectAreaObject.h"

const DialogDefinition TlvDlgInspectSNMP::kSpec{7201, 7202, "Configure SNMP", nullptr, {"SNMP Settings List"}, 0, true};

namespace {

using A = CMM_SNMPAgent;

// These are the ShownWhen tests for the COMMUNITY and HOST sections: they are true when the last
// read filled that block.
bool Communities(const CMM_Base& a) { return static_cast<const A&>(a).communitiesValid; }
bool Hosts(const CMM_Base& a) { return static_cast<const A&>(a).hostsValid; }

feature::FeatureRowTable SnmpRows() {
    using namespace feature;
    // The drop-down lists "No" before "Yes".
    auto yesNo = Flag("Yes", "No");
    yesNo.choices = {"No", "Yes"};
    const RowOptions community = ShownWhen(&Communities);
    const RowOptions host = ShownWhen(&Hosts);
    FeatureRowTable rows;
    rows.Heading("SYSTEM VARIABLES")
        .Value<A>("    sysName", A::kSysNameAddress, &A::sysName, Text(A::kSystemTextBytes))
        .Value<A>("    sysLocation", A::kSysLocationAddress, &A::sysLocation, Text(A::kSystemTextBytes))
        .Value<A>("    sysContact", A::kSysContactAddress, &A::sysContact, Text(A::kSystemTextBytes))
        // Another code shows as "Out of range - n" and goes back unchanged unless chosen.
        .Value<A>("    SNMP Trap Version", A::kTrapVersionAddress, &A::trapVersion,
                  Choice({{0, "SNMPv1 Trap"}, {1, "SNMPv2 Trap"}}))
        .Value<A>("    SNMP Trap Destination Port", A::kTrapPortAddress, &A::trapPort, Decimal())
        .Value<A>("    Enable Authentication Trap", A::kAuthTrapAddress, &A::authenticationTrap, yesNo)
        .Value<A>("    Enable Cold Start Trap", A::kColdStartTrapAddress, &A::coldStartTrap, yesNo)
        .Heading("COMMUNITY", community);
    // Each community takes kCommunityStride bytes of addresses from kCommunityAddress. Its string
    // is at offset 0, and the Read, Write and Trap flags are at +20, +24 and +28. Community 2, for
    // example, starts at kCommunityAddress + 2 * kCommunityStride.
    for (int i = 0; i < A::kCommunities; ++i) {
        const std::uint32_t at = A::kCommunityAddress + A::kCommunityStride * static_cast<std::uint32_t>(i);
        const std::string name = "    Community " + FormatDecimal(i) + " - ";
        // Returns an accessor into communities[i] for the given member; i is copied, so each row
        // keeps its own index after the loop.
        const auto group = [i](auto member) {
            return [i, member](A& a) -> auto& { return a.communities[static_cast<std::size_t>(i)].*member; };
        };
        rows.Value<A>(name + "String", at, group(&A::Community::text), Text(A::kCommunityTextBytes),
                      RowOptions(community).InClear())
            .Value<A>(name + "Read", at + 20, group(&A::Community::read), yesNo, community)
            .Value<A>(name + "Write", at + 24, group(&A::Community::write), yesNo, community)
            .Value<A>(name + "Trap", at + 28, group(&A::Community::trap), yesNo, community);
    }
    rows.Heading("HOST", host);
    for (int j = 0; j < A::kHosts; ++j) {
        // Each host's community string is at offset 0, and its address is at +20.
        const std::uint32_t at = A::kHostAddress + A::kHostStride * static_cast<std::uint32_t>(j);
        const std::string name = "    Host " + FormatDecimal(j) + " - ";
        rows.Value<A>(name + "Community String", at,
                      [j](A& a) -> MMValue<std::string>& { return a.hosts[static_cast<std::size_t>(j)].community; },
                      Text(A::kCommunityTextBytes), RowOptions(host).InClear())
            .Value<A>(name + "Host IP Address", at + 20,
                      [j](A& a) -> MMValue<std::uint32_t>& { return a.hosts[static_cast<std::size_t>(j)].address; },
                      Ipv4OrHostName(), host);
    }
    return rows;
}

}  // namespace

TlvDlgInspectSNMP::TlvDlgInspectSNMP(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(SnmpRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectSNMP>>(TlvInspectSNMP(unitId)));
    // Rows depend on what the device answered, so the community and host rows follow each read.
    SetRowsDependOnAnswers(true);
    Flow().areaName = "SNMP";
    // A partly supported answer counts as success, so the parts the device answered still show.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
}
