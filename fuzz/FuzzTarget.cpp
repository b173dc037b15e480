/*
 * Reads a seed file into bytes and handles the `--write-seeds=<folder>` argument at libFuzzer
 * start-up. When that argument is present, it asks the target's VarnelFuzzSeeds for its seeds,
 * writes each one as `<folder>/seed-N` and exits before any fuzzing starts.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzzsupport {

Seed ReadSeedFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty stream, so the range is empty and so is the
    // seed.
    return Seed(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzsupport

// libFuzzer leaves arguments that start with "--" to the target.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static constexpr const char kFlag[] = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        // sizeof kFlag counts the terminating null, so sizeof kFlag - 1 is the 14 prefix
        // characters, and the folder is whatever follows them.
        if (std::strncmp(arg, kFlag, sizeof kFlag - 1) != 0) continue;
        const std::string folder = arg + sizeof kFlag - 1;
        std::vector<fuzzsupport::Seed> seeds;
        VarnelFuzzSeeds(seeds);
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            const std::string path = folder + "/seed-" + std::to_string(n);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(seeds[n].data()), static_cast<std::streamsize>(seeds[n].size()));
            // The first file that cannot be opened or written ends the process with status 1.
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                std::exit(1);
            }
        }
        std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
        // Only the first matching argument is handled; with none, this returns 0 and fuzzing goes
        // on.
        std::exit(0);
    }
    return 0;
}
