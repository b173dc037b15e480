/*
 * Holds the constant range and channel tables for every module type and turns a module, channel
 * and point type into the text a point-type list shows. Each table is a constant array reached
 * through a span accessor. Look-ups scan a table in order and take the first matching row.
 * GetModuleChannelCount, FillPointTypeCombo and GetPointTypeRange each try the tables in a fixed
 * order, so a module listed in several tables is settled by the earliest one.
 * GetPointTypeDescription builds the display texts, and GetPointTypeFromLabel maps those texts
 * back to codes, so the two must stay in step. Thermocouple and RTD ranges are not stored here;
 * they are read from a TlvAnalogModuleDefinition list that the caller supplies.
 */
#include "definitions/ModuleRangeTables.h"

#include <cstdio>
#include <iterator>

#include "definitions/ModuleCatalogue.h"
#include "definitions/TlvAnalogModuleDefinition.h"
#include "framework/util/ConversionUtils.h"

namespace {

// Analog input point types per module with their engineering ranges. The first row of a module
// is its default point type's range under point type 0x00 (the lead-compensated RTD modules
// start with 0x01); the pH point type 0x4F is stored as 15.4..-1.4.
constexpr AnalogInputRangeRow kAnalogInputRanges[] = {
    // QM-029 (0x04)
    {0x00, 0x04, -273.0, 150.0, 2, 0x3},
    {0x04, 0x04, -273.0, 150.0, 2, 0x3},
    {0x22, 0x04, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x04, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x04, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x04, -25000.0, 25000.0, 2, 0x3},
    // QM-030 (0x42)
    {0x00, 0x42, -273.0, 150.0, 4, 0xF},
    {0x04, 0x42, -273.0, 150.0, 4, 0xF},
    {0x22, 0x42, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x42, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x42, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x42, -25000.0, 25000.0, 4, 0xF},
    // QM-031 (0x4C)
    {0x00, 0x4C, -273.0, 150.0, 8, 0xFF},
    {0x04, 0x4C, -273.0, 150.0, 8, 0xFF},
    {0x22, 0x4C, -25000.0, 25000.0, 8, 0xFF},
    {0x23, 0x4C, -25000.0, 25000.0, 8, 0xFF},
    {0x24, 0x4C, -25000.0, 25000.0, 8, 0xFF},
    {0x25, 0x4C, -25000.0, 25000.0, 8, 0xFF},
    // QM-063 (0x12)
    {0x00, 0x12, -10.0, 10.0, 2, 0x3},
    {0x0C, 0x12, -10.0, 10.0, 2, 0x3},
    {0x0B, 0x12, -5.0, 5.0, 2, 0x3},
    {0x07, 0x12, 0.0, 10.0, 2, 0x3},
    {0x06, 0x12, 0.0, 5.0, 2, 0x3},
    {0x22, 0x12, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x12, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x12, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x12, -25000.0, 25000.0, 2, 0x3},
    // QM-067 (0x23)
    {0x00, 0x23, -10.0, 10.0, 2, 0x3},
    {0x0C, 0x23, -10.0, 10.0, 2, 0x3},
    {0x0B, 0x23, -5.0, 5.0, 2, 0x3},
    {0x07, 0x23, 0.0, 10.0, 2, 0x3},
    {0x06, 0x23, 0.0, 5.0, 2, 0x3},
    {0x22, 0x23, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x23, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x23, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x23, -25000.0, 25000.0, 2, 0x3},
    // QM-065 (0x41)
    {0x00, 0x41, -10.0, 10.0, 4, 0xF},
    {0x0C, 0x41, -10.0, 10.0, 4, 0xF},
    {0x0B, 0x41, -5.0, 5.0, 4, 0xF},
    {0x07, 0x41, 0.0, 10.0, 4, 0xF},
    {0x06, 0x41, 0.0, 5.0, 4, 0xF},
    {0x22, 0x41, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x41, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x41, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x41, -25000.0, 25000.0, 4, 0xF},
    // QM-066 (0x4B)
    {0x00, 0x4B, -10.0, 10.0, 8, 0xFF},
    {0x0C, 0x4B, -10.0, 10.0, 8, 0xFF},
    {0x0B, 0x4B, -5.0, 5.0, 8, 0xFF},
    {0x07, 0x4B, 0.0, 10.0, 8, 0xFF},
    {0x06, 0x4B, 0.0, 5.0, 8, 0xFF},
    // QM-064 (0x4E)
    {0x00, 0x4E, -10.0, 10.0, 32, 0xFFFFFFFF},
    {0x0C, 0x4E, -10.0, 10.0, 32, 0xFFFFFFFF},
    {0x0B, 0x4E, -5.0, 5.0, 32, 0xFFFFFFFF},
    {0x07, 0x4E, 0.0, 10.0, 32, 0xFFFFFFFF},
    {0x06, 0x4E, 0.0, 5.0, 32, 0xFFFFFFFF},
    // QM-034 (0x64)
    {0x00, 0x64, -20.0, 20.0, 2, 0x3},
    {0x40, 0x64, -20.0, 20.0, 2, 0x3},
    {0x02, 0x64, 0.0, 20.0, 2, 0x3},
    {0x03, 0x64, 4.0, 20.0, 2, 0x3},
    {0x22, 0x64, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x64, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x64, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x64, -25000.0, 25000.0, 2, 0x3},
    // QM-038 (0x22)
    {0x00, 0x22, -20.0, 20.0, 2, 0x3},
    {0x40, 0x22, -20.0, 20.0, 2, 0x3},
    {0x02, 0x22, 0.0, 20.0, 2, 0x3},
    {0x03, 0x22, 4.0, 20.0, 2, 0x3},
    {0x22, 0x22, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x22, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x22, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x22, -25000.0, 25000.0, 2, 0x3},
    // QM-039 (0x2A)
    {0x00, 0x2A, 4.0, 20.0, 2, 0x3},
    {0x03, 0x2A, 4.0, 20.0, 2, 0x3},
    {0x22, 0x2A, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x2A, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x2A, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x2A, -25000.0, 25000.0, 2, 0x3},
    // QM-041 (0x27)
    {0x00, 0x27, -1.0, 1.0, 2, 0x3},
    {0x55, 0x27, -1.0, 1.0, 2, 0x3},
    {0x22, 0x27, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x27, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x27, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x27, -25000.0, 25000.0, 2, 0x3},
    // QM-036 (0x40)
    {0x00, 0x40, -20.0, 20.0, 4, 0xF},
    {0x40, 0x40, -20.0, 20.0, 4, 0xF},
    {0x02, 0x40, 0.0, 20.0, 4, 0xF},
    {0x03, 0x40, 4.0, 20.0, 4, 0xF},
    {0x22, 0x40, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x40, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x40, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x40, -25000.0, 25000.0, 4, 0xF},
    // QM-037 (0x4A)
    {0x00, 0x4A, -20.0, 20.0, 8, 0xFF},
    {0x40, 0x4A, -20.0, 20.0, 8, 0xFF},
    {0x02, 0x4A, 0.0, 20.0, 8, 0xFF},
    {0x03, 0x4A, 4.0, 20.0, 8, 0xFF},
    {0x22, 0x4A, -25000.0, 25000.0, 8, 0xFF},
    {0x23, 0x4A, -25000.0, 25000.0, 8, 0xFF},
    {0x24, 0x4A, -25000.0, 25000.0, 8, 0xFF},
    {0x25, 0x4A, -25000.0, 25000.0, 8, 0xFF},
    // QM-035 (0x4D)
    {0x00, 0x4D, -20.0, 20.0, 32, 0xFFFFFFFF},
    {0x40, 0x4D, -20.0, 20.0, 32, 0xFFFFFFFF},
    {0x02, 0x4D, 0.0, 20.0, 32, 0xFFFFFFFF},
    {0x03, 0x4D, 4.0, 20.0, 32, 0xFFFFFFFF},
    {0x22, 0x4D, -25000.0, 25000.0, 32, 0xFFFFFFFF},
    {0x23, 0x4D, -25000.0, 25000.0, 32, 0xFFFFFFFF},
    {0x24, 0x4D, -25000.0, 25000.0, 32, 0xFFFFFFFF},
    {0x25, 0x4D, -25000.0, 25000.0, 32, 0xFFFFFFFF},
    // QM-040 (0x26)
    {0x00, 0x26, -20.0, 20.0, 2, 0x3},
    {0x40, 0x26, -20.0, 20.0, 2, 0x3},
    {0x02, 0x26, 0.0, 20.0, 2, 0x3},
    {0x03, 0x26, 4.0, 20.0, 2, 0x3},
    {0x22, 0x26, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x26, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x26, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x26, -25000.0, 25000.0, 2, 0x3},
    // QM-059 (0x66)
    {0x00, 0x66, -150.0, 150.0, 2, 0x3},
    {0x42, 0x66, -150.0, 150.0, 2, 0x3},
    {0x44, 0x66, -75.0, 75.0, 2, 0x3},
    {0x22, 0x66, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x66, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x66, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x66, -25000.0, 25000.0, 2, 0x3},
    // QM-060 (0x20)
    {0x00, 0x20, -150.0, 150.0, 2, 0x3},
    {0x42, 0x20, -150.0, 150.0, 2, 0x3},
    {0x44, 0x20, -75.0, 75.0, 2, 0x3},
    {0x22, 0x20, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x20, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x20, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x20, -25000.0, 25000.0, 2, 0x3},
    // QM-061 (0x09)
    {0x00, 0x09, -50.0, 50.0, 2, 0x3},
    {0x09, 0x09, -50.0, 50.0, 2, 0x3},
    {0x43, 0x09, -25.0, 25.0, 2, 0x3},
    {0x22, 0x09, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x09, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x09, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x09, -25000.0, 25000.0, 2, 0x3},
    // QM-062 (0x21)
    {0x00, 0x21, -50.0, 50.0, 2, 0x3},
    {0x09, 0x21, -50.0, 50.0, 2, 0x3},
    {0x43, 0x21, -25.0, 25.0, 2, 0x3},
    {0x22, 0x21, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x21, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x21, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x21, -25000.0, 25000.0, 2, 0x3},
    // QM-056 (0x32)
    {0x00, 0x32, -150.0, 150.0, 4, 0xF},
    {0x42, 0x32, -150.0, 150.0, 4, 0xF},
    {0x44, 0x32, -75.0, 75.0, 4, 0xF},
    {0x09, 0x32, -50.0, 50.0, 4, 0xF},
    {0x43, 0x32, -25.0, 25.0, 4, 0xF},
    // QM-057 (0x4F)
    {0x00, 0x4F, -75.0, 75.0, 8, 0xFF},
    {0x44, 0x4F, -75.0, 75.0, 8, 0xFF},
    {0x09, 0x4F, -50.0, 50.0, 8, 0xFF},
    {0x43, 0x4F, -25.0, 25.0, 8, 0xFF},
    // QM-058 (0x50)
    {0x00, 0x50, -75.0, 75.0, 8, 0xFF},
    {0x44, 0x50, -75.0, 75.0, 8, 0xFF},
    {0x09, 0x50, -50.0, 50.0, 8, 0xFF},
    {0x43, 0x50, -25.0, 25.0, 8, 0xFF},
    // QM-050 (0x69)
    {0x00, 0x69, 0.0, 25000.0, 2, 0x3},
    {0x45, 0x69, 0.0, 25000.0, 2, 0x3},
    {0x22, 0x69, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x69, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x69, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x69, -25000.0, 25000.0, 2, 0x3},
    // QM-051 (0x2B)
    {0x00, 0x2B, 20.0, 500000.0, 2, 0x3},
    {0x44, 0x2B, 20.0, 500000.0, 2, 0x3},
    {0x45, 0x2B, 2.0, 500000.0, 2, 0x3},
    // QM-070 (0x70)
    {0x00, 0x70, 0.0, 250.0, 2, 0x3},
    {0x46, 0x70, 0.0, 250.0, 2, 0x3},
    {0x22, 0x70, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x70, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x70, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x70, -25000.0, 25000.0, 2, 0x3},
    // QM-027 (0x71)
    {0x00, 0x71, 0.0, 10.0, 2, 0x3},
    {0x47, 0x71, 0.0, 10.0, 2, 0x3},
    {0x22, 0x71, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x71, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x71, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x71, -25000.0, 25000.0, 2, 0x3},
    // QM-071 (0x28)
    {0x00, 0x28, 0.0, 250.0, 2, 0x3},
    {0x46, 0x28, 0.0, 250.0, 2, 0x3},
    {0x22, 0x28, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x28, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x28, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x28, -25000.0, 25000.0, 2, 0x3},
    // QM-028 (0x29)
    {0x00, 0x29, 0.0, 10.0, 2, 0x3},
    {0x47, 0x29, 0.0, 10.0, 2, 0x3},
    {0x22, 0x29, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x29, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x29, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x29, -25000.0, 25000.0, 2, 0x3},
    // QM-042 (0x44)
    {0x00, 0x44, -150.0, 150.0, 4, 0xF},
    {0x42, 0x44, -150.0, 150.0, 4, 0xF},
    {0x44, 0x44, -75.0, 75.0, 4, 0xF},
    {0x22, 0x44, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x44, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x44, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x44, -25000.0, 25000.0, 4, 0xF},
    // QM-043 (0x45)
    {0x00, 0x45, -50.0, 50.0, 4, 0xF},
    {0x09, 0x45, -50.0, 50.0, 4, 0xF},
    {0x43, 0x45, -25.0, 25.0, 4, 0xF},
    {0x22, 0x45, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x45, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x45, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x45, -25000.0, 25000.0, 4, 0xF},
    // QM-049 (0x43)
    {0x00, 0x43, 0.0, 40000.0, 4, 0xF},
    {0x4A, 0x43, 0.0, 40000.0, 4, 0xF},
    {0x4B, 0x43, 0.0, 20000.0, 4, 0xF},
    {0x4C, 0x43, 0.0, 10000.0, 4, 0xF},
    {0x4D, 0x43, 0.0, 5000.0, 4, 0xF},
    {0x22, 0x43, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0x43, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0x43, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0x43, -25000.0, 25000.0, 4, 0xF},
    // PID (0xD0)
    {0x00, 0xD0, 0.0, 100.0, 4, 0xF},
    {0x63, 0xD0, 0.0, 100.0, 4, 0xF},
    {0x0C, 0xD0, -10.0, 10.0, 4, 0xF},
    {0x0B, 0xD0, -5.0, 5.0, 4, 0xF},
    {0x07, 0xD0, 0.0, 10.0, 4, 0xF},
    {0x06, 0xD0, 0.0, 5.0, 4, 0xF},
    {0x22, 0xD0, -25000.0, 25000.0, 4, 0xF},
    {0x23, 0xD0, -25000.0, 25000.0, 4, 0xF},
    {0x24, 0xD0, -25000.0, 25000.0, 4, 0xF},
    {0x25, 0xD0, -25000.0, 25000.0, 4, 0xF},
    // QM-069 (0x72)
    {0x00, 0x72, -10.0, 10.0, 2, 0x3},
    {0x0C, 0x72, -10.0, 10.0, 2, 0x3},
    {0x22, 0x72, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x72, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x72, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x72, -25000.0, 25000.0, 2, 0x3},
    // QM-048 (0x54)
    {0x00, 0x54, 0.0, 400000.0, 8, 0xFF},
    {0xBC, 0x54, 0.0, 400000.0, 8, 0xFF},
    {0x69, 0x54, 0.0, 400000.0, 8, 0xFF},
    {0x6A, 0x54, 0.0, 200000.0, 8, 0xFF},
    {0x6B, 0x54, 0.0, 100000.0, 8, 0xFF},
    {0x6C, 0x54, 0.0, 50000.0, 8, 0xFF},
    {0x4A, 0x54, 0.0, 40000.0, 8, 0xFF},
    {0x4B, 0x54, 0.0, 20000.0, 8, 0xFF},
    {0x4C, 0x54, 0.0, 10000.0, 8, 0xFF},
    {0x4D, 0x54, 0.0, 5000.0, 8, 0xFF},
    {0x26, 0x54, 0.0, 4000.0, 8, 0xFF},
    {0x27, 0x54, 0.0, 2000.0, 8, 0xFF},
    {0x28, 0x54, 0.0, 1000.0, 8, 0xFF},
    {0x29, 0x54, 0.0, 500.0, 8, 0xFF},
    // QM-068 (0x24)
    {0x00, 0x24, -100.0, 100.0, 2, 0x3},
    {0x48, 0x24, -100.0, 100.0, 2, 0x3},
    {0x49, 0x24, -50.0, 50.0, 2, 0x3},
    {0x22, 0x24, -25000.0, 25000.0, 2, 0x3},
    {0x23, 0x24, -25000.0, 25000.0, 2, 0x3},
    {0x24, 0x24, -25000.0, 25000.0, 2, 0x3},
    {0x25, 0x24, -25000.0, 25000.0, 2, 0x3},
    // pH/ORP (0x25)
    {0x00, 0x25, -1.0, 1.0, 2, 0x3},
    {0x4E, 0x25, -1.0, 1.0, 2, 0x3},
    {0x4F, 0x25, 15.4, -1.4, 2, 0x3},
    {0x50, 0x25, -500.0, 500.0, 2, 0x3},
    // QM-052 (0x10)
    {0x01, 0x10, 0.0, 400.0, 2, 0x3},
    {0x0F, 0x10, 0.0, 400.0, 2, 0x3},
    // QM-053 (0x0E)
    {0x01, 0x0E, 0.0, 25.0, 2, 0x3},
    {0x0F, 0x0E, 0.0, 25.0, 2, 0x3},
    // QM-054 (0x0F)
    {0x01, 0x0F, 0.0, 4000.0, 2, 0x3},
    {0x0F, 0x0F, 0.0, 4000.0, 2, 0x3},
    // SSI (0xFA)
    {0x00, 0xFA, -5.0, 5.0, 2, 0x3},
    {0x0B, 0xFA, -5.0, 5.0, 2, 0x3},
};
// Thermocouple point types; their ranges come from the analog input definitions.
constexpr TypeChannelRow kThermocoupleRows[] = {
    // QM-059 (0x66)
    {0x05, 0x66, 2},
    {0x08, 0x66, 2},
    {0x13, 0x66, 2},
    // QM-060 (0x20)
    {0x05, 0x20, 2},
    {0x08, 0x20, 2},
    {0x13, 0x20, 2},
    // QM-061 (0x09)
    {0x11, 0x09, 2},
    {0x12, 0x09, 2},
    {0x17, 0x09, 2},
    {0x18, 0x09, 2},
    {0x1E, 0x09, 2},
    {0x1F, 0x09, 2},
    {0x20, 0x09, 2},
    {0x21, 0x09, 2},
    // QM-062 (0x21)
    {0x11, 0x21, 2},
    {0x12, 0x21, 2},
    {0x17, 0x21, 2},
    {0x18, 0x21, 2},
    {0x1E, 0x21, 2},
    {0x1F, 0x21, 2},
    {0x20, 0x21, 2},
    {0x21, 0x21, 2},
    // QM-056 (0x32)
    {0x11, 0x32, 4},
    {0x12, 0x32, 4},
    {0x17, 0x32, 4},
    {0x18, 0x32, 4},
    {0x13, 0x32, 4},
    {0x1E, 0x32, 4},
    {0x1F, 0x32, 4},
    {0x20, 0x32, 4},
    {0x21, 0x32, 4},
    {0x05, 0x32, 4},
    {0x08, 0x32, 4},
    // QM-057 (0x4F)
    {0x11, 0x4F, 8},
    {0x12, 0x4F, 8},
    {0x17, 0x4F, 8},
    {0x18, 0x4F, 8},
    {0x13, 0x4F, 8},
    {0x1E, 0x4F, 8},
    {0x1F, 0x4F, 8},
    {0x20, 0x4F, 8},
    {0x21, 0x4F, 8},
    {0x05, 0x4F, 8},
    {0x08, 0x4F, 8},
    // QM-058 (0x50)
    {0x11, 0x50, 8},
    {0x12, 0x50, 8},
    {0x17, 0x50, 8},
    {0x18, 0x50, 8},
    {0x13, 0x50, 8},
    {0x1E, 0x50, 8},
    {0x1F, 0x50, 8},
    {0x20, 0x50, 8},
    {0x21, 0x50, 8},
    {0x05, 0x50, 8},
    {0x08, 0x50, 8},
};
// RTD and resistance point types; their ranges come from the analog input definitions.
constexpr TypeChannelRow kRtdRows[] = {
    // QM-052 (0x10)
    {0x0A, 0x10, 2},
    {0x2E, 0x10, 2},
    {0x30, 0x10, 2},
    // QM-053 (0x0E)
    {0x0E, 0x0E, 2},
    // QM-054 (0x0F)
    {0x5C, 0x0F, 2},
    {0x5D, 0x0F, 2},
    {0x5E, 0x0F, 2},
    // QM-055 (0x55)
    {0xB6, 0x55, 8},
    {0xB5, 0x55, 8},
    {0xB4, 0x55, 8},
    {0xB3, 0x55, 8},
    {0xB2, 0x55, 8},
    {0xB1, 0x55, 8},
    {0xB0, 0x55, 8},
    {0xAB, 0x55, 8},
    {0xAA, 0x55, 8},
    {0xA9, 0x55, 8},
    {0xA8, 0x55, 8},
    {0xA7, 0x55, 8},
    {0xA6, 0x55, 8},
    {0xA5, 0x55, 8},
    {0xA4, 0x55, 8},
    {0xA3, 0x55, 8},
    {0xA2, 0x55, 8},
    {0xA1, 0x55, 8},
    {0xA0, 0x55, 8},
    {0x9B, 0x55, 8},
    {0x9A, 0x55, 8},
    {0x99, 0x55, 8},
    {0x98, 0x55, 8},
    {0x97, 0x55, 8},
    {0x96, 0x55, 8},
    {0x95, 0x55, 8},
    {0x94, 0x55, 8},
    {0x93, 0x55, 8},
    {0x92, 0x55, 8},
    {0x91, 0x55, 8},
    {0x90, 0x55, 8},
};
// Output ranges per module, laid out like the input table: each module's first row, under point
// type 0x00, repeats the range of its default point type. Ranges are stored as floats, and the
// last field is the channel count GetModuleChannelCount returns. Module 0xCF's 0x00 row matches
// its 0x91 row at 0 to 10, and 0xB9's default is 0x83 at 0 to 100.
constexpr AnalogOutputRangeRow kAnalogOutputRanges[] = {
    // QM-076 (0x83)
    {0x00, 0x83, 4.0f, 20.0f, 1},
    {0x83, 0x83, 4.0f, 20.0f, 1},
    // QM-077 (0x8F)
    {0x00, 0x8F, 4.0f, 20.0f, 1},
    {0x83, 0x8F, 4.0f, 20.0f, 1},
    // QM-072 (0xA3)
    {0x00, 0xA3, 4.0f, 20.0f, 2},
    {0xA3, 0xA3, 4.0f, 20.0f, 2},
    // QM-074 (0xB3)
    {0x00, 0xB3, 4.0f, 20.0f, 2},
    {0xA3, 0xB3, 4.0f, 20.0f, 2},
    // QM-073 (0xAB)
    {0x00, 0xAB, 4.0f, 20.0f, 2},
    {0xA3, 0xAB, 4.0f, 20.0f, 2},
    // QM-081 (0x85)
    {0x00, 0x85, 0.0f, 10.0f, 1},
    {0x85, 0x85, 0.0f, 10.0f, 1},
    // QM-079 (0xA5)
    {0x00, 0xA5, 0.0f, 10.0f, 2},
    {0xA5, 0xA5, 0.0f, 10.0f, 2},
    // QM-082 (0x87)
    {0x00, 0x87, -10.0f, 10.0f, 1},
    {0x87, 0x87, -10.0f, 10.0f, 1},
    // QM-080 (0xA7)
    {0x00, 0xA7, -10.0f, 10.0f, 2},
    {0xA7, 0xA7, -10.0f, 10.0f, 2},
    // QM-075 (0xA8)
    {0x00, 0xA8, 0.0f, 20.0f, 2},
    {0xA8, 0xA8, 0.0f, 20.0f, 2},
    // QM-078 (0xB9)
    {0x00, 0xB9, 0.0f, 100.0f, 2},
    {0x83, 0xB9, 0.0f, 100.0f, 2},
    // QM-083 (0xCF)
    {0x00, 0xCF, 0.0f, 10.0f, 8},
    {0x90, 0xCF, 0.0f, 5.0f, 8},
    {0x91, 0xCF, 0.0f, 10.0f, 8},
    {0x92, 0xCF, -5.0f, 5.0f, 8},
    {0x93, 0xCF, -10.0f, 10.0f, 8},
    {0x94, 0xCF, 4.0f, 20.0f, 8},
    {0x95, 0xCF, 0.0f, 20.0f, 8},
    // TPO DC (0xA9)
    {0x00, 0xA9, 0.0f, 100.0f, 2},
    {0xA9, 0xA9, 0.0f, 100.0f, 2},
    // TPO AC (0xAA)
    {0x00, 0xAA, 0.0f, 100.0f, 2},
    {0xAA, 0xAA, 0.0f, 100.0f, 2},
};
// Digital point types with module and channel count. Module 0x00 offers 0x0, 0x100 and 0x180 on 4
// channels, so a module code of 0 still fills a list and counts 4 channels. DescriptionWords names
// 0x100 "Digital Input" and 0x180 "Digital Output".
constexpr TypeChannelRow kDigitalModuleRows[] = {
    {0x0, 0x00, 4},  // Dig/none (0x00)
    {0x100, 0x00, 4},  // Dig/none (0x00)
    {0x180, 0x00, 4},  // Dig/none (0x00)
    {0x100, 0xE0, 32},  // QM-113 (0xE0)
    {0x100, 0xE6, 32},  // QM-116 (0xE6)
    {0x100, 0xEB, 32},  // QM-114 (0xEB)
    {0x100, 0xEA, 32},  // QM-115 (0xEA)
    {0x180, 0xE1, 32},  // QM-126 (0xE1)
    {0x180, 0xE2, 32},  // QM-125 (0xE2)
    {0x100, 0xE3, 16},  // QM-108 (0xE3)
    {0x100, 0xE4, 16},  // QM-107 (0xE4)
    {0x100, 0xE5, 16},  // QM-112 (0xE5)
    {0x100, 0xE7, 16},  // QM-109 (0xE7)
    {0x100, 0xE8, 16},  // QM-117 (0xE8)
    {0x100, 0xE9, 8},  // QM-098 (0xE9)
    {0x100, 0xDE, 4},  // QM-097 (0xDE)
    {0x180, 0xDF, 4},  // QM-099 (0xDF)
};
// Only a module code and a channel count per row; GetModuleChannelCount is the one function in
// this file that reads it. It gives the four power monitors 14 channels, which that function
// raises to 16 when asked. FillPointTypeCombo does not read this table.
constexpr SpecialModuleRow kSpecialModules[] = {
    {0x0B, 2},  // QM-032 (0x0B)
    {0x0C, 2},  // QM-033 (0x0C)
    {0x0A, 4},  // QM-044 (0x0A)
    {0x08, 4},  // QM-047 (0x08)
    {0x49, 14},  // QM-045 (0x49)
    {0x48, 14},  // QM-046 (0x48)
    {0x53, 14},  // QM-095 (0x53)
    {0x52, 14},  // QM-096 (0x52)
    {0xF0, 2},  // RS232 (0xF0)
    {0xF1, 2},  // RS485 (0xF1)
    {0xF3, 1},  // QM-133 (0xF3)
    {0xF6, 1},  // PROFIBUS (0xF6)
    {0xF8, 1},  // MOTION (0xF8)
    {0xF9, 2},  // WIEGAND (0xF9)
};
// Ranges of the legacy point types (the legacy module codes); temperatures in degrees C.
constexpr LegacyRangeRow kLegacyRanges[] = {
    {0x202, 0.0f, 20.0f, false},
    {0x203, 4.0f, 20.0f, false},
    {0x204, -40.0f, 100.0f, true},
    {0x205, 0.0f, 700.0f, true},
    {0x206, 0.0f, 5.0f, false},
    {0x207, 0.0f, 10.0f, false},
    {0x208, -100.0f, 924.0f, true},
    {0x209, 0.0f, 50.0f, false},
    {0x20A, -50.0f, 350.0f, true},
    {0x20B, -5.0f, 5.0f, false},
    {0x20C, -10.0f, 10.0f, false},
    {0x20D, 0.0f, 100.0f, false},
    {0x20E, -50.0f, 350.0f, true},
    {0x20F, 28.0f, 140.0f, false},
    {0x210, 0.0f, 5.0f, false},
    {0x211, 0.0f, 960.0f, true},
    {0x212, -270.0f, 224.0f, true},
    {0x213, -100.0f, 435.0f, true},
    {0x214, 0.0f, 4095.0f, false},
    {0x217, 0.0f, 1034.0f, true},
    {0x283, 4.0f, 20.0f, false},
    {0x284, 0.0f, 5.0f, false},
    {0x285, 0.0f, 10.0f, false},
    {0x286, -5.0f, 5.0f, false},
    {0x287, -10.0f, 10.0f, false},
    {0x288, 0.0f, 20.0f, false},
};

// Row counts pinned at compile time, so any row added to or removed from a table breaks the build
// until the matching count here is updated too.
static_assert(std::size(kAnalogInputRanges) == 261);
static_assert(std::size(kThermocoupleRows) == 55);
static_assert(std::size(kRtdRows) == 38);
static_assert(std::size(kAnalogOutputRanges) == 33);
static_assert(std::size(kDigitalModuleRows) == 17);
static_assert(std::size(kSpecialModules) == 14);
static_assert(std::size(kLegacyRanges) == 26);

// Module codes 0x0B and 0x0C are the two modules whose rows in the special module table are
// commented QM-032 and QM-033; both get fixed texts and a fixed ±100 range instead of table
// look-ups.
constexpr bool IsLoadCell(int module) { return module == 0x0B || module == 0x0C; }

// The four codes whose special module rows are commented QM-045, QM-046, QM-095 and QM-096. They
// get per-channel phase and energy texts, and optionally 16 channels.
constexpr bool IsPowerMonitor(int module) {
    return module == 0x48 || module == 0x49 || module == 0x52 || module == 0x53;
}

// The load-cell ranges in the order the point type list offers them.
const char* const kLoadCell2mV[] = {"+/- 2 mV/V Fast (0x22)", "+/- 2 mV/V Slow (0x24)",
                                    "+/- 3 mV/V Fast (0x23)", "+/- 3 mV/V Slow (0x25)"};
// Used for module 0x0C, and 0x0B uses the 2 mV/V array. Only the first two texts differ between
// the arrays, and their order 0x22, 0x24, 0x23, 0x25 is the order LoadCellDescription indexes.
const char* const kLoadCell4mV[] = {"+/- 4 mV/V Fast (0x22)", "+/- 4 mV/V Slow (0x24)",
                                    "+/- 3 mV/V Fast (0x23)", "+/- 3 mV/V Slow (0x25)"};
// Shown for a load cell's second channel, and mapped back to point type 0x24 by
// GetPointTypeFromLabel.
constexpr char kLoadCellFilter[] = "Filter of 1st channel";

// Text for a load-cell channel: any c other than 0 gets the filter text whatever the point type.
// On c 0 the point type picks one of the four range texts. For example, module 0x0C with point
// type 0x23 gives texts[2], "+/- 3 mV/V Fast (0x23)".
std::string LoadCellDescription(int module, int c, int pointType) {
    // c arrives as the channel modulo 64, so channel 1 and channel 2 both count as non-zero here.
    if (c != 0) return kLoadCellFilter;
    // Module 0x0B takes the 2 mV/V texts, and every other module passed in (only 0x0C reaches
    // here) takes the 4 mV/V texts.
    const char* const* texts = module == 0x0B ? kLoadCell2mV : kLoadCell4mV;
    switch (pointType) {
        case 0x22: return texts[0];
        case 0x24: return texts[1];
        case 0x23: return texts[2];
        case 0x25: return texts[3];
        // An unlisted point type yields an empty text. GetPointTypeDescription returns that as is,
        // with no code suffix.
        default: return {};
    }
}

// The energy point types of the power monitors: channels 12 and 13 give the pair of texts,
// channels 14 and 15 too unless the row is a total (which uses 14 and 15 only).
struct EnergyRow {
    // Power monitor module code the row applies to; rows are matched on this and pointType
    // together.
    int module;
    int pointType;
    // Text for channel 12 (non-total rows only) and channel 14.
    const char* first;
    // Text for channel 13 (non-total rows only) and channel 15.
    const char* second;
    // True for the total rows, which give text on channels 14 and 15 only.
    bool totalOnly;
};
// Scanned in order by PowerMonitorDescription. Each module and point type pair appears once, so
// order does not change the result.
constexpr EnergyRow kEnergyRows[] = {
    {0x52, 0xB8, "1 second Energy (0xB8)", "1 second ABS Energy (0xB8)", false},
    {0x53, 0xB8, "1 second Energy (0xB8)", "1 second ABS Energy (0xB8)", false},
    {0x49, 0xB6, "1 second Energy (0xB6)", "1 second ABS Energy (0xB6)", false},
    {0x49, 0xBB, "1 second Energy (0xBB)", "1 second ABS Energy (0xBB)", false},
    {0x49, 0xB7, "1sec Energy - Total (0xB7)", "1sec ABS Energy - Total (0xB7)", true},
    {0x48, 0xB6, "1 second Energy (0xB6)", "1 second ABS Energy (0xB6)", false},
    {0x48, 0xB8, "1 second Energy (0xB8)", "1 second ABS Energy (0xB8)", false},
    {0x48, 0xB9, "1sec Energy - Total (0xB9)", "1sec ABS Energy - Total (0xB9)", true},
};

// Builds a power-monitor channel text from a phase prefix plus a point-type part. Channels 0–3,
// 4–7 and 8–11 get Phase A, B and C, and channels 12 and above get no prefix. For example, c 6
// with point type 0x5A gives "Phase B: True Power (0x5A)".
std::string PowerMonitorDescription(int module, int c, int pointType) {
    std::string text;
    if (c >= 0 && c <= 3)
        text = "Phase A: ";
    else if (c >= 4 && c <= 7)
        text = "Phase B: ";
    else if (c >= 8 && c <= 11)
        text = "Phase C: ";

    // Point type 0x5A is named only on the third and fourth channel of each phase. On the first
    // two, and on 12 and up, only the prefix, or nothing, is returned.
    if (pointType == 0x5A) {
        if (c == 2 || c == 6 || c == 10) text += "True Power (0x5A)";
        else if (c == 3 || c == 7 || c == 11) text += "Apparent Power (0x5A)";
        return text;
    }
    // The first energy row matching both module and point type ends the search, even when the
    // channel selects neither text. For example, module 0x49 with point type 0xB7 on channel 12 is
    // a total row, so it returns an empty string.
    for (const EnergyRow& row : kEnergyRows) {
        if (row.module != module || row.pointType != pointType) continue;
        if ((c == 12 && !row.totalOnly) || c == 14) text += row.first;
        else if ((c == 13 && !row.totalOnly) || c == 15) text += row.second;
        return text;
    }
    // No special case applies, so the catalogue label is used, which is "Unknown (0x%08X)" for a
    // code the catalogue does not list.
    std::string label;
    GetPointTypeName(pointType, &label);
    return text + label;
}

// The catalogue label of a point type without its parenthesised code; "Unknown" for codes the
// catalogue does not list (headings are not point types).
std::string CatalogueWords(int pointType) {
    // Walks the catalogue in table order and returns the first non-heading row with the exact
    // code.
    for (const PointTypeRow& row : PointTypeCatalogue()) {
        // Heading rows are skipped before the code comparison. Otherwise a pointType of -1,
        // converted to 0xFFFFFFFF, would match a heading.
        if (row.code == 0xFFFFFFFFu || row.code != static_cast<std::uint32_t>(pointType)) continue;
        std::string label = row.label;
        // Cuts at the last '(' so only the trailing code suffix goes. For example, a label "X Y
        // (0x05)" becomes "X Y" once the trailing space is dropped, and a label with no '(' is
        // kept whole.
        const std::size_t open = label.rfind('(');
        if (open != std::string::npos) label.erase(open);
        while (!label.empty() && label.back() == ' ') label.pop_back();
        return label;
    }
    return "Unknown";
}

// Indexed by point type minus 0x90 for 0x90–0x97 on module 0xCF. For example, 0x93 gives index 3,
// "+/- 10 VDC", which matches that type's -10 to 10 output range.
const char* const kQm083Outputs[] = {"0 to 5 VDC",  "0 to 10 VDC", "+/- 5 VDC",  "+/- 10 VDC",
                                     "4 to 20 mA",  "0 to 20 mA",  "0 to 24 mA", "Disabled / High Z"};
// Indexed by point type minus 0x90 on the resistance module 0x55. For example, 0x93 gives "0 to 80
// Ohms - Fixed". Eight entries cover 0x90–0x97.
const char* const kFixedOhms[] = {"0 to 10 Ohms - Fixed",  "0 to 20 Ohms - Fixed",
                                  "0 to 40 Ohms - Fixed",  "0 to 80 Ohms - Fixed",
                                  "0 to 100 Ohms - Fixed", "0 to 200 Ohms - Fixed",
                                  "0 to 400 Ohms - Fixed", "0 to 800 Ohms - Fixed"};
// One text per legacy input code from 0x202 to 0x214, indexed by code minus 0x202. The
// static_assert below keeps that index in bounds.
const char* const kLegacyInputs[] = {
    "0 - 20 mA",     "4 - 20 mA",           "ICTD Temp. Probe",    "Type J Thermocouple",
    "0 - 5 VDC",     "0 - 10 VDC",          "Type K Thermocouple", "0 - 50 mV",
    "100 Ohm RTD",   "-5 - +5 VDC",         "-10 - +10 VDC",       "0 - 100 mV",
    "10 Ohm RTD",    "28 - 140 VAC",        "0 - 5 A AC/DC",       "Type R Thermocouple",
    "Type T Thermocouple", "Type E Thermocouple", "Rate (Frequency)"};
// Indexed by code minus 0x283 for 0x283–0x288, six entries.
const char* const kLegacyOutputs[] = {"4 - 20 mA",   "0 - 5 VDC",     "0 - 10 VDC",
                                      "-5 - +5 VDC", "-10 - +10 VDC", "0 - 20 mA"};
// 0x214 − 0x202 + 1 = 19 entries, so every code DescriptionWords accepts in that span has a text.
static_assert(std::size(kLegacyInputs) == 0x214 - 0x202 + 1);

// Point types 0xA3, 0xA5, 0xA7 to 0xAA: an auto-ranging resistance on the RTD module 0x55, an
// output range everywhere else.
struct SharedCode {
    // Point type code looked up by a linear scan in DescriptionWords.
    int pointType;
    // Text used when the module is kResistanceModule.
    const char* onResistanceModule;
    // Text used on any other module.
    const char* elsewhere;
};
constexpr SharedCode kSharedCodes[] = {
    {0xA3, "0 to 80 Ohms - Auto", "4 to 20 mA Dual"},
    {0xA5, "0 to 200 Ohms - Auto", "0 to 10 VDC Dual"},
    {0xA7, "0 to 800 Ohms - Auto", "+/- 10 VDC Dual"},
    {0xA8, "0 to 1000 Ohms - Auto", "0 to 20 mA"},
    {0xA9, "0 to 2000 Ohms - Auto", "TPO Output, DC"},
    {0xAA, "0 to 4000 Ohms - Auto", "TPO Output, AC"},
};

// Matches module 0x55 in the RTD table. Its point types 0x90–0xB6 are split among the fixed-ohm
// texts, kSharedCodes, the resistance-only codes and the special case for 0xB6.
constexpr int kResistanceModule = 0x55;

// True for the 0x55 RTD codes that have no meaning on any other module. DescriptionWords then
// returns an empty text for them on other modules.
bool IsResistanceOnlyCode(int pt) {
    return (pt >= 0x98 && pt <= 0x9B) || (pt >= 0xA0 && pt <= 0xA2) || pt == 0xA4 || pt == 0xA6 ||
           pt == 0xAB || (pt >= 0xB0 && pt <= 0xB5);
}

// The words for a point type on an ordinary module (the code suffix is added by the caller).
std::string DescriptionWords(int module, int pt) {
    // Order matters: each special case is tested before the generic catalogue look-up at the end.
    // Point type 0x00 always reads "Unknown", so every list starts with "Unknown (0x00)" when a
    // module has a 0x00 row.
    if (pt == 0x00) return "Unknown";
    // Only modules 0x10, 0x0E and 0x0F name point type 0x0F. Elsewhere the empty result becomes
    // just " (0x0F)" once the caller adds the suffix.
    if (pt == 0x0F) {
        if (module == 0x10) return "0 to 400 Ohms, Lead Compensated";
        if (module == 0x0E) return "0 to 25 Ohms, Lead Compensated";
        if (module == 0x0F) return "0 to 4000 Ohms, Lead Compensated";
        return {};
    }
    // Module 0x2B gives its own meaning to 0x44 and 0x45, which are plain range texts on every
    // other module.
    if (pt == 0x44) return module == 0x2B ? "20Hz Min, 0.1s Refresh" : "+/- 75 mV";
    if (pt == 0x45) return module == 0x2B ? "2Hz Min, 1s Refresh" : "0 to 25 kHz";
    if (pt == 0x4F) return "0 to 14 pH";
    if (pt == 0x80) return "Generic Output";
    // On module 0xB9 point type 0x83 reads "High-Speed TPO", and on every other module it reads "4
    // to 20 mA Single".
    if (pt == 0x83) return module == 0xB9 ? "High-Speed TPO" : "4 to 20 mA Single";
    if (pt == 0x8F) return "4 to 20 mA 16 bit";
    // This check comes before the resistance-only and shared checks, so 0x90–0x97 are named only
    // on 0xCF and 0x55, and are empty elsewhere.
    if (pt >= 0x90 && pt <= 0x97) {
        if (module == 0xCF) return kQm083Outputs[pt - 0x90];
        if (module == kResistanceModule) return kFixedOhms[pt - 0x90];
        return {};
    }
    // The resistance words are taken from the catalogue label without its code. On any other
    // module the text is empty.
    if (IsResistanceOnlyCode(pt)) return module == kResistanceModule ? CatalogueWords(pt) : std::string();
    // Shared codes take their 0x55 text or their output text; the first match ends the scan.
    for (const SharedCode& shared : kSharedCodes)
        if (shared.pointType == pt)
            return module == kResistanceModule ? shared.onResistanceModule : shared.elsewhere;
    // 0xB6 reads as an RTD on module 0x55 and as a watts range everywhere else.
    if (pt == 0xB6) return module == kResistanceModule ? "1000 Ohm @ 70F Ni RTD" : "0 to 7500 Watts";
    if (pt == 0xB7) return "Total Watts";
    if (pt == 0xB8) return "Energy";
    if (pt == 0xBC) return "Temperature";
    if (pt == 0x100) return "Digital Input";
    if (pt == 0x180) return "Digital Output";
    // Legacy input codes are turned into text by subtraction. For example, 0x20A − 0x202 = 8 gives
    // "100 Ohm RTD".
    if (pt >= 0x202 && pt <= 0x214) return kLegacyInputs[pt - 0x202];
    // 0x215 and 0x216 have no legacy text and read "Unknown".
    if (pt == 0x215 || pt == 0x216) return "Unknown";
    if (pt == 0x217) return "Type S Thermocouple";
    // For example, 0x287 − 0x283 = 4 gives "-10 - +10 VDC".
    if (pt >= 0x283 && pt <= 0x288) return kLegacyOutputs[pt - 0x283];
    // Every other code takes the catalogue label without its code suffix, or "Unknown".
    return CatalogueWords(pt);
}

}  // namespace

// Each accessor returns a span over a static constant array, so the view stays valid for the whole
// program and never copies rows.
std::span<const AnalogInputRangeRow> AnalogInputRangeTable() { return kAnalogInputRanges; }
std::span<const TypeChannelRow> ThermocoupleTable() { return kThermocoupleRows; }
std::span<const TypeChannelRow> RtdTable() { return kRtdRows; }
std::span<const AnalogOutputRangeRow> AnalogOutputRangeTable() { return kAnalogOutputRanges; }
std::span<const TypeChannelRow> DigitalModuleTable() { return kDigitalModuleRows; }
std::span<const SpecialModuleRow> SpecialModuleTable() { return kSpecialModules; }
std::span<const LegacyRangeRow> LegacyRangeTable() { return kLegacyRanges; }

namespace {

// Returns a pointer to the first row of the module in the given table, or nullptr. Row must have a
// moduleType member. The pointer refers into the static table.
template <class Row>
const Row* FirstRowOfModule(std::span<const Row> rows, int module) {
    for (const Row& row : rows)
        if (row.moduleType == module) return &row;
    return nullptr;
}

// Like FirstRowOfModule but also requires the point type, so a module's 0x00 row is found only
// when 0x00 is asked for.
template <class Row>
const Row* FirstRowOf(std::span<const Row> rows, int module, int pointType) {
    for (const Row& row : rows)
        if (row.moduleType == module && row.pointType == pointType) return &row;
    return nullptr;
}

}  // namespace

// Takes the channel count from the first table, in the order below, that lists the module, and
// otherwise returns defaultCount. For example, module 0xE9 finds no analog rows and gets 8 from
// the digital table. Module 0x49 gets 14 from the special table, or 16 when
// sixteenForPowerMonitors is set.
int GetModuleChannelCount(int moduleType, int defaultCount, bool sixteenForPowerMonitors) {
    // The power monitor check runs first because those modules' table rows say 14.
    if (sixteenForPowerMonitors && IsPowerMonitor(moduleType)) return 16;
    // Modules in both the input and thermocouple tables (0x66, 0x20, 0x09 …) stop here; their
    // channel counts agree in both tables.
    if (auto* r = FirstRowOfModule(AnalogInputRangeTable(), moduleType)) return r->channels;
    if (auto* r = FirstRowOfModule(ThermocoupleTable(), moduleType)) return r->channels;
    if (auto* r = FirstRowOfModule(RtdTable(), moduleType)) return r->channels;
    if (auto* r = FirstRowOfModule(AnalogOutputRangeTable(), moduleType)) return r->channels;
    if (auto* r = FirstRowOfModule(DigitalModuleTable(), moduleType)) return r->channels;
    if (auto* r = FirstRowOfModule(SpecialModuleTable(), moduleType)) return r->channels;
    return defaultCount;
}

// Writes the display text for one channel's point type into text, overwriting it. Load cells and
// power monitors have their own texts and no code suffix. Every other module gets DescriptionWords
// plus " (0xNN)".
void GetPointTypeDescription(int moduleType, int channel, int pointType, std::string* text) {
    // Channel numbers are reduced modulo 64 before any per-channel rule is applied, so channel 66
    // is treated as channel 2.
    const int c = channel % 64;
    if (IsLoadCell(moduleType)) {
        *text = LoadCellDescription(moduleType, c, pointType);
        return;
    }
    if (IsPowerMonitor(moduleType)) {
        *text = PowerMonitorDescription(moduleType, c, pointType);
        return;
    }
    *text = DescriptionWords(moduleType, pointType);
    // Modules with the 0x200 bit set (the legacy codes) get the bare words. For example, module
    // 0x204 with point type 0x204 gives "ICTD Temp. Probe". Module 0x12 with 0x0C gives the
    // catalogue words followed by " (0x0C)".
    if ((moduleType & 0x200) == 0) {
        char suffix[24];
        // %02X pads to at least two hex digits: 0x5 gives " (0x05)" and 0x100 gives " (0x100)". 24
        // bytes hold any unsigned value.
        std::snprintf(suffix, sizeof suffix, " (0x%02X)", static_cast<unsigned>(pointType));
        *text += suffix;
    }
}

// Clears the list and fills it with the texts a point-type list offers for one channel of a
// module. The order is: load-cell texts, analog input rows, then the thermocouple, RTD, output and
// digital tables. channelCount, when non-null, gets the channels field of the last matching row,
// or 0 when no table lists the module.
void FillPointTypeCombo(int moduleType, int channel, std::vector<std::string>& list,
                        int* channelCount) {
    list.clear();
    int count = 0;
    auto append = [&](int pointType) {
        std::string text;
        GetPointTypeDescription(moduleType, channel, pointType, &text);
        list.push_back(std::move(text));
    };

    if (IsLoadCell(moduleType)) {
        count = 2;
        // Odd channels of a load cell offer only the filter text, and even channels offer the four
        // ranges.
        if (channel % 2 != 0) {
            list.emplace_back(kLoadCellFilter);
        } else {
            const char* const* texts = moduleType == 0x0B ? kLoadCell2mV : kLoadCell4mV;
            list.assign(texts, texts + 4);
        }
    }
    // Load-cell modules have no input rows, so their list and count of 2 stay as set above.
    for (const AnalogInputRangeRow& row : kAnalogInputRanges) {
        if (row.moduleType != moduleType) continue;
        count = row.channels;
        // The channel is folded into the module's channel count, with guards against a zero count
        // and shifts of 32 or more. For example, module 0x41 (4 channels, mask 0xF) on channel 6
        // gives bit 2, which is set, so the row is offered.
        const int bit = row.channels > 0 ? channel % row.channels : -1;
        if (bit >= 0 && bit < 32 && (row.channelMask >> bit) & 1u) append(row.pointType);
    }
    // The other tables offer every point type of the module on every channel.
    auto appendAll = [&](auto rows) {
        for (const auto& row : rows) {
            if (row.moduleType != moduleType) continue;
            count = row.channels;
            append(row.pointType);
        }
    };
    appendAll(ThermocoupleTable());
    appendAll(RtdTable());
    appendAll(AnalogOutputRangeTable());
    // The special module table is not read, so modules listed only there, such as 0xF0 or the
    // power monitors, end with an empty list and a count of 0.
    appendAll(DigitalModuleTable());
    // The count is written only through a non-null pointer.
    if (channelCount) *channelCount = count;
}

// Maps a text from a point-type list back to its code, or -1. Load-cell and lead-compensated texts
// are matched first, then the catalogue labels by exact text.
int GetPointTypeFromLabel(int moduleType, const std::string& label) {
    if (IsLoadCell(moduleType)) {
        // The 2 mV/V and 4 mV/V texts share codes, because modules 0x0B and 0x0C use the same
        // point types.
        if (label == "+/- 2 mV/V Fast (0x22)" || label == "+/- 4 mV/V Fast (0x22)") return 0x22;
        if (label == "+/- 2 mV/V Slow (0x24)" || label == "+/- 4 mV/V Slow (0x24)") return 0x24;
        if (label == "+/- 3 mV/V Fast (0x23)") return 0x23;
        if (label == "+/- 3 mV/V Slow (0x25)") return 0x25;
        // The filter text a load cell's odd channel shows is reported as 0x24.
        if (label == kLoadCellFilter) return 0x24;
    }
    // These are the exact texts GetPointTypeDescription builds for 0x0F on these three modules.
    // Each is accepted only together with its own module.
    if ((moduleType == 0x10 && label == "0 to 400 Ohms, Lead Compensated (0x0F)") ||
        (moduleType == 0x0E && label == "0 to 25 Ohms, Lead Compensated (0x0F)") ||
        (moduleType == 0x0F && label == "0 to 4000 Ohms, Lead Compensated (0x0F)"))
        return 0x0F;
    // Any other text must equal a catalogue label exactly; otherwise the result is -1.
    return GetPointTypeFromLabelText(label);
}

// Fills minimum and maximum from the first legacy row for the code and returns true. Unknown codes
// return false and leave both outputs untouched. Only rows flagged as temperatures pass through
// CelsiusToFahrenheit when fahrenheit is set: 0x204 is converted, while 0x203's 4 to 20 stays as
// it is.
bool GetLegacyPointTypeRange(int pointType, bool fahrenheit, float* minimum, float* maximum) {
    for (const LegacyRangeRow& row : kLegacyRanges) {
        if (row.pointType != pointType) continue;
        const bool convert = fahrenheit && row.temperature;
        *minimum = convert ? CelsiusToFahrenheit(row.minimum) : row.minimum;
        *maximum = convert ? CelsiusToFahrenheit(row.maximum) : row.maximum;
        return true;
    }
    return false;
}

// Finds a point type's range by trying, in order: load cells (fixed -100 to 100), the analog input
// table, the analog input definitions for thermocouple and RTD modules, and the output table.
// Returns false and leaves the outputs unchanged if none match. Only the definitions path converts
// to Fahrenheit.
bool GetPointTypeRange(int moduleType, int pointType, bool fahrenheit,
                       const TlvAnalogModuleDefinitionList* analogInputDefinitions, float* minimum,
                       float* maximum) {
    if (IsLoadCell(moduleType)) {
        *minimum = -100.0f;
        *maximum = 100.0f;
        return true;
    }
    // Needs the module and point type to match exactly. Rows are copied as stored, so module 0x25
    // with 0x4F gives a minimum of 15.4 above a maximum of -1.4.
    if (auto* row = FirstRowOf(AnalogInputRangeTable(), moduleType, pointType)) {
        *minimum = static_cast<float>(row->minimum);
        *maximum = static_cast<float>(row->maximum);
        return true;
    }
    // Thermocouple and RTD ranges live in the definitions.
    const bool temperatureModule = FirstRowOfModule(ThermocoupleTable(), moduleType) != nullptr ||
                                   FirstRowOfModule(RtdTable(), moduleType) != nullptr;
    // Definitions are searched only for modules found in the thermocouple or RTD tables, and only
    // when a list was supplied. A null list skips straight to the output table.
    if (temperatureModule && analogInputDefinitions) {
        for (const TlvAnalogModuleDefinition* d : *analogInputDefinitions) {
            // The first definition whose module and point type codes both match gives the range.
            if (d->GetModuleTypeCode() != static_cast<std::uint32_t>(moduleType) || d->GetPointTypeCode() != pointType)
                continue;
            // Resistance ranges of the same modules are in ohms, whatever the unit's setting.
            const bool convert = fahrenheit && d->InDegreesC();
            *minimum = convert ? CelsiusToFahrenheit(d->GetMinimum()) : d->GetMinimum();
            *maximum = convert ? CelsiusToFahrenheit(d->GetMaximum()) : d->GetMaximum();
            return true;
        }
    }
    // Output rows already hold floats, so they are copied without conversion.
    if (auto* row = FirstRowOf(AnalogOutputRangeTable(), moduleType, pointType)) {
        *minimum = row->minimum;
        *maximum = row->maximum;
        return true;
    }
    return false;
}
