// Read by the address_probe test only, never compiled: the address check run over this folder
// must refuse exactly the lines marked "refused" and pass every other one.

// Kind words spelled as numbers.
constexpr std::uint32_t kInput = 0xC0000000u;  // refused
constexpr std::uint32_t kPlain = 0x40000000;  // refused
const bool digital = mask.GetWord(0) >= 0x10000000u;  // refused
const bool loop = (operand.GetWord(1) & 0x200) != 0;  // refused
if (w1 & 0x78) return kEventReactions;  // refused
if (0x80 & m.GetWord(1)) return kGroups;  // refused
if (w0 & 0x3FF) return kDigitalPoints;  // refused
point->SetTypeMask({0x40000000u | 0x2u, 0, 0, 0, 0});  // refused
constexpr TlvTypeMask kLoop{0, 4, 0, 0, 0};  // refused
const bool input = slotMask == TlvTypeMask(0, 1, 0, 0, 0);  // refused
    case kDigitalOutput: return {0x10000000u, 0, 0, 0, 0};  // refused
    {0, 0x80, 0, 0, 0},  // refused
const std::uint32_t at = 0xF0300034u;  // refused

// Words of the same form that are no kinds.
constexpr std::uint64_t kUnitTypes[] = {0x10000000, 0x20000000, 0x80000000};
std::array<std::int32_t, 5> signalQuality{10, 20, 30, 40, 50};
constexpr TlvTypeMask kStringVariable{0, 0, 0, 0x40, 0};
constexpr TlvTypeMask kSkipped{0, 0x100, 0, 0, 0};
const bool quadrature = (mask.GetWord(0) & 3u) == 0;
const bool ethernet = (mask.GetWord(2) & 0x1u) != 0;
const char* text = "kind 0xC0000000 at 0xF0300034";
// A comment may say 0x78 or (0, 0x80, 0, 0, 0).
constexpr TlvTypeMask kPaired = TlvModelMasks::kPairedPoint;
