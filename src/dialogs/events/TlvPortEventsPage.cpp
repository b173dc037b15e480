/*
 * Builds what a port events page needs from its PortEventKind. PortEventRows makes the single row
 * table of event and reaction fields, and PortEventDeclaration turns the kind's first control id
 * into the ids of the number combo, list, buttons and scratch-pad boxes. The constructor passes
 * both to TlvIndexedEventPage. In configuration mode the two text rows use a codec that refuses
 * texts the tag database could not hold or keep as typed, before the field's own check runs.
 */
#include "dialogs/events/TlvPortEventsPage.h"

#include "inspect/engine/pages/IndexedEventRows.h"
#include "memmap/areas/CMM_PortEvent.h"
#include "storage/TagTextCheck.h"

namespace {

using M = CMM_PortEvent;

// A string within its field; configuration mode also keeps out what the tag database file cannot
// hold.
feature::Codec<std::string> PortText(bool configuration) {
    feature::Codec<std::string> c = feature::Text(M::kTextBytes);
    if (configuration) {
        // The tag checks wrap the field's own parse, captured by value, so a text that passes them
        // still meets the field's byte limit.
        c.parse = [parse = c.parse](const std::string& text, std::string& value, std::string& reason) {
            switch (tagtext::FaultOf(text, tagtext::Field::Bare)) {
                case tagtext::Fault::None:
                    // The tag database reads these texts with their leading blanks removed.
                    if (text.empty() || text.front() != ' ') break;
                    reason = TlvPortEventsPage::kLeadingBlankInTagDatabase;
                    return false;
                case tagtext::Fault::Separator: reason = TlvPortEventsPage::kNotInTagDatabase; return false;
                case tagtext::Fault::ControlCharacter: reason = TlvPortEventsPage::kControlInTagDatabase; return false;
            }
            // Reached by a faultless text that is empty or does not begin with a blank, and by any
            // fault value the switch does not name.
            return parse(text, value, reason);
        };
    }
    return c;
}

feature::FeatureRowTable PortEventRows(const PortEventKind& kind, bool configuration) {
    using namespace feature;
    // A stored value other than 0 or 1 shows the fallback text "Low".
    auto priority = Choice({{0, "High"}, {1, "Low"}}, {}, "Low");
    auto disabled = Flag("Yes", "No");
    // Sets the order the list offers, No before Yes.
    disabled.choices = {"No", "Yes"};
    FeatureRowTable rows;
    rows.Heading("EVENT")
        .Value<M>(kind.portsCaption, &M::portsMask, Hex32())
        .Value<M>("    Pattern String (wildcards allowed - e.g. *,?)", &M::patternString,
                  PortText(configuration))
        .Heading("REACTION")
        .Value<M>("    Resulting String (plug-ins allowed)", &M::resultingString, PortText(configuration))
        .Value<M>("    SNMP Trap Period (seconds)", &M::trapPeriod, Decimal())
        .Value<M>("    SNMP Specific Trap Type", &M::trapType, Decimal())
        .Value<M>("    SNMP Trap Priority", &M::trapPriority, priority)
        .Value<M>("    Disable SNMP Trap", &M::trapDisabled, disabled)
        .Value<M>("    Scratch Pad Bits ON", &M::bitsOn, Hex64())
        .Value<M>("    Scratch Pad Bits OFF", &M::bitsOff, Hex64())
        .Value<M>("    Enable E-mail Message", &M::emailEnabled, eventrows::EnabledFlag());
    return rows;
}

IndexedEventDeclaration PortEventDeclaration(const PortEventKind& kind) {
    using P = TlvPortEventsPage;
    IndexedEventDeclaration d;
    d.count = P::kCount;
    // The order is list, Refresh, Apply, Used, not the order of the offsets: with firstId 100 the
    // ids are 101, 103, 104, 102.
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

// Only the mode decides whether the text rows carry the tag-database checks.
TlvPortEventsPage::TlvPortEventsPage(DialogServices& app, const PortEventKind& kind, DialogMode mode, QWidget* parent,
                                     TlvInspectHost* host, int unitId, std::unique_ptr<IndexedEventObjects> objects)
    : TlvIndexedEventPage(app, *kind.spec, mode, parent, host, unitId, PortEventDeclaration(kind), std::move(objects),
                          PortEventRows(kind, mode == DialogMode::Configuration)) {}
