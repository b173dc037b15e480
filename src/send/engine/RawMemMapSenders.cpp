/*
 * Writes the unit's memory-map tags and assembly instances directly to device addresses through
 * the context's client. SendMemMapTags passes each tag to WriteTag, which picks the write from the
 * tag's value type. WriteTag returns kMemMapSuccess, a failure code, or 0 when it has already
 * written its own line, and the caller counts and reports from that. SendAssemblyInstances checks
 * the member total and each instance's id and size. WriteInstance then lays out the image: member
 * count, byte size, then one 8-byte record per member. Every write goes through ctx.Check, and
 * ctx.ShouldStop is checked after each one, so a stop ends the sender without a summary line.
 */
#include "send/engine/RawMemMapSenders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "send/engine/SendText.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendSnapshot.h"
#include "memmap/client/DeviceAddresses.h"

namespace {

// Assembly instance ids are accepted only from 100 through 115, which gives sixteen image slots.
constexpr int kFirstInstance = 100;
constexpr int kLastInstance = 115;
constexpr std::uint32_t kAssemblyImages = mmaddr::kAssemblyImages;
// Each instance's image starts 0x10000 bytes after the one before. Instance 103 begins at
// kAssemblyImages + 3 * 0x10000 = kAssemblyImages + 0x30000.
constexpr std::uint32_t kAssemblyImageStride = 0x10000;
// A member record is four big-endian 16-bit values: size in bits, class id, instance id, attribute
// id.
constexpr std::size_t kMemberRecordBytes = 8;

// One tag's writes; the outcome (1 or the code of the failed write), or 0 when nothing was
// sent (the line is written here).
int WriteTag(TlvSendContext& ctx, const TlvMemMapTag& tag) {
    TlvFrellIoMemMap& client = ctx.Client();
    const std::uint32_t address = tag.GetAddress();
    switch (tag.GetValueType()) {
        case TlvMemMapTag::kFloat:
            return ctx.Check(client.WriteFloat(address, tag.GetFloatValue()));
        case TlvMemMapTag::kInt32:
            return ctx.Check(client.WriteQuadlet(address, static_cast<std::uint32_t>(tag.GetIntValue())));
        case TlvMemMapTag::kInt64: {
            // Both words are always written; the tag is sent only when both were.
            const auto value = static_cast<std::uint64_t>(tag.GetInt64Value());
            const int high = ctx.Check(client.WriteQuadlet(address, static_cast<std::uint32_t>(value >> 32)));
            if (ctx.ShouldStop()) return high;
            const int low = ctx.Check(client.WriteQuadlet(address + 4, static_cast<std::uint32_t>(value)));
            // The high word's failure wins. The tag counts as sent only when both quadlet writes
            // returned success.
            return high != kMemMapSuccess ? high : low;
        }
        case TlvMemMapTag::kString: {
            const TlvTalvaneString text = tag.GetStringValue();
            // An empty text is reported here and returns 0, so the caller writes no second failure
            // line for it.
            if (text.view().empty()) {
                ctx.Failure(SendText("    Memory map tag at %X not sent: empty text.", address));
                return 0;
            }
            // One block request holds at most 65535 bytes: the zero, so at most 65534 characters.
            const std::size_t length = std::min<std::size_t>(text.view().size(), 0xFFFE);
            const std::vector<std::uint8_t> zeros(length + 1, 0);
            // The area is first cleared with length + 1 zeros so the stored text is followed by a
            // zero. This write's result only passes through Check and is not returned.
            ctx.Check(client.WriteBlock(address, static_cast<std::uint16_t>(length + 1), zeros.data()));
            // A stop after the clearing write returns kMemMapTimeout, so the tag is not counted as
            // sent.
            if (ctx.ShouldStop()) return kMemMapTimeout;
            return ctx.Check(client.WriteBlock(address, static_cast<std::uint16_t>(length), text.view().data()));
        }
        default:
            // An unknown type is reported here and returns 0, so the caller neither counts it nor
            // writes a second line.
            ctx.Failure(SendText("    Memory map tag at %X not sent: unknown value type %d.", address, tag.GetValueType()));
            return 0;
    }
}

// Stores a 16-bit value most significant byte first: 0x1234 becomes 0x12, 0x34.
void PutU16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
}

// One instance's image; the last write's result.
int WriteInstance(TlvSendContext& ctx, const CAssemblyInstance& instance, int bytes) {
    TlvFrellIoMemMap& client = ctx.Client();
    const std::uint32_t base =
        kAssemblyImages + kAssemblyImageStride * static_cast<std::uint32_t>(instance.GetInstanceId() - kFirstInstance);
    const int count = instance.GetMemberCount();
    // The member count goes first at the image base. An instance with no members returns after it,
    // leaving the size word and records unwritten.
    int r = ctx.Check(client.WriteQuadlet(base, static_cast<std::uint32_t>(count)));
    if (r != kMemMapSuccess || count == 0 || ctx.ShouldStop()) return r;
    r = ctx.Check(client.WriteQuadlet(base + 4, static_cast<std::uint32_t>(bytes)));
    if (r != kMemMapSuccess || ctx.ShouldStop()) return r;
    // Records start zero-filled, so a null member leaves its 8 bytes as zeros.
    std::vector<std::uint8_t> records(kMemberRecordBytes * static_cast<std::size_t>(count), 0);
    for (int n = 0; n < count; ++n) {
        const CAssemblyMember* member = instance.GetMember(n);
        if (!member) continue;
        std::uint8_t* record = records.data() + kMemberRecordBytes * static_cast<std::size_t>(n);
        PutU16(record, member->GetSizeInBits());
        PutU16(record + 2, member->GetClassId());
        PutU16(record + 4, member->GetInstanceId());
        PutU16(record + 6, member->GetAttributeId());
    }
    // With 8-byte records, more than 8191 members would exceed a block's 65535-byte limit, so the
    // instance is refused with kMemMapCountOutOfRange.
    if (records.size() > 0xFFFF) return kMemMapCountOutOfRange;
    return ctx.Check(client.WriteBlock(base + 8, static_cast<std::uint16_t>(records.size()), records.data()));
}

}  // namespace

void SendMemMapTags(TlvSendContext& ctx) {
    // Nothing is written or reported when the store holds no memory-map tags at all.
    if (!ctx.Snapshot().StoreHasMemMapTags()) return;
    int sent = 0, total = 0;
    for (const auto& tag : ctx.Unit().memMapTags) {
        ++total;
        const int r = WriteTag(ctx, *tag);
        if (ctx.ShouldStop()) return;
        if (r == kMemMapSuccess)
            ++sent;
        else if (r != 0)
            ctx.Failure(SendText("    Direct write to memory map failed! (Address: %X  Error: %d)", tag->GetAddress(), r));
    }
    // Every tag not sent wrote its own line.
    ctx.Note(SendText("  %d of %d MemMap Tags successfully sent.", sent, total));
}

void SendAssemblyInstances(TlvSendContext& ctx) {
    const TlvSendUnitSnapshot& unit = ctx.Unit();
    if (unit.assemblyMemberCount == 0) return;
    // The member total is checked against the device limit before any write, so exceeding it sends
    // no instance.
    if (unit.assemblyMemberCount > unit.unit->GetMaxAssemblyMembers()) {
        ctx.Failure(SendText("  Maximum number of Assembly Members exceeded for Device: %s",
                             std::string(unit.unit->GetName().view()).c_str()));
        return;
    }
    int good = 0, total = 0;
    for (const auto& instance : unit.assemblyInstances) {
        ++total;
        const int id = instance->GetInstanceId();
        if (id < kFirstInstance || id > kLastInstance) {
            ctx.Failure(IndexOutOfRangeText("Assembly Instance", id));
            continue;
        }
        const int bits = instance->GetTotalBits();
        // The bit total is rounded up to whole bytes: 17 bits give 2 + 1 = 3 bytes.
        const int bytes = bits / 8 + (bits % 8 != 0 ? 1 : 0);
        if (bytes > unit.unit->GetMaxAssemblyInstanceBytes()) {
            ctx.Failure(SendText("  Assembly Instance %d is too large - %d bits.", id, bits));
            continue;
        }
        const int r = WriteInstance(ctx, *instance, bytes);
        if (ctx.ShouldStop()) return;
        if (r == kMemMapSuccess)
            ++good;
        else
            ctx.Failure(SendText("  Error with Assembly Instance %d - 0x%X.", id, static_cast<unsigned>(r)));
    }
    // The summary depends on the store having assembly instances, not on this unit's list.
    if (ctx.Snapshot().StoreHasAssemblyInstances())
        ctx.Note(SendText("  %d of %d Assembly Instances successfully configured.", good, total));
}
