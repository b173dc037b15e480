#pragma once
// The one road from the program to a device's memory map: a short-lived client object, opened
// once, used for a few block requests and closed by its destructor.
//
// Every request is an IEEE 1394 asynchronous block transaction (read-block or write-block
// request) on the 48-bit device address space whose upper 16 bits are 0xFFFF; addresses handled
// here are its lower 32 bits. Results are the codes of DeviceErrorText.h. A client is used by
// one thread at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceCommand.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/DeviceRoute.h"
#include "memmap/client/MemMapDeadline.h"
#include "memmap/client/MemMapPacket.h"
#include "memmap/client/TlvMemMapRecords.h"
#include "platform/SerialPort.h"

namespace platform {
class HostResolver;
}
class MemMapTransport;
class MemMapSocketTransport;
class MemMapSerialTransport;
class MemMapPassThroughTransport;

// The packet layout, its helpers and the road kinds are MemMapPacket's (TlvFrellIoMemMap::
// kMaxPieceBytes names the same constant).
class TlvFrellIoMemMap : public MemMapPacket {
public:
    // Fixed device addresses used by the client itself.
    static constexpr std::uint32_t kCommandWordAddress = mmaddr::kCommandWord;
    static constexpr std::uint32_t kPowerUpFlagAddress = mmaddr::kPowerUpFlag;

    TlvFrellIoMemMap();
    ~TlvFrellIoMemMap();
    TlvFrellIoMemMap(const TlvFrellIoMemMap&) = delete;
    TlvFrellIoMemMap& operator=(const TlvFrellIoMemMap&) = delete;

    // --- life cycle -------------------------------------------------------------------------
    // Every open first closes what the client holds, then starts the road; PollConnect (or
    // PollUntilConnected) completes it. The time-out given becomes the connect time-out; the
    // request time-out is left alone.
    //
    // A route to a device over TCP or UDP: 1 with the connect under way; -4 when the host does
    // not resolve or no socket can be made; the system error of a connect refused at once.
    int Open(const EthernetRoute& route, int timeoutMs, bool clearPowerUp);
    // A serial device on a COM port: COM port 0..255 (else -22) opens the route's device path,
    // or <devicePrefix><comPort - 1> when it names none, for 9-bit addressed frames to the device at the route's
    // address; -9 when the port cannot be opened or used (GetSerialPortError tells why).
    int Open(const SerialRoute& route, int timeoutMs, bool clearPowerUp);
    // A serial device behind a controller's serial port: the socket to the controller as for
    // Ethernet; completing the open also clears the controller's own power-up flag silently.
    int Open(const PassThroughRoute& route, int timeoutMs, bool clearPowerUp);

    // The same opens with their parts as arguments.
    int OpenEthernetTcp(const char* host, int port, int timeoutMs, bool clearPowerUp);
    int OpenEthernet(const char* host, int port, int timeoutMs, bool clearPowerUp, int socketType);
    int OpenSerial(int comPort, int address, int baud, int timeoutMs, bool clearPowerUp,
                   const std::string& devicePrefix = platform::kSerialDevicesStandard);
    // The serial open on a port device the caller opened.
    int OpenSerial(std::unique_ptr<platform::TermiosDevice> device, int address, int baud,
                   int timeoutMs, bool clearPowerUp);
    int OpenPassThrough(const char* host, int port, int controllerPort, int address, int baud,
                        bool twoWire, int timeoutMs, bool clearPowerUp, int socketType);
    // Why the last serial open could not use its port: an error number
    // (platform::kSerialErrorNoMarkSpaceParity for an adapter without mark/space parity) and a
    // sentence for the user; 0 and empty after a good open.
    int GetSerialPortError() const;
    const std::string& GetSerialPortProblem() const;
    // Why the last open could not use its road, for the user after the open's error text: the
    // serial port's device and the system's reason; empty when the open got that far or the road
    // is no serial port.
    std::string OpenProblem() const;

    // One step of completing an open; callers call it until it returns something other than
    // -7. A pending connect (socket and pass-through roads) is waited for up to 100
    // microseconds: -2 (socket closed) once the connect time-out has passed, the system error
    // of a failed connect (socket closed). Once connected, the pass-through road clears the
    // controller's power-up flag, and with the clear flag of the open the device's own
    // (ClearPowerUpFlag under the connect time-out); the first failing request's result.
    int PollConnect();
    // Completes an open: PollConnect until it returns something other than -7, each pending
    // wait lasting what is left of the connect time-out.
    int PollUntilConnected();
    // A device that has just restarted waits with its power-up flag set until command 1 clears
    // it: reads the flag and, when set, sends the command. The first failing request's result,
    // else 1; wasSet (when given) tells whether the flag was set.
    int ClearPowerUpFlag(bool* wasSet = nullptr);
    // Closes the road. Always 1.
    int Close();
    // Sets the request time-out: the one deadline of a block call, over all its pieces (on the
    // pass-through road, of each request to the controller).
    int SetTimeout(std::uint32_t ms);
    // With the latch on, the first request that goes without an answer (a connection-loss result,
    // IsMemMapConnectionLoss) closes the road, and every later request of this opening ends at
    // once with that request's result instead of waiting a time-out of its own: a sequence of
    // requests to a device that went away ends within one time-out. The next open clears it.
    void SetEndAfterLostRequest(bool on) { m_endAfterLost = on; }
    // The result of the request that tripped the latch; 0 while none did.
    int GetLostResult() const { return m_lostResult; }

    // --- blocks -----------------------------------------------------------------------------
    int ReadBlock(std::uint32_t address, std::uint16_t length, void* buffer);
    int WriteBlock(std::uint32_t address, std::uint16_t length, const void* data);

    // --- values (one block request each) ----------------------------------------------------
    int ReadQuadlet(std::uint32_t address, std::uint32_t* value);
    int WriteQuadlet(std::uint32_t address, std::uint32_t value);
    int ReadFloat(std::uint32_t address, float* value);
    int WriteFloat(std::uint32_t address, float value);
    // One 8-byte block, the first quadlet at the lower address.
    int ReadTwoQuadlets(std::uint32_t address, std::uint32_t* first, std::uint32_t* second);
    int WriteTwoQuadlets(std::uint32_t address, std::uint32_t first, std::uint32_t second);

    // count quadlets in one block; -11 for a count of 0 or above 16383; values are converted
    // only on success.
    int ReadQuadletArray(std::uint32_t address, std::uint16_t count, std::int32_t* values);
    int WriteQuadletArray(std::uint32_t address, std::uint16_t count, const std::int32_t* values);
    int ReadFloatArray(std::uint32_t address, std::uint16_t count, float* values);
    int WriteFloatArray(std::uint32_t address, std::uint16_t count, const float* values);

    // 64 floats in one 256-byte block.
    int ReadBankFloats(std::uint32_t address, std::span<float, 64> values);
    int WriteBankFloats(std::uint32_t address, std::span<const float, 64> values);

    // Writes the command to the device command word.
    int SendCommand(DeviceCommand command);
    // Non-zero while the device waits for a power-up clear after a restart.
    int ReadPowerUpClearFlag(std::uint32_t* flag);

    // --- packets ----------------------------------------------------------------------------
    // Advances the transaction label (1..63, 0, 1, ...) and returns it; runs before every request.
    std::uint8_t NextTransactionLabel();

    // --- state ------------------------------------------------------------------------------
    int GetSocket() const;
    int GetSocketType() const;
    int GetSerialHandle() const;
    int GetTransportKind() const { return m_transportKind; }
    std::uint32_t GetRequestTimeout() const { return m_requestTimeoutMs; }
    std::uint32_t GetConnectTimeout() const { return m_connectTimeoutMs; }
    std::uint8_t GetTransactionLabel() const { return m_transactionLabel; }
    bool GetClearPowerUp() const { return m_clearPowerUp; }

    // Name resolution used by the opens; null restores the system resolver. The resolver must
    // outlive the client's opens.
    void SetResolver(platform::HostResolver* resolver);

    // The stop request of whoever wants the answers (a window's job, ended when the window
    // closes); empty: none. Once it is asked for, no further request goes out and a wait under
    // way (a connect or an answer) ends within MemMapDeadline::kStopLook, as a time-out of the
    // road: nothing is left to wait for a device nobody listens to any more. Called from the
    // client's own thread.
    void SetStopRequest(MemMapDeadline::StopRequest stop) { m_stop = std::move(stop); }
    bool StopRequested() const { return m_stop && m_stop(); }
    // The deadline of one call from now, ended early by the stop request.
    MemMapDeadline RequestDeadline(std::uint32_t ms) const { return MemMapDeadline::After(ms, &m_stop); }

    // ==== typed area accessors (defined in TlvFrellIoMemMapAccessors.cpp) ====================
    // Each member reads or writes one fixed piece of a device memory-map area with one or a few
    // block requests, issued in the order listed; the first failing request ends it with its
    // code, else 1. Readers fill their outputs only when every request succeeded; writers
    // encode their arguments big-endian first. n is the caller's instance index (point, module,
    // event, entry), not checked unless stated; m and c are a module and a channel (point
    // m * 64 + c of the 4096-point layout); b is a point 0..63 of a high-density module.
    // Array arguments are spans whose size is checked (-11 when too small).

    // Status and status write areas.
    int ReadStatusWord0C(std::uint32_t* value);                         // 0xF030000C
    int ReadBootpAlwaysFlag(std::uint32_t* value);                      // 0xF0300048
    int ReadTemperatureUnits(std::uint32_t* value);                     // 0xF030004C, 1 = F
    int ReadWatchdogTime(std::uint32_t* ms);                            // 0xF0300054
    int ReadVersionInfo(TlvVersionInfo* info);                          // 32 bytes at 0xF0300000
    int ReadUnitInfo(TlvUnitInfo* info);                                // 44 bytes at 0xF0300000
    int ReadUnitInfoAndDescription(TlvUnitInfo* info, std::string* description);  // + 32 at 0xF0300080
    int ReadEthernet1Settings(TlvEthernetSettings* settings);           // 64 bytes at 0xF0300000
    int ReadNetworkStatus(TlvNetworkStatus* status);                    // 124 bytes at 0xF0300000
    int ReadStatusWriteWords(std::span<std::int32_t, 20> words);        // 0xF0380004
    int WriteStatusWriteWords(std::span<const std::int32_t, 20> words);
    int WriteBootpAlwaysFlag(std::uint32_t value);                      // 0xF0380004
    int WriteTemperatureUnits(std::uint32_t value);                     // 0xF0380008
    int WriteWatchdogTime(std::uint32_t ms);                            // 0xF0380010, 0 = off
    int ReadDateTimeText(std::string* text);                            // 23 bytes at 0xF0350000
    int WriteDateTimeText(std::string_view text);                       // first 23 bytes, zero-padded

    // Serial module ports: 16 bytes at 0xF03A8000 + 16n and the quadlet at 0xF03A8200 + 16n.
    int ReadSerialModulePort(int n, TlvSerialModulePort* port);
    // 9 bytes at 0xF03A8004 + 16n (baud rate, then bytes[0..2] to +8..+10 and bytes[3] to +12),
    // then the end-of-message quadlet.
    int WriteSerialModulePort(int n, std::uint32_t baudRate, std::array<std::uint8_t, 4> bytes,
                              std::uint32_t endOfMessage);

    // Points in the 64-point layout: record 0xF0C00000 + 64n.
    int ReadModuleType64(int n, std::uint32_t* type);                   // +0x00
    int WritePointType64(int n, std::uint32_t type);                    // +0x04
    int ReadPointConfig64(int n, TlvPointConfigRecord* record);         // 64 bytes, 16-byte name
    int ReadPointConfigShort64(int n, TlvPointConfigRecord* record);    // 44 bytes, no filter, no name
    int ReadPointConfigAndCalibration64(int n, TlvPointConfigRecord* record, float* first,
                                        float* second);                 // + 8 at 0xF0C01000 + 8n
    int WritePointConfig64(const TlvPointConfigRecord& record);         // +0x04, +0x20, +0x30
    int WritePointConfigAndCalibration64(const TlvPointConfigRecord& record, float first,
                                         float second);
    int WritePointSettings64(int n, std::uint32_t type, std::uint32_t feature, float offset,
                             float gain, float upper, float lower, float watchdogValue,
                             bool watchdogEnabled);                     // +0x04 (24), +0x24 (8)
    int WritePointTypeAndFeature64(int n, std::uint32_t type, std::uint32_t feature);
    int WritePointTypeAndScaling64(int n, std::uint32_t type, float offset, float gain,
                                   float upper, float lower);           // feature word 0
    int WritePointWatchdog64(int n, float value, bool enabled);         // +0x24, 8 bytes
    int ReadPointFloats64(int n, float* first, float* second);          // 0xF0C01000 + 8n
    int WritePointFloats64(int n, float first, float second);
    int ReadDigitalPointArea(int n, std::span<std::uint32_t, 5> values);  // 0xF0800000 + 64n
    int ReadDigitalPointState(int n, std::uint32_t* value);
    int ReadDigitalOnLatch(int n, std::uint32_t* value);
    int ReadDigitalOffLatch(int n, std::uint32_t* value);
    int ReadDigitalCounterActive(int n, std::uint32_t* value);
    int ReadDigitalCounterData(int n, std::uint32_t* value);
    int WriteDigitalPointState64(int n, bool on);       // 1 to 0xF0900000 + 64n (on) or + 4
    int WriteDigitalCounterControl64(int n, bool on);   // 1 to 0xF0900008 + 64n (on) or + 0x0C
    int ReadAnalogPointArea64(int n, TlvAnalogPointValues* values);     // 0xF0A00000 + 64n, 16
    int ReadAnalogValue64(int n, float* value);
    int ReadAnalogCounts64(int n, float* value);
    int ReadAnalogMinimum64(int n, float* value);
    int ReadAnalogMaximum64(int n, float* value);
    int ReadTpoPeriod64(int n, float* period);                          // 0xF0B0000C + 64n
    int WriteAnalogWriteFloat00(int n, float value);                    // 0xF0B00000 + 64n
    int WriteAnalogWriteFloat04(int n, float value);
    int WriteTpoPeriod64(int n, float period);
    int CalculateOffset64(int n, float* offset);                        // 0xF0E00000 + 4n
    int CalculateGain64(int n, float* gain);                            // 0xF0E00100 + 4n
    int ReadClearAreaWord00(int n, std::uint32_t* value);               // 0xF0F00000 + 4n
    int ReadClearAreaWord100(int n, std::uint32_t* value);
    int ReadClearAreaWord200(int n, std::uint32_t* value);
    int ReadClearAreaFloat00(int n, float* value);                      // 0xF0F80000 + 4n
    int ReadClearAreaFloat100(int n, float* value);

    // Digital and analog banks.
    int ReadDigitalBankArea(std::span<std::uint32_t, 8> values);        // 32 bytes at 0xF0400000
    int ReadDigitalBankStates(std::uint64_t* mask);
    int ReadDigitalBankOnLatches(std::uint64_t* mask);
    int ReadDigitalBankOffLatches(std::uint64_t* mask);
    int ReadDigitalBankActiveCounters(std::uint64_t* mask);
    int WriteDigitalBankMask00(std::uint64_t mask);                     // 0xF0500000
    int WriteDigitalBankMask08(std::uint64_t mask);
    int WriteDigitalBankMask10(std::uint64_t mask);
    int WriteDigitalBankMask18(std::uint64_t mask);
    // 16 bytes at 0xF0500000: (value AND mask) to turn on, (mask AND NOT value) to turn off.
    int WriteDigitalBankMasked(std::uint32_t valueHigh, std::uint32_t valueLow,
                               std::uint32_t maskHigh, std::uint32_t maskLow);
    int ReadAnalogBankArea(std::span<float, 256> values);               // 1024 bytes at 0xF0600000
    int ReadAnalogBankValues(std::span<float, 64> values);
    int ReadAnalogBankCounts(std::span<float, 64> values);
    int ReadAnalogBankMinima(std::span<float, 64> values);
    int ReadAnalogBankMaxima(std::span<float, 64> values);
    int WriteAnalogBankArea0(std::span<const float, 64> values);        // 0xF0700000
    int WriteAnalogBankArea1(std::span<const float, 64> values);        // 0xF0700100

    // High-density digital modules; -1 for a point b outside 0..63. The first quadlet of a mask
    // pair holds points 32..63, the second 0..31. Outputs: the quadlet AND 1 << (b % 32).
    int ReadHddPointState(int m, int b, std::uint32_t* bit);
    int ReadHddOnLatch(int m, int b, std::uint32_t* bit);
    int ReadHddOffLatch(int m, int b, std::uint32_t* bit);
    int ReadHddCounter(int m, int b, std::uint32_t* value);             // 0xF1809000 + 256m + 4b
    int ReadHddCounterAlt(int m, int b, std::uint32_t* value);          // 0xF180B000 + 256m + 4b
    int WriteHddPoint(int m, int b, bool on);
    // The latch read, then (only when it succeeded) the bit written to the clear word.
    int ReadAndClearHddOnLatch(int m, int b, std::uint32_t* bit);
    int ReadAndClearHddOffLatch(int m, int b, std::uint32_t* bit);

    // Points of the 4096-point layout by module and channel: record 0xF0100000 + 192p.
    int ReadModuleTypeAt(int m, int c, std::uint32_t* type);
    int WritePointTypeAt(int m, int c, std::uint32_t type);
    int ReadPointConfigAt(int m, int c, TlvPointConfigRecord* record);  // 192 bytes, 51-byte name
    int WritePointConfigAt(int m, int c, const TlvPointConfigRecord& record);  // 24, 12, 50 bytes
    int ReadPointOffsetAt(int m, int c, float* offset);
    int ReadPointGainAt(int m, int c, float* gain);
    int WritePointOffsetAt(int m, int c, float offset);
    int WritePointGainAt(int m, int c, float gain);
    int WritePointFilterWeightAt(int m, int c, float weight);
    int WritePointScaledUnitsAt(int m, int c, float upper, float lower);
    int WritePointWatchdogAt(int m, int c, float value, bool enabled);
    int WritePointNameAt(int m, int c, std::string_view name);  // nothing for an empty name
    int ReadPointFloatsB8At(int m, int c, float* first, float* second);
    int WritePointFloatsB8At(int m, int c, float first, float second);
    int ReadDigitalPointAreaAt(int m, int c, std::span<std::uint32_t, 5> values);  // 0xF1808000 + 64p
    int ReadAnalogPointAreaAt(int m, int c, TlvAnalogPointValues* values);        // 0xF0260000 + 64p
    int ReadTpoPeriodAt(int m, int c, float* period);                             // 0xF02A000C + 64p
    int CalculateOffsetAt(int m, int c, float* offset);                           // 0xF01C0000 + 8p
    int CalculateGainAt(int m, int c, float* gain);                               // 0xF01C0004 + 8p

    // Configuration records written whole.
    int WriteDigitalEvent(int n, std::span<const std::uint32_t, 16> words);  // 0xF0D00000 + 64n
    int WriteAlarmEvent(int n, std::span<const std::uint32_t, 26> words);    // 0xF1100000 + 128n
    int WriteSerialEvent(const TlvSerialEventRecord& record);               // 0xF1540000 + 116n
    // 68 bytes at 0xF0D40000 + 128n, then 8 bytes at 0xF0D40048 + 128n.
    int WriteTimerEvent(int n, std::span<const std::uint32_t, 17> words,
                        std::span<const std::uint32_t, 2> tail);
    // 52 bytes at 0xF1200000 + 192n, then 134 bytes at 0xF1200038 + 192n.
    int WriteEventMessage(int n, std::span<const std::uint8_t, 52> head,
                          std::span<const std::uint8_t, 134> tail);
    int WritePidConfigBlock(int n, std::span<const std::uint32_t, 19> words);  // 0xF2100010 + 64n
    // 544 bytes at 0xF1000000, each quadlet in host order, stored from record[1] on.
    int ReadQuadletBlockF1000000(std::span<std::uint32_t, 137> record);

    // Digital output features: five quadlets at 0xF08C4000 + 48 * entry, three at + 0x1C.
    int WriteDigitalOutputFeatureArea(int entry, std::span<const std::uint32_t, 8> values);
    int ReadDigitalOutputFeatureArea(int entry, TlvDigitalOutputFeature* feature);

    // Streaming: the six quadlets at 0xF03FFFC4 are mirror flag, address, size, streaming flag,
    // interval and port; both members take them in the order streaming flag, interval, port,
    // mirror flag, address, size.
    int ReadStreamSettings(std::uint32_t* streaming, std::uint32_t* interval, std::uint32_t* port,
                           std::uint32_t* mirror, std::uint32_t* address, std::uint32_t* size);
    int WriteStreamSettings(std::uint32_t streaming, std::uint32_t interval, std::uint32_t port,
                            std::uint32_t mirror, std::uint32_t address, std::uint32_t size);
    int ReadStreamTarget(int n, std::uint32_t* address);                // 0xF03FFFDC + 4n
    // The dotted text's four numbers packed high byte first; -1 for a text that is not four
    // numbers 0..255 separated by dots (nothing sent).
    int WriteStreamTarget(int n, std::string_view dotted);

    // Scratch pad.
    int ReadScratchPadBits(std::uint64_t* bits);                        // 0xF0D80000
    int WriteScratchPadBits(std::uint64_t bits);
    int WriteScratchPadBitMasks(std::uint32_t onHigh, std::uint32_t onLow, std::uint32_t offHigh,
                                std::uint32_t offLow);                  // 16 bytes at 0xF0D80400
    // Elements 0..1023 at 0xF0D81000 (floats 0xF0D82000), 1024..10239 at 0xF0DA0000 (floats
    // 0xF0DC0000), one array request per region touched. first 0..10239 else -12; count
    // 1..10240 - first else -11. Readers fill values from index 0; writers take element i from
    // values[i] (the element's own number).
    int ReadScratchPadIntegers(int first, int count, std::span<std::int32_t> values);
    int WriteScratchPadIntegers(int first, int count, std::span<const std::int32_t> values);
    int ReadScratchPadFloats(int first, int count, std::span<float> values);
    int WriteScratchPadFloats(int first, int count, std::span<const float> values);
    // 130-byte slots at 0xF0D83000 + 130 * first; count cut to 8; one block call of 130 * count
    // bytes (the transport cuts it into pieces of at most 1024).
    int ReadScratchPadStrings(int first, int count, std::span<TlvScratchPadStringSlot> records);
    int WriteScratchPadStrings(int first, int count, std::span<const TlvScratchPadStringSlot> records);
    // 0xF0DE0000 + 8 * first; first 0..1023 else -12; count 1..1024 - first else -11; one array
    // request of 2 * count quadlets, high word first; values from index 0 both ways.
    int ReadScratchPad64BitIntegers(int first, int count, std::span<std::int64_t> values);
    int WriteScratchPad64BitIntegers(int first, int count, std::span<const std::int64_t> values);
    // count 20-byte samples at 0xF3020000 + 20 * first, in requests of at most 50 samples;
    // nothing is stored unless every request succeeded. -12 for a negative first.
    int ReadDataLogSamples(int first, int count, std::span<TlvDataLogSample> records);

protected:
    // Shared by the accessors of both point layouts and the point-layout client: a point
    // configuration record read from its device address (recordBytes 64 or 192, nameBytes 16 or
    // 51), written as its three pieces (the name as nameBytes bytes, cut to maxChars
    // characters), and a name written as at most maxChars characters and a zero.
    int ReadPointConfigRecord(std::uint32_t address, std::uint16_t recordBytes,
                              std::uint16_t nameBytes, TlvPointConfigRecord* record);
    int WritePointConfigRecord(std::uint32_t address, std::uint16_t nameBytes,
                               std::size_t maxChars, const TlvPointConfigRecord& record);
    int WritePointNameField(std::uint32_t address, std::size_t maxChars, std::string_view name);
    int ReadFloatPair(std::uint32_t address, float* first, float* second);
    int WriteFloatPair(std::uint32_t address, float first, float second);
    int ReadAnalogValuesBlock(std::uint32_t address, std::uint16_t bytes,
                              TlvAnalogPointValues* values);
    int ReadQuadletsInto(std::uint32_t address, std::span<std::uint32_t> values);

private:
    // The latch of SetEndAfterLostRequest: passes the result through.
    int NoteLoss(int result);
    friend class TlvFrellIoMemMapTestAccess;
    friend class MemMapPassThroughTransport;

    // The road of the transport kind; null for an unknown kind.
    MemMapTransport* ActiveTransport() const;
    // The piece engine of every road: a block as requests of at most the road's piece size,
    // each with the next label, all by one deadline (on roads whose pieces share it); the
    // road's time-out result once it has passed before a piece. A read fills the caller's
    // buffer only once every piece arrived.
    int RunPieces(MemMapTransport& road, std::uint32_t address, std::uint16_t length,
                  bool isRead, std::uint8_t* readBuffer, const std::uint8_t* writeData,
                  const MemMapDeadline& deadline);
    int ReadBlockOn(MemMapTransport& road, std::uint32_t address, std::uint16_t length,
                    void* buffer, const MemMapDeadline& deadline);
    int WriteBlockOn(MemMapTransport& road, std::uint32_t address, std::uint16_t length,
                     const void* data, const MemMapDeadline& deadline);
    // ClearPowerUpFlag on a given road, each request under the request time-out.
    int ClearPowerUpFlagOn(MemMapTransport& road, bool* wasSet);
    // Starts a socket open for the socket and pass-through roads.
    int StartSocket(const EthernetRoute& route, int timeoutMs);
    // PollConnect with a pending connect waited for up to `waitNs` nanoseconds.
    int PollConnectFor(long long waitNs);
    int CloseSocket();

    // Fields, in the order of the device client's data model; the roads hold the socket and
    // the serial port with their settings.
    int m_transportKind = kTransportSocket;
    std::uint32_t m_requestTimeoutMs = 1000;   // deadline of one block read or write call
    std::uint32_t m_connectTimeoutMs = 0;      // how long a pending connect may take
    std::uint32_t m_connectStartTick = 0;      // tick at which the connect was started
    bool m_clearPowerUp = false;               // completing the open clears the power-up flag
    std::uint8_t m_transactionLabel = 0;       // label of the last request, 0..63
    bool m_endAfterLost = false;
    int m_lostResult = 0;

    // Beyond the data model: whether the socket connect still has to be completed (and, on
    // the pass-through road, the controller's flag cleared); the resolver behind the opens;
    // the roads, by transport kind.
    bool m_connectPending = false;
    platform::HostResolver* m_resolver = nullptr;
    MemMapDeadline::StopRequest m_stop;
    std::unique_ptr<MemMapSocketTransport> m_socket;
    std::unique_ptr<MemMapSerialTransport> m_serial;
    std::unique_ptr<MemMapPassThroughTransport> m_passThrough;
};
