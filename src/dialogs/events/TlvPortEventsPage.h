#pragma once
// The serial and the Wiegand events pages: 32 events each, watching ports for text or card data
// that matches a pattern and reacting with a resulting string, an SNMP trap, scratch-pad bits
// and an e-mail message. The two differ only in the data of PortEventKind (feature class, area,
// templates, texts); the rows are one table. Addresses follow the record size the working area
// holds, so a pane on a unit with short serial records shows their spacing and configuration
// mode the full one. Pattern and resulting strings fit their 40-byte fields; configuration mode
// also refuses a comma or a line break, which the tag database file cannot hold.

#include "inspect/pages/TlvIndexedEventPage.h"

struct PortEventKind {
    const DialogDefinition* spec = nullptr;
    int firstId = 0;  // number combo; list, "Used", Refresh, Apply and the two scratch-pad boxes follow
    const char* portsCaption = "";     // "    Serial Ports Mask"
    const char* paneNumberLabel = "";  // "Serial Event &Number:"
    const char* areaName = "";         // "Serial Event"
    const char* unusedQuestion = "";
    const char* consecutiveQuestion = "";
};

class TlvPortEventsPage : public TlvIndexedEventPage {
public:
    static constexpr int kCount = 32;
    // Control ids relative to PortEventKind::firstId.
    enum : int { kNumber = 0, kList = 1, kUsed = 2, kRefresh = 3, kApply = 4, kScratchPadHigh = 5, kScratchPadLow = 6 };

    // The reason a configuration text is refused for a comma or a line break.
    static constexpr const char* kNotInTagDatabase = "has a comma or a line break, which the tag database cannot hold";
    static constexpr const char* kLeadingBlankInTagDatabase =
        "begins with a blank, which the tag database does not keep";
    static constexpr const char* kControlInTagDatabase =
        "has a tab or another control character, which the tag database cannot hold";

protected:
    TlvPortEventsPage(DialogServices& app, const PortEventKind& kind, DialogMode mode, QWidget* parent,
                      TlvInspectHost* host, int unitId, std::unique_ptr<IndexedEventObjects> objects);
};

// The control ids of a port events page whose number combo is First, as its tests and
// registration name them.
template <int First>
struct PortEventsPageIds {
    static constexpr int kFirstId = First;
    enum : int {
        kNumberId = First + TlvPortEventsPage::kNumber,
        kListId = First + TlvPortEventsPage::kList,
        kUsedId = First + TlvPortEventsPage::kUsed,
        kRefreshId = First + TlvPortEventsPage::kRefresh,
        kApplyId = First + TlvPortEventsPage::kApply,
        kScratchPadHighId = First + TlvPortEventsPage::kScratchPadHigh,
        kScratchPadLowId = First + TlvPortEventsPage::kScratchPadLow,
    };
};
