#pragma once
// How flowcharts are drawn: the background, the size, colour, font and text justification of
// the action, condition and continue blocks and of free text, the colours of the three kinds
// of connection line, and the grid, block-number and scrolling switches. Fonts are kept as
// the 60-byte logical-font images the stored form carries, uninterpreted.

#include <array>
#include <cstdint>
#include <tuple>

#include "framework/archive/TlvPersistent.h"
#include "framework/strategy/TlvSelkinBaseGraphic.h"

// A logical-font record with an 8-bit face name, as its 60-byte image.
using TlvFontImage = std::array<std::uint8_t, 60>;

class TlvSelkinDefaults : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvSelkinDefaults)

public:
    // Height -13, weight 700 (bold), output precision 4, clipping precision 0x20, quality 2,
    // pitch and family 4, face "Arial", everything else 0.
    static TlvFontImage DefaultFont();

    // Justification values: 0 left, 1 centred, 2 right.
    static constexpr std::int32_t kMaxJustification = 2;

    struct Block {
        std::int32_t width = 96;
        std::int32_t height = 48;
        TlvColour colour = 0;
        TlvFontImage font = DefaultFont();
        TlvColour fontColour = 0;
        std::int32_t justification = 1;
        bool operator==(const Block&) const = default;
    };

    // The archive reader creates the record with parameter 2, as the program does.
    explicit TlvSelkinDefaults(int creationParameter = 2);
    TlvSelkinDefaults(const TlvSelkinDefaults&) = default;
    // Copies every field except the creation parameter.
    TlvSelkinDefaults& operator=(const TlvSelkinDefaults& other);
    // Every field, the creation parameter included.
    bool operator==(const TlvSelkinDefaults& other) const;

    std::int32_t creationParameter;
    TlvColour background = TlvRgb(255, 255, 255);
    Block actionBlock;
    Block conditionBlock;
    Block continueBlock;
    TlvColour actionConnectionColour = 0;
    TlvColour trueConnectionColour = 0;
    TlvColour falseConnectionColour = 0;
    std::int32_t textWidth = 192;
    std::int32_t textHeight = 128;
    TlvFontImage textFont = DefaultFont();
    TlvColour textFontColour = 0;
    std::int32_t textJustification = 0;
    TlvColour gridColour = 0;
    std::int32_t gridDisplay = 1;
    std::int32_t blockNumberDisplay = 1;
    std::int32_t smoothScrolling = 0;

    // Schema 4. Loading: smooth scrolling only from schema 4 on (else it keeps its value);
    // below schema 3 the four sizes are brought down to whole grid cells. A negative size or a
    // justification outside 0..2 fails the read.
    void Serialize(TlvArchive& ar) override;

private:
    // Every field but the creation parameter (const or not, as d is).
    template <typename Self>
    static auto Fields(Self& d) {
        return std::tie(d.background, d.actionBlock, d.conditionBlock, d.continueBlock, d.actionConnectionColour,
                        d.trueConnectionColour, d.falseConnectionColour, d.textWidth, d.textHeight, d.textFont,
                        d.textFontColour, d.textJustification, d.gridColour, d.gridDisplay, d.blockNumberDisplay,
                        d.smoothScrolling);
    }
};
