#pragma once
// Finds the devices that answer the memory-map protocol over UDP: one socket sends a 64-byte
// read of the status area (mmaddr::kStatusArea) to the directed broadcast of every IPv4 interface that is
// up and not loopback, to 255.255.255.255, and to every host of each interface's subnet (at most
// the 1,024 addresses of the /22 around the interface's address), paced, many requests in flight,
// each with the next transaction label. Until the time-out every well-formed answer (a label that
// was sent, exactly 64 data bytes, no error code) becomes a record, one per MAC address, up to
// kMaxRecords. The search ends at its time-out however fast answers keep arriving.
//
// A target list replaces the interfaces (loopback devices, tests). Nothing here shows anything;
// results are the codes of DescribeToolError.h, device texts never reach a format.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/engine/Ipv4Interfaces.h"
#include "memmap/client/DeviceAddresses.h"

// One device that answered.
struct TlvLocatedDevice {
    std::uint32_t address = 0;          // the answer's source, host byte order
    std::uint32_t firmwareWord = 0;     // status area +0x1C
    std::uint32_t unitType = 0;         // status area +0x20
    std::array<std::uint8_t, 6> mac{};  // +0x2E..+0x33, in memory-map order (as shown)

    std::string AddressText() const;
};

class TlvDeviceLocator {
public:
    static constexpr std::uint32_t kStatusArea = mmaddr::kStatusArea;
    static constexpr std::uint16_t kReplyDataBytes = 64;
    static constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
    static constexpr std::size_t kMaxSweepHosts = 1024;  // the /22 around an interface's address
    static constexpr std::size_t kBurst = 32;            // requests between two short pauses
    static constexpr int kPollSliceMs = 50;              // the cancel check's interval
    // Far more units than the sweep asks (kMaxSweepHosts per interface): what a host flooding
    // the search with made-up answers can add.
    static constexpr std::size_t kMaxRecords = 16384;

    // True when the search should end now (checked at least every kPollSliceMs).
    using CancelCheck = std::function<bool()>;

    TlvDeviceLocator() = default;

    // Hosts (host byte order) asked instead of the interfaces; empty: the interfaces.
    void SetTargets(std::vector<std::uint32_t> targets) { m_targets = std::move(targets); }
    void SetCancelCheck(CancelCheck cancelled) { m_cancelled = std::move(cancelled); }
    // Tests: the most records a search keeps (kMaxRecords by default).
    void SetRecordLimit(std::size_t limit) { m_recordLimit = limit; }

    // Runs one search; the number of records, or a negative code (tool_errors). Each search
    // replaces the records of the last one.
    int Search(int timeoutMs, int port);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // Record i (0..count - 1); null outside.
    const TlvLocatedDevice* Record(int i) const;

    // For the benchmark and the tests: what the last search sent and heard.
    std::size_t RequestsSent() const { return m_sent; }
    std::size_t RepliesReceived() const { return m_replies; }

    // The destinations for these interfaces: their directed broadcasts, 255.255.255.255 (once,
    // when any interface is usable) and their subnets' hosts, each address once, broadcasts
    // first. Loopback interfaces and ones that are down count for nothing.
    static std::vector<std::uint32_t> DestinationsFor(const std::vector<Ipv4InterfaceInfo>& interfaces);

    // One datagram: a read-block response whose label is in labelsSent (bit n for label n), with
    // no error code and exactly 64 data bytes. False for anything else.
    static bool DecodeReply(const std::uint8_t* packet, std::size_t bytes, std::uint64_t labelsSent,
                            std::uint32_t source, TlvLocatedDevice* device);

private:
    // Adds the device unless its MAC address is known or the records are full.
    void Add(const TlvLocatedDevice& device);
    // Reads the datagrams waiting, up to waitMs for the first, until none is left, the deadline
    // has passed or a poll slice has gone by; false on a receive error.
    bool Receive(int socket, int waitMs, std::uint64_t labelsSent, std::chrono::steady_clock::time_point deadline);

    std::vector<std::uint32_t> m_targets;
    CancelCheck m_cancelled;
    std::size_t m_recordLimit = kMaxRecords;
    std::vector<TlvLocatedDevice> m_records;
    std::unordered_set<std::uint64_t> m_macs;  // of the records
    std::size_t m_sent = 0;
    std::size_t m_replies = 0;
};
