#pragma once
// A digital point: default and watchdog states and the timing of time-proportional and
// pulse-train outputs. Its module group is the four positions from the multiple of 4 at or
// below it.

#include "model/TlvIoPoint.h"

class TlvDigitalPoint : public TlvIoPoint {
    TLV_DECLARE_CLASS(TlvDigitalPoint)

public:
    explicit TlvDigitalPoint(int mode = 1, const TlvAppContext* context = nullptr);
    TlvDigitalPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex, const TlvIoModuleDefinition* module,
                    int mode, const TlvAppContext* context = nullptr);
    TlvDigitalPoint(const TlvDigitalPoint& other) = default;
    TlvDigitalPoint& operator=(const TlvDigitalPoint& other) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    std::int32_t GetReservedWord() const noexcept { return m_reservedWord; }
    void SetReservedWord(std::int32_t value) noexcept { m_reservedWord = value; }
    // 0 when the point has no default.
    std::int32_t GetDefaultState() const noexcept { return m_defaultState; }
    void SetDefaultState(std::int32_t state) noexcept { m_defaultState = state; }
    std::int32_t GetWatchdogState() const noexcept { return m_watchdogState; }
    void SetWatchdogState(std::int32_t state) noexcept { m_watchdogState = state; }
    // Seconds; time-proportional and pulse-train outputs.
    float GetPeriod() const noexcept { return m_period; }
    void SetPeriod(float seconds) noexcept { m_period = seconds; }
    float GetPercent() const noexcept { return m_percent; }
    void SetPercent(float percent) noexcept { m_percent = percent; }
    float GetInitialDelay() const noexcept { return m_initialDelay; }
    void SetInitialDelay(float seconds) noexcept { m_initialDelay = seconds; }
    std::int32_t GetPulseCount() const noexcept { return m_pulseCount; }
    void SetPulseCount(std::int32_t count) noexcept { m_pulseCount = count; }
    bool GetInvertPulse() const noexcept { return m_invertPulse; }
    void SetInvertPulse(bool invert) noexcept { m_invertPulse = invert; }

    int FillModuleChannels() override;
    int ShareModuleSetting() override;

    // Schema 3: reservedWord, defaultState, watchdogState; from schema 3 on period, percent,
    // initialDelay, pulseCount, invertPulse. Then the point part.
    void Serialize(TlvArchive& ar) override;

private:
    std::int32_t m_reservedWord = 0;
    std::int32_t m_defaultState = 0;
    std::int32_t m_watchdogState = 0;
    float m_period = 0;
    float m_percent = 0;
    float m_initialDelay = 0;
    std::int32_t m_pulseCount = 0;
    bool m_invertPulse = false;
};
