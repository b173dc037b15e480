#pragma once
// The built-in vocabulary of the devices: point types with their labels, the digital input and
// output features, and the module types with their names. Every dialog and pane that names a
// module or point type goes through these look-ups. The tables are constant data; every look-up
// is a scan in table order in which the first match wins, and texts compare exactly.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A code of 0xFFFFFFFF marks a heading or the "No Change" choice rather than a point type.
struct PointTypeRow {
    std::uint32_t code;
    const char* label;
};

struct ModuleRow {
    std::uint32_t code;
    const char* name;
};

struct DigitalFeatureRow {
    std::uint32_t code;
    const char* label;
};

// The catalogue tables themselves, in their fixed order.
std::span<const PointTypeRow> PointTypeCatalogue();
std::span<const ModuleRow> ModuleCatalogue();
std::span<const DigitalFeatureRow> DigitalInputFeatures();
std::span<const DigitalFeatureRow> DigitalOutputFeatures();
std::span<const char* const> LegacyAnalogModules();

// "Unknown (0x%08X)" unless a point-type row has that code.
void GetPointTypeName(int pointType, std::string* text);
// The code of the first row whose label equals the text exactly, or -1.
int GetPointTypeFromLabelText(const std::string& label);

// "Unknown (0x%08X)" unless a module row has that code.
void GetModuleTypeName(int moduleType, std::string* text);
// The code of the first module row whose name equals the text exactly, or -1.
int GetModuleTypeFromName(const std::string& name);

// The label of the input feature with that code, else of the output feature, else
// "Unknown (0x%08X)".
void GetDigitalFeatureName(int featureCode, std::string* text);
// Replaces the list by the ten input feature labels in table order.
void FillDigitalFeatureList(std::vector<std::string>& list);
// The input feature code whose label equals the text, else 0.
int GetDigitalFeatureFromLabel(const std::string& label);
// Replaces the list by the 29 entries of the legacy analog module list.
void FillLegacyAnalogModuleCombo(std::vector<std::string>& list);

// A point's feature word holds the input feature as one bit of its low 10 bits: exactly one
// known bit gives its feature code, anything else (no bit, several bits) gives 0.
int DigitalFeatureMaskToNumber(std::uint32_t mask);
std::uint32_t DigitalFeatureNumberToMask(int code);
// Output features sit in bits 16 to 19: 0x10000 is TPO (400), 0x20000 pulse train (401).
int OutputFeatureMaskToNumber(std::uint32_t mask);
std::uint32_t OutputFeatureNumberToMask(int code);
