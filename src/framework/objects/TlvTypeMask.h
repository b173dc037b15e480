#pragma once
// A set of kinds: five 32-bit words whose bits name device types and item kinds. Items, item
// lists and definitions carry one; code tests them against filters built from constants.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

struct TlvAppContext;
class TlvArchiveReader;
class TlvArchiveWriter;

// The kind bits of words 0 and 1 of a type mask: the point and item kinds of the I/O unit data
// set. They are named here, beneath both the item lists that file items by them and the
// definitions whose operand masks name them; the tag database model builds its masks on these
// names (model/TlvModelMasks.h). scripts/check-addresses.sh refuses them spelled elsewhere.
struct TlvKindBits {
    // Word 0: the digital point kinds, two bits a side: the plain point and the special one.
    static constexpr std::uint32_t kDigitalInput = 0xC0000000u;
    static constexpr std::uint32_t kDigitalOutput = 0x30000000u;
    static constexpr std::uint32_t kPlainDigitalInput = 0x40000000u;
    static constexpr std::uint32_t kPlainDigitalOutput = 0x10000000u;
    static constexpr std::uint32_t kDigital = kDigitalInput | kDigitalOutput;
    // Word 0: the feature bits of digital inputs and of digital outputs (a digital module
    // definition's feature mask uses the same bits).
    static constexpr std::uint32_t kDigitalInputFeatures = 0x3FFu;
    static constexpr std::uint32_t kDigitalOutputFeatures = 0xF0000u;

    // Word 1: the analog point kinds.
    static constexpr std::uint32_t kAnalogInput = 0x1u;
    static constexpr std::uint32_t kAnalogOutput = 0x2u;
    static constexpr std::uint32_t kAnalog = kAnalogInput | kAnalogOutput;
    // Word 1: the PID loop kinds, the current one and the older one a file may still hold.
    static constexpr std::uint32_t kPidLoop = 0x4u;
    static constexpr std::uint32_t kOlderPidLoop = 0x200u;
    static constexpr std::uint32_t kPidLoops = kPidLoop | kOlderPidLoop;
    // Word 1: the event/reaction kinds, one per definition family, and the group kind.
    static constexpr std::uint32_t kDigitalEventReaction = 0x08u;
    static constexpr std::uint32_t kAnalogEventReaction = 0x10u;
    static constexpr std::uint32_t kThirdEventReaction = 0x20u;
    static constexpr std::uint32_t kFourthEventReaction = 0x40u;
    static constexpr std::uint32_t kEventReactions =
        kDigitalEventReaction | kAnalogEventReaction | kThirdEventReaction | kFourthEventReaction;
    static constexpr std::uint32_t kEventReactionGroup = 0x80u;
};

class TlvTypeMask : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvTypeMask)

public:
    static constexpr int kWordCount = 5;
    // Bits that SetWord refuses, per word.
    static constexpr std::array<std::uint32_t, kWordCount> kReservedBits{
        0x0FF0FC00u, 0xCFFF8800u, 0x00008CC0u, 0x7FFA0080u, 0xFFFFFFF8u};

    constexpr TlvTypeMask() noexcept = default;
    constexpr TlvTypeMask(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                          std::uint32_t w4) noexcept
        : m_words{w0, w1, w2, w3, w4} {}
    constexpr TlvTypeMask(const TlvTypeMask& other) noexcept = default;
    constexpr ~TlvTypeMask() override {}
    constexpr TlvTypeMask& operator=(const TlvTypeMask& other) noexcept {
        m_words = other.m_words;
        return *this;
    }

    // The item filters that the item lists are built on (the tag database model names the unit
    // families and point kinds within them, model/TlvModelMasks.h).
    // The set of every I/O unit type: the unreserved bits of words 2 and 4.
    static constexpr TlvTypeMask AllUnitTypes() noexcept { return {0, 0, 0xFFFF733Fu, 0, 7}; }
    // The digital point kinds.
    static constexpr TlvTypeMask DigitalPointKinds() noexcept { return {TlvKindBits::kDigital, 0, 0, 0, 0}; }
    // The list of digital points: the kinds and the feature bits of inputs and outputs.
    static constexpr TlvTypeMask DigitalPointList() noexcept {
        return {TlvKindBits::kDigital | TlvKindBits::kDigitalInputFeatures | TlvKindBits::kDigitalOutputFeatures, 0, 0,
                0, 0};
    }
    // The list of analog points: the analog point kinds and two bits of word 1 no item has.
    static constexpr TlvTypeMask AnalogPointList() noexcept { return {0, 0x30000000u | TlvKindBits::kAnalog, 0, 0, 0}; }
    // The item kinds of word 1 that have a list each: PID loops of both kinds, the
    // event/reactions of every family, and their groups.
    static constexpr TlvTypeMask PidLoops() noexcept { return {0, TlvKindBits::kPidLoops, 0, 0, 0}; }
    static constexpr TlvTypeMask EventReactions() noexcept { return {0, TlvKindBits::kEventReactions, 0, 0, 0}; }
    static constexpr TlvTypeMask EventReactionGroups() noexcept {
        return {0, TlvKindBits::kEventReactionGroup, 0, 0, 0};
    }

    // 0 for an index outside 0..4.
    constexpr std::uint32_t GetWord(int index) const noexcept {
        return index >= 0 && index < kWordCount ? m_words[static_cast<std::size_t>(index)] : 0;
    }
    // 1 when stored; 0 (mask unchanged) for an index above 4 or a value with a reserved bit.
    int SetWord(int index, std::uint32_t value) noexcept;

    bool operator==(const TlvTypeMask& other) const noexcept { return m_words == other.m_words; }
    TlvTypeMask operator&(const TlvTypeMask& other) const noexcept;
    TlvTypeMask operator|(const TlvTypeMask& other) const noexcept;
    TlvTypeMask& operator|=(const TlvTypeMask& other) noexcept;
    TlvTypeMask& Invert() noexcept;

    bool IsEmpty() const noexcept;
    // The kind test: whether the two masks share a bit.
    bool Intersects(const TlvTypeMask& other) const noexcept;
    // 1 when (low & word 2) or (high & word 4) is not 0: a 64-bit unit type against the unit
    // type words.
    int IntersectsMask64(std::uint32_t low, std::uint32_t high) const noexcept;

    // The name of the mask from the type-mask identifier definitions of the context (the one
    // of the item or list that holds the mask); empty without them. A mask keeps no context
    // of its own: every item carries one, and the item has its context already.
    TlvTalvaneString GetTypeName(const TlvAppContext* context) const;

    // Schema 3: words 0 to 4. Loading a schema below 3 reads four words, word 4 becomes 0.
    void Serialize(TlvArchive& ar) override;
    // As a member of another class: a class record of TlvTypeMask followed by the words.
    void StoreWithClass(TlvArchiveWriter& ar) const;
    void LoadWithClass(TlvArchiveReader& ar);

private:
    std::array<std::uint32_t, kWordCount> m_words{};
};

// The type-mask identifier definitions as the masks need them; the definitions implement it.
class TlvTypeMaskNames {
public:
    virtual ~TlvTypeMaskNames() = default;
    virtual TlvTalvaneString GetTypeName(const TlvTypeMask& mask) const = 0;
    // Appends the mask and name of every identifier that shares a bit with the mask; returns
    // how many it appended.
    virtual int EnumerateNames(const TlvTypeMask& mask, std::vector<TlvTypeMask>& masks,
                               std::vector<TlvTalvaneString>& names) const = 0;
};
