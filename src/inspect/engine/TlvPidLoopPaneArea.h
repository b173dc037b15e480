#pragma once
// What the PID loop pane reads and writes: one loop of the device as its status and
// configuration records (TlvInspectPIDLoop), held as one area so that the pane's rows can name
// fields of both.
//
// Read takes the loop count word first (0 or a word the device does not have: 16 loops; more
// than 256: 256; no answer: the read fails with the connection's code, never a count), clamps
// the wanted loop to count - 1, makes a new loop object for (unit, loop, count), then reads the
// status record and, when that was read (1 or -13), the configuration record. ReadLoop is the
// same without the count (the read-back after a write). WriteLoop writes the status words, waits
// and writes the configuration words.

#include <cstdint>
#include <memory>

#include "inspect/engine/TlvInspectAreaObject.h"
#include "platform/Clock.h"
#include "memmap/client/DeviceAddresses.h"

class TlvPidLoopPaneArea final : public CMM_Base {
public:
    static constexpr std::uint32_t kLoopCountAddress = mmaddr::kPidLoopsSupported;
    static constexpr int kDefaultLoopCount = 16;
    static constexpr std::uint32_t kStepWaitMs = 250;

    TlvPidLoopPaneArea(int unitId, int loop, int count);
    TlvPidLoopPaneArea(const TlvPidLoopPaneArea& other);
    // The other's values; this object's answered marks stay when both name the same loop.
    TlvPidLoopPaneArea& operator=(const TlvPidLoopPaneArea& other);
    // The written values of both records.
    bool operator==(const TlvPidLoopPaneArea& other) const;

    // The loop count of a count word read with this result.
    static int LoopCountOf(int result, std::uint32_t word);

    TlvInspectPIDLoop& Loop() { return *m_loop; }
    const TlvInspectPIDLoop& Loop() const { return *m_loop; }
    CMM_PidStatus& Status() { return m_loop->Area<0>(); }
    const CMM_PidStatus& Status() const { return m_loop->Area<0>(); }
    CMM_PidConfig& Config() { return m_loop->Area<1>(); }
    const CMM_PidConfig& Config() const { return m_loop->Area<1>(); }

    // The loop the next Read asks for.
    int WantedLoop() const { return m_wantedLoop; }
    void SetWantedLoop(int loop) { m_wantedLoop = loop; }

    // The marks of both records.
    void SetWritesAnsweredOnly(bool on) override;
    void TakeAnswered(const CMM_Base& other) override;
    void MarkAnswered(const void* value) override;

    int Read(TlvFrellIoMemMap* client) override;
    int ReadLoop(TlvFrellIoMemMap* client);
    int Write(TlvFrellIoMemMap* client) override { return WriteLoop(client, platform::RealClock()); }
    int WriteLoop(TlvFrellIoMemMap* client, platform::Clock& clock);

protected:
    void Layout(MMFields&) override {}

private:
    int m_unitId;
    int m_wantedLoop;
    std::unique_ptr<TlvInspectPIDLoop> m_loop;
};
