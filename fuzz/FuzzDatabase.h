#pragma once
// One open tag database, as the document makes it, over the program's own definition files: the
// ground every fuzz target of the tag database stands on.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "definitions/TlvDefinitionStore.h"
#include "fuzz/FuzzTarget.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "model/TlvModelContext.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "storage/TagImportReport.h"

namespace fuzzsupport {

// Loaded once for the whole run.
inline const TlvDefinitionStore& Definitions() {
    static const TlvDefinitionStore* store = [] {
        auto* s = new TlvDefinitionStore;
        platform::SilentUiHooks ui;
        FUZZ_CHECK(s->LoadAtStartUp(VARNEL_SOURCE_DIR "/data", ui) == 1);
        return s;
    }();
    return *store;
}

struct Database {
    platform::SilentUiHooks ui;
    CVNXStorage storage{Definitions(), ui};
    TlvModelContext context;
    TagFileModel model;

    Database() {
        storage.Attach(context);
        storage.GetIoUnitData().CreateItemLists();
        model.storage = &storage;
        model.context = &context;
    }
    int Read(std::string text, std::string* report = nullptr) {
        std::string own;
        return ReadTagDatabaseText(model, text, report ? report : &own, nullptr);
    }
    // Units, analog points, digital points, PID loops, memory-map tags: a save and a reopen
    // keep every one.
    std::array<int, 5> ItemCounts() {
        std::array<int, 5> counts{};
        const TlvTypeMask lists[] = {TlvModelMasks::kIoUnits, TlvModelMasks::kAnalogPoints,
                                     TlvModelMasks::kDigitalPoints, TlvModelMasks::kPidLoops};
        for (std::size_t i = 0; i < std::size(lists); ++i) storage.GetIoUnitData().GetItemCount(counts[i], lists[i], false);
        counts[4] = storage.MemMapTags().GetSize();
        return counts;
    }
    bool Save(std::string& text) {
        std::string reason;
        if (WriteTagDatabaseText(model, text, &reason) == 1) return true;
        std::fprintf(stderr, "save refused: %s\n", reason.c_str());  // what a crash report needs
        return false;
    }
};

// Whether every message of a read's report is a warning that the file explains, which a save
// keeps and the next read gives again: a PID loop's point or loop that is not there, an address
// that another unit has too. Any other message is a state the saved file does not keep.
inline bool OnlyExplainedWarnings(std::string_view report) {
    constexpr std::string_view kBodyLead = "\r\n  ";
    std::size_t at = report.find(kTagLead);
    while (at != std::string_view::npos) {
        const std::size_t next = report.find(kTagLead, at + kTagLead.size());
        const std::string_view message = report.substr(at, next == std::string_view::npos ? next : next - at);
        const std::size_t body = message.find(kBodyLead, kTagLead.size());
        if (body == std::string_view::npos) return false;
        const std::string_view text = message.substr(body + kBodyLead.size());
        const bool missingReference = (text.starts_with("Warning, unable to find point ") ||
                                       text.starts_with("Warning, unable to find PID Loop ")) &&
                                      text.find(" for PID Loop ") != std::string_view::npos;
        const bool sharedAddress =
            text.find(" - Warning! - The IP address or Hostname is being used by another I/O unit") != std::string_view::npos;
        if (!missingReference && !sharedAddress) return false;
        at = next;
    }
    return true;
}

}  // namespace fuzzsupport
