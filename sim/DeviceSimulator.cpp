/*
 * Simulates a device's memory map and answers its request packets. Memory lives in 4096-byte pages
 * that are created on first write, and bytes never written read as zero; the typed getters and
 * setters all go through SetBytes and GetBytes in big-endian order. HandleRequest logs each
 * packet, then checks availability, the answer budget and the fault rules, applies per-range
 * rcodes and hooks while building the reply, and finally alters that reply with any matched fault.
 * HandleRequest and the public setters take m_mutex, and WaitForRequests waits on the count that
 * HandleRequest raises.
 */
#include "sim/DeviceSimulator.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "src/memmap/client/BigEndian.h"

namespace devsim {

namespace {

constexpr std::uint32_t kPageBytes = 4096;

// Whether the bytes [address, address + length) (at least one byte; wrapping past the top of
// the address space) touch [first, last].
bool Touches(std::uint32_t first, std::uint32_t last, std::uint32_t address, std::uint16_t length) {
    // A length of 0 counts as one byte, and end is computed in 64 bits so a span running past
    // 0xFFFFFFFF does not wrap before the compare.
    const std::uint64_t end = std::uint64_t{address} + std::max<std::uint16_t>(length, 1) - 1;
    if (address <= last && first <= end) return true;
    // The wrapped part starts again at 0: address 0xFFFFFFFE with length 4 gives end 0x100000001,
    // so a range [0, 1] is touched too.
    return end > 0xFFFFFFFFu && first <= end - 0x100000000u;
}

std::vector<std::uint8_t> ResponseHeader(std::size_t bytes, std::uint8_t label, std::uint8_t tcode,
                                         std::uint8_t rcode) {
    // Only the label (top six bits of byte 2), tcode (top nibble of byte 3) and rcode (top nibble
    // of byte 6) are set; label and tcode sit where HandleRequest reads them from requests, and
    // every other byte stays zero.
    std::vector<std::uint8_t> out(bytes, 0);
    out[2] = static_cast<std::uint8_t>(label << 2);
    out[3] = static_cast<std::uint8_t>(tcode << 4);
    out[6] = static_cast<std::uint8_t>(rcode << 4);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Memory map

std::uint8_t* DeviceSimulator::BytePointer(std::uint32_t address, bool create) {
    const std::uint32_t page = address / kPageBytes;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // With create false, an unwritten page yields nullptr instead of being allocated.
        if (!create) return nullptr;
        // New pages start zero-filled, which matches what ByteAt and GetBytes report for pages
        // never written.
        it = m_pages.emplace(page, Page(kPageBytes, 0)).first;
    }
    return it->second.data() + address % kPageBytes;
}

std::uint8_t DeviceSimulator::ByteAt(std::uint32_t address) const {
    const auto it = m_pages.find(address / kPageBytes);
    return it == m_pages.end() ? 0 : it->second[address % kPageBytes];
}

void DeviceSimulator::SetBytes(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // address + done is 32-bit, so a span past 0xFFFFFFFF continues at address 0.
        const std::uint32_t at = address + static_cast<std::uint32_t>(done);
        // Copies stop at each page end: 4 bytes at 0xF3000FFE go as 2 bytes to one page and 2 to
        // the next.
        const std::size_t chunk = std::min<std::size_t>(kPageBytes - at % kPageBytes, bytes.size() - done);
        std::memcpy(BytePointer(at, true), bytes.data() + done, chunk);
        done += chunk;
    }
}

std::vector<std::uint8_t> DeviceSimulator::GetBytes(std::uint32_t address, std::size_t length) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::uint8_t> out(length, 0);
    std::size_t done = 0;
    while (done < length) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(done);
        const std::size_t chunk = std::min<std::size_t>(kPageBytes - at % kPageBytes, length - done);
        const auto it = m_pages.find(at / kPageBytes);
        // Reading never creates pages; the part of out that falls on an unwritten page stays zero.
        if (it != m_pages.end()) std::memcpy(out.data() + done, it->second.data() + at % kPageBytes, chunk);
        done += chunk;
    }
    return out;
}

void DeviceSimulator::Fill(std::uint32_t address, std::size_t length, std::uint8_t value) {
    // A length of 0 writes nothing.
    SetBytes(address, std::vector<std::uint8_t>(length, value));
}

void DeviceSimulator::SetQuadlet(std::uint32_t address, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreBigEndian32(bytes, value);
    SetBytes(address, bytes);
}

std::uint32_t DeviceSimulator::GetQuadlet(std::uint32_t address) const {
    return LoadBigEndian32(GetBytes(address, 4).data());
}

void DeviceSimulator::SetU16(std::uint32_t address, std::uint16_t value) {
    std::uint8_t bytes[2];
    StoreBigEndian16(bytes, value);
    SetBytes(address, bytes);
}

std::uint16_t DeviceSimulator::GetU16(std::uint32_t address) const {
    return LoadBigEndian16(GetBytes(address, 2).data());
}

void DeviceSimulator::SetFloat(std::uint32_t address, float value) {
    SetQuadlet(address, std::bit_cast<std::uint32_t>(value));
}

float DeviceSimulator::GetFloat(std::uint32_t address) const {
    return std::bit_cast<float>(GetQuadlet(address));
}

void DeviceSimulator::SetText(std::uint32_t address, std::string_view text, std::size_t fieldBytes) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // With fieldBytes 0 the text gets one terminating zero; otherwise it is padded with zeros or
    // cut to exactly fieldBytes, so a text that fills the field has no terminator.
    if (fieldBytes == 0) {
        bytes.push_back(0);
    } else {
        bytes.resize(fieldBytes, 0);
    }
    SetBytes(address, bytes);
}

std::string DeviceSimulator::GetText(std::uint32_t address, std::size_t maxBytes) const {
    const auto bytes = GetBytes(address, maxBytes);
    // Stops at the first zero byte or at maxBytes, whichever comes first.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

void DeviceSimulator::ClearMemory() {
    std::lock_guard lock(m_mutex);
    // Drops every page, so all memory reads as zero again; rcodes, hooks, faults and the log are
    // kept.
    m_pages.clear();
}

// ---------------------------------------------------------------------------------------------
// Answers, hooks, faults

void DeviceSimulator::SetReadRcode(std::uint32_t first, std::uint32_t last, std::uint8_t rcode) {
    std::lock_guard lock(m_mutex);
    m_readRcodes.push_back({first, last, rcode});
}

void DeviceSimulator::SetWriteRcode(std::uint32_t first, std::uint32_t last, std::uint8_t rcode) {
    std::lock_guard lock(m_mutex);
    m_writeRcodes.push_back({first, last, rcode});
}

void DeviceSimulator::ClearRcodes() {
    std::lock_guard lock(m_mutex);
    m_readRcodes.clear();
    m_writeRcodes.clear();
}

std::uint8_t DeviceSimulator::RcodeFor(const std::vector<RangeRcode>& rules, std::uint32_t address,
                                       std::uint16_t length) const {
    // Scans newest first, so where ranges overlap the rule added last decides; 0 means no rule
    // touched the request.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        if (Touches(it->first, it->last, address, length)) return it->rcode;
    }
    return 0;
}

void DeviceSimulator::OnWrite(std::uint32_t first, std::uint32_t last, Hook hook) {
    std::lock_guard lock(m_mutex);
    m_writeHooks.push_back({first, last, std::move(hook)});
}

void DeviceSimulator::BeforeRead(std::uint32_t first, std::uint32_t last, Hook hook) {
    std::lock_guard lock(m_mutex);
    m_beforeReadHooks.push_back({first, last, std::move(hook)});
}

void DeviceSimulator::OnRead(std::uint32_t first, std::uint32_t last, Hook hook) {
    std::lock_guard lock(m_mutex);
    m_afterReadHooks.push_back({first, last, std::move(hook)});
}

void DeviceSimulator::ClearHooks() {
    std::lock_guard lock(m_mutex);
    m_writeHooks.clear();
    m_beforeReadHooks.clear();
    m_afterReadHooks.clear();
}

std::uint8_t DeviceSimulator::RunHooks(const std::vector<RangeHook>& hooks, const HookCall& call) {
    // A hook may add or clear hooks: run copies of the ones that match now.
    std::vector<Hook> matching;
    for (const RangeHook& entry : hooks) {
        // Hooks run in registration order; the first non-zero rcode ends the run, and later hooks
        // never see the request.
        if (Touches(entry.first, entry.last, call.address, call.length)) matching.push_back(entry.hook);
    }
    for (Hook& hook : matching) {
        const std::uint8_t rcode = hook(*this, call);
        if (rcode != 0) return rcode;
    }
    return 0;
}

void DeviceSimulator::SetErrorRepliesCarryData(bool on) {
    std::lock_guard lock(m_mutex);
    m_errorRepliesCarryData = on;
}

void DeviceSimulator::AddFault(const FaultRule& rule) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back({rule});
}

void DeviceSimulator::StopAnsweringAfter(std::size_t n) {
    std::lock_guard lock(m_mutex);
    m_answersLeft = n;
}

void DeviceSimulator::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_answersLeft.reset();
}

void DeviceSimulator::SetAvailability(std::function<bool()> answering) {
    std::lock_guard lock(m_mutex);
    m_answering = std::move(answering);
}

const FaultRule* DeviceSimulator::MatchFault(RequestKind kind, std::uint32_t address,
                                             std::uint16_t length) {
    for (ActiveFault& fault : m_faults) {
        const FaultRule& rule = fault.rule;
        if (rule.onlyKind && *rule.onlyKind != kind) continue;
        if (!Touches(rule.first, rule.last, address, length)) continue;
        // seen counts only requests of the right kind that touch the range, so skip 2 with times 1
        // lets requests 1 and 2 through, alters request 3 and ignores requests 4 onward.
        if (++fault.seen <= rule.skip) continue;
        // times 0 means no limit.
        if (rule.times != 0 && fault.applied >= rule.times) continue;
        ++fault.applied;
        // Only the first rule that applies is used, and rules after it do not count this request
        // in seen.
        return &rule;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Log

void DeviceSimulator::EnableLog(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_logEnabled = enabled;
}

std::vector<LoggedRequest> DeviceSimulator::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<LoggedRequest> DeviceSimulator::TakeLog() {
    std::vector<LoggedRequest> taken;
    std::lock_guard lock(m_mutex);
    // Swapping empties the log but, unlike ClearLog, leaves RequestCount as it was.
    taken.swap(m_log);
    return taken;
}

std::size_t DeviceSimulator::RequestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requestCount;
}

void DeviceSimulator::ClearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_requestCount = 0;
}

bool DeviceSimulator::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // Returns false if the count is still below n when the timeout ends; requests counted before
    // the call count toward n.
    return m_logChanged.wait_for(lock, timeout, [&] { return m_requestCount >= n; });
}

// ---------------------------------------------------------------------------------------------
// Requests

std::size_t DeviceSimulator::RequestPacketLength(std::span<const std::uint8_t> start) {
    // 0 means there are too few bytes yet to tell the length.
    if (start.size() < kRequestHeaderBytes) return 0;
    const std::uint8_t tcode = start[3] >> 4;
    if (tcode != kTcodeWriteBlockRequest) return kRequestHeaderBytes;
    // Only a write block carries a payload, and its length sits in bytes 12 and 13; an 8-byte
    // write needs the header plus 8 bytes.
    return kRequestHeaderBytes + LoadBigEndian16(&start[12]);
}

Reply DeviceSimulator::HandleRequest(std::span<const std::uint8_t> packet, Transport transport) {
    std::lock_guard lock(m_mutex);
    Reply reply;

    LoggedRequest entry;
    entry.time = std::chrono::steady_clock::now();
    entry.transport = transport;
    // Shorter packets keep the entry's default label and tcode.
    if (packet.size() >= 4) {
        entry.label = packet[2] >> 2;
        entry.tcode = packet[3] >> 4;
    }
    if (packet.size() >= kRequestHeaderBytes) {
        entry.address = LoadBigEndian32(packet.data() + 8);
        entry.length = LoadBigEndian16(packet.data() + 12);
        if (entry.tcode == kTcodeReadBlockRequest) entry.kind = RequestKind::Read;
        if (entry.tcode == kTcodeWriteBlockRequest) {
            entry.kind = RequestKind::Write;
            // present counts the payload bytes actually in the packet, which can be fewer than the
            // declared length; the write path below checks for that.
            const std::size_t present = std::min<std::size_t>(entry.length, packet.size() - kRequestHeaderBytes);
            entry.data.assign(packet.begin() + kRequestHeaderBytes,
                              packet.begin() + static_cast<std::ptrdiff_t>(kRequestHeaderBytes + present));
        }
    }
    // Every packet is counted and wakes waiters, even malformed or unanswered ones; only storing
    // the entry depends on EnableLog.
    ++m_requestCount;
    if (m_logEnabled) m_log.push_back(entry);
    m_logChanged.notify_all();

    if (packet.size() < kRequestHeaderBytes) {
        reply.noReply = true;  // not a request a device could answer
        return reply;
    }
    // Checked before the answer budget, so an unavailable device does not use up the
    // StopAnsweringAfter count.
    if (m_answering && !m_answering()) {
        reply.noReply = true;
        reply.closeConnection = true;
        return reply;
    }
    if (m_answersLeft) {
        if (*m_answersLeft == 0) {
            reply.noReply = true;
            return reply;
        }
        // With StopAnsweringAfter(2), the first two requests to get here are answered and each
        // later one gets no reply; faults that swallow a request still use up the count.
        --*m_answersLeft;
    }
    const FaultRule* fault = MatchFault(entry.kind, entry.address, entry.length);
    if (fault && (fault->kind == FaultKind::NoReply || fault->kind == FaultKind::CloseConnection)) {
        // Swallowed before the device acts on it.
        reply.noReply = true;
        reply.closeConnection = fault->kind == FaultKind::CloseConnection;
        return reply;
    }

    const HookCall call{entry.kind, entry.address, entry.length, entry.data};
    std::vector<std::uint8_t>& out = reply.bytes;
    if (entry.kind == RequestKind::Read) {
        std::uint8_t rcode = RcodeFor(m_readRcodes, entry.address, entry.length);
        // Before-read hooks run only if no range rcode refused the read, and a non-zero answer
        // from them skips the memory read.
        if (rcode == 0) rcode = RunHooks(m_beforeReadHooks, call);
        std::vector<std::uint8_t> data;
        if (rcode == 0) {
            // The data is copied before the after-read hooks run, so their changes show up in the
            // next read, not in this reply.
            data = GetBytes(entry.address, entry.length);
            rcode = RunHooks(m_afterReadHooks, call);
            if (rcode != 0) data.clear();
        }
        // Error replies normally carry no data and declare length 0; with the switch on they carry
        // the current memory contents.
        if (rcode != 0 && m_errorRepliesCarryData) data = GetBytes(entry.address, entry.length);
        out = ResponseHeader(kRequestHeaderBytes, entry.label, kTcodeReadBlockResponse, rcode);
        StoreBigEndian16(&out[12], static_cast<std::uint16_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    } else if (entry.kind == RequestKind::Write) {
        std::uint8_t rcode = 0;
        if (entry.data.size() != entry.length) {
            rcode = 6;  // invalid command length
        } else {
            rcode = RcodeFor(m_writeRcodes, entry.address, entry.length);
            if (rcode == 0) {
                // Bytes are stored before the write hooks run and stay stored even if a hook
                // answers with an rcode.
                SetBytes(entry.address, entry.data);
                rcode = RunHooks(m_writeHooks, call);
            }
        }
        out = ResponseHeader(kWriteResponseBytes, entry.label, kTcodeWriteResponse, rcode);
    } else {
        // Requests that are neither a read block nor a write block get a write response carrying
        // the undefined-command rcode.
        out = ResponseHeader(kWriteResponseBytes, entry.label, kTcodeWriteResponse, kRcodeUndefinedCommand);
    }

    // These faults act after the device has already carried out the request.
    if (!fault) return reply;
    switch (fault->kind) {
    case FaultKind::Delay:
        reply.delayMs = fault->delayMs;
        break;
    case FaultKind::WrongLabel:
        // The label is six bits, so label 63 comes back as 0.
        out[2] = static_cast<std::uint8_t>(((entry.label + 1) & 0x3F) << 2);
        break;
    case FaultKind::WrongTcode: {
        const std::uint8_t tcode = fault->tcode.value_or(
            entry.kind == RequestKind::Read ? kTcodeWriteResponse : kTcodeReadBlockResponse);
        out[3] = static_cast<std::uint8_t>(tcode << 4);
        break;
    }
    case FaultKind::ShortResponse:
        // Trims at most the whole reply, never going below zero bytes.
        out.resize(out.size() - std::min(fault->bytes, out.size()));
        break;
    case FaultKind::LongResponse:
        out.resize(out.size() + fault->bytes, 0);
        break;
    case FaultKind::LengthMismatch:
        // Only replies at least a request header long have a length field at bytes 12 and 13; the
        // sum wraps modulo 65536.
        if (out.size() >= kRequestHeaderBytes) {
            StoreBigEndian16(&out[12],
                             static_cast<std::uint16_t>(LoadBigEndian16(&out[12]) + fault->lengthDelta));
        }
        break;
    case FaultKind::SplitSegments:
        // A segment size of 0 is raised to 1 byte.
        reply.segmentBytes = std::max<std::size_t>(fault->segmentBytes, 1);
        reply.segmentGapMs = fault->segmentGapMs;
        break;
    case FaultKind::NoReply:
    // These kinds have already returned above; they are listed so the switch covers every kind.
    case FaultKind::CloseConnection:
        break;
    }
    return reply;
}

}  // namespace devsim
