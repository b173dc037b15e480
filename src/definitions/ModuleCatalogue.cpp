/*
 * Holds fixed tables of point types, module types, digital features and legacy module names, and
 * translates between their codes, their display texts and the bits of a point's feature word.
 * Every look-up walks its table from the top, so where a code or text occurs twice the earlier row
 * wins. A code missing from its table gets a text built as "Unknown" with eight hexadecimal
 * digits. The catalogue functions hand out views of the tables themselves, and these stay valid
 * for the program's lifetime. Reverse look-ups of a text return -1 or 0 when nothing matches.
 */
#include "definitions/ModuleCatalogue.h"

#include <array>
#include <cstdio>

#include "framework/objects/TlvTypeMask.h"

namespace {

// Point types in the order the lists show them; headings and "No Change" carry 0xFFFFFFFF.
// Some codes occur twice (an input meaning and an output or module-specific one); the look-up
// by code returns the first. "4 to 20 mA 16 bit (0x8f)" carries 0xA3 as its code.
constexpr PointTypeRow kPointTypes[] = {
    {0xFFFFFFFFu, "No Change"},
    {0x100u, "Digital Input (0x100)"},
    {0x180u, "Digital Output (0x180)"},
    {0x0u, "Generic (0x00)"},
    {0xFFFFFFFFu, "----Analog inputs----"},
    {0x1u, "Generic Input (0x01)"},
    {0x48u, "+/- 100 VDC (0x48)"},
    {0x49u, "+/- 50 VDC (0x49)"},
    {0xCu, "+/- 10 VDC (0x0C)"},
    {0xBu, "+/- 5 VDC (0x0B)"},
    {0x7u, "0 to 10 VDC (0x07)"},
    {0x6u, "0 to 5 VDC (0x06)"},
    {0x59u, "0 to .333 VDC (0x59)"},
    {0x58u, "0 to 400 VDC (0x58)"},
    {0x40u, "+/- 20 mA (0x40)"},
    {0x55u, "+/- 1 mA (0x55)"},
    {0x2u, "0 to 20 mA (0x02)"},
    {0x3u, "4 to 20 mA (0x03)"},
    {0x42u, "+/- 150 mV (0x42)"},
    {0x44u, "+/- 75 mV (0x44)"},
    {0x9u, "+/- 50 mV (0x09)"},
    {0x43u, "+/- 25 mV (0x43)"},
    {0x45u, "0 to 25 kHz (0x45)"},
    {0x46u, "0 to 250 Vrms (0x46)"},
    {0x47u, "0 to 10 Arms (0x47)"},
    {0xBCu, "Temperature (0xBC)"},
    {0x69u, "400k Ohm (0x69)"},
    {0x6Au, "200k Ohm (0x6A)"},
    {0x6Bu, "100k Ohm (0x6B)"},
    {0x6Cu, "50k Ohm (0x6C)"},
    {0x4Au, "40k Ohm (0x4A)"},
    {0x4Bu, "20k Ohm (0x4B)"},
    {0x4Cu, "10k Ohm (0x4C)"},
    {0x4Du, "5k Ohm (0x4D)"},
    {0x26u, "4k Ohm (0x26)"},
    {0x27u, "2k Ohm (0x27)"},
    {0x28u, "1k Ohm (0x28)"},
    {0x29u, "500 Ohm (0x29)"},
    {0xB6u, "1000 Ohm @ 70F Ni RTD (0xB6)"},
    {0xB5u, "1000 Ohm @  0C Ni RTD (0xB5)"},
    {0xB4u, "1000 Ohm Pt RTD (0xB4)"},
    {0xB3u, "120 Ohm Ni RTD (0xB3)"},
    {0xB2u, "100 Ohm Ni RTD (0xB2)"},
    {0xB1u, "100 Ohm Pt RTD (0xB1)"},
    {0xB0u, "10 Ohm Cu RTD (0xB0)"},
    {0xABu, "0 to 8000 Ohms - Auto (0xAB)"},
    {0xAAu, "0 to 4000 Ohms - Auto (0xAA)"},
    {0xA9u, "0 to 2000 Ohms - Auto (0xA9)"},
    {0xA8u, "0 to 1000 Ohms - Auto (0xA8)"},
    {0xA7u, "0 to 800 Ohms - Auto (0xA7)"},
    {0xA6u, "0 to 400 Ohms - Auto (0xA6)"},
    {0xA5u, "0 to 200 Ohms - Auto (0xA5)"},
    {0xA4u, "0 to 100 Ohms - Auto (0xA4)"},
    {0xA3u, "0 to 80 Ohms - Auto (0xA3)"},
    {0xA2u, "0 to 40 Ohms - Auto (0xA2)"},
    {0xA1u, "0 to 20 Ohms - Auto (0xA1)"},
    {0xA0u, "0 to 10 Ohms - Auto (0xA0)"},
    {0x9Bu, "0 to 8000 Ohms - Fixed (0x9B)"},
    {0x9Au, "0 to 4000 Ohms - Fixed (0x9A)"},
    {0x99u, "0 to 2000 Ohms - Fixed (0x99)"},
    {0x98u, "0 to 1000 Ohms - Fixed (0x98)"},
    {0x97u, "0 to 800 Ohms - Fixed (0x97)"},
    {0x96u, "0 to 400 Ohms - Fixed (0x96)"},
    {0x95u, "0 to 200 Ohms - Fixed (0x95)"},
    {0x94u, "0 to 100 Ohms - Fixed (0x94)"},
    {0x93u, "0 to 80 Ohms - Fixed (0x93)"},
    {0x92u, "0 to 40 Ohms - Fixed (0x92)"},
    {0x91u, "0 to 20 Ohms - Fixed (0x91)"},
    {0x90u, "0 to 10 Ohms - Fixed (0x90)"},
    {0x52u, "0 to 2500 W (0x52)"},
    {0x53u, "0 to 2500 VA (0x53)"},
    {0x5Au, "Power (0x5A)"},
    {0x5Bu, "0 to 5 Arms (0x5B)"},
    {0x64u, "0 to 300 Vrms (0x64)"},
    {0x67u, "0 to 1500 W (0x67)"},
    {0x68u, "0 to 1500 VA (0x68)"},
    {0x44u, "20Hz Min, 0.1s Refresh (0x44)"},
    {0x45u, "2Hz Min, 1s Refresh (0x45)"},
    {0xFFFFFFFFu, "----PH Module----"},
    {0x4Eu, "+/- 1.0 VDC (0x4E)"},
    {0x4Fu, "0 to 14 pH  (0x4F)"},
    {0x50u, "+/- 0.5 VDC (0x50)"},
    {0xFFFFFFFFu, "----Temperature inputs----"},
    {0x4u, "ICTD (0x04)"},
    {0x5u, "Type J (0x05)"},
    {0x8u, "Type K (0x08)"},
    {0x13u, "Type E (0x13)"},
    {0x11u, "Type R (0x11)"},
    {0x12u, "Type T (0x12)"},
    {0x17u, "Type S (0x17)"},
    {0x18u, "Type B (0x18)"},
    {0x1Eu, "Type N (0x1E)"},
    {0x1Fu, "Type G (0x1F)"},
    {0x20u, "Type C (0x20)"},
    {0x21u, "Type D (0x21)"},
    {0xAu, "100 Ohm Pt RTD (0x0A)"},
    {0x5Cu, "1000 Ohm Pt RTD (0x5C)"},
    {0x2Eu, "100 Ohm Ni RTD (0x2E)"},
    {0x30u, "120 Ohm Ni RTD (0x30)"},
    {0x5Du, "1000 Ohm @  0C Ni RTD (0x5D)"},
    {0x5Eu, "1000 Ohm @ 70F Ni RTD (0x5E)"},
    {0xEu, "10 Ohm Cu RTD (0x0E)"},
    {0xFFFFFFFFu, "----Analog outputs----"},
    {0x80u, "Generic output (0x80)"},
    {0x83u, "4 to 20 mA Single (0x83)"},
    {0xA3u, "4 to 20 mA Dual (0xA3)"},
    {0xA3u, "4 to 20 mA 16 bit (0x8f)"},
    {0x85u, "0 to 10 VDC Single (0x85)"},
    {0x90u, "0 to 5 VDC (0x90)"},
    {0x91u, "0 to 10 VDC (0x91)"},
    {0x92u, "+/- 5 VDC (0x92)"},
    {0x93u, "+/- 10 VDC (0x93)"},
    {0x94u, "4 to 20 mA (0x94)"},
    {0x95u, "0 to 20 mA (0x95)"},
    {0xA5u, "0 to 10 VDC Dual (0xA5)"},
    {0x87u, "+/- 10 VDC Single (0x87)"},
    {0xA7u, "+/- 10 VDC Dual (0xA7)"},
    {0xA8u, "0 to 20 mA (0xA8)"},
    {0xA9u, "TPO Output, DC (0xA9)"},
    {0xAAu, "TPO Output, AC (0xAA)"},
    {0xB6u, "0 to 7500 Watts (0xB6)"},
    {0xB7u, "Total Watts (0xB7)"},
    {0xB8u, "Energy (0xB8)"},
    {0xFFFFFFFFu, "----Custom Modules----"},
    {0x22u, "Mode 1 (0x22)"},
    {0x23u, "Mode 2 (0x23)"},
    {0x24u, "Mode 3 (0x24)"},
    {0x25u, "Mode 4 (0x25)"},
};
// Module types. Code 0 occurs twice and two rows share the name "QUAD PACK"; the legacy rows
// (0x202 to 0x288) carry no code in their names.
constexpr ModuleRow kModules[] = {
    {0x4u, "QM-029 (0x04)"},
    {0x42u, "QM-030 (0x42)"},
    {0x4Cu, "QM-031 (0x4C)"},
    {0xBu, "QM-032 (0x0B)"},
    {0xCu, "QM-033 (0x0C)"},
    {0x9u, "QM-061 (0x09)"},
    {0x21u, "QM-062 (0x21)"},
    {0x10u, "QM-052 (0x10)"},
    {0xEu, "QM-053 (0x0E)"},
    {0xFu, "QM-054 (0x0F)"},
    {0x55u, "QM-055 (0x55)"},
    {0x54u, "QM-048 (0x54)"},
    {0x12u, "QM-063 (0x12)"},
    {0x23u, "QM-067 (0x23)"},
    {0x41u, "QM-065 (0x41)"},
    {0x4Bu, "QM-066 (0x4B)"},
    {0x4Eu, "QM-064 (0x4E)"},
    {0x64u, "QM-034 (0x64)"},
    {0x22u, "QM-038 (0x22)"},
    {0x2Au, "QM-039 (0x2A)"},
    {0x40u, "QM-036 (0x40)"},
    {0x4Au, "QM-037 (0x4A)"},
    {0x4Du, "QM-035 (0x4D)"},
    {0x26u, "QM-040 (0x26)"},
    {0x27u, "QM-041 (0x27)"},
    {0x66u, "QM-059 (0x66)"},
    {0x20u, "QM-060 (0x20)"},
    {0x32u, "QM-056 (0x32)"},
    {0x4Fu, "QM-057 (0x4F)"},
    {0x50u, "QM-058 (0x50)"},
    {0x69u, "QM-050 (0x69)"},
    {0x2Bu, "QM-051 (0x2B)"},
    {0x70u, "QM-070 (0x70)"},
    {0x28u, "QM-071 (0x28)"},
    {0x71u, "QM-027 (0x71)"},
    {0x29u, "QM-028 (0x29)"},
    {0x72u, "QM-069 (0x72)"},
    {0x44u, "QM-042 (0x44)"},
    {0x45u, "QM-043 (0x45)"},
    {0x43u, "QM-049 (0x43)"},
    {0x83u, "QM-076 (0x83)"},
    {0x8Fu, "QM-077 (0x8F)"},
    {0xA3u, "QM-072 (0xA3)"},
    {0xB3u, "QM-074 (0xB3)"},
    {0xABu, "QM-073 (0xAB)"},
    {0x85u, "QM-081 (0x85)"},
    {0xA5u, "QM-079 (0xA5)"},
    {0x87u, "QM-082 (0x87)"},
    {0xA7u, "QM-080 (0xA7)"},
    {0xA8u, "QM-075 (0xA8)"},
    {0xB9u, "QM-078 (0xB9)"},
    {0xA9u, "TPO DC (0xA9)"},
    {0xAAu, "TPO AC (0xAA)"},
    {0xCFu, "QM-083 (0xCF)"},
    {0xF0u, "RS232 (0xF0)"},
    {0xF1u, "RS485 (0xF1)"},
    {0xF3u, "QM-133 (0xF3)"},
    {0xF6u, "PROFIBUS (0xF6)"},
    {0xF8u, "MOTION (0xF8)"},
    {0xF9u, "WIEGAND (0xF9)"},
    {0xFAu, "SSI (0xFA)"},
    {0xFBu, "QM-174 (0xFB)"},
    {0xFCu, "CAN2B (0xFC)"},
    {0xD0u, "PID (0xD0)"},
    {0x24u, "QM-068 (0x24)"},
    {0x25u, "pH/ORP (0x25)"},
    {0xAu, "QM-044 (0x0A)"},
    {0x8u, "QM-047 (0x08)"},
    {0x49u, "QM-045 (0x49)"},
    {0x48u, "QM-046 (0x48)"},
    {0x53u, "QM-095 (0x53)"},
    {0x52u, "QM-096 (0x52)"},
    {0xE0u, "QM-113 (0xE0)"},
    {0xE1u, "QM-126 (0xE1)"},
    {0xE2u, "QM-125 (0xE2)"},
    {0xE3u, "QM-108 (0xE3)"},
    {0xE4u, "QM-107 (0xE4)"},
    {0xE5u, "QM-112 (0xE5)"},
    {0xE6u, "QM-116 (0xE6)"},
    {0xE7u, "QM-109 (0xE7)"},
    {0xE8u, "QM-117 (0xE8)"},
    {0xE9u, "QM-098 (0xE9)"},
    {0xEAu, "QM-115 (0xEA)"},
    {0xEBu, "QM-114 (0xEB)"},
    {0xDEu, "QM-097 (0xDE)"},
    {0xDFu, "QM-099 (0xDF)"},
    {0x0u, "Dig/none (0x00)"},
    {0x0u, "Unknown"},
    {0xFFFFFFFFu, "N/A (-1)"},
    {0x202u, "QM-014"},
    {0x203u, "QM-015 / QM-016"},
    {0x204u, "QM-017"},
    {0x205u, "QM-018 / QM-019"},
    {0x206u, "QM-020 / QM-021 / QM-022"},
    {0x207u, "QM-023"},
    {0x208u, "QM-024 / QM-025"},
    {0x209u, "QM-026"},
    {0x20Au, "QM-001"},
    {0x20Bu, "QM-002 / QM-003"},
    {0x20Cu, "QM-004 / QM-005"},
    {0x20Du, "QM-006"},
    {0x20Eu, "QM-007"},
    {0x20Fu, "QM-008"},
    {0x210u, "QM-009"},
    {0x211u, "QM-010: Type R"},
    {0x212u, "QM-011"},
    {0x213u, "QM-012"},
    {0x214u, "QM-013"},
    {0x217u, "QM-010: Type S"},
    {0x283u, "QM-085 / QM-086"},
    {0x284u, "QM-087 / QM-088"},
    {0x285u, "QM-089"},
    {0x286u, "QM-090"},
    {0x287u, "QM-091"},
    {0x288u, "QM-092"},
    {0x300u, "QM-118 (0x300)"},
    {0x301u, "QM-119 (0x301)"},
    {0x303u, "QM-120 (0x303)"},
    {0x304u, "QM-121 (0x304)"},
    {0x400u, "QM-110 (0x400)"},
    {0x401u, "QM-111 (0x401)"},
    {0x500u, "INPUT SWITCH (0x500)"},
    {0x550u, "QUAD PACK (0x550)"},
    {0x380u, "QM-127 (0x380)"},
    {0x381u, "QM-128 (0x381)"},
    {0x382u, "QM-129 (0x382)"},
    {0x480u, "QM-122 (0x480)"},
    {0x481u, "QM-123 (0x481)"},
    {0x482u, "QM-124 (0x482)"},
    {0x580u, "OUTPUT SWITCH (0x580)"},
    {0x5D0u, "QUAD PACK (0x5D0)"},
};
// The legacy analog module list, with its headings.
constexpr const char* kLegacyAnalogModules[] = {
    "Unknown",
    "----- ANALOG INPUTS -----",
    "QM-014",
    "QM-015 / QM-016",
    "QM-017",
    "QM-018 / QM-019",
    "QM-020 / QM-021 / QM-022",
    "QM-023",
    "QM-024 / QM-025",
    "QM-026",
    "QM-001",
    "QM-002 / QM-003",
    "QM-004 / QM-005",
    "QM-006",
    "QM-007",
    "QM-008",
    "QM-009",
    "QM-010: Type R",
    "QM-010: Type S",
    "QM-011",
    "QM-012",
    "QM-013",
    "----- ANALOG OUTPUTS -----",
    "QM-085 / QM-086",
    "QM-087 / QM-088",
    "QM-089",
    "QM-090",
    "QM-091",
    "QM-092",
};

// The input features in list order. FillDigitalFeatureList and GetDigitalFeatureFromLabel use only
// this table.
constexpr DigitalFeatureRow kInputFeatures[] = {
    {0x00, "None (0x00)"},
    {0x01, "Counter (0x01)"},
    {0x02, "On-Time Totalizer (0x02)"},
    {0x04, "Quadrature Counter (0x04)"},
    {0x08, "Frequency (0x08)"},
    {0x09, "On-Pulse (0x09)"},
    {0x0A, "Off-Pulse (0x0A)"},
    {0x0B, "Period (0x0B)"},
    {0x12, "Off-Time Totalizer (0x12)"},
    {0x41, "Quad. Counter w/Index (0x41)"},
};

// Output feature rows. Their codes 0x190 and 0x191 are 400 and 401 in decimal, the values that
// kTpoFeature and kPulseTrainFeature hold.
constexpr DigitalFeatureRow kOutputFeatures[] = {
    {0x000, "None (0x000)"},
    {0x190, "TPO  (0x190)"},
    {0x191, "Pulse Train (0x191)"},
};

// Bits of a point's feature word and the input feature codes they stand for.
struct FeatureBit {
    // A single bit of the feature word.
    std::uint32_t bit;
    // The input feature code of kInputFeatures that this bit stands for.
    int code;
};
// Eight one-bit entries. "None (0x00)" and "Quad. Counter w/Index (0x41)" have no bit, so both
// convert to a mask of 0.
constexpr FeatureBit kInputFeatureBits[] = {
    {0x001, 0x01}, {0x002, 0x04}, {0x010, 0x09}, {0x020, 0x0A},
    {0x040, 0x08}, {0x080, 0x0B}, {0x100, 0x02}, {0x200, 0x12},
};

// Equal to the TPO row's 0x190.
constexpr int kTpoFeature = 400;
// Equal to the Pulse Train row's 0x191.
constexpr int kPulseTrainFeature = 401;

// These pin the table sizes: adding or removing a row stops the build until the count here changes
// too.
static_assert(std::size(kPointTypes) == 128);
static_assert(std::size(kModules) == 131);
// This count includes the "Unknown" first entry and the two heading rows.
static_assert(std::size(kLegacyAnalogModules) == 29);

// Example: code 0x7F, which no table holds, gives "Unknown (0x0000007F)". A negative code prints
// its unsigned bit pattern, so -2 gives "Unknown (0xFFFFFFFE)". The 32-byte buffer holds the 20
// characters and the terminator.
void FormatUnknown(int code, std::string* text) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Unknown (0x%08X)", static_cast<unsigned>(code));
    *text = buffer;
}

// Returns the first row whose code equals the given code read as an unsigned 32-bit value, or null
// when none does. The cast makes -1 match rows carrying 0xFFFFFFFF: "No Change" among point types
// and "N/A (-1)" among modules.
template <class Row>
const Row* FindByCode(std::span<const Row> rows, int code) {
    for (const Row& row : rows)
        if (row.code == static_cast<std::uint32_t>(code)) return &row;
    return nullptr;
}

}  // namespace

// Each span views a table defined above, which lives for the whole program. The rows come in table
// order, headings and duplicates included.
std::span<const PointTypeRow> PointTypeCatalogue() { return kPointTypes; }
std::span<const ModuleRow> ModuleCatalogue() { return kModules; }
std::span<const DigitalFeatureRow> DigitalInputFeatures() { return kInputFeatures; }
std::span<const DigitalFeatureRow> DigitalOutputFeatures() { return kOutputFeatures; }
std::span<const char* const> LegacyAnalogModules() { return kLegacyAnalogModules; }

void GetPointTypeName(int pointType, std::string* text) {
    if (const PointTypeRow* row = FindByCode(PointTypeCatalogue(), pointType))
        *text = row->label;
    else
        FormatUnknown(pointType, text);
}

// Matches the first label that is exactly equal to the text. Headings and "No Change" carry
// 0xFFFFFFFF and so return -1, which cannot be told apart from an unknown text. "4 to 20 mA 16 bit
// (0x8f)" returns 0xA3.
int GetPointTypeFromLabelText(const std::string& label) {
    for (const PointTypeRow& row : kPointTypes)
        if (label == row.label) return static_cast<int>(row.code);
    return -1;
}

// Code 0 names "Dig/none (0x00)", the first of its two rows, so the "Unknown" row is never
// returned here. -1 names "N/A (-1)". Legacy codes such as 0x202 give names without a code, here
// "QM-014".
void GetModuleTypeName(int moduleType, std::string* text) {
    if (const ModuleRow* row = FindByCode(ModuleCatalogue(), moduleType))
        *text = row->name;
    else
        FormatUnknown(moduleType, text);
}

// "Unknown" returns 0 through its row, and "N/A (-1)" returns -1, the same value an unmatched name
// returns.
int GetModuleTypeFromName(const std::string& name) {
    for (const ModuleRow& row : kModules)
        if (name == row.name) return static_cast<int>(row.code);
    return -1;
}

// Input features are searched first. Both tables hold code 0, so code 0 gives "None (0x00)".
// Output rows are reached only after that, so 400 gives "TPO  (0x190)".
void GetDigitalFeatureName(int featureCode, std::string* text) {
    const DigitalFeatureRow* row = FindByCode(DigitalInputFeatures(), featureCode);
    if (!row) row = FindByCode(DigitalOutputFeatures(), featureCode);
    if (row)
        *text = row->label;
    else
        FormatUnknown(featureCode, text);
}

// The list is emptied first and then filled with the ten input feature labels only. Output
// features never appear in it.
void FillDigitalFeatureList(std::vector<std::string>& list) {
    list.clear();
    for (const DigitalFeatureRow& row : kInputFeatures) list.emplace_back(row.label);
}

// Only input labels are searched. An unknown text or an output label returns 0, the same value as
// "None (0x00)".
int GetDigitalFeatureFromLabel(const std::string& label) {
    for (const DigitalFeatureRow& row : kInputFeatures)
        if (label == row.label) return static_cast<int>(row.code);
    return 0;
}

// Replaces the list's contents with all 29 entries, the "Unknown" entry and both headings
// included, so an index into the list is the same index into LegacyAnalogModules.
void FillLegacyAnalogModuleCombo(std::vector<std::string>& list) {
    list.assign(std::begin(kLegacyAnalogModules), std::end(kLegacyAnalogModules));
}

// Only the input feature bits of the mask count, and they must equal one table bit exactly. Masked
// bits of 0x040 give 0x08, Frequency, while two bits at once or no bit give 0.
int DigitalFeatureMaskToNumber(std::uint32_t mask) {
    const std::uint32_t bits = mask & TlvKindBits::kDigitalInputFeatures;
    for (const FeatureBit& f : kInputFeatureBits)
        if (f.bit == bits) return f.code;
    return 0;
}

// The inverse of the table: 0x09, On-Pulse, gives 0x010. Codes without a bit, among them 0 and
// 0x41, give 0, so 0x41 does not survive a round trip through a mask.
std::uint32_t DigitalFeatureNumberToMask(int code) {
    for (const FeatureBit& f : kInputFeatureBits)
        if (f.code == code) return f.bit;
    return 0;
}

// The masked bits must be exactly 0x10000 or 0x20000. Any other masked value, zero included, gives
// 0.
int OutputFeatureMaskToNumber(std::uint32_t mask) {
    switch (mask & TlvKindBits::kDigitalOutputFeatures) {
        case 0x10000: return kTpoFeature;
        case 0x20000: return kPulseTrainFeature;
        default: return 0;
    }
}

// The inverse of OutputFeatureMaskToNumber: 400 gives 0x10000, 401 gives 0x20000, and any other
// code, 0 included, gives 0.
std::uint32_t OutputFeatureNumberToMask(int code) {
    if (code == kTpoFeature) return 0x10000;
    if (code == kPulseTrainFeature) return 0x20000;
    return 0;
}
