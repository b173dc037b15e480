/*
 * Keeps one PID loop as a single area whose status and configuration records live in a
 * TlvInspectPIDLoop that each full Read rebuilds. Copying and assignment carry the unit and wanted
 * loop along with the loop object. The answered-mark calls go to both records. Reads and writes
 * handle the status record before the configuration record and stop when the status record got no
 * answer.
 */
#include "inspect/engine/TlvPidLoopPaneArea.h"

#include <algorithm>

#include "memmap/client/TlvFrellIoMemMap.h"

TlvPidLoopPaneArea::TlvPidLoopPaneArea(int unitId, int loop, int count)
    : m_unitId(unitId), m_wantedLoop(loop), m_loop(std::make_unique<TlvInspectPIDLoop>(unitId, loop, count)) {}

TlvPidLoopPaneArea::TlvPidLoopPaneArea(const TlvPidLoopPaneArea& other)
    : CMM_Base(), m_unitId(other.m_unitId), m_wantedLoop(other.m_wantedLoop),
      m_loop(std::make_unique<TlvInspectPIDLoop>(*other.m_loop)) {}

TlvPidLoopPaneArea& TlvPidLoopPaneArea::operator=(const TlvPidLoopPaneArea& other) {
    if (this == &other) return *this;
    m_unitId = other.m_unitId;
    m_wantedLoop = other.m_wantedLoop;
    // Loop objects are built for one index and count, so values are assigned in place only when
    // both match; otherwise a fresh copy of the other's loop replaces this one.
    if (m_loop->GetIndex() == other.m_loop->GetIndex() && m_loop->GetCount() == other.m_loop->GetCount())
        *m_loop = *other.m_loop;
    else
        m_loop = std::make_unique<TlvInspectPIDLoop>(*other.m_loop);
    return *this;
}

bool TlvPidLoopPaneArea::operator==(const TlvPidLoopPaneArea& other) const {
    return Status() == other.Status() && Config() == other.Config();
}

int TlvPidLoopPaneArea::LoopCountOf(int result, std::uint32_t word) {
    // Example: a successful word of 300 gives 256, and a word of 0 or a not-supported result gives
    // 16, so the count is never below 1.
    if (result != kMemMapSuccess || word == 0) return kDefaultLoopCount;
    return static_cast<int>(std::min<std::uint32_t>(word, CMM_PidLoopArea::kMaxLoops));
}

void TlvPidLoopPaneArea::SetWritesAnsweredOnly(bool on) {
    CMM_Base::SetWritesAnsweredOnly(on);
    Status().SetWritesAnsweredOnly(on);
    Config().SetWritesAnsweredOnly(on);
}

void TlvPidLoopPaneArea::TakeAnswered(const CMM_Base& other) {
    const auto& o = static_cast<const TlvPidLoopPaneArea&>(other);
    // Marks from a different loop index are ignored, since they belong to other records.
    if (&o == this || m_loop->GetIndex() != o.m_loop->GetIndex()) return;
    Status().TakeAnswered(o.Status());
    Config().TakeAnswered(o.Config());
}

void TlvPidLoopPaneArea::MarkAnswered(const void* value) {
    Status().MarkAnswered(value);
    Config().MarkAnswered(value);
}

int TlvPidLoopPaneArea::Read(TlvFrellIoMemMap* client) {
    std::uint32_t word = 0;
    const int result = client->ReadQuadlet(kLoopCountAddress, &word);
    // A count the device did not answer is no count: 16 loops would put another loop on show.
    if (result != kMemMapSuccess && !IsMemMapNotSupported(result)) return result;
    const int count = LoopCountOf(result, word);
    // A count below the loop on show names the last loop, so addresses and values agree.
    m_wantedLoop = std::clamp(m_wantedLoop, 0, count - 1);
    m_loop = std::make_unique<TlvInspectPIDLoop>(m_unitId, m_wantedLoop, count);
    return ReadLoop(client);
}

int TlvPidLoopPaneArea::ReadLoop(TlvFrellIoMemMap* client) {
    const int status = Status().Read(client);
    return DeviceAnswered(status) ? Config().Read(client) : status;
}

int TlvPidLoopPaneArea::WriteLoop(TlvFrellIoMemMap* client, platform::Clock& clock) {
    const int status = Status().Write(client);
    if (!DeviceAnswered(status)) return status;
    clock.Sleep(kStepWaitMs);
    return Config().Write(client);
}
