// The datagrams the device locator hears while it searches: the first eight input bytes are the
// set of labels sent (bit n for label n), the rest is the datagram. Only a complete read-block
// response with a sent label, no error code and exactly 64 data bytes becomes a device.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "tools/engine/TlvDeviceLocator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::uint64_t labels = 0;
    for (int i = 0; i < 8; ++i) labels = labels << 8 | data[i];
    const std::uint8_t* packet = data + 8;
    const std::size_t bytes = size - 8;
    TlvLocatedDevice device;
    if (!TlvDeviceLocator::DecodeReply(packet, bytes, labels, 0x7F000002u, &device)) return 0;
    FUZZ_CHECK(bytes == TlvFrellIoMemMap::kReadResponseHeaderBytes + TlvDeviceLocator::kReplyDataBytes);
    FUZZ_CHECK(TlvFrellIoMemMap::TcodeOf(packet) == TlvFrellIoMemMap::kTcodeReadBlockResponse);
    FUZZ_CHECK((labels >> TlvFrellIoMemMap::LabelOf(packet) & 1u) != 0);
    FUZZ_CHECK(TlvFrellIoMemMap::RcodeOf(packet) == 0);
    FUZZ_CHECK(std::memcmp(device.mac.data(), packet + 16 + 0x2E, 6) == 0);
    FUZZ_CHECK(device.address == 0x7F000002u);
    return 0;
}

// A well-formed answer with label 1 (labels 1 and 2 sent), and the same cut short by a byte.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    fuzzsupport::Seed seed = {0, 0, 0, 0, 0, 0, 0, 0x06};
    std::uint8_t reply[16 + 64] = {};
    reply[2] = 1 << 2;
    reply[3] = TlvFrellIoMemMap::kTcodeReadBlockResponse << 4;
    reply[12] = 0;
    reply[13] = 64;
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x10, 0x01};
    std::memcpy(reply + 16 + 0x2E, mac, sizeof mac);
    reply[16 + 0x23] = 0x7A;
    seed.insert(seed.end(), reply, reply + sizeof reply);
    seeds.push_back(seed);
    seed.pop_back();
    seeds.push_back(seed);
}
