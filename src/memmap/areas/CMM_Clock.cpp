/*
 * Maps the clock to one read-write 23-byte text that defaults to kDefaultText.
 */
#include "memmap/areas/CMM_Clock.h"

void CMM_Clock::Layout(MMFields& f) {
    f.String(kAddress, kTextBytes, "Date and Time", dateTime, mm::Rw, kDefaultText);
}
