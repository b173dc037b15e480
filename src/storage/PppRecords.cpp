/*
 * Reads and writes a unit's PPP settings in the tag database file, from either the comma-separated
 * "PPP2" line or the older "PPP" line, whose phone number may itself hold commas. Both readers
 * work only inside a unit, start from the unit's current PPP object or a new one, and set its
 * fields from the line. Before storing, they refuse a record whose texts the writer could not
 * write back. WritePppRecord writes every PPP object marked used as a "PPP2" line, in the same
 * field order the "PPP2" reader takes apart. The field-kind tables describe the leading fields of
 * each line.
 */
#include "storage/PppRecords.h"

#include <array>
#include <string>

#include "framework/util/ConversionUtils.h"
#include "model/CVNXStorage.h"
#include "model/TlvIoUnit.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagUnitObjects.h"
#include "storage/TagValueCodec.h"

namespace {

// Fields are numbered from 1, the keyword, to 33, so the reader's array has 34 slots and field n
// sits at index n.
constexpr int kPpp2Fields = 33;
constexpr int kLegacyLeftFields = 23;  // fields 2 to 24, each ended by a comma
constexpr int kLegacyRightFields = 5;  // the numbers after the phone number
// 1 keyword, 23 left fields, 1 phone number and 5 right fields: 30 fields in all.
constexpr int kLegacyPppFields = 1 + kLegacyLeftFields + 1 + kLegacyRightFields;
constexpr const char* kUnitKind = "I/O unit";
constexpr std::string_view kLocalAddress = "PPP local IP address";
constexpr std::string_view kSubnetMask = "PPP subnet mask";
constexpr std::string_view kRemoteAddress = "PPP remote IP address";

// The bare texts of a "PPP2" line (logins and passwords), which may be empty.
bool IsBareField(int n) { return n == 19 || n == 20 || n == 25 || n == 26; }

// Returns an empty view when every character is in the set. For example, Trim("  \"abc\" ", " \"")
// gives "abc".
std::string_view Trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// A quoted text without the blanks and double quotes at its ends.
std::string Unquoted(std::string_view field) { return std::string(Trim(field, " \"")); }

// The text without the blanks at its ends, as the "PPP2" line reads its texts: the file keeps
// no blank at either end of them.
std::string_view WithoutEdgeSpace(std::string_view text) {
    // Blanks here are the space and the control characters from tab through carriage return.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The parity and flow control words that are kept; any other word reads as "Space" / "None".
std::string KeptParity(std::string_view word) {
    // The match is exact and case-sensitive, so "odd" reads as "Space".
    for (const char* kept : {"Odd", "Even", "None", "Mark"})
        if (word == kept) return kept;
    return "Space";
}
// Any word but "Hardware", including an empty one, reads as "None".
std::string KeptFlowControl(std::string_view word) { return word == "Hardware" ? "Hardware" : "None"; }

// 1 only on an exact match with the given word, else 0.
int Flag(std::string_view word, std::string_view first) { return word == first ? 1 : 0; }

// A dotted IPv4 address, blanks around it left out; anything else reads as 0 with a warning.
std::uint32_t ReadAddress(TagReadContext& context, std::string_view field, std::string_view name) {
    // Only spaces are cut here, not tabs or other blanks.
    return ReadTagAddress(context, Trim(field, " "), name);
}

// The legacy reader splits its left fields at commas, so no comma can reach this text; each bar
// becomes a comma in the stored init string.
std::string WithCommasForBars(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '|') c = ',';
    return out;
}

constexpr std::string_view kInitField = "PPP modem initialization string";
constexpr std::string_view kHangupField = "PPP modem hangup string";
constexpr std::string_view kListenField = "PPP modem listen string";
constexpr std::string_view kPhoneField = "PPP phone number";
constexpr std::string_view kIncomingLoginField = "PPP incoming login";
constexpr std::string_view kIncomingPasswordField = "PPP incoming password";
constexpr std::string_view kOutgoingLoginField = "PPP outgoing login";
constexpr std::string_view kOutgoingPasswordField = "PPP outgoing password";

// The texts of the PPP object as the "PPP2" line writes them.
struct PppText {
    // A pointer to a member, so one table can check a text field of any PPP object.
    std::string TlvPPPObject::*text;
    TagTextKind kind;
    std::string_view field;
};
// Listed in the order the writer emits these texts, so the first refusal reported is the first one
// on the line.
constexpr PppText kPppTexts[] = {
    {&TlvPPPObject::modemInitString, TagTextKind::Quoted, kInitField},
    {&TlvPPPObject::modemHangupString, TagTextKind::Quoted, kHangupField},
    {&TlvPPPObject::incomingLogin, TagTextKind::Unquoted, kIncomingLoginField},
    {&TlvPPPObject::incomingPassword, TagTextKind::Unquoted, kIncomingPasswordField},
    {&TlvPPPObject::modemListenString, TagTextKind::Quoted, kListenField},
    {&TlvPPPObject::outgoingLogin, TagTextKind::Unquoted, kOutgoingLoginField},
    {&TlvPPPObject::outgoingPassword, TagTextKind::Unquoted, kOutgoingPasswordField},
    {&TlvPPPObject::phoneNumber, TagTextKind::Quoted, kPhoneField},
};

// Whether the writer can write back every text the record gave; else the record is refused with
// the first field it cannot (a double quote, say, which would end or shift the field), so a
// file never opens that cannot be saved.
bool TextsKept(TagReadContext& context, const TlvPPPObject& p) {
    // Only the first text that cannot be written is reported. TagTextRefusal returns an empty
    // phrase when a text can be written.
    for (const PppText& t : kPppTexts) {
        const std::string& text = p.*t.text;
        const std::string_view refusal = TagTextRefusal(t.kind, text);
        if (refusal.empty()) continue;
        // For example: "The PPP phone number <refusal phrase>, which the file cannot keep".
        const std::string reason =
            "The " + std::string(t.field) + " " + std::string(refusal) + ", which the file cannot keep";
        context.Error(TagMessage{kTagLead, reason}, text);
        return false;
    }
    return true;
}

// Each table pairs a number with a word the field may hold and names the word for any other value,
// as KeptParity and KeptFlowControl do on reading.
constexpr TagWord kParities[] = {{0, "Odd"}, {1, "Even"}, {2, "None"}, {3, "Mark"}};
constexpr TagWords kParityWords{kParities, "Space"};
constexpr TagWord kHardware[] = {{1, "Hardware"}};
constexpr TagWords kFlowControlWords{kHardware, "None"};
constexpr TagWord kTrue[] = {{1, "TRUE"}};
constexpr TagWords kTrueWords{kTrue, "FALSE"};

constexpr TagFieldCore kIp = TagFieldOfKind(TagEncoding::Ipv4);
constexpr TagFieldCore kNumber = TagFieldOfKind(TagEncoding::Int);
constexpr TagFieldCore kQuoted = TagFieldOfKind(TagEncoding::Text);
constexpr TagFieldCore kParity = TagFieldOfKind(TagEncoding::Words, &kParityWords);
constexpr TagFieldCore kFlowControl = TagFieldOfKind(TagEncoding::Words, &kFlowControlWords);
constexpr TagFieldCore kEnabledFlag = TagFieldOfKind(TagEncoding::Words, &kTagEnabledWords);
constexpr TagFieldCore kYesFlag = TagFieldOfKind(TagEncoding::Words, &kTagYesWords);
// Fields 2 to 18 of "PPP2"; fields 2 to 5 of "PPP".
constexpr TagFieldCore kPpp2Shown[] = {kIp,     kIp,     kNumber,      kNumber,      kNumber,   kNumber,
                                       kQuoted, kQuoted, kNumber,      kParity,      kNumber,   kNumber,
                                       kFlowControl, kEnabledFlag, kYesFlag, kNumber, kIp};
// Fields 2 to 5 of the legacy line: local address, subnet mask, authentication retries and the
// always-connected TRUE/FALSE flag.
constexpr TagFieldCore kLegacyPppShown[] = {kIp, kIp, kNumber, TagFieldOfKind(TagEncoding::Words, &kTrueWords)};

}  // namespace

// constinit makes these tables initialize before any dynamic initialization that might use them.
constinit const TagFieldList kPpp2ShownFields{kPpp2Shown, kPpp2Fields, kPpp2Fields};
// The keyword, the fields ended by a comma, the phone number and the numbers after it.
constinit const TagFieldList kLegacyPppShownFields{kLegacyPppShown, kLegacyPppFields, kLegacyPppFields};

TagOutcome ReadPpp2Record(TagReadContext& context) {
    TagReadState& state = context.State();
    // A record outside a unit is skipped, not failed.
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    const std::string_view line = context.Line();
    std::array<std::string, kPpp2Fields + 1> f;  // f[n] is field n
    for (int n = 2; n <= kPpp2Fields; ++n) {
        // Fields 2 to 33 are fetched by number. An empty field fails the record unless it is a
        // login or password.
        f[static_cast<std::size_t>(n)] = GetDelimitedField(line, n, ',', false);
        if (f[static_cast<std::size_t>(n)].empty() && !IsBareField(n)) {
            context.StopAtMissingField();
            return TagOutcome::Failed;
        }
    }
    // Starting from the current PPP object keeps any member this line does not set.
    TlvPPPObject p = state.currentPpp ? *state.currentPpp : TlvPPPObject(state.currentUnitId);
    p.localAddress = ReadAddress(context, f[2], kLocalAddress);
    p.subnetMask = ReadAddress(context, f[3], kSubnetMask);
    // The remote address is field 18, after the incoming inactivity timeout.
    p.remoteAddress = ReadAddress(context, f[18], kRemoteAddress);
    p.maxAuthenticationRetries = tagvalue::ReadInt(f[4]);
    p.connectTimeout = tagvalue::ReadInt(f[5]);
    p.echoRequestPeriod = tagvalue::ReadInt(f[6]);
    p.echoRequestRetries = tagvalue::ReadInt(f[7]);
    p.modemInitString = Unquoted(f[8]);
    p.modemHangupString = Unquoted(f[9]);
    p.baudRate = tagvalue::ReadInt(f[10]);
    p.parity = KeptParity(f[11]);
    p.dataBits = tagvalue::ReadInt(f[12]);
    p.stopBits = tagvalue::ReadInt(f[13]);
    p.flowControl = KeptFlowControl(f[14]);
    p.incomingEnabled = Flag(f[15], "Enabled");
    p.incomingDefaultGateway = Flag(f[16], "Yes");
    p.incomingInactivityTimeout = tagvalue::ReadInt(f[17]);
    // Logins and passwords are kept as read, neither trimmed nor unquoted.
    p.incomingLogin = f[19];
    p.incomingPassword = f[20];
    p.modemListenString = Unquoted(f[21]);
    p.outgoingEnabled = Flag(f[22], "Enabled");
    p.useLocalAddress = Flag(f[23], "Yes");
    p.outgoingDefaultGateway = Flag(f[24], "Yes");
    p.outgoingLogin = f[25];
    p.outgoingPassword = f[26];
    p.phoneNumber = Unquoted(f[27]);
    p.outgoingInactivityTimeout = tagvalue::ReadInt(f[28]);
    p.maxConnectTime = tagvalue::ReadInt(f[29]);
    p.maxDialRetries = tagvalue::ReadInt(f[30]);
    p.retryInterval = tagvalue::ReadInt(f[31]);
    p.disableTime = tagvalue::ReadInt(f[32]);
    p.alwaysConnected = Flag(f[33], "TRUE");
    // Marks the object so that WritePppRecord writes it.
    p.used = 1;
    // The check runs before storing, so a refused record leaves the current PPP object unchanged.
    if (!TextsKept(context, p)) return TagOutcome::Refused;
    context.CurrentPpp() = p;
    return TagOutcome::Stored;
}

TagOutcome ReadLegacyPppRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    std::string_view rest = context.Line();
    // Drops the line end so it does not stick to the last number.
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    // Keyword() views the same line, so its offset plus its length cuts off everything through the
    // keyword.
    rest.remove_prefix(static_cast<std::size_t>(context.Keyword().data() - rest.data()) + context.Keyword().size());
    if (rest.empty() || rest.front() != ',') {
        context.StopAtMissingField();
        return TagOutcome::Failed;
    }
    rest.remove_prefix(1);
    std::array<std::string_view, kLegacyLeftFields> left;
    // Each left field ends at the next comma. Fewer than 23 commas fails the record.
    for (std::string_view& field : left) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            context.StopAtMissingField();
            return TagOutcome::Failed;
        }
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    // The right fields are cut from the end, so that the phone number between them may hold
    // commas. For "...,pw,55,5,1,2,3,4,9", right becomes 9,4,3,2,1 and the phone number is "55,5".
    std::array<std::string_view, kLegacyRightFields> right;  // disable time first
    for (std::string_view& field : right) {
        const std::size_t comma = rest.rfind(',');
        if (comma == std::string_view::npos) {
            context.StopAtMissingField();
            return TagOutcome::Failed;
        }
        field = rest.substr(comma + 1);
        rest = rest.substr(0, comma);
    }

    // This line carries no connect timeout or echo settings. Those keep their earlier values, or
    // the new object's.
    TlvPPPObject p = state.currentPpp ? *state.currentPpp : TlvPPPObject(state.currentUnitId);
    p.localAddress = ReadAddress(context, left[0], kLocalAddress);
    p.subnetMask = ReadAddress(context, left[1], kSubnetMask);
    // The remote address is left field 14, after the incoming inactivity timeout.
    p.remoteAddress = ReadAddress(context, left[14], kRemoteAddress);
    p.maxAuthenticationRetries = tagvalue::ReadInt(left[2]);
    // The legacy line carries the always-connected flag as its fifth field. "PPP2" carries it
    // last.
    p.alwaysConnected = Flag(left[3], "TRUE");
    p.modemInitString = WithCommasForBars(WithoutEdgeSpace(left[4]));
    p.modemHangupString = WithoutEdgeSpace(left[5]);
    p.baudRate = tagvalue::ReadInt(left[6]);
    p.parity = KeptParity(left[7]);
    p.dataBits = tagvalue::ReadInt(left[8]);
    p.stopBits = tagvalue::ReadInt(left[9]);
    p.flowControl = KeptFlowControl(left[10]);
    p.incomingEnabled = Flag(left[11], "Enabled");
    p.incomingDefaultGateway = Flag(left[12], "Yes");
    p.incomingInactivityTimeout = tagvalue::ReadInt(left[13]);
    p.incomingLogin = WithoutEdgeSpace(left[15]);
    p.incomingPassword = WithoutEdgeSpace(left[16]);
    p.modemListenString = WithoutEdgeSpace(left[17]);
    p.outgoingEnabled = Flag(left[18], "Enabled");
    p.useLocalAddress = Flag(left[19], "Yes");
    p.outgoingDefaultGateway = Flag(left[20], "Yes");
    p.outgoingLogin = WithoutEdgeSpace(left[21]);
    p.outgoingPassword = WithoutEdgeSpace(left[22]);
    p.phoneNumber = WithoutEdgeSpace(rest);
    // right[4] is the first of the five numbers after the phone number.
    p.outgoingInactivityTimeout = tagvalue::ReadInt(right[4]);
    p.maxConnectTime = tagvalue::ReadInt(right[3]);
    p.maxDialRetries = tagvalue::ReadInt(right[2]);
    p.retryInterval = tagvalue::ReadInt(right[1]);
    p.disableTime = tagvalue::ReadInt(right[0]);
    p.used = 1;
    if (!TextsKept(context, p)) return TagOutcome::Refused;
    context.CurrentPpp() = p;
    return TagOutcome::Stored;
}

void WritePppRecord(TagWriteContext& context, const TlvIoUnit& unit) {
    const TlvPPPObject* p = FirstObjectOfUnit<TlvPPPObject>(context, unit.GetId());
    // A unit with no PPP object, or one never marked used, writes no line.
    if (!p || !p->used) return;
    TagLine line(context, "PPP2", kUnitKind, unit.GetName().view());
    // Fields are written in "PPP2" order, from field 2 to field 33, as ReadPpp2Record numbers
    // them.
    line.Ipv4(p->localAddress).Ipv4(p->subnetMask).Int(p->maxAuthenticationRetries).Int(p->connectTimeout);
    line.Int(p->echoRequestPeriod).Int(p->echoRequestRetries);
    line.Quoted(p->modemInitString, kInitField).Quoted(p->modemHangupString, kHangupField);
    // Words the reader would not keep are written as what it makes of them.
    line.Int(p->baudRate).Word(KeptParity(p->parity)).Int(p->dataBits).Int(p->stopBits).Word(KeptFlowControl(p->flowControl));
    line.Word(EnabledWord(p->incomingEnabled)).Word(YesWord(p->incomingDefaultGateway)).Int(p->incomingInactivityTimeout);
    // The remote address goes here as field 18, the slot where the reader takes it.
    line.Ipv4(p->remoteAddress).UnquotedText(p->incomingLogin, kIncomingLoginField);
    line.UnquotedText(p->incomingPassword, kIncomingPasswordField).Quoted(p->modemListenString, kListenField);
    line.Word(EnabledWord(p->outgoingEnabled)).Word(YesWord(p->useLocalAddress)).Word(YesWord(p->outgoingDefaultGateway));
    line.UnquotedText(p->outgoingLogin, kOutgoingLoginField).UnquotedText(p->outgoingPassword, kOutgoingPasswordField);
    line.Quoted(p->phoneNumber, kPhoneField).Int(p->outgoingInactivityTimeout).Int(p->maxConnectTime);
    // The always-connected flag closes the line as field 33.
    line.Int(p->maxDialRetries).Int(p->retryInterval).Int(p->disableTime).Bool(p->alwaysConnected != 0);
}
