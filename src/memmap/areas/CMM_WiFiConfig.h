#pragma once
// The wireless LAN configuration of a device: three global WLAN words and one of up to six
// network blocks (an SSID with its IP settings and security), chosen by the instance index.
//
// Network keys are device secrets: kept as fields, never logged. After a Read the key in use is
// replaced by an asterisk placeholder, so the dialog has the user enter it again. A Write never
// sends a placeholder: while the key in use still holds what the last Read put there, Write
// leaves both key fields of the device alone (neither the clearing marker nor a key goes out),
// so the device keeps its key. That is a state, not a test of the key's characters: only SetKey
// (a key typed anew, stars included) lifts it.
//
// The device takes the SSID and a text key enclosed in double quotes; Write refuses (with -11,
// before any request) a name longer than 32 characters or a key whose quoted form does not fit
// its field, instead of sending a text that lost its closing quote.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_WiFiConfig : public CMM_Base {
public:
    static constexpr int kBlocks = 6;
    static constexpr std::uint32_t kEnableAddress = 0xF8000000;
    static constexpr std::uint32_t kLoggingAddress = 0xF8000004;
    static constexpr std::uint32_t kReassociationAddress = 0xF8000008;
    static constexpr std::uint32_t kBlockBase = 0xF7004000;
    static constexpr std::uint32_t kBlockStride = 0x400;
    static constexpr std::uint32_t kNameOffset = 28;
    static constexpr std::uint32_t kWpaKeyOffset = 92;
    static constexpr std::uint32_t kWepKeyOffset = 160;  // + 36 * k
    static constexpr std::uint16_t kNameBytes = 34;
    static constexpr std::size_t kMaxSsidLength = 32;
    static constexpr std::uint16_t kWpaKeyReadBytes = 66;
    static constexpr std::uint16_t kWpaKeyWriteBytes = 64;
    static constexpr std::uint16_t kWepKeyBytes = 36;
    // Written at the start of both key fields before a new key.
    static constexpr std::uint32_t kKeyClearMarker = 0xFF000000;

    enum EncryptionKind : std::int32_t { kNone, kWep64, kWep128, kWpaTkip, kWpa2Aes, kKindCount };

    MMValue<bool> wlanEnable;
    MMValue<std::int32_t> wlanLogging;  // 0 .. 2, see LoggingText
    MMValue<std::int32_t> reassociationTimeout;
    MMValue<bool> blockInUse;
    MMValue<std::uint32_t> ipAddress;
    MMValue<std::uint32_t> subnetMask;
    MMValue<std::uint32_t> primaryGateway;
    MMValue<std::uint32_t> secondaryGateway;
    MMValue<std::uint32_t> primaryDns;
    MMValue<std::uint32_t> secondaryDns;
    MMValue<std::string> networkName;  // without the quotes the device is given (Read strips one pair)
    // The security words at offsets 64 .. 88; see SetEncryptionKind.
    MMValue<std::int32_t> securityWord64;
    MMValue<std::int32_t> securityWord68;
    MMValue<std::int32_t> encryptionType;  // offset 72: 1 WPA, 2 WPA2, -1 otherwise
    MMValue<std::int32_t> securityWord76;
    MMValue<std::int32_t> securityWord80;
    MMValue<std::int32_t> cipher;        // 2 WEP 64-bit, 4 WEP 128-bit, 8 TKIP, 16 AES, -1 none
    MMValue<std::int32_t> secondCipher;  // same values
    MMValue<std::string> wpaKey;
    std::array<MMValue<std::string>, 4> wepKeys;
    MMValue<std::int32_t> wepWord;  // offset 304: 0 for WEP, -1 otherwise
    MMValue<std::int32_t> word308;
    // Interface words read for the dialog's address check; never written or compared.
    MMValue<std::uint32_t> ethernet1Ip;
    MMValue<std::uint32_t> ethernet1Mask;
    MMValue<std::uint32_t> ethernet2Ip;
    MMValue<std::uint32_t> ethernet2Mask;
    // 0 .. 4 (EncryptionKind): which key Write sends.
    std::int32_t encryptionKind = kNone;
    // true: the key is a text, sent in double quotes; false: hexadecimal, sent as it stands.
    bool keyIsText = true;

    // count: the network blocks of the feature (maximum index count - 1); index 0.
    explicit CMM_WiFiConfig(int count);
    // The index is taken only when it lies below count (unsigned); otherwise it stays -1.
    CMM_WiFiConfig(int index, int count);
    CMM_WiFiConfig(const CMM_WiFiConfig& other);
    CMM_WiFiConfig& operator=(const CMM_WiFiConfig& other);

    // Every value but the four interface words; the encryption kind and the key-is-text flag
    // included.
    bool Compare(const CMM_WiFiConfig& other) const { return CompareFields(other); }
    // The whole base state (maximum index included), every value and the placeholder state.
    void Copy(const CMM_WiFiConfig& other);
    bool operator==(const CMM_WiFiConfig& other) const { return Compare(other); }
    bool operator!=(const CMM_WiFiConfig& other) const { return !Compare(other); }

    // The first byte of network block `index` (meaningful for 0 .. 5).
    static std::uint32_t BlockAddress(std::int32_t index) {
        return kBlockBase + kBlockStride * static_cast<std::uint32_t>(index);
    }

    // The key in use still holds the placeholder the last Read put there.
    bool KeyIsPlaceholder() const;
    // The key in use (WPA or first WEP key) becomes key, which Write then sends; nothing for
    // the kind "None".
    void SetKey(const std::string& key);
    // Sets the encryption kind and the security words that go with it (offsets 72, 76, 80, 84,
    // 88 and 304); false and no change for a kind outside 0 .. 4.
    bool SetEncryptionKind(std::int32_t kind);
    // The same for a kind the user chose: the cipher and the words that go with it count as
    // answered, so a write that sends only answered words (SetWritesAnsweredOnly) sends them.
    bool ChooseEncryptionKind(std::int32_t kind);
    // The encryption kind stands for what the device holds: its cipher word was read or chosen.
    // Without it the kind is a default, and neither the security words derived from it nor the
    // key fields may be written by a write that sends only answered words.
    bool EncryptionKnown() const { return !WritesAnsweredOnly() || cipher.valid; }

    // The kind of a cipher code: 16 gives 4, 8 gives 3, 4 gives 2, 2 gives 1, any other 0.
    static std::int32_t KindFromCipher(std::int32_t cipherCode);
    // "None", "WEP  (64-bit)", "WEP  (128-bit)", "WPA  (TKIP)", "WPA2 (AES)"; "" otherwise.
    static const char* EncryptionKindText(std::int32_t kind);
    // "Logging Disabled", "Log Errors and Warnings", "Log Debug Information"; "" otherwise.
    static const char* LoggingText(std::int32_t logging);

protected:
    // Read and Write: -1 without a request when the index does not address one of the six
    // blocks; Write also -11 without a request when the name or the key does not fit (see the
    // top).
    int MayAccess(Access access) const override;
    void Layout(MMFields& f) override;
    bool OnReadDone(TlvFrellIoMemMap* client) override;

private:
    bool BlockInRange() const {
        return static_cast<std::uint32_t>(GetIndex()) < static_cast<std::uint32_t>(kBlocks);
    }
    const MMValue<std::string>* KeyInUse() const;
    std::string KeyForm(const std::string& key) const;
    bool FitsDevice() const;
    // Whether a write sends the text for shown (a write of answered words only: when shown was
    // read or given).
    bool Sends(const MMValue<std::string>& shown) const { return !WritesAnsweredOnly() || shown.valid; }
    // On Write (when send holds) sends text to [at, at + width) in place of `shown`, which then
    // takes the write's valid flag.
    void SendText(MMFields& f, bool send, std::uint32_t at, std::uint16_t width,
                  const std::string& text, MMValue<std::string>& shown);

    bool m_keyFromRead = false;       // the last Read put a placeholder into the key in use
    MMValue<std::string> m_sent;      // a text as it goes to the device
    MMValue<std::uint32_t> m_marker;  // kKeyClearMarker
};
