#pragma once
// Every fuzz target is one source file holding LLVMFuzzerTestOneInput and VarnelFuzzSeeds. The
// seeds are written by the program's own writers (or taken from the files it ships), so that a
// run starts from inputs the parsers accept. `<target> --write-seeds=<folder>` writes them and
// exits; scripts/fuzz.sh does that before each run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// A property the parser promises; a broken one ends the run as a crash with the input saved.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

namespace fuzzsupport {

using Seed = std::vector<std::uint8_t>;

// The bytes of a text.
inline Seed SeedOf(std::string_view text) { return Seed(text.begin(), text.end()); }

// The bytes of a file, empty when it cannot be read.
Seed ReadSeedFile(const char* path);

}  // namespace fuzzsupport

// Defined by each target: the seeds of its corpus.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds);
