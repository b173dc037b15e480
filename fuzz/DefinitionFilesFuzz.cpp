// The definition files the program reads at start-up from its folder. The first byte picks the
// file (and so the record reader and, for the I/O unit type file, its header); the rest is the
// file's content, read from a scratch folder as the program reads it from its own.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "definitions/CSteinhartList.h"
#include "definitions/TlvDefinitionStore.h"
#include "framework/text/TlvFileName.h"
#include "fuzz/FuzzTarget.h"
#include "support/ScratchFolder.h"

namespace {

template <typename List>
int LoadInto(const std::string& path) {
    List list;
    const int result = list.Load(TlvFileName(path));
    for (auto* d = list.GetFirstObject(); d != nullptr; d = list.GetNextObject()) (void)d->GetName();
    return result;
}

struct DefinitionFile {
    const char* name;
    std::function<int(const std::string&)> load;
};

const std::vector<DefinitionFile>& Files() {
    static const std::vector<DefinitionFile> files = {
        {"morvboards.def", LoadInto<TlvIoUnitDefinitionList>},
        {"morvains.def", LoadInto<TlvAnalogModuleDefinitionList>},
        {"morvaouts.def", LoadInto<TlvAnalogModuleDefinitionList>},
        {"morvdins.def", LoadInto<TlvDigitalModuleDefinitionList>},
        {"morvdouts.def", LoadInto<TlvDigitalModuleDefinitionList>},
        {"morvdinfeat.def", LoadInto<TlvDigitalFeatureDefinitionList>},
        {"morvdoutfeat.def", LoadInto<TlvDigitalFeatureDefinitionList>},
        {"morvaevent.def", LoadInto<TlvEventDefinitionList>},
        {"morvareact.def", LoadInto<TlvReactionDefinitionList>},
        {"morvdevent.def", LoadInto<TlvEventDefinitionList>},
        {"morvdreact.def", LoadInto<TlvReactionDefinitionList>},
        {"morvbitmskid.def", LoadInto<TlvTypeMaskDefinitionList>},
        {"MorvSteinhart.def",
         [](const std::string& path) {
             CSteinhartList curves;
             const int result = curves.Load(TlvTalvaneString(path));
             FUZZ_CHECK(curves.GetCount() <= CSteinhartList::kMaxCurves);
             return result;
         }},
    };
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const testsupport::ScratchFolder folder;
    if (size == 0) return 0;
    const DefinitionFile& file = Files()[data[0] % Files().size()];
    const std::string path = (folder.Path() / file.name).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const int result = file.load(path);
    FUZZ_CHECK(result == 0 || result == 1);
    return 0;
}

// The files the program ships, each behind the byte that picks its reader.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    for (std::size_t i = 0; i < Files().size(); ++i) {
        const std::string path = std::string(VARNEL_SOURCE_DIR "/data/def/") + Files()[i].name;
        fuzzsupport::Seed seed{static_cast<std::uint8_t>(i)};
        const fuzzsupport::Seed content = fuzzsupport::ReadSeedFile(path.c_str());
        FUZZ_CHECK(!content.empty());
        seed.insert(seed.end(), content.begin(), content.end());
        seeds.push_back(std::move(seed));
    }
}
