/*
 * Lays out the twenty read-only status words of the strobe and beacon interface from kBase. Five
 * of them, the interface's active flag, the port owner, the filter state and each light's active
 * flag, are also shown as texts. TextWord pairs each of these words with a local text and a read
 * hook that rebuilds the text from the word. The strobe and beacon share one five-word layout,
 * placed at kBase + 0x28 and kBase + 0x3C.
 */
#include "memmap/areas/CMM_BrevantStatus.h"

namespace {

// Any non-zero word reads as Yes, so 2 gives Yes as well as 1.
std::string YesNoText(unsigned value) { return value != 0 ? "Yes" : "No"; }

}  // namespace

void CMM_BrevantStatus::TextWord(MMFields& f, std::uint32_t address, MMLabel label,
                                 MMValue<std::int32_t>& word, MMValue<std::string>& text,
                                 std::string (*toText)(unsigned)) {
    f.Long(address, label, word, mm::Ro);
    // The text has no device address: it is a local value copied with the area and filled only by
    // the hook below.
    f.Local(label, text, mm::Cpy);
    f.OnRead([&] {
        // The valid flag is copied first, so a failed read marks the text invalid instead of
        // leaving an older text looking current.
        text.valid = word.valid;
        // The signed word is cast to unsigned before conversion, so a word of -1 reaches the
        // converter as 4294967295.
        if (word.valid) text.value = toText(static_cast<unsigned>(word.value));
    });
}

void CMM_BrevantStatus::Layout(MMFields& f) {
    constexpr unsigned kRo = mm::Ro;
    TextWord(f, kBase + 0x00, "Status: Active", activeWord, active, &YesNoText);
    TextWord(f, kBase + 0x04, "Status: Port Obtained By", portObtainedByWord,
             portObtainedBy, &GetPortOwnerText);
    f.Long(kBase + 0x08, "Status: Keep-alive Timer (ms)", keepAliveTimer, kRo);
    f.Long(kBase + 0x0C, "Status: Comm Start Retries", commStartRetries, kRo);
    f.Long(kBase + 0x10, "Status: Comm Start Retry Timer (ms)", commStartRetryTimer, kRo);
    f.Long(kBase + 0x14, "Status: Pass-through Inactivity Timer (ms)", passThroughInactivityTimer,
           kRo);
    TextWord(f, kBase + 0x18, "Status: State of Filter Logic", filterLogicStateWord,
             filterLogicState, &GetFilterStateText);
    f.Long(kBase + 0x1C, "Status: Number of Filter Cycles", filterCycles, kRo);
    f.Long(kBase + 0x20, "Status: Filter Timer (ms)", filterTimer, kRo);
    f.Long(kBase + 0x24, "Status: Filter, Last Command", filterLastCommand, kRo);

    // Each light takes five words (0x14 bytes): the strobe covers 0x28 .. 0x3B and the beacon 0x3C
    // .. 0x4F, which closes the twenty-word area.
    const struct {
        Light& light;
        std::uint32_t address;
        const char* labels[5];
    } lights[] = {
        {strobe, kBase + 0x28,
         {"Strobe Status: Flashes:1", "Strobe Status: Flashes:2", "Strobe Status: Flashes:3",
          "Strobe Status: Timestamp", "Strobe Status: Active"}},
        {beacon, kBase + 0x3C,
         {"Beacon Status: Flashes:1", "Beacon Status: Flashes:2", "Beacon Status: Flashes:3",
          "Beacon Status: Timestamp", "Beacon Status: Active"}},
    };
    for (const auto& l : lights) {
        f.Long(l.address + 0x00, l.labels[0], l.light.flashes1, kRo);
        f.Long(l.address + 0x04, l.labels[1], l.light.flashes2, kRo);
        f.Long(l.address + 0x08, l.labels[2], l.light.flashes3, kRo);
        f.Long(l.address + 0x0C, l.labels[3], l.light.timestamp, kRo);
        // The light's active word gets the same Yes/No text as the interface's own active word at
        // kBase + 0x00.
        TextWord(f, l.address + 0x10, l.labels[4], l.light.activeWord, l.light.active, &YesNoText);
    }
}

std::string CMM_BrevantStatus::GetPortOwnerText(unsigned value) {
    static const char* const kTexts[] = {"Unused", "Message Monitor", "Send Message to BV",
                                         "Pass-through"};
    // Values 0 .. 3 pick their table text; TableTextOrCode handles all other values.
    return TableTextOrCode(kTexts, value);
}

std::string CMM_BrevantStatus::GetFilterStateText(unsigned value) {
    static const char* const kTexts[] = {"Inactive", "Active", "Stabilize", "Complete"};
    return TableTextOrCode(kTexts, value);
}
