#pragma once
// How the values of the tag database file are written and read, once for every record.
//
// The writers give exactly what C printf gives in the C locale for the file's formats ("%d",
// "%ld" (32-bit), "%I64d", "0x%X", "0x%x", "0x%08X", "0x%016I64X", "%f", "%e"); the readers
// follow the C conversions the file was designed for: atoi/atol (32-bit, saturating),
// _atoi64 (64-bit, saturating), atof, and the file's hexadecimal rule. None of them looks at
// the process locale, so a German desktop writes and reads the same bytes as any other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagvalue {

// --- writers, appending to a line
void AppendInt(std::string& out, std::int32_t value);            // "%d", "%ld"
void AppendInt64(std::string& out, std::int64_t value);          // "%I64d"
void AppendHex(std::string& out, std::uint32_t value);           // "0x%X"
void AppendHexLower(std::string& out, std::uint32_t value);      // "0x%x"
void AppendHex8(std::string& out, std::uint32_t value);          // "0x%08X", "0x%8.8X"
void AppendHex64(std::string& out, std::uint64_t value);         // "0x%016I64X"
void AppendFixed(std::string& out, double value);                // "%f", "%lf"
void AppendExponent(std::string& out, double value);             // "%e"
// A float in "%e" when that text reads back (ReadFloat, then to float) to the same float, so a
// file that kept its floats is written again byte for byte; else in "%.8e", whose nine
// significant digits always read back to the same float.
void AppendFloatExponent(std::string& out, float value);
// A float in "%f" when that text reads back to the same float, as above; else in the shortest
// fixed-point text that does ("%f" keeps six decimals, so it drops 1e-7 and rounds 1.0000001).
void AppendFloatFixed(std::string& out, float value);
inline const char* BoolWord(bool value) { return value ? "TRUE" : "FALSE"; }

// --- readers of one token
// atoi/atol: white space, a sign, decimal digits up to the first other character; 0 when
// there are none; values beyond 32 bits give INT32_MAX or INT32_MIN.
std::int32_t ReadInt(std::string_view token);
// _atoi64: the same in 64 bits.
std::int64_t ReadInt64(std::string_view token);
// The hexadecimal rule: a token holding a lower-case 'x' anywhere is read as sscanf "%X" reads
// it (white space, a sign, an optional 0x or 0X, hexadecimal digits; more than 32 bits give
// 0xFFFFFFFF; 0 when nothing converts); any other token is read decimal by ReadInt. So "0x1F"
// is 31, "1F" is 1 and "0X1F" is 0.
std::uint32_t ReadHex(std::string_view token);
// The same rule in 64 bits (sscanf "%I64X"; decimal by ReadInt64 without a lower-case 'x').
std::uint64_t ReadHex64(std::string_view token);
// atof: white space, then the longest prefix that strtod takes in the C locale (decimal and
// hexadecimal floats, "inf", "nan"); 0 when there is none; overflow gives an infinity.
double ReadFloat(std::string_view token);
// True exactly when the token is "TRUE" in any letter case.
bool ReadBool(std::string_view token);

// A strict dotted IPv4 address (four decimal fields 0..255 of one to three digits, leading
// zeros decimal, nothing else) in host byte order; empty for anything else.
std::optional<std::uint32_t> ReadIpv4(std::string_view token);

}  // namespace tagvalue
