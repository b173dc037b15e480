#pragma once
// The packets of the memory-map protocol (IEEE 1394 asynchronous read-block and write-block
// transactions) and the kinds of road that carry them: what the client and its transports share,
// so that a transport needs the packet layout only, not the client.

#include <cstdint>

struct MemMapPacket {
    // Transport kinds.
    static constexpr int kTransportSocket = 0;
    static constexpr int kTransportSerial = 1;
    static constexpr int kTransportPassThrough = 2;

    // Socket types.
    static constexpr int kSocketStream = 1;    // TCP
    static constexpr int kSocketDatagram = 2;  // UDP

    // Packet layout.
    static constexpr int kRequestHeaderBytes = 16;
    static constexpr int kWriteResponseBytes = 12;
    static constexpr int kReadResponseHeaderBytes = 16;
    static constexpr int kMaxPieceBytes = 1024;
    static constexpr std::uint8_t kTcodeWriteBlockRequest = 1;
    static constexpr std::uint8_t kTcodeWriteResponse = 2;
    static constexpr std::uint8_t kTcodeReadBlockRequest = 5;
    static constexpr std::uint8_t kTcodeReadBlockResponse = 7;

    // A read-block request: 16 bytes.
    static void BuildReadBlockRequest(std::uint8_t* packet, int label, std::uint32_t address,
                                      std::uint16_t length);
    // A write-block request: the 16-byte header, then length data bytes.
    static void BuildWriteBlockRequest(std::uint8_t* packet, int label, std::uint32_t address,
                                       std::uint16_t length, const void* data);
    // -19 unless the transaction code is 7. With length given, stores the response's data
    // length and copies that many bytes from offset 16 to data: the caller vouches that the
    // packet holds them and that data has room for them (the transports check both first).
    static int ParseReadBlockResponse(const std::uint8_t* packet, std::uint8_t* label,
                                      std::uint8_t* rcode, std::uint16_t* length, void* data);
    // -1 unless the transaction code is 2.
    static int ParseWriteResponse(const std::uint8_t* packet, std::uint8_t* label,
                                  std::uint8_t* rcode);
    // Fields of a response header (at least its first 7 bytes).
    static constexpr std::uint8_t TcodeOf(const std::uint8_t* packet) { return packet[3] >> 4; }
    static constexpr std::uint8_t LabelOf(const std::uint8_t* packet) { return packet[2] >> 2; }
    static constexpr std::uint8_t RcodeOf(const std::uint8_t* packet) { return packet[6] >> 4; }
};
