#pragma once
// One open tag database, as the document makes it, over the program's own definition files: the
// ground every fuzz target of the tag database stands on.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "fuzz/FuzzTarget.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitChecks.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvPidLoop.h"
#include "model/TlvModelMasks.h"
#include "model/TlvModelContext.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "storage/TagImportReport.h"
#include "storage/TagValueCodec.h"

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
    // What the database holds, by names: every unit with its point table, every point, PID
    // loop and memory-map tag with its owner, its references (to points and loops by their
    // names) and the values the file writes, numbers as the file writes them; sorted. A save
    // and a reopen keep all of it; finite stays false when a number of it is not finite (the
    // editors and the paste take finite numbers only).
    struct Contents {
        std::vector<std::string> lines;
        bool finite = true;
        bool operator==(const Contents&) const = default;
    };
    Contents Describe();
    bool Save(std::string& text) {
        std::string reason;
        if (WriteTagDatabaseText(model, text, &reason) == 1) return true;
        std::fprintf(stderr, "save refused: %s\n", reason.c_str());  // what a crash report needs
        return false;
    }
};

namespace describe {

struct Line {
    std::string text;
    bool& finite;
    Line& Add(std::string_view field) {
        text.append(1, '|').append(field);
        return *this;
    }
    Line& Int(std::int64_t value) { return Add(std::to_string(value)); }
    Line& Float(double value) {
        finite = finite && std::isfinite(value);
        std::string out;
        tagvalue::AppendFixed(out, value);
        return Add(out);
    }
    Line& Exponent(double value) {
        finite = finite && std::isfinite(value);
        std::string out;
        tagvalue::AppendExponent(out, value);
        return Add(out);
    }
    Line& Mask(const TlvTypeMask& mask) {
        for (int w = 0; w < 5; ++w) Int(mask.GetWord(w));
        return *this;
    }
};

inline std::string NameOf(CIoUnitData& data, int id, const TlvTypeMask& list) {
    std::unique_ptr<TlvSelkinItem> item;
    data.GetItemById(item, id, list);
    return item ? WrittenItemName(item->GetName().view()) : std::string("<none>");
}

// An input or setpoint: the host's value, or the name of the point or loop it reads.
inline void Reference(Line& line, CIoUnitData& data, std::int32_t source, std::uint32_t reference) {
    line.Int(source);
    if (source == TlvPidLoop::kFromHost)
        line.Float(TlvPidLoop::AsFloat(reference));
    else if (reference == TlvPidLoop::kNoReference)
        line.Add("<none>");
    else
        line.Add(NameOf(data, static_cast<int>(reference),
                        source == TlvPidLoop::kFromPoint ? TlvModelMasks::kAnalogPoints : TlvPidLoop::kCurrentKindMask));
}

}  // namespace describe

inline Database::Contents Database::Describe() {
    using describe::Line;
    Contents contents;
    CIoUnitData& data = storage.GetIoUnitData();
    const auto unitName = [&](int id) { return describe::NameOf(data, id, TlvModelMasks::kIoUnits); };
    const auto each = [&](const TlvTypeMask& list, const auto& describeItem) {
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, list, false); item; data.GetNextItem(item, list, false)) {
            Line line{WrittenItemName(item->GetName().view()), contents.finite};
            describeItem(*item, line);
            contents.lines.push_back(std::move(line.text));
        }
    };
    each(TlvModelMasks::kIoUnits, [&](const TlvSelkinItem& item, Line& line) {
        const auto& unit = static_cast<const TlvIoUnit&>(item);
        line.Add("unit").Int(static_cast<std::int64_t>(unit.GetTypeKey())).Add(unit.GetPrimaryAddress().view());
        line.Int(unit.GetWatchdogEnabled()).Float(unit.GetWatchdogSeconds()).Int(unit.GetEnabled());
        for (int i = 0; i < unit.GetPointSlotCount(); ++i) {
            const TypeMaskWithValue slot = unit.GetPointSlot(i);
            if (slot.IsFree()) continue;
            const bool analog = PointKindBits::IsAnalog(slot.mask);
            line.Int(i).Mask(slot.mask).Add(describe::NameOf(
                data, slot.value, analog ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints));
        }
    });
    const auto point = [&](const TlvSelkinItem& item, Line& line) {
        const auto& p = static_cast<const TlvIoPoint&>(item);
        line.Add("point").Mask(p.GetTypeMask()).Add(unitName(p.GetIoUnitId())).Int(p.GetPointIndex());
        line.Int(p.GetModuleDefinitionId()).Int(p.GetWatchdogEnabled());
        if (const auto* d = dynamic_cast<const TlvDigitalPoint*>(&p)) {
            line.Int(d->GetDefaultState());
            // Only outputs write their watchdog state and pulse values.
            if (d->GetTypeMask().Intersects(TlvModelMasks::kDigitalOutputPoint))
                line.Int(d->GetWatchdogState()).Float(d->GetPeriod()).Float(d->GetPercent()).Float(d->GetInitialDelay());
        } else if (const auto* a = dynamic_cast<const TlvAnalogPoint*>(&p)) {
            line.Int(a->GetDefaultEnabled()).Float(a->GetDefaultValue()).Float(a->GetWatchdogValue());
            line.Float(a->GetZeroScale()).Float(a->GetFullScale()).Int(a->GetCustomScaling());
            for (const float v : a->GetCustomScalingValues()) line.Float(v);
            for (const float c : a->GetCoefficients()) line.Exponent(c);
            line.Int(a->GetOptionAEnabled()).Float(a->GetOptionAValue1()).Float(a->GetOptionAValue2());
            line.Float(a->GetOptionBValue());
        }
    };
    each(TlvModelMasks::kAnalogPoints, point);
    each(TlvModelMasks::kDigitalPoints, point);
    each(TlvModelMasks::kPidLoops, [&](const TlvSelkinItem& item, Line& line) {
        const auto& l = static_cast<const TlvPidLoop&>(item);
        const bool current = l.GetTypeMask() == TlvPidLoop::kCurrentKindMask;
        line.Add("loop").Mask(l.GetTypeMask()).Add(unitName(l.ioUnitId)).Int(l.loopIndex).Int(l.mode);
        line.Int(l.communicationEnabled);
        describe::Reference(line, data, l.inputSource, l.input);
        describe::Reference(line, data, l.setpointSource, l.setpoint);
        line.Int(l.outputSource);
        if (l.outputSource == TlvPidLoop::kFromPoint) {
            const bool analog = PointKindBits::IsAnalog(l.outputTypeMask);
            line.Add(l.outputTypeMask.IsEmpty() ? l.missingOutputName
                                                : describe::NameOf(data, l.outputPointId,
                                                                   analog ? TlvModelMasks::kAnalogPoints
                                                                          : TlvModelMasks::kDigitalPoints));
        }
        line.Float(l.inputLowRange).Float(l.inputHighRange).Float(l.outputLowerClamp).Float(l.outputUpperClamp);
        line.Float(l.outputMaxChange).Float(l.gain).Float(l.integral).Float(l.derivative);
        if (current) {
            line.Int(l.options).Float(l.scanRate).Float(l.outputMinChange).Float(l.outputUnderRangeValue);
            line.Float(l.outputOverRangeValue).Int(l.algorithm).Float(l.feedForwardGain).Float(l.feedForwardInitial);
            line.Int(l.initializeOn);
        } else {
            line.Int(l.pavexValue).Float(l.setpointLowRange).Float(l.setpointHighRange).Int(l.pavexWord1).Int(l.pavexWord2);
        }
    });
    for (int i = 0; i < storage.MemMapTags().GetSize(); ++i) {
        const TlvMemMapTag* tag = storage.MemMapTags().GetAt(i);
        if (tag == nullptr) continue;
        Line line{"tag", contents.finite};
        line.Add(unitName(tag->GetIoUnitId())).Int(tag->GetAddress()).Int(tag->GetValueType());
        switch (tag->GetValueType()) {
            case TlvMemMapTag::kFloat: line.Float(tag->GetFloatValue()); break;
            case TlvMemMapTag::kInt32: line.Int(tag->GetIntValue()); break;
            case TlvMemMapTag::kInt64: line.Int(tag->GetInt64Value()); break;
            case TlvMemMapTag::kString: line.Add(tag->GetStringValue().view()); break;
            default: break;
        }
        contents.lines.push_back(std::move(line.text));
    }
    std::sort(contents.lines.begin(), contents.lines.end());
    return contents;
}

// Whether the reopened database holds what was made; prints the lines that differ (what a
// crash report needs).
inline bool SameContents(const Database::Contents& made, const Database::Contents& reopened) {
    if (made == reopened) return true;
    std::vector<std::string> gone, come;
    std::set_difference(made.lines.begin(), made.lines.end(), reopened.lines.begin(), reopened.lines.end(),
                        std::back_inserter(gone));
    std::set_difference(reopened.lines.begin(), reopened.lines.end(), made.lines.begin(), made.lines.end(),
                        std::back_inserter(come));
    for (const std::string& line : gone) std::fprintf(stderr, "made:     %s\n", line.c_str());
    for (const std::string& line : come) std::fprintf(stderr, "reopened: %s\n", line.c_str());
    return false;
}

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
