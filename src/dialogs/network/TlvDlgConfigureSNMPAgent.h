#pragma once
// "Configure SNMP Agent": the SNMP agent settings of one I/O unit in the open tag database (its
// TlvSNMPAgent): the three system texts, the traps, and two lists, the eight communities and
// the sixteen management hosts, whose rows are the agent's numbered slots. The community strings
// name the rows, so the lists show them; they never reach a tooltip or a log. It never talks to
// a device (the SNMP pane does).
//
// OK rebuilds both slot arrays from the rows: a row whose string is empty is dropped. A host
// address may be dotted or a host name; names are looked up on the dialog's own worker, and one
// that does not resolve is refused with nothing stored. Texts longer than the unit's fields, or
// holding a comma (the tag database keeps them as bare fields), are refused, never cut.

#include <map>
#include <memory>
#include <string>

#include "app/TlvObjectFormDialog.h"
#include "model/TlvSNMPAgent.h"

class DeviceJobRunner;
class TlvEditableListControl;
class TlvTypeMask;

namespace platform {
class HostResolver;
}

class TlvDlgConfigureSNMPAgent : public TlvSingleObjectForm<TlvSNMPAgent> {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kSysNameId = 6752, kSysLocationId = 6753, kSysContactId = 6754, kAuthenticationTrapId = 6755,
        kColdStartTrapId = 6756, kCommunitiesId = 6757, kHostsId = 6758, kPortId = 6759, kVersionId = 6760,
    };
    // The unit's fields hold a terminating zero after the text.
    static constexpr int kSystemTextLength = 31;
    static constexpr int kCommunityLength = 19;
    // Community list columns.
    enum : int { kStringColumn = 1, kReadColumn = 2, kWriteColumn = 3, kTrapColumn = 4 };
    // Host list columns.
    enum : int { kHostCommunityColumn = 1, kHostAddressColumn = 2 };

    TlvDlgConfigureSNMPAgent(CTalvaneMorvApp& app, int unitId, QWidget* parent = nullptr);
    ~TlvDlgConfigureSNMPAgent() override;

    // Whether a unit of that type offers SNMPv2 traps.
    static bool OffersVersion2(const TlvTypeMask& unitType);

    // The host name look-ups (the system's resolver when none is set).
    void SetResolver(platform::HostResolver* resolver) { m_resolver = resolver; }

    // A new string in an empty community row gets the defaults of a new group.
    void OnCommunityEdited(int row);

    void accept() override;

private:
    TlvEditableListControl* MakeList(int id, int rows, std::initializer_list<std::pair<const char*, int>> columns);
    void ShowObject(bool offersVersion2);
    bool CheckForm() override;
    bool CheckCommunity(TlvEditableListControl* list, int row, int column, const char* what);
    // Host rows whose address text is a name not looked up yet.
    std::map<int, std::string> PendingNames() const;
    void StoreValues(TlvSNMPAgent& object) override;

    TlvEditableListControl* m_communities = nullptr;
    TlvEditableListControl* m_hosts = nullptr;
    std::string m_sysName;
    std::string m_sysLocation;
    std::string m_sysContact;
    int m_authenticationTrap = 0;
    int m_coldStartTrap = 0;
    int m_port = 0;
    int m_version = -1;
    // Names looked up at OK, by their text.
    std::map<std::string, std::uint32_t> m_resolved;
    platform::HostResolver* m_resolver = nullptr;
    std::unique_ptr<DeviceJobRunner> m_names;
};
