/*
 * Lays out each special module record's line as a constant field table, in the order its fields
 * appear, and binds each table to its record name. Each entry reaches into the module's area
 * through GetArea, so reading a line fills the area field by field and writing takes the same path
 * back. A word table pairs stored values with words and sends any unlisted word to a fallback
 * value.
 */
#include "storage/SpecialModuleRecords.h"

#define AREA(member) [](auto& o) { return TagFieldSlot(o.GetArea().member); }

namespace {

// --- PROFIBUSMODULE and MOTIONMODULE: port A of the module; the parity byte holds a letter.
constexpr TagWord kParities[] = {{'N', "None"}, {'O', "Odd"}, {'M', "Mark"}, {'S', "Space"}};
// The parity byte holds a letter: "Odd" reads 'O'. Any word not listed exactly, such as "even" or
// "odd" in lower case, reads 'E' and is written "Even".
constexpr TagWords kParityWords{kParities, "Even", 'E', TagCase::Exact};
// A byte flag: "No" for 0, "Yes" for any other value; exactly "No" reads 0, any other word 1.
constexpr TagWord kNo[] = {{0, "No"}};
constexpr TagWords kByteFlagWords{kNo, "Yes", 1, TagCase::Exact};

using Profibus = TagField<TlvProfibusModule>;
// Of Profibus port A's serial settings, the parity, data bits and stop bits are forced to 'E', 7
// and 1. The baud rate and both flags come from the line.
constexpr Profibus kProfibusModuleFields[] = {
    Profibus::Int(AREA(portA.portNumber)),
    Profibus::Int(AREA(portA.baudRate)),
    Profibus::Words(kParityWords, AREA(portA.parity)).ForcedTo('E'),
    Profibus::Int(AREA(portA.dataBits)).ForcedTo(7),
    Profibus::Int(AREA(portA.stopBits)).ForcedTo(1),
    Profibus::Words(kByteFlagWords, AREA(portA.hardwareFlowControl)),
    Profibus::Words(kByteFlagWords, AREA(portA.powerUpTestMessage)),
    Profibus::HexBytes(AREA(portA.eomCharacters)),
};

using Motion = TagField<TlvMotionModule>;
// The motion module forces more than Profibus does: 115200 baud, 'E', 8 data bits, 2 stop bits and
// hardware flow control 0. Only the port number, the power-up flag and eomCharacters come from the
// line.
constexpr Motion kMotionModuleFields[] = {
    Motion::Int(AREA(portA.portNumber)),
    Motion::Int(AREA(portA.baudRate)).ForcedTo(115200),
    Motion::Words(kParityWords, AREA(portA.parity)).ForcedTo('E'),
    Motion::Int(AREA(portA.dataBits)).ForcedTo(8),
    Motion::Int(AREA(portA.stopBits)).ForcedTo(2),
    Motion::Words(kByteFlagWords, AREA(portA.hardwareFlowControl)).ForcedTo(0),
    Motion::Words(kByteFlagWords, AREA(portA.powerUpTestMessage)),
    Motion::HexBytes(AREA(portA.eomCharacters)),
};

// --- SSIMODULE: per port the enable word, then its eight values in address order.
using Ssi = TagField<TlvSSIModule>;
// Each port has nine fields, so the table holds eighteen: port 0's enable word and values, then
// port 1's.
#define SSI_PORT(p)                                                                                    \
    Ssi::Words(kTagEnabledWordsAnyCase, AREA(ports[p].enableScanning)), Ssi::Int(AREA(ports[p].dataFrameLength)), \
        Ssi::Int(AREA(ports[p].clockDivider)), Ssi::Int(AREA(ports[p].dataDelayClockCycles)),          \
        Ssi::Int(AREA(ports[p].msbDataBitOffset)), Ssi::Int(AREA(ports[p].dataBitsInFrame)),           \
        Ssi::Int(AREA(ports[p].errorBitOffset)), Ssi::Int(AREA(ports[p].errorBitLevel)),               \
        Ssi::Int(AREA(ports[p].dataEncoding))
constexpr Ssi kSsiModuleFields[] = {SSI_PORT(0), SSI_PORT(1)};
#undef SSI_PORT

// --- CANMODULE: port, baud rate, the masks and filters in address order, then the transmit
// flag, which may be absent.
using Can = TagField<TlvCANModule>;
// The masks and filters interleave by address: mask 0, filters 0 and 1, mask 1, then filters 2 to
// 5. Sorting them by index would shift every value. A line without the last field leaves
// enableTransmit at 0.
constexpr Can kCanModuleFields[] = {
    Can::Int(AREA(portNumber)),
    Can::Int(AREA(baudRate)),
    Can::Hex(AREA(dataMasks[0])),
    Can::Hex(AREA(filters[0])),
    Can::Hex(AREA(filters[1])),
    Can::Hex(AREA(dataMasks[1])),
    Can::Hex(AREA(filters[2])),
    Can::Hex(AREA(filters[3])),
    Can::Hex(AREA(filters[4])),
    Can::Hex(AREA(filters[5])),
    Can::Words(kTagEnabledWordsAnyCase, AREA(enableTransmit)).Optional(0),
};

// --- HARTMODULE: ports A and B with six values each.
using Hart = TagField<TlvHARTModule>;
// Each port has six values, twelve in all, with port 0's first.
#define HART_PORT(p)                                                                                         \
    Hart::Int(AREA(ports[p].portNumber)), Hart::Int(AREA(ports[p].primaryMaster)),                          \
        Hart::Int(AREA(ports[p].retryLimit)), Hart::Int(AREA(ports[p].burstMessage)),                       \
        Hart::Int(AREA(ports[p].promiscuousMode)), Hart::Int(AREA(ports[p].preamblesCount))
constexpr Hart kHartModuleFields[] = {HART_PORT(0), HART_PORT(1)};
#undef HART_PORT

}  // namespace

constinit const TagRecordDescription<TlvProfibusModule> kProfibusModuleRecord{"PROFIBUSMODULE", kProfibusModuleFields};
constinit const TagRecordDescription<TlvMotionModule> kMotionModuleRecord{"MOTIONMODULE", kMotionModuleFields};
constinit const TagRecordDescription<TlvSSIModule> kSsiModuleRecord{"SSIMODULE", kSsiModuleFields};
constinit const TagRecordDescription<TlvCANModule> kCanModuleRecord{"CANMODULE", kCanModuleFields};
constinit const TagRecordDescription<TlvHARTModule> kHartModuleRecord{"HARTMODULE", kHartModuleFields};
