#pragma once
// The SNMP agent settings: the three system texts, the traps, the eight community groups and the
// sixteen management hosts. Community strings name their rows, so both modes show them; they
// never reach a tooltip, a log or a report, and Copy puts the mask in their place.
//
// Configuration mode, "Configure SNMP Agent" (5851): a form on the unit's TlvSNMPAgent in the
// open tag database, with two lists whose rows are the agent's numbered slots. OK rebuilds both
// slot arrays from the rows: a row whose string is empty is dropped. A host address may be dotted
// or a host name; names are looked up on the dialog's own worker, and one that does not resolve
// is refused with nothing stored. Texts longer than the unit's fields, or holding a comma (the tag
// database keeps them as bare fields), are refused, never cut.
//
// Pane (7201, template 7202): the same settings live on the device. The rows follow what the
// device answered and are rebuilt after every successful read and read-back: the community and
// host blocks appear only when every field of the block was answered.

#include <map>
#include <memory>
#include <string>

#include "inspect/pages/TlvFeaturePage.h"
#include "inspect/pages/UnitObjectForm.h"
#include "model/TlvSNMPAgent.h"

class TlvEditableListControl;
class TlvTypeMask;

class TlvDlgConfigureSNMPAgent : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    static const DialogDefinition kPaneSpec;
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
    // The pane's list and buttons.
    enum : int { kListId = 8101, kRefreshId = 8102, kApplyId = 8103 };

    TlvDlgConfigureSNMPAgent(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                             int unitId);
    // The configuration dialog.
    TlvDlgConfigureSNMPAgent(DialogServices& app, int unitId, QWidget* parent = nullptr)
        : TlvDlgConfigureSNMPAgent(app, DialogMode::Configuration, parent, nullptr, unitId) {}
    ~TlvDlgConfigureSNMPAgent() override;

    // Whether a unit of that type offers SNMPv2 traps.
    static bool OffersVersion2(const TlvTypeMask& unitType);

    // A new string in an empty community row gets the defaults of a new group.
    void OnCommunityEdited(int row);

    void accept() override;

private:
    void BuildForm(int unitId);
    TlvEditableListControl* MakeList(int id, int rows, std::initializer_list<std::pair<const char*, int>> columns);
    void ShowObject(bool offersVersion2);
    bool CheckForm();
    bool CheckCommunity(TlvEditableListControl* list, int row, int column, const char* what);
    // Host rows whose address text is a name not looked up yet.
    std::map<int, std::string> PendingNames() const;
    void StoreValues(TlvSNMPAgent& object);
    // OK's store once every name was looked up.
    void AcceptForm();

    std::unique_ptr<UnitObjectForm<TlvSNMPAgent>> m_form;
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
};
