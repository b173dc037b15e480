// Custom inspect window files (".ciw"), which users write by hand: the parser, and the value
// texts and edits of every line it makes. Whatever the file holds, the window stays within its
// caps, each data line within its limits, and no conversion reads or writes past a line's size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "inspect/engine/TlvCustomValueFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TlvCustomInspectWindow window("fuzz.ciw");
    (void)window.LoadText(text);
    FUZZ_CHECK(window.Lines().size() <= TlvCustomInspectWindow::kMaxLines);

    // Each line's value from the file's own bytes, shown and edited back.
    std::vector<std::uint8_t> bytes(TlvCustomDataLine::kMaxSize, 0);
    for (std::size_t i = 0; i < bytes.size() && size > 0; ++i) bytes[i] = data[i % size];
    std::size_t checked = 0;
    for (TlvCustomDataLine& line : window.Lines()) {
        if (!line.HasAddress()) continue;
        if (++checked > 64) break;
        FUZZ_CHECK(line.GetSize() >= 1 && line.GetSize() <= TlvCustomDataLine::kMaxSize);
        FUZZ_CHECK(line.GetTrueText().size() <= TlvCustomInspectWindow::kMaxBooleanText);
        FUZZ_CHECK(line.GetOwnFormat().size() <= TlvCustomInspectWindow::kMaxDisplayPart);
        line.SetLastResult(1);
        FUZZ_CHECK(line.SetData(bytes.data()));
        const std::string shown = line.GetValueText();
        // An IP edit may look a host name up: only dotted texts are tried here.
        if (line.GetDisplay() == TlvCustomDataLine::kIp) continue;
        for (const std::string& edit : {shown, line.GetLabel()}) {
            const auto converted = line.ConvertValue(edit);
            if (converted) FUZZ_CHECK(converted->size() == static_cast<std::size_t>(line.GetSize()));
        }
    }
    // The own formats, also straight from the input.
    if (const auto format = TlvCustomValueFormat::Parse(text.substr(0, 32))) {
        (void)format->FormatInteger(size > 4 ? data[1] * 0x1010101u : 0x80000000u);
        (void)format->FormatFloat(size > 4 ? static_cast<float>(data[2]) * 1e30f : -0.0f);
    }
    return 0;
}

void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    const fuzzsupport::Seed sample = fuzzsupport::ReadSeedFile(VARNEL_SOURCE_DIR "/data/samples/Sample.ciw");
    FUZZ_CHECK(!sample.empty());
    seeds.push_back(sample);
    seeds.push_back(fuzzsupport::SeedOf(
        "DELIM=SPACE\nBEGINGROUP=\"ADDRINC:0x40, ITERATIONS:3\"\ndev F0600000 FLOAT \"%#10.3G\" RW \"Point %N%\"\n"
        "ENDGROUP=\nIVAR=\"N(1,1)\"\nDELIM=TAB\ndev\tF0D83000\tBOOL;2\tTEXT;Open;Closed\tRW\tValve\n"));
    seeds.push_back(fuzzsupport::SeedOf("%-08.3lX"));
}
