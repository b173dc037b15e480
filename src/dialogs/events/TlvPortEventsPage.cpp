#include "dialogs/events/TlvPortEventsPage.h"

#include "inspect/engine/pages/IndexedEventRows.h"
#include "memmap/areas/CMM_PortEvent.h"

namespace {

using M = CMM_PortEvent;

// An offset in the record of the number on show, by the record size the area holds.
feature::RowOptions InRecord(std::uint32_t offset, feature::RowOptions options = feature::Answered()) {
    return options.AddressFrom([offset](const CMM_Base& base, const feature::PageState& s) {
        const auto& a = static_cast<const M&>(base);
        return a.TableAddress() + static_cast<std::uint32_t>(a.recordSize) * static_cast<std::uint32_t>(s.index) +
               offset;
    });
}

// A per-event word in the tables after the records.
feature::RowOptions InWordTable(std::uint32_t tableOffset) {
    return feature::Answered().AddressFrom([tableOffset](const CMM_Base& base, const feature::PageState& s) {
        return static_cast<const M&>(base).TableAddress() + tableOffset + 4 * static_cast<std::uint32_t>(s.index);
    });
}

// A string within its field; configuration mode also keeps out what the tag database file cannot
// hold.
feature::Codec<std::string> PortText(bool configuration) {
    feature::Codec<std::string> c = feature::Text(M::kTextBytes);
    if (configuration) {
        c.parse = [parse = c.parse](const std::string& text, std::string& value, std::string& reason) {
            if (text.find_first_of(",\r\n") != std::string::npos) {
                reason = TlvPortEventsPage::kNotInTagDatabase;
                return false;
            }
            return parse(text, value, reason);
        };
    }
    return c;
}

feature::FeatureRowTable PortEventRows(const PortEventKind& kind, bool configuration) {
    using namespace feature;
    const auto unused = [](const PageState&) { return std::uint32_t{0}; };  // the options give the address
    auto priority = Choice({{0, "High"}, {1, "Low"}}, {}, "Low");
    auto disabled = Flag("Yes", "No");
    disabled.choices = {"No", "Yes"};
    FeatureRowTable rows;
    rows.Heading("EVENT")
        .Value<M>(kind.portsCaption, unused, &M::portsMask, Hex32(), InRecord(0x00))
        .Value<M>("    Pattern String (wildcards allowed - e.g. *,?)", unused, &M::patternString,
                  PortText(configuration), InRecord(0x10))
        .Heading("REACTION")
        .Value<M>("    Resulting String (plug-ins allowed)", unused, &M::resultingString, PortText(configuration),
                  InRecord(0x38))
        .Value<M>("    SNMP Trap Period (seconds)", unused, &M::trapPeriod, Decimal(), InRecord(0x0C))
        .Value<M>("    SNMP Specific Trap Type", unused, &M::trapType, Decimal(), InRecord(0x08))
        .Value<M>("    SNMP Trap Priority", unused, &M::trapPriority, priority, InWordTable(0xE80))
        .Value<M>("    Disable SNMP Trap", unused, &M::trapDisabled, disabled, InWordTable(0xF00))
        .Value<M>("    Scratch Pad Bits ON", unused, &M::bitsOn, Hex64(), InRecord(0x60))
        .Value<M>("    Scratch Pad Bits OFF", unused, &M::bitsOff, Hex64(), InRecord(0x68))
        .Value<M>("    Enable E-mail Message", unused, &M::emailEnabled, eventrows::EnabledFlag(), InRecord(0x70));
    return rows;
}

IndexedEventDeclaration PortEventDeclaration(const PortEventKind& kind) {
    using P = TlvPortEventsPage;
    IndexedEventDeclaration d;
    d.count = P::kCount;
    d.ids = {kind.firstId + P::kList, kind.firstId + P::kRefresh, kind.firstId + P::kApply, kind.firstId + P::kUsed};
    d.numberId = kind.firstId + P::kNumber;
    d.scratchPadIds[0] = kind.firstId + P::kScratchPadHigh;
    d.scratchPadIds[1] = kind.firstId + P::kScratchPadLow;
    d.paneNumberLabel = kind.paneNumberLabel;
    d.areaName = kind.areaName;
    d.unusedQuestion = kind.unusedQuestion;
    d.consecutiveQuestion = kind.consecutiveQuestion;
    d.width = 360;
    return d;
}

}  // namespace

TlvPortEventsPage::TlvPortEventsPage(DialogServices& app, const PortEventKind& kind, DialogMode mode, QWidget* parent,
                                     TlvInspectHost* host, int unitId, std::unique_ptr<IndexedEventObjects> objects)
    : TlvIndexedEventPage(app, *kind.spec, mode, parent, host, unitId, PortEventDeclaration(kind), std::move(objects),
                          PortEventRows(kind, mode == DialogMode::Configuration)) {}
