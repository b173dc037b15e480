#pragma once
// The status of a controller's strobe and beacon interface: who holds the serial port, the
// link and filter-logic timers and counters, and the flash counts of the strobe and the beacon.
// Twenty words at 0xF1571000; five of them are held as texts.
//
// A status-only area: Write sends nothing and any two objects compare equal.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_BrevantStatus : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF1571000;

    // A word held as text: the text and its valid flag (set when its word was read).
    MMValue<std::string> active;
    MMValue<std::string> portObtainedBy;
    MMValue<std::int32_t> keepAliveTimer;  // ms
    MMValue<std::int32_t> commStartRetries;
    MMValue<std::int32_t> commStartRetryTimer;       // ms
    MMValue<std::int32_t> passThroughInactivityTimer;  // ms
    MMValue<std::string> filterLogicState;
    MMValue<std::int32_t> filterCycles;
    MMValue<std::int32_t> filterTimer;  // ms
    MMValue<std::int32_t> filterLastCommand;

    struct Light {
        MMValue<std::int32_t> flashes1;
        MMValue<std::int32_t> flashes2;
        MMValue<std::int32_t> flashes3;
        MMValue<std::int32_t> timestamp;
        MMValue<std::string> active;
        MMValue<std::int32_t> activeWord;  // the word behind the text, as read
    };
    Light strobe;
    Light beacon;
    // The words behind the other three texts, as read.
    MMValue<std::int32_t> activeWord;
    MMValue<std::int32_t> portObtainedByWord;
    MMValue<std::int32_t> filterLogicStateWord;

    CMM_BrevantStatus() { Clear(); }
    CMM_AREA_COPY(CMM_BrevantStatus)

    // 0 "Unused", 1 "Message Monitor", 2 "Send Message to BV", 3 "Pass-through", else "<n>".
    static std::string GetPortOwnerText(unsigned value);
    // 0 "Inactive", 1 "Active", 2 "Stabilize", 3 "Complete", else "<n>".
    static std::string GetFilterStateText(unsigned value);

protected:
    void Layout(MMFields& f) override;

private:
    // A status word held as text: the word is read, and the text is made from it when the
    // read worked.
    static void TextWord(MMFields& f, std::uint32_t address, MMLabel label,
                         MMValue<std::int32_t>& word, MMValue<std::string>& text,
                         std::string (*toText)(unsigned));
};
