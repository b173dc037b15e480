#include "storage/PidLoopRecords.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "definitions/TlvDefinitionStore.h"
#include "framework/text/AsciiCase.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

constexpr TagMessage kBadName{kTagLead, "The name is empty, longer than 50 characters or holds a control character"};
constexpr TagMessage kNameUsed{kTagLead, "This PID Loop name is already used"};
constexpr TagMessage kInputSource{kTagLead, "The Input Data Source needs to be IO, HOST or PID."};
constexpr TagMessage kSetpointSource{kTagLead, "The Setpoint Data Source needs to be IO, HOST or PID."};
constexpr TagMessage kOlderInputSource{kTagLead, "The Input Data Source needs to be IO, or HOST."};
constexpr TagMessage kOlderSetpointSource{kTagLead, "The Setpoint Data Source needs to be IO, or HOST."};
constexpr TagMessage kOutputDestination{kTagLead, "The Output Data Destination needs to be IO or HOST."};
constexpr TagMessage kInputPointMissing{kTagLead, "Warning, unable to find point ", true, " for PID Loop Input Source"};
constexpr TagMessage kInputLoopMissing{kTagLead, "Warning, unable to find PID Loop ", true, " for PID Loop Input Source"};
constexpr TagMessage kSetpointPointMissing{kTagLead, "Warning, unable to find point ", true,
                                           " for PID Loop Setpoint Source"};
constexpr TagMessage kSetpointLoopMissing{kTagLead, "Warning, unable to find PID Loop ", true,
                                          " for PID Loop Setpoint Source"};
constexpr TagMessage kOutputPointMissing{kTagLead, "Warning, unable to find point ", true,
                                         " for PID Loop Output Destination"};

constexpr TlvTypeMask kOlderKindMask{0, TlvKindBits::kOlderPidLoop, 0, 0, 0};
constexpr const char* kLoopKind = "PID loop";

// The algorithm words by value; any other value is written "NONE".
constexpr std::array<std::string_view, 9> kAlgorithms = {
    "NONE", "VELOCITY_TYPEB", "ISA_OBSOLETE", "PARALLEL_OBSOLETE", "INTERACTING_OBSOLETE",
    "VELOCITY_TYPEC", "ISA", "PARALLEL", "INTERACTING"};
// Read as algorithm 1 besides its own word.
constexpr std::string_view kVelocityAlias = "VELOCITY";

std::int32_t ReadAlgorithm(std::string_view word) {
    if (AsciiEqualNoCase(word, kVelocityAlias)) return 1;
    for (std::size_t i = 1; i < kAlgorithms.size(); ++i)
        if (AsciiEqualNoCase(word, kAlgorithms[i])) return static_cast<std::int32_t>(i);
    return 0;
}

// The source number of an input, setpoint or output word; -1 for a word the loop cannot take.
std::int32_t ReadSource(std::string_view word, bool loopAllowed) {
    if (AsciiEqualNoCase(word, "IO")) return TlvPidLoop::kFromPoint;
    if (AsciiEqualNoCase(word, "HOST")) return TlvPidLoop::kFromHost;
    if (loopAllowed && AsciiEqualNoCase(word, "PID")) return TlvPidLoop::kFromPidLoop;
    return -1;
}

// The stored item of that name whose type mask meets the kind; null when there is none.
std::unique_ptr<TlvSelkinItem> FindByName(const TagFileModel& model, std::string_view name, const TlvTypeMask& list,
                                          const TlvTypeMask& kind) {
    std::unique_ptr<TlvSelkinItem> item;
    model.Items().GetItemByName(item, TlvTalvaneString(name), list);
    if (item && !item->GetTypeMask().Intersects(kind)) item.reset();
    return item;
}

// The reference of an input or setpoint whose point or loop could not be found: no item at all.
// Left at 0 it would name whatever item has id 0 (even one of another unit) when the file is
// saved; as none it is saved blank, so the next read warns about it again.
constexpr std::uint32_t kNoReference = TlvPidLoop::kNoReference;

// The reference value of an input or setpoint: the value's bits from the host. One from a point
// or another loop stays none here; it is resolved after the last line (ResolvePidLoopReferences).
std::uint32_t HostValue(std::int32_t source, std::string_view text) {
    return source == TlvPidLoop::kFromHost ? TlvPidLoop::FloatBits(static_cast<float>(tagvalue::ReadFloat(text)))
                                           : kNoReference;
}

// The output point: an analog output, else a digital output of that name.
void ResolveOutput(TagReadContext& context, const PendingLoopReference& p, TlvPidLoop& loop) {
    const TagFileModel& model = context.Model();
    // A name the read gave another of the unit's own points (a repeated name kept under a new
    // one) means that point.
    const std::string_view named = context.PointNameInUnit(loop.ioUnitId, p.name);
    auto point = FindByName(model, named, TlvModelMasks::kAnalogPoints, TlvModelMasks::kAnalogPoints);
    if (point && point->GetTypeMask().GetWord(1) != PointKindBits::kAnalogOutput) point.reset();
    if (!point) point = FindByName(model, named, TlvModelMasks::kDigitalPoints, TlvModelMasks::kDigitalOutputPoint);
    if (!point) {
        context.WarningFor(kOutputPointMissing, p.line, p.name);
        // The writer gives an empty name a blank field: read back, it is the empty name again.
        loop.missingOutputName = p.name == " " ? std::string() : p.name;
        return;
    }
    loop.outputPointId = point->GetId();
    loop.outputTypeMask = point->GetTypeMask();
}

// An input or setpoint from an analog point or from a loop of the current kind, by its name;
// with a warning when there is none (the reference stays none).
void ResolveSource(TagReadContext& context, const PendingLoopReference& p, TlvPidLoop& loop) {
    const bool setpoint = p.field == PendingLoopReference::Field::Setpoint;
    const TagFileModel& model = context.Model();
    std::unique_ptr<TlvSelkinItem> named;
    if (p.fromLoop) {
        named = FindByName(model, p.name, TlvModelMasks::kPidLoops, TlvPidLoop::kCurrentKindMask);
        if (named && named->GetTypeMask() != TlvPidLoop::kCurrentKindMask) named.reset();
    } else {
        named = FindByName(model, context.PointNameInUnit(loop.ioUnitId, p.name), TlvModelMasks::kAnalogPoints,
                           TlvModelMasks::kAnalogPoints);
    }
    if (named) {
        (setpoint ? loop.setpoint : loop.input) = static_cast<std::uint32_t>(named->GetId());
        return;
    }
    const TagMessage& missing = p.fromLoop ? (setpoint ? kSetpointLoopMissing : kInputLoopMissing)
                                           : (setpoint ? kSetpointPointMissing : kInputPointMissing);
    context.WarningFor(missing, p.line, p.name);
}

// Reads a source word; false (with its message) when the loop cannot take it.
bool SourceWord(TagReadContext& context, TagFieldReader& fields, std::int32_t& source, bool loopAllowed,
                const TagMessage& refused) {
    std::string_view word;
    fields.Token(word);
    if (!fields.Ok()) return false;
    source = ReadSource(word, loopAllowed);
    if (source >= 0) return true;
    context.Error(refused, word);
    fields.Stop(TagOutcome::Failed);
    return false;
}

}  // namespace

TagOutcome ReadPidLoopRecord(TagReadContext& context) {
    const bool older = context.Keyword() == "PIDPAVEX";
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    const TagFileModel& model = context.Model();
    CIoUnitData& items = model.Items();
    TagFieldReader fields(context);

    // The loop index, within the loops of the unit's type when the type counts them.
    std::int32_t index = 0;
    if (!fields.Int(index).Ok()) return fields.Outcome();
    index &= 0xFF;
    const int loopCount = context.State().currentUnitDefinition->GetPidLoopCount();
    if (loopCount > 0 && index >= loopCount) {
        context.Error(kTagIndexRange, index);
        return TagOutcome::Refused;
    }

    // The name, unused by every other loop of the database.
    std::string name;
    if (!fields.Text(name).Ok()) return fields.Outcome();
    if (!IsReadableItemName(name)) {
        context.ErrorAtField(kBadName);
        return TagOutcome::Failed;
    }
    if (IsNameReadAsUsed(items, NamedItemKind::PidLoop, name)) {
        context.ErrorAtField(kNameUsed);
        return TagOutcome::Failed;
    }

    auto loop = std::make_unique<TlvPidLoop>(1, model.context);
    std::string description;
    std::string_view modeWord, inputText, setpointText, outputText, algorithmWord, initializeWord;
    std::int32_t output = TlvPidLoop::kFromPoint;
    fields.Text(description).FlagNoCase(loop->communicationEnabled, "TRUE").Token(modeWord);
    if (older) {
        std::int32_t word1 = 0, word2 = 0;
        fields.Int(loop->pavexValue).Skip().Float(loop->inputLowRange).Float(loop->inputHighRange);
        if (!SourceWord(context, fields, loop->inputSource, false, kOlderInputSource)) return fields.Outcome();
        fields.Token(inputText).Skip().Float(loop->setpointLowRange).Float(loop->setpointHighRange);
        if (!SourceWord(context, fields, loop->setpointSource, false, kOlderSetpointSource)) return fields.Outcome();
        fields.Token(setpointText).Float(loop->outputMaxChange).Float(loop->outputLowerClamp).Float(loop->outputUpperClamp);
        fields.Token(outputText).Float(loop->gain).Float(loop->integral).Float(loop->derivative).Int(word1).Int(word2);
        loop->pavexWord1 = static_cast<std::uint16_t>(word1);
        loop->pavexWord2 = static_cast<std::uint16_t>(word2);
        // The older line has no destination word: a blank name is the host.
        if (outputText == " ") output = TlvPidLoop::kFromHost;
    } else {
        fields.Hex(loop->options).Float(loop->scanRate).Float(loop->inputLowRange).Float(loop->inputHighRange);
        if (!SourceWord(context, fields, loop->inputSource, true, kInputSource)) return fields.Outcome();
        fields.Token(inputText);
        if (!SourceWord(context, fields, loop->setpointSource, true, kSetpointSource)) return fields.Outcome();
        fields.Token(setpointText).Float(loop->outputLowerClamp).Float(loop->outputUpperClamp);
        fields.Float(loop->outputMinChange).Float(loop->outputMaxChange);
        fields.Float(loop->outputUnderRangeValue).Float(loop->outputOverRangeValue);
        if (!SourceWord(context, fields, output, false, kOutputDestination)) return fields.Outcome();
        fields.Token(outputText).Float(loop->gain).Float(loop->integral).Float(loop->derivative);
        fields.Token(algorithmWord).Float(loop->feedForwardGain).Float(loop->feedForwardInitial).Token(initializeWord);
    }
    if (!fields.Ok()) return fields.Outcome();

    loop->ioUnitId = context.State().currentUnitId;
    loop->SetName(TlvTalvaneString(name));
    loop->SetTypeMask(older ? kOlderKindMask : TlvPidLoop::kCurrentKindMask);
    loop->loopIndex = static_cast<std::uint8_t>(index);
    loop->SetDescription(TlvTalvaneString(description));
    loop->mode = AsciiEqualNoCase(modeWord, "AUTO") ? 0 : 1;
    loop->input = HostValue(loop->inputSource, inputText);
    loop->setpoint = HostValue(loop->setpointSource, setpointText);
    loop->outputSource = output;
    loop->algorithm = older ? 0 : ReadAlgorithm(algorithmWord);
    loop->initializeOn = !older && AsciiEqualNoCase(initializeWord, "ON_DOWNLOAD") ? 0 : 1;

    // Stored under the next id of the loop list, with its tree node; the unit counts it.
    int id = 0;
    items.GetNextId(id, TlvPidLoop::kCurrentKindMask);
    loop->SetId(id);
    items.AddItem(loop.get());
    if (TlvTreeSink* tree = model.Tree()) {
        tree->InsertObjectNode(loop.get());
        items.UpdateItem(loop.get());
    }
    unit->AddReference(-1);
    context.CurrentUnitChanged();
    // The points and loops named are found after the last line.
    using Field = PendingLoopReference::Field;
    const std::string line = context.QuotedLine();
    auto& pending = context.State().pendingLoopReferences;
    for (const auto& [field, source, text] :
         {std::tuple{Field::Input, loop->inputSource, inputText}, std::tuple{Field::Setpoint, loop->setpointSource, setpointText}})
        if (source == TlvPidLoop::kFromPoint || source == TlvPidLoop::kFromPidLoop)
            pending.push_back({id, field, source == TlvPidLoop::kFromPidLoop, std::string(text), line});
    if (output == TlvPidLoop::kFromPoint) pending.push_back({id, Field::Output, false, std::string(outputText), line});
    return TagOutcome::Stored;
}

void ResolvePidLoopReferences(TagReadContext& context) {
    const TagFileModel& model = context.Model();
    // A loop's references stand together: it is fetched and stored once for them.
    std::unique_ptr<TlvPidLoop> loop;
    const auto store = [&] {
        if (loop) model.Items().UpdateItem(loop.get());
        loop.reset();
    };
    for (const PendingLoopReference& p : context.State().pendingLoopReferences) {
        if (!loop || loop->GetId() != p.loopId) {
            store();
            std::unique_ptr<TlvSelkinItem> item;
            model.Items().GetItemById(item, p.loopId, TlvModelMasks::kPidLoops);
            loop = CIoUnitData::As<TlvPidLoop>(std::move(item));
            if (!loop) continue;
        }
        if (p.field == PendingLoopReference::Field::Output)
            ResolveOutput(context, p, *loop);
        else
            ResolveSource(context, p, *loop);
    }
    store();
    context.State().pendingLoopReferences.clear();
}

namespace {

// The word and the text naming an input or setpoint; false when the loop's kind cannot keep its
// source (the save has then failed).
bool ReferenceText(TagWriteContext& context, const TlvPidLoop& loop, bool current, std::int32_t source,
                   std::uint32_t reference, std::string_view field, std::string_view& word, std::string& text) {
    const TagFileModel& model = context.Model();
    std::unique_ptr<TlvSelkinItem> item;
    switch (source) {
        case TlvPidLoop::kFromPoint:
            word = "IO";
            if (reference != kNoReference)
                model.Items().GetItemById(item, static_cast<int>(reference), TlvModelMasks::kAnalogPoints);
            if (item && item->GetTypeMask().Intersects(TlvModelMasks::kAnalogPoints)) text = item->GetName().view();
            return true;
        case TlvPidLoop::kFromHost:
            word = "HOST";
            tagvalue::AppendFloatFixed(text, TlvPidLoop::AsFloat(reference));
            return true;
        case TlvPidLoop::kFromPidLoop:
            if (!current) break;
            word = "PID";
            if (reference != kNoReference)
                model.Items().GetItemById(item, static_cast<int>(reference), TlvPidLoop::kCurrentKindMask);
            if (item && item->GetTypeMask() == TlvPidLoop::kCurrentKindMask) text = item->GetName().view();
            return true;
        default:
            break;
    }
    context.Fail(kLoopKind, loop.GetName().view(), std::string("its ") + std::string(field) + " source cannot be written for its loop kind");
    return false;
}

// The 32 bits of an input or setpoint shown as a number (the older kind's fields that reading
// passes over): bits that are no finite number, a reference that is none among them, show 0.
// Six decimals, as always: most of these bits are a point's id, which nothing reads back from
// here, and more digits would only spell out a tiny number.
std::string ShownAsNumber(std::uint32_t bits) {
    const float value = TlvPidLoop::AsFloat(bits);
    std::string text;
    tagvalue::AppendFixed(text, std::isfinite(value) ? value : 0.0f);
    return text;
}

void WriteLoop(TagWriteContext& context, const TlvIoUnit& unit, const TlvPidLoop& loop) {
    const TagFileModel& model = context.Model();
    const std::string_view name = loop.GetName().view();
    const bool current = loop.GetTypeMask() == TlvPidLoop::kCurrentKindMask;
    const std::uint64_t code = unit.GetTypeKey();
    const auto* type = model.Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(code),
                                                                      static_cast<std::uint32_t>(code >> 32));
    if (type && type->GetPidLoopCount() > 0 && loop.loopIndex >= type->GetPidLoopCount()) {
        context.Fail(kLoopKind, name, "its loop index is beyond the PID loops of its unit type");
        return;
    }
    std::string_view inputWord, setpointWord;
    std::string inputText, setpointText, outputText;
    if (!ReferenceText(context, loop, current, loop.inputSource, loop.input, "input", inputWord, inputText) ||
        !ReferenceText(context, loop, current, loop.setpointSource, loop.setpoint, "setpoint", setpointWord, setpointText))
        return;
    if (loop.outputSource != TlvPidLoop::kFromPoint && loop.outputSource != TlvPidLoop::kFromHost) {
        context.Fail(kLoopKind, name, "its output destination is neither a point nor the host");
        return;
    }
    if (loop.outputSource == TlvPidLoop::kFromPoint) {
        std::unique_ptr<TlvSelkinItem> item;
        if (!loop.outputTypeMask.IsEmpty()) model.Items().GetItemById(item, loop.outputPointId, loop.outputTypeMask);
        // A missing output point keeps the name the file gave it. The older kind has no
        // destination word: its blank output is the host, so it cannot write a missing point
        // without that name.
        outputText = item ? item->GetName().view() : std::string_view(loop.missingOutputName);
        if (!current && !IsWrittenReferenceText(outputText)) {
            context.Fail(kLoopKind, name, "its output point is missing, and the older loop kind would read a blank "
                                          "output as the host");
            return;
        }
    }
    const char* mode = loop.mode == 0 ? "AUTO" : "MANUAL";

    TagLine line(context, current ? "PIDLOOP" : "PIDPAVEX", kLoopKind, name);
    line.Int(loop.loopIndex).ItemName(name, "name").Label(loop.GetDescription().view(), "description");
    line.Bool(loop.communicationEnabled != 0).Word(mode);
    if (!current) {
        line.Int(loop.pavexValue).Word(ShownAsNumber(loop.input)).Fixed(loop.inputLowRange).Fixed(loop.inputHighRange);
        line.Word(inputWord).Label(inputText, "input");
        line.Word(ShownAsNumber(loop.setpoint)).Fixed(loop.setpointLowRange).Fixed(loop.setpointHighRange);
        line.Word(setpointWord).Label(setpointText, "setpoint");
        line.Fixed(loop.outputMaxChange).Fixed(loop.outputLowerClamp).Fixed(loop.outputUpperClamp).Label(outputText, "output");
        line.Fixed(loop.gain).Fixed(loop.integral).Fixed(loop.derivative).Int(loop.pavexWord1).Int(loop.pavexWord2);
        return;
    }
    line.Hex(loop.options).Fixed(loop.scanRate).Fixed(loop.inputLowRange).Fixed(loop.inputHighRange);
    line.Word(inputWord).Label(inputText, "input").Word(setpointWord).Label(setpointText, "setpoint");
    line.Fixed(loop.outputLowerClamp).Fixed(loop.outputUpperClamp).Fixed(loop.outputMinChange).Fixed(loop.outputMaxChange);
    line.Fixed(loop.outputUnderRangeValue).Fixed(loop.outputOverRangeValue);
    line.Word(loop.outputSource == TlvPidLoop::kFromHost ? "HOST" : "IO").Label(outputText, "output");
    line.Fixed(loop.gain).Fixed(loop.integral).Fixed(loop.derivative);
    const bool named = loop.algorithm >= 0 && loop.algorithm < static_cast<std::int32_t>(kAlgorithms.size());
    line.Word(kAlgorithms[named ? static_cast<std::size_t>(loop.algorithm) : 0]);
    line.Fixed(loop.feedForwardGain).Fixed(loop.feedForwardInitial).Word(loop.initializeOn == 0 ? "ON_DOWNLOAD" : "ON_RUN");
}

}  // namespace

void WritePidLoopRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    for (const TlvSelkinItem* item : context.ItemsOfUnit<TlvPidLoop>(TlvModelMasks::kPidLoops, unit.GetId())) {
        if (context.Failed()) return;
        WriteLoop(context, unit, static_cast<const TlvPidLoop&>(*item));
    }
}
