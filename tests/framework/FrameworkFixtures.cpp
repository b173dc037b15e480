/*
 * Defines TestVariable's serial class record, with TlvSelkinItem as its base.
 */
#include "FrameworkFixtures.h"

namespace fwtest {
TLV_IMPLEMENT_SERIAL(TestVariable, TlvSelkinItem, 1)
}
