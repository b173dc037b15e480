/*
 * Reads and writes the resolver's retries, timeout and DNS slots, and the servers-in-use list
 * whose length depends on which slots were read successfully. Read layouts size the list block
 * from the slots' valid flags. The write hook copies edited list entries back into the present
 * slots, in order.
 */
#include "memmap/areas/CMM_DNSResolver.h"

int CMM_DNSResolver::PresentSlotCount() const {
    int count = 0;
    // Counts present slots only, so gaps are skipped: if slots 0, 2 and 4 are valid, the count is
    // 3.
    for (const auto& s : slots) count += s.valid ? 1 : 0;
    return count;
}

void CMM_DNSResolver::PutListIntoSlots() {
    int j = 0;
    for (auto& s : slots) {
        // With slots 0 and 2 present, servers[0] goes into slot 0 and servers[1] into slot 2.
        if (s.valid) s.value = servers[static_cast<std::size_t>(j++)].value;
    }
}

void CMM_DNSResolver::Layout(MMFields& f) {
    static const char* const kSlotLabels[kSlots] = {
        "ETHERNET 1 DNS", "ETHERNET 1 Second DNS", "ETHERNET 2 DNS",
        "ETHERNET 2 Second DNS", "Wireless Primary DNS", "Wireless Secondary DNS"};

    f.Long(kRetriesAddress, "Retries", retries, mm::Rw, 1);
    f.Long(kTimeoutAddress, "Timeout", timeout, mm::Rw, 2);

    // This hook comes before the slot fields, so on Write the slots receive the edited list
    // entries before they are written.
    f.OnWrite([this] { PutListIntoSlots(); });
    for (int i = 0; i < kSlots; ++i) {
        auto& slot = slots[static_cast<std::size_t>(i)];
        if (kSlotProtected[i]) {
            f.Protected(kSlotReadAddress[i], kSlotWriteAddress[i], kSlotLabels[i], slot,
                        mm::Rw | mm::Ip4);
        } else {
            f.Dword(kSlotReadAddress[i], kSlotLabels[i], slot, mm::Rw | mm::Ip4);
        }
    }

    // One block of as many entries as slots were just read. With no slot present nothing is
    // asked, so a device without any of the area still reports it as not supported.
    const int count = PresentSlotCount();
    // Four present slots give one 16-byte block covering entries 0 .. 3.
    f.When(count > 0).Block(kServerListAddress, static_cast<std::uint16_t>(4 * count));
    for (int k = 0; k < kServers; ++k) {
        // Entries 6 and 7 are never compared, because no more than six slots can be present.
        const unsigned compared = k < kSlots ? mm::Cmp : 0u;
        f.When(k < count).Dword(kServerListAddress + 4u * static_cast<std::uint32_t>(k),
                                MMLabel("DNS Address Server #%d", k),
                                servers[static_cast<std::size_t>(k)],
                                mm::Rd | mm::Cpy | compared | mm::Ip4);
    }
    f.EndBlock();
}
