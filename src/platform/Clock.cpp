/*
 * Supplies the single process-wide real Clock, built on first use.
 */
#include "platform/Clock.h"

namespace platform {

Clock& RealClock() {
    static Clock clock;
    return clock;
}

}  // namespace platform
