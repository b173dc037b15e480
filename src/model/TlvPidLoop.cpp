/*
 * Models a unit's PID loop item. Its input and setpoint each pair a source with a value, and its
 * output pairs a source with a point id and type mask; the use queries match these against a point
 * or loop id. Serialize writes the fields in a fixed order and reads them into a scratch copy. The
 * output type mask is read only from schema 4 on, and the missing output name from schema 5 on.
 * The loop's own fields are replaced only when the reader reports no error. The edit, add and
 * configure entry points reach the model's dialogs through the app context and hand the work to
 * them.
 */
#include "model/TlvPidLoop.h"

#include <bit>
#include <cstdio>

#include "framework/archive/TlvArchive.h"
#include "model/CIoUnitData.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "platform/UiHooks.h"

// Registers the class under TlvSelkinItem with schema 5; the reader handles older schemas by
// testing for schema > 3 and > 4.
TLV_IMPLEMENT_SERIAL(TlvPidLoop, TlvSelkinItem, 5)

TlvPidLoop::TlvPidLoop(int mode, const TlvAppContext* context) : TlvSelkinItem(mode, context) {}

TlvPidLoop::~TlvPidLoop() = default;

// input and setpoint are unsigned, so the id is cast before comparing, and they match only analog
// point kinds. The output matches by id whatever outputSource is. An empty outputTypeMask accepts
// any kind; otherwise the analog-ness must agree.
bool TlvPidLoop::UsesPoint(int pointId, const TlvTypeMask& pointKind) const noexcept {
    const auto id = static_cast<std::uint32_t>(pointId);
    const bool analog = PointKindBits::IsAnalog(pointKind);
    if (analog && ((inputSource == kFromPoint && input == id) || (setpointSource == kFromPoint && setpoint == id)))
        return true;
    return outputPointId == pointId &&
           (outputTypeMask.IsEmpty() || PointKindBits::IsAnalog(outputTypeMask) == analog);
}

bool TlvPidLoop::ReadsPoint(int pointId, const TlvTypeMask& pointKind) const noexcept {
    const auto id = static_cast<std::uint32_t>(pointId);
    return PointKindBits::IsAnalog(pointKind) &&
           ((inputSource == kFromPoint && input == id) || (setpointSource == kFromPoint && setpoint == id));
}

// Unlike UsesPoint, this also requires the output source to be a point.
bool TlvPidLoop::DrivesPoint(int pointId, const TlvTypeMask& pointKind) const noexcept {
    return outputSource == kFromPoint && outputPointId == pointId &&
           (outputTypeMask.IsEmpty() || PointKindBits::IsAnalog(outputTypeMask) == PointKindBits::IsAnalog(pointKind));
}

// Loop references use the same input and setpoint fields, told apart from point ids by the
// kFromPidLoop source.
bool TlvPidLoop::ReadsLoop(int loopId) const noexcept {
    const auto id = static_cast<std::uint32_t>(loopId);
    return (inputSource == kFromPidLoop && input == id) || (setpointSource == kFromPidLoop && setpoint == id);
}

std::string TlvPidLoop::OlderKindValuesText() const {
    // %.7g keeps up to seven significant digits, so 0.5 prints as 0.5 and 1e8 as 1e+08; the
    // integer fields go through to_string.
    const auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", value);
        return std::string(text);
    };
    return "the pavex value " + std::to_string(pavexValue) + ", the setpoint range " + number(setpointLowRange) +
           " to " + number(setpointHighRange) + " and the words " + std::to_string(pavexWord1) + " and " +
           std::to_string(pavexWord2);
}

// bit_cast reinterprets the 32 bits unchanged, rather than converting the number.
float TlvPidLoop::AsFloat(std::uint32_t bits) noexcept { return std::bit_cast<float>(bits); }

std::uint32_t TlvPidLoop::FloatBits(float value) noexcept { return std::bit_cast<std::uint32_t>(value); }

std::unique_ptr<TlvSelkinItem> TlvPidLoop::CloneItem() const { return std::make_unique<TlvPidLoop>(*this); }

int TlvPidLoop::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

namespace {

// The sixteen 32-bit values from the scan rate to the over-range output, in archive order.
template <typename Loop>
auto MiddleFields(Loop& l) {
    // The tie's order is the archive order. Storing and loading both expand it, so changing the
    // order changes how files are read.
    return std::tie(l.scanRate, l.pavexValue, l.gain, l.integral, l.derivative, l.mode, l.inputLowRange,
                    l.inputHighRange, l.setpointLowRange, l.setpointHighRange, l.outputLowerClamp,
                    l.outputUpperClamp, l.outputMaxChange, l.outputMinChange, l.outputUnderRangeValue,
                    l.outputOverRangeValue);
}

// These overloads let the fold choose by field type: floats travel as their raw bits, and int32
// values as the same bits read unsigned.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint32_t Bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }
void FromBits(float& v, std::uint32_t bits) { v = std::bit_cast<float>(bits); }
void FromBits(std::int32_t& v, std::uint32_t bits) { v = static_cast<std::int32_t>(bits); }

}  // namespace

void TlvPidLoop::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(ioUnitId);
        w.WriteByte(loopIndex);
        w.WriteInt32(inputSource);
        w.WriteDword(input);
        w.WriteInt32(setpointSource);
        w.WriteDword(setpoint);
        w.WriteInt32(outputSource);
        outputTypeMask.StoreWithClass(w);
        w.WriteInt32(outputPointId);
        std::apply([&](auto&... f) { (w.WriteDword(Bits(f)), ...); }, MiddleFields(*this));
        w.WriteWord(pavexWord1);
        w.WriteWord(pavexWord2);
        w.WriteDword(Bits(feedForwardGain));
        w.WriteDword(Bits(feedForwardInitial));
        w.WriteDword(options);
        w.WriteInt32(algorithm);
        w.WriteInt32(initializeOn);
        w.WriteInt32(communicationEnabled);
        w.WriteString(missingOutputName);
        SerializeItemPart(ar);
        return;
    }
    // Read into a scratch loop so that a damaged archive changes nothing.
    auto& r = ar.Reader();
    const auto schema = static_cast<unsigned>(r.GetObjectSchema());
    // The scratch loop starts as a copy of this one, so any field not read below keeps its current
    // value.
    TlvPidLoop t(*this);
    t.ioUnitId = r.ReadInt32();
    t.loopIndex = r.ReadByte();
    t.inputSource = r.ReadInt32();
    t.input = r.ReadDword();
    t.setpointSource = r.ReadInt32();
    t.setpoint = r.ReadDword();
    t.outputSource = r.ReadInt32();
    // Cleared so that archives of schema 3 or lower, which have no mask, load an empty one;
    // UsesPoint and DrivesPoint then accept any output kind.
    t.outputTypeMask = TlvTypeMask();
    if (schema > 3) t.outputTypeMask.LoadWithClass(r);
    t.outputPointId = r.ReadInt32();
    std::apply([&](auto&... f) { (FromBits(f, r.ReadDword()), ...); }, MiddleFields(t));
    t.pavexWord1 = r.ReadWord();
    t.pavexWord2 = r.ReadWord();
    FromBits(t.feedForwardGain, r.ReadDword());
    FromBits(t.feedForwardInitial, r.ReadDword());
    t.options = r.ReadDword();
    t.algorithm = r.ReadInt32();
    t.initializeOn = r.ReadInt32();
    t.communicationEnabled = r.ReadInt32();
    t.missingOutputName.clear();
    if (schema > 4) t.missingOutputName = r.ReadString().str();
    // The item part is read into this object, not into t.
    SerializeItemPart(ar);
    if (!r.IsOk()) return;
    // The item part just read is saved before t is copied over everything, then restored, because
    // t still holds the item part from before reading.
    const TlvSelkinItem itemPart(*this);
    *this = t;
    TlvSelkinItem::operator=(itemPart);
}

namespace {
TlvModelDialogs* DialogsOf(const TlvAppContext* context) {
    const TlvModelContext* model = TlvModelContext::From(context);
    return model != nullptr ? model->dialogs : nullptr;
}
}  // namespace

int TlvPidLoop::Edit(int ioUnitId, std::uint8_t loopPosition) {
    TlvModelDialogs* dialogs = DialogsOf(GetContext());
    // Returns -1 without dialogs or when the item is not the current kind. Otherwise the dialog's
    // result is returned only when the dialog reports 1.
    if (dialogs == nullptr || !IsCurrentKind()) return -1;
    int result = -1;
    return dialogs->EditPidLoop(false, ioUnitId, loopPosition, GetId(), result) == 1 ? result : -1;
}

int TlvPidLoop::RunAddDialog(int ioUnitId, std::uint8_t loopPosition) {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    std::unique_ptr<TlvSelkinItem> unit;
    // The unit is fetched only to check its type mask for PID support, and is released before the
    // dialog opens.
    if (data == nullptr || data->GetItemById(unit, ioUnitId, TlvModelMasks::kIoUnits) == 0 || !unit) return -1;
    if (!unit->GetTypeMask().Intersects(kPidUnitTypes)) {
        if (context->ui != nullptr) context->ui->Warning(kNoPidLoopsText);
        return -1;
    }
    unit.reset();
    int result = -1;
    if (context->dialogs == nullptr) return -1;
    return context->dialogs->EditPidLoop(true, ioUnitId, loopPosition, -1, result) == 1 ? result : -1;
}

void TlvPidLoop::ShowConfigureDialog(int ioUnitId) {
    TlvModelDialogs* dialogs = DialogsOf(GetContext());
    if (dialogs == nullptr) return;
    // -1 opens the I/O unit configuration instead of one unit's loop list.
    if (ioUnitId == -1)
        dialogs->ConfigureIoUnits(-1);
    else
        dialogs->ConfigurePidLoops(ioUnitId, -1);
}
