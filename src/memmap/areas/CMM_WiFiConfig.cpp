/*
 * Maps one WLAN network block of the device's memory map, with the unit-wide WLAN settings and the
 * read-only Ethernet addresses. A local encryption kind is tied to six security words:
 * SetEncryptionKind writes them from a per-kind table, and OnReadDone derives the kind back from
 * the cipher word. Keys read back are shown as asterisk placeholders; KeyIsPlaceholder keeps them
 * from being sent until SetKey stores a real key. MayAccess checks FitsDevice before a Write, and
 * Layout reads the name and keys as stored but writes them through SendText, with the name quoted
 * and a marker written ahead of the key.
 */
#include "memmap/areas/CMM_WiFiConfig.h"

#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceErrorText.h"

namespace {

// The security words of each encryption kind: offsets 72, 76, 80, 84, 88 and 304.
struct SecurityWords {
    std::int32_t type, word76, word80, cipher, secondCipher, wep;
};
// Rows are indexed by kind. The None row equals the defaults Layout gives these words, so a
// cleared block reads as no encryption; the cipher column is what KindFromCipher inverts.
constexpr SecurityWords kSecurityWords[CMM_WiFiConfig::kKindCount] = {
    {-1, 4, -1, -1, -1, -1},  // None
    {-1, 4, -1, 2, 2, 0},     // WEP 64-bit
    {-1, 4, -1, 4, 4, 0},     // WEP 128-bit
    {1, 2, 1, 8, 8, -1},      // WPA (TKIP)
    {2, 2, 1, 16, 16, -1},    // WPA2 (AES)
};

bool IsWep(std::int32_t kind) {
    return kind == CMM_WiFiConfig::kWep64 || kind == CMM_WiFiConfig::kWep128;
}
bool IsWpa(std::int32_t kind) {
    return kind == CMM_WiFiConfig::kWpaTkip || kind == CMM_WiFiConfig::kWpa2Aes;
}

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

// count - 1 without overflow for any count.
std::int32_t MaxIndexOf(int count) {
    // Wraps through unsigned: count 4 gives 3, count 0 gives 0xFFFFFFFF, which comes back as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
}

}  // namespace

// Starts at index 0.
CMM_WiFiConfig::CMM_WiFiConfig(int count) : CMM_Base(MaxIndexOf(count)) {
    SetIndex(0);
    Clear();
}

// The unsigned compare accepts only 0 <= index < count: index -1 wraps to 0xFFFFFFFF and is
// ignored, leaving the index the base chose.
CMM_WiFiConfig::CMM_WiFiConfig(int index, int count) : CMM_Base(MaxIndexOf(count)) {
    if (static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(count))
        SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

// Clearing first means any field Copy does not take keeps its cleared value.
CMM_WiFiConfig::CMM_WiFiConfig(const CMM_WiFiConfig& other) : CMM_Base(other, kCopyLimits) {
    Clear();
    Copy(other);
}

CMM_WiFiConfig& CMM_WiFiConfig::operator=(const CMM_WiFiConfig& other) {
    if (this != &other) Copy(other);
    return *this;
}

void CMM_WiFiConfig::Copy(const CMM_WiFiConfig& other) {
    // operator= checks too; this guard covers direct Copy calls.
    if (this == &other) return;
    CopyBaseState(other);
    CopyFields(other);
}

// Inverse of the table's cipher column, so SetEncryptionKind(k) then KindFromCipher(cipher.value)
// returns k; -1 and any other code give kNone.
std::int32_t CMM_WiFiConfig::KindFromCipher(std::int32_t cipherCode) {
    switch (cipherCode) {
    case 16: return kWpa2Aes;
    case 8: return kWpaTkip;
    case 4: return kWep128;
    case 2: return kWep64;
    default: return kNone;
    }
}

const char* CMM_WiFiConfig::EncryptionKindText(std::int32_t kind) {
    static const char* const kTexts[kKindCount] = {"None", "WEP  (64-bit)", "WEP  (128-bit)",
                                                   "WPA  (TKIP)", "WPA2 (AES)"};
    return TableText(kTexts, kind);
}

const char* CMM_WiFiConfig::LoggingText(std::int32_t logging) {
    static const char* const kTexts[] = {"Logging Disabled", "Log Errors and Warnings",
                                         "Log Debug Information"};
    return TableText(kTexts, logging);
}

// Only the kind and the six word values change; their valid flags stay as they were, which is what
// ChooseEncryptionKind adds.
bool CMM_WiFiConfig::SetEncryptionKind(std::int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return false;
    const SecurityWords& w = kSecurityWords[kind];
    encryptionKind = kind;
    encryptionType.value = w.type;
    securityWord76.value = w.word76;
    securityWord80.value = w.word80;
    cipher.value = w.cipher;
    secondCipher.value = w.secondCipher;
    wepWord.value = w.wep;
    return true;
}

// A kind outside 0 .. kKindCount - 1 returns false and changes nothing.
bool CMM_WiFiConfig::ChooseEncryptionKind(std::int32_t kind) {
    if (!SetEncryptionKind(kind)) return false;
    for (MMValue<std::int32_t>* word : {&encryptionType, &securityWord76, &securityWord80, &cipher, &secondCipher, &wepWord})
        word->valid = true;
    return true;
}

// WEP uses only the first key slot.
const MMValue<std::string>* CMM_WiFiConfig::KeyInUse() const {
    if (IsWpa(encryptionKind)) return &wpaKey;
    if (IsWep(encryptionKind)) return &wepKeys[0];
    return nullptr;
}

// True only while the shown key came from a Read and the kind has a key; with kind None it is
// false.
bool CMM_WiFiConfig::KeyIsPlaceholder() const { return m_keyFromRead && KeyInUse() != nullptr; }

// With kind None nothing is stored and the placeholder flag stays set, so the kind must be set
// before the key.
void CMM_WiFiConfig::SetKey(const std::string& key) {
    if (IsWpa(encryptionKind)) wpaKey.value = key;
    else if (IsWep(encryptionKind)) wepKeys[0].value = key;
    else return;
    m_keyFromRead = false;
}

// A text key goes in double quotes, so 13 characters become 15 bytes; a hex key goes as typed.
std::string CMM_WiFiConfig::KeyForm(const std::string& key) const {
    return keyIsText ? Quoted(key) : key;
}

// Keys are measured in the form sent, quotes included; a placeholder passes because it is not
// sent.
bool CMM_WiFiConfig::FitsDevice() const {
    if (networkName.value.size() > kMaxSsidLength) return false;
    if (KeyIsPlaceholder()) return true;  // not sent
    if (IsWpa(encryptionKind)) return KeyForm(wpaKey.value).size() <= kWpaKeyWriteBytes;
    if (IsWep(encryptionKind)) return KeyForm(wepKeys[0].value).size() <= kWepKeyBytes;
    return true;
}

// The block range is checked for every access and the size limits only for Write, so values that
// would not fit can still be read.
int CMM_WiFiConfig::MayAccess(Access access) const {
    if (!BlockInRange()) return kMemMapIndexOutOfRange;
    if (access == Access::Write && !FitsDevice()) return kMemMapCountOutOfRange;
    return kMemMapSuccess;
}

bool CMM_WiFiConfig::OnReadDone(TlvFrellIoMemMap*) {
    // The device keeps the name as it was sent, in double quotes; Write adds them again.
    std::string& name = networkName.value;
    // Cuts at the first NUL, then strips one surrounding quote pair: "Plant" followed by zero
    // bytes becomes Plant; the size check keeps a lone quote character.
    const std::size_t end = name.find('\0');
    if (end != std::string::npos) name.resize(end);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    // Kind comes from the cipher word alone; the key fields are then overwritten with asterisks:
    // 26 for WEP 128-bit, 10 for WEP 64-bit, 15 for WPA.
    encryptionKind = KindFromCipher(cipher.value);
    if (encryptionKind == kWep128) wepKeys[0].value.assign(26, '*');
    if (encryptionKind == kWep64) wepKeys[0].value.assign(10, '*');
    if (IsWpa(encryptionKind)) {
        wpaKey.value.assign(15, '*');
        keyIsText = true;
    }
    // WPA keys count as text, WEP keys as hex; with kind None keyIsText stays as it was.
    if (IsWep(encryptionKind)) keyIsText = false;
    // Any kind with a key marks it as a placeholder, so Write skips the key until SetKey.
    m_keyFromRead = encryptionKind != kNone;
    return false;
}

void CMM_WiFiConfig::SendText(MMFields& f, bool send, std::uint32_t at, std::uint16_t width,
                              const std::string& text, MMValue<std::string>& shown) {
    // m_sent is one buffer shared by every SendText call, filled just before its own field is laid
    // out; the shown value then takes m_sent's valid flag.
    const bool reached = send && f.Writing() && !f.Stopped();
    if (reached) m_sent.value = text;
    f.When(reached).String(at, width, "", m_sent, mm::Wr);
    if (reached) shown.valid = m_sent.valid;
}

void CMM_WiFiConfig::Layout(MMFields& f) {
    // Unit-wide settings at fixed addresses, the same for every index; the block fields below move
    // with the index.
    f.Bool(kEnableAddress, 4, "WLAN Enable", wlanEnable);
    f.Long(kLoggingAddress, "WLAN Logging", wlanLogging);
    f.Long(kReassociationAddress, "Rx Inactivity Reassociation Timeout (sec)",
           reassociationTimeout, mm::Rw, 300);

    const std::uint32_t p = BlockAddress(GetIndex());
    constexpr unsigned kIp = mm::Rw | mm::Ip4;
    f.Bool(p, 4, "Network In Use", blockInUse);
    f.Dword(p + 4, "IP Address", ipAddress, kIp);
    f.Dword(p + 8, "Subnet Mask", subnetMask, kIp);
    f.Dword(p + 12, "Primary Gateway", primaryGateway, kIp);
    f.Dword(p + 16, "Secondary Gateway", secondaryGateway, kIp);
    f.Dword(p + 20, "Primary DNS", primaryDns, kIp);
    f.Dword(p + 24, "Secondary DNS", secondaryDns, kIp);

    // Read as the device holds it; written in double quotes.
    constexpr unsigned kReadOnly = mm::Rd | mm::Cmp | mm::Cpy;
    f.String(p + kNameOffset, kNameBytes, "Network Name (SSID)", networkName, kReadOnly);
    // Sends(networkName) decides whether the name goes out; the text written is the quoted form.
    SendText(f, Sends(networkName), p + kNameOffset, kNameBytes, Quoted(networkName.value), networkName);

    // Words covered by the security table default to its None row; words 64 and 68 lie outside it
    // and default to -1.
    f.Long(p + 64, "Security Word 64", securityWord64, mm::Rw, -1);
    f.Long(p + 68, "Security Word 68", securityWord68, mm::Rw, -1);
    f.Long(p + 72, "Encryption Type", encryptionType, mm::Rw, -1);
    f.Long(p + 76, "Security Word 76", securityWord76, mm::Rw, 4);
    f.Long(p + 80, "Security Word 80", securityWord80, mm::Rw, -1);
    f.Long(p + 84, "Cipher", cipher, mm::Rw, -1);
    f.Long(p + 88, "Second Cipher", secondCipher, mm::Rw, -1);

    // Every key field is read with its own width.
    constexpr unsigned kKey = kReadOnly | mm::Secret;
    f.String(p + kWpaKeyOffset, kWpaKeyReadBytes, "Network Key", wpaKey, kKey);
    // WEP slot k sits at kWepKeyOffset + k × kWepKeyBytes; only slot 0 is labelled Network Key.
    for (std::uint32_t k = 0; k < wepKeys.size(); ++k) {
        f.String(p + kWepKeyOffset + kWepKeyBytes * k, kWepKeyBytes,
                 k == 0 ? MMLabel("Network Key") : MMLabel("WEP Key %d", static_cast<int>(k + 1)),
                 wepKeys[k], kKey);
    }
    // Write clears both key fields and sends the key in use, unless that is still a placeholder.
    const bool sendKeys = f.Writing() && EncryptionKnown() && !KeyIsPlaceholder();
    f.When(sendKeys).Dword(p + kWpaKeyOffset, "", m_marker, mm::Wr, kKeyClearMarker);
    f.When(sendKeys).Dword(p + kWepKeyOffset, "", m_marker, mm::Wr, kKeyClearMarker);
    // Only the first WEP slot ever receives a key here; the other slots are read but never
    // written.
    SendText(f, sendKeys && IsWep(encryptionKind), p + kWepKeyOffset, kWepKeyBytes,
             KeyForm(wepKeys[0].value), wepKeys[0]);
    SendText(f, sendKeys && IsWpa(encryptionKind), p + kWpaKeyOffset, kWpaKeyWriteBytes,
             KeyForm(wpaKey.value), wpaKey);

    f.Long(p + 304, "WEP Word", wepWord, mm::Rw, -1);
    f.Long(p + 308, "Word 308", word308, mm::Rw, -1);

    // Read and copied, but neither written nor compared.
    constexpr unsigned kInterface = mm::Rd | mm::Cpy | mm::Ip4;
    f.Dword(mmaddr::kEthernet1Ip, "ETHERNET 1 IP Address", ethernet1Ip, kInterface);
    f.Dword(mmaddr::kEthernet1Mask, "ETHERNET 1 Subnet Mask", ethernet1Mask, kInterface);
    f.Dword(mmaddr::kEthernet2Ip, "ETHERNET 2 IP Address", ethernet2Ip, kInterface);
    f.Dword(mmaddr::kEthernet2Mask, "ETHERNET 2 Subnet Mask", ethernet2Mask, kInterface);

    // Kind and text flag take part in compare and copy; the placeholder flag is copied but not
    // compared, so blocks differing only in it compare equal.
    f.Local("Encryption Kind", encryptionKind, mm::Cmp | mm::Cpy, kNone);
    f.Local("Key Is Text", keyIsText, mm::Cmp | mm::Cpy, true);
    f.Local("Key Is Placeholder", m_keyFromRead, mm::Cpy, false);
}
