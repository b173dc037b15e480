/*
 * Reads and writes the "WIFICFG" lines of the tag file. The reader takes one line for the unit
 * being read and pulls its fields in order through a TagFieldReader: the enable word, a logging
 * level of 0 to 2, a block number, six dotted addresses, the network name, an encryption word, an
 * ASCII or hexadecimal key flag, the key, and an optional reassociation time-out. A
 * TlvWiFiConfigObject is filled and handed to storage only after every field has read. The writer
 * emits the same fields in the same order for each object of a unit, sharing the encryption word
 * table with the reader.
 */
#include "storage/WiFiConfigRecords.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "framework/text/AsciiCase.h"
#include "model/CVNXStorage.h"
#include "model/TlvFeatureObjects.h"
#include "model/TlvIoUnit.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

// Refusal messages; the reader passes the offending token along with them.
constexpr TagMessage kLoggingRange{kTagLead, "Wireless LAN logging value is out of range."};
constexpr TagMessage kBlockRange{kTagLead, "Wireless LAN Network Block Number value is out of range."};
constexpr std::string_view kUnitKind = "I/O unit";
constexpr std::string_view kEnabled = "Enabled";
constexpr std::string_view kAscii = "ASCII";
// Kept when the optional last field is missing from the line.
constexpr std::int32_t kDefaultReassociation = 300;

// The encryption words, by encryption kind; any other token reads as no encryption.
constexpr std::array<std::string_view, CMM_WiFiConfig::kKindCount> kEncryptionWords = {"None", "WEP64", "WEP128",
                                                                                      "WPA", "WPA2"};

// These two groups pick the key slot: WEP kinds keep the key in wepKeys[0] and WPA kinds in
// wpaKey.
bool IsWep(std::int32_t kind) { return kind == CMM_WiFiConfig::kWep64 || kind == CMM_WiFiConfig::kWep128; }
bool IsWpa(std::int32_t kind) { return kind == CMM_WiFiConfig::kWpaTkip || kind == CMM_WiFiConfig::kWpa2Aes; }

// The match ignores ASCII case and starts at 1, so "None" and unknown words alike fall through to
// kNone; "wep128" matches table entry 2 and returns 2.
std::int32_t EncryptionKindOf(std::string_view token) {
    for (std::int32_t kind = 1; kind < CMM_WiFiConfig::kKindCount; ++kind)
        if (AsciiEqualNoCase(token, kEncryptionWords[static_cast<std::size_t>(kind)])) return kind;
    return CMM_WiFiConfig::kNone;
}

// Fields 2 to 10: enabled, logging, block, the six addresses.
constexpr TagFieldCore kIp = TagFieldOfKind(TagEncoding::Ipv4);
// The import report's view of fields 2 to 10: the enable word, then logging and block as numbers,
// then six IPv4 addresses.
constexpr TagFieldCore kNumber = TagFieldOfKind(TagEncoding::Int);
constexpr TagFieldCore kWiFiShown[] = {
    TagFieldOfKind(TagEncoding::Words, &kTagEnabledWords), kNumber, kNumber, kIp, kIp, kIp, kIp, kIp, kIp};

}  // namespace

// The reassociation time-out after the key may be absent.
constinit const TagFieldList kWiFiShownFields{kWiFiShown, kWiFiKeyField, kWiFiKeyField + 1};

TagOutcome ReadWiFiConfigRecord(TagReadContext& context) {
    const int unitId = context.State().currentUnitId;
    // A line met while no unit is current is ignored, not refused.
    if (unitId == -1) return TagOutcome::Ignored;
    TagFieldReader fields(context);
    std::int32_t enabled = 0;
    std::string_view token;
    fields.Flag(enabled, kEnabled).Token(token);
    if (!fields.Ok()) return fields.Outcome();
    // Logging must be 0, 1 or 2; a token of "3" is refused, and nothing is stored.
    const std::int32_t logging = tagvalue::ReadInt(token);
    if (logging < 0 || logging > 2) {
        context.Error(kLoggingRange, token);
        return TagOutcome::Refused;
    }
    if (!fields.Token(token).Ok()) return fields.Outcome();
    // Every block the writer writes reads back.
    const std::int32_t block = tagvalue::ReadInt(token);
    // Valid blocks run from 0 to kBlocks - 1.
    if (block < 0 || block >= CMM_WiFiConfig::kBlocks) {
        context.Error(kBlockRange, token);
        return TagOutcome::Refused;
    }
    auto object = std::make_unique<TlvWiFiConfigObject>(unitId, block, CMM_WiFiConfig::kBlocks);
    // The area is filled through this reference; the object is not moved into storage until the
    // end.
    CMM_WiFiConfig& area = object->GetArea();
    // Addresses are dotted IPv4 only: a file never makes the program look a name up.
    const std::pair<MMValue<std::uint32_t>*, std::string_view> addresses[] = {
        {&area.ipAddress, "wireless LAN IP address"},
        {&area.subnetMask, "wireless LAN subnet mask"},
        {&area.primaryGateway, "wireless LAN primary gateway"},
        {&area.secondaryGateway, "wireless LAN secondary gateway"},
        {&area.primaryDns, "wireless LAN primary DNS server"},
        {&area.secondaryDns, "wireless LAN secondary DNS server"},
    };
    for (const auto& [address, name] : addresses) fields.Ipv4(address->value, name);
    std::string name, key;
    std::string_view encryption;
    std::int32_t keyIsText = 0;
    std::int32_t reassociation = kDefaultReassociation;
    // Optional() lets the time-out be absent, so reassociation stays 300.
    fields.Text(name).Token(encryption).Flag(keyIsText, kAscii).Text(key).Optional().Int(reassociation);
    // On any failure the object is dropped here with its unique_ptr, and storage is left
    // unchanged.
    if (!fields.Ok()) return fields.Outcome();

    area.wlanEnable.value = enabled != 0;
    area.wlanLogging.value = logging;
    area.reassociationTimeout.value = reassociation;
    // Every block that is read is marked as in use.
    area.blockInUse.value = true;
    area.networkName.value = std::move(name);
    area.keyIsText = keyIsText != 0;
    const std::int32_t kind = EncryptionKindOf(encryption);
    area.SetEncryptionKind(kind);
    // With no encryption the key text is not kept anywhere.
    if (IsWpa(kind))
        area.wpaKey.value = std::move(key);
    else if (IsWep(kind))
        area.wepKeys[0].value = std::move(key);
    // Storage's object list takes ownership.
    context.Model().storage->Objects<TlvWiFiConfigObject>().Add(std::move(object));
    return TagOutcome::Stored;
}

void WriteWiFiConfigRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const auto& objects = context.Model().storage->Objects<TlvWiFiConfigObject>();
    for (const int index : context.EntriesOfUnit(objects, unit.GetId())) {
        // Stops before starting a new line once the write has failed.
        if (context.Failed()) return;
        const TlvWiFiConfigObject& object = *objects.Entries()[static_cast<std::size_t>(index)];
        const CMM_WiFiConfig& area = object.GetArea();
        const std::int32_t kind = area.encryptionKind;
        TagLine line(context, "WIFICFG", kUnitKind, unit.GetName().view());
        // The block number written is the object's index, which the reader checks against kBlocks.
        line.Word(area.wlanEnable.value ? kEnabled : "Disabled").Int(area.wlanLogging.value).Int(object.GetIndex());
        line.Ipv4(area.ipAddress.value).Ipv4(area.subnetMask.value).Ipv4(area.primaryGateway.value);
        line.Ipv4(area.secondaryGateway.value).Ipv4(area.primaryDns.value).Ipv4(area.secondaryDns.value);
        line.Text(area.networkName.value, "wireless network name");
        // A kind outside the table is written as "None".
        line.Word(kind > 0 && kind < CMM_WiFiConfig::kKindCount ? kEncryptionWords[static_cast<std::size_t>(kind)]
                                                                 : kEncryptionWords[0]);
        line.Word(area.keyIsText ? kAscii : "Hexadecimal");
        // Without a key, a blank word keeps the key field in place, so the time-out stays the last
        // field.
        if (IsWpa(kind))
            line.Text(area.wpaKey.value, "wireless network key");
        else if (IsWep(kind))
            line.Text(area.wepKeys[0].value, "wireless network key");
        else
            line.Word(" ");
        line.Int(area.reassociationTimeout.value);
    }
}
