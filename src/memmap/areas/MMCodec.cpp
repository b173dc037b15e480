/*
 * Converts between the device's big-endian bytes and host values for each MMKind. A table of Codec
 * records gives each kind its read and write widths and its decode and encode functions, selected
 * by CodecOf. ReadWidth and WriteWidth tell callers how many bytes a field takes. Decode fills the
 * value and reports whether it counts as valid, and Encode produces the bytes to send.
 */
#include "memmap/areas/MMCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "memmap/client/BigEndian.h"

namespace mm {
namespace {

std::uint64_t LoadBigEndian64(const std::uint8_t* b) {
    // For example, the bytes 00 00 00 01 00 00 00 02 give 0x0000000100000002.
    return (std::uint64_t{LoadBigEndian32(b)} << 32) | LoadBigEndian32(b + 4);
}

void StoreBigEndian64(std::uint8_t* b, std::uint64_t v) {
    StoreBigEndian32(b, static_cast<std::uint32_t>(v >> 32));
    StoreBigEndian32(b + 4, static_cast<std::uint32_t>(v));
}

// Views the untyped value pointer as T. The caller must pass storage of the type that the kind
// decodes into.
template <class T>
T& As(void* value) {
    return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

// The codec of one kind; fixed is its width on the device, 0 for the kinds of n bytes.
struct Codec {
    // A width of 0 means the caller's width is used: the n-byte kinds Bool, String, Bytes and
    // BytesReversed.
    std::uint16_t readFixed;
    std::uint16_t writeFixed;
    bool quadlet;  // the -1 rule applies
    void (*decode)(const std::uint8_t* bytes, std::uint16_t width, void* value);
    void (*encode)(const void* value, std::uint16_t width, std::uint8_t* bytes);
};

void DecodeNothing(const std::uint8_t*, std::uint16_t, void*) {}
void EncodeNothing(const void*, std::uint16_t, std::uint8_t*) {}

constexpr Codec kLong{4, 4, true,
                      [](const std::uint8_t* b, std::uint16_t, void* v) {
                          // The bits are reinterpreted as signed, so 0xFFFFFFFE reads as -2.
                          As<std::int32_t>(v) = static_cast<std::int32_t>(LoadBigEndian32(b));
                      },
                      [](const void* v, std::uint16_t, std::uint8_t* b) {
                          StoreBigEndian32(b, static_cast<std::uint32_t>(As<std::int32_t>(v)));
                      }};
constexpr Codec kDword{4, 4, true,
                       [](const std::uint8_t* b, std::uint16_t, void* v) {
                           As<std::uint32_t>(v) = LoadBigEndian32(b);
                       },
                       [](const void* v, std::uint16_t, std::uint8_t* b) {
                           StoreBigEndian32(b, As<std::uint32_t>(v));
                       }};
constexpr Codec kFloat{4, 4, false,
                       [](const std::uint8_t* b, std::uint16_t, void* v) {
                           As<float>(v) = UnpackBigEndianFloat(b, 0);
                       },
                       [](const void* v, std::uint16_t, std::uint8_t* b) {
                           PackBigEndianFloat(b, 0, As<float>(v));
                       }};
constexpr Codec kWord{2, 2, false,
                      [](const std::uint8_t* b, std::uint16_t, void* v) {
                          As<std::uint16_t>(v) = LoadBigEndian16(b);
                      },
                      [](const void* v, std::uint16_t, std::uint8_t* b) {
                          StoreBigEndian16(b, As<std::uint16_t>(v));
                      }};
constexpr Codec kByte{1, 1, false,
                      [](const std::uint8_t* b, std::uint16_t, void* v) { As<std::uint8_t>(v) = *b; },
                      [](const void* v, std::uint16_t, std::uint8_t* b) { *b = As<std::uint8_t>(v); }};
// True when any byte is non-zero; written as n - 1 zero bytes and a last byte 0 or 1.
constexpr Codec kBool{0, 0, false,
                      [](const std::uint8_t* b, std::uint16_t n, void* v) {
                          // Any width works; with width 4, the bytes 00 00 01 00 read as true.
                          As<bool>(v) = std::any_of(b, b + n, [](std::uint8_t x) { return x != 0; });
                      },
                      [](const void* v, std::uint16_t n, std::uint8_t* b) {
                          // Width 0 writes nothing. Without this check, n - 1 would wrap and b[n -
                          // 1] would fall before the buffer.
                          if (n == 0) return;
                          std::memset(b, 0, n - 1u);
                          b[n - 1] = As<bool>(v) ? 1 : 0;
                      }};
// High quadlet first.
constexpr Codec kInt64{8, 8, false,
                       [](const std::uint8_t* b, std::uint16_t, void* v) {
                           As<std::uint64_t>(v) = LoadBigEndian64(b);
                       },
                       [](const void* v, std::uint16_t, std::uint8_t* b) {
                           StoreBigEndian64(b, As<std::uint64_t>(v));
                       }};
// The bytes up to the first zero byte; written zero-padded, cut to n bytes (no terminating zero
// when the text fills the field).
constexpr Codec kString{0, 0, false,
                        [](const std::uint8_t* b, std::uint16_t n, void* v) {
                            // The search stops at n bytes; a field with no zero byte yields all n
                            // bytes. For example, "AB\0C" with width 4 reads as "AB".
                            const auto* end = static_cast<const std::uint8_t*>(std::memchr(b, 0, n));
                            const std::size_t length = end ? static_cast<std::size_t>(end - b) : n;
                            As<std::string>(v).assign(reinterpret_cast<const char*>(b), length);
                        },
                        [](const void* v, std::uint16_t n, std::uint8_t* b) {
                            const auto& text = As<std::string>(v);
                            // The field is zeroed first, then at most n bytes are copied. A
                            // 40-character text in a 32-byte field keeps its first 32 characters.
                            std::memset(b, 0, n);
                            if (!text.empty())
                                std::memcpy(b, text.data(), std::min<std::size_t>(text.size(), n));
                        }};
constexpr Codec kBytes{0, 0, false,
                       [](const std::uint8_t* b, std::uint16_t n, void* v) {
                           // Exactly n bytes are copied, so the value's storage must hold at least
                           // the given width.
                           if (n != 0) std::memcpy(v, b, n);
                       },
                       [](const void* v, std::uint16_t n, std::uint8_t* b) {
                           if (n != 0) std::memcpy(b, v, n);
                       }};
// The device's byte order reversed (MAC addresses kept least significant byte first).
constexpr Codec kBytesReversed{0, 0, false,
                               [](const std::uint8_t* b, std::uint16_t n, void* v) {
                                   // For example, device bytes 11 22 33 44 55 66 become 66 55 44
                                   // 33 22 11 in the value; encoding reverses them back.
                                   std::reverse_copy(b, b + n, static_cast<std::uint8_t*>(v));
                               },
                               [](const void* v, std::uint16_t n, std::uint8_t* b) {
                                   const auto* s = static_cast<const std::uint8_t*>(v);
                                   std::reverse_copy(s, s + n, b);
                               }};
// Read as a quadlet; written as the value and its bitwise complement.
constexpr Codec kProtected{4, 8, true,
                           [](const std::uint8_t* b, std::uint16_t, void* v) {
                               As<std::uint32_t>(v) = LoadBigEndian32(b);
                           },
                           [](const void* v, std::uint16_t, std::uint8_t* b) {
                               // Reads four bytes but writes eight. For example, the value 5 goes
                               // out as 00 00 00 05 FF FF FF FA.
                               const std::uint32_t value = As<std::uint32_t>(v);
                               StoreBigEndian32(b, value);
                               StoreBigEndian32(b + 4, ~value);
                           }};
// Local fields have no device bytes: both widths are 0 and both functions do nothing.
constexpr Codec kLocal{0, 0, false, &DecodeNothing, &EncodeNothing};

const Codec& CodecOf(MMKind kind) {
    switch (kind) {
    case MMKind::Long: return kLong;
    case MMKind::Dword: return kDword;
    case MMKind::Float: return kFloat;
    case MMKind::Word: return kWord;
    case MMKind::Byte: return kByte;
    case MMKind::Bool: return kBool;
    case MMKind::Int64: return kInt64;
    case MMKind::String: return kString;
    case MMKind::Bytes: return kBytes;
    case MMKind::BytesReversed: return kBytesReversed;
    case MMKind::Protected: return kProtected;
    case MMKind::Local: break;
    }
    // Local, and any value outside the listed enumerators, ends here with the no-op codec.
    return kLocal;
}

}  // namespace

std::uint16_t ReadWidth(MMKind kind, std::uint16_t width) {
    // Local always takes 0 bytes, whatever width the field declares.
    if (kind == MMKind::Local) return 0;
    const std::uint16_t fixed = CodecOf(kind).readFixed;
    // Example: a String declared with width 32 reads 32 bytes, while a Long reads 4 whatever width
    // is given.
    return fixed != 0 ? fixed : width;
}

std::uint16_t WriteWidth(MMKind kind, std::uint16_t width) {
    if (kind == MMKind::Local) return 0;
    const std::uint16_t fixed = CodecOf(kind).writeFixed;
    // Protected reads 4 bytes but writes 8; every other fixed kind uses the same width both ways.
    return fixed != 0 ? fixed : width;
}

bool Decode(MMKind kind, unsigned flags, const std::uint8_t* bytes, std::uint16_t width,
            void* value) {
    const Codec& codec = CodecOf(kind);
    // The value is always decoded, even when the result below reports it as not valid.
    codec.decode(bytes, width, value);
    // The value is invalid only for a quadlet kind (Long, Dword, Protected) carrying the
    // MinusOneNa flag whose first four bytes are all ones. For example, a Long with that flag
    // reading FF FF FF FF stores -1 and returns false; a Float never does.
    return !(codec.quadlet && (flags & MinusOneNa) && LoadBigEndian32(bytes) == 0xFFFFFFFFu);
}

void Encode(MMKind kind, const void* value, std::uint16_t width, std::uint8_t* bytes) {
    // Writes WriteWidth(kind, width) bytes, so the buffer must hold that many. Fixed kinds ignore
    // the width passed here.
    CodecOf(kind).encode(value, width, bytes);
}

}  // namespace mm
