/*
 * Builds the 16-byte headers of read-block and write-block requests and reads back the fields of
 * their responses, using the byte positions that TcodeOf, LabelOf and RcodeOf in MemMapPacket.h
 * expect. A write request's data follows its header. A response is parsed only after its
 * transaction code is checked, and any output pointer left null is skipped.
 */
#include "memmap/client/MemMapPacket.h"

#include <cstring>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceErrorText.h"

namespace {

// Only the low six bits of the label are kept, shifted into the top of byte 2: label 70 becomes 6
// and is stored as 24, and LabelOf reads 6 back. The transaction code goes into the high nibble of
// byte 3.
void BuildHeader(std::uint8_t* packet, int label, std::uint8_t tcode, std::uint32_t address,
                 std::uint16_t length) {
    packet[0] = 0;
    packet[1] = 0;
    packet[2] = static_cast<std::uint8_t>((label & 0x3F) << 2);
    packet[3] = static_cast<std::uint8_t>(tcode << 4);
    packet[4] = 0;
    packet[5] = 0;
    packet[6] = 0xFF;
    packet[7] = 0xFF;
    StoreBigEndian32(packet + 8, address);
    StoreBigEndian16(packet + 12, length);
    packet[14] = 0;
    packet[15] = 0;
}

}  // namespace

void MemMapPacket::BuildReadBlockRequest(std::uint8_t* packet, int label, std::uint32_t address,
                                         std::uint16_t length) {
    BuildHeader(packet, label, kTcodeReadBlockRequest, address, length);
}

void MemMapPacket::BuildWriteBlockRequest(std::uint8_t* packet, int label, std::uint32_t address,
                                          std::uint16_t length, const void* data) {
    BuildHeader(packet, label, kTcodeWriteBlockRequest, address, length);
    // The packet must have room for kRequestHeaderBytes plus length bytes; a zero length copies
    // nothing.
    if (length > 0) std::memcpy(packet + kRequestHeaderBytes, data, length);
}

int MemMapPacket::ParseReadBlockResponse(const std::uint8_t* packet, std::uint8_t* label,
                                         std::uint8_t* rcode, std::uint16_t* length, void* data) {
    if (TcodeOf(packet) != kTcodeReadBlockResponse) return kMemMapWrongReadResponse;
    if (label) *label = LabelOf(packet);
    if (rcode) *rcode = RcodeOf(packet);
    if (length) {
        *length = LoadBigEndian16(packet + 12);
        if (data && *length > 0) std::memcpy(data, packet + kReadResponseHeaderBytes, *length);
    }
    return kMemMapSuccess;
}

int MemMapPacket::ParseWriteResponse(const std::uint8_t* packet, std::uint8_t* label,
                                     std::uint8_t* rcode) {
    if (TcodeOf(packet) != kTcodeWriteResponse) return kMemMapWrongWriteResponse;
    if (label) *label = LabelOf(packet);
    if (rcode) *rcode = RcodeOf(packet);
    return kMemMapSuccess;
}
