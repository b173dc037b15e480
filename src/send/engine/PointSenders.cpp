/*
 * Sends a unit's I/O points and PID loops from the tag database to a device over its memory-map
 * clients. PointSender walks the unit's point slots in order and places each on the device for the
 * detected 4096- or 64-point layout. It writes the digital or analog configuration for each slot,
 * counts successes and notes device modules left unconfigured. PidLoopSender writes one
 * configuration block per loop, resolving input, setpoint and output addresses from points and
 * other loops, and can then deactivate loops on the device that were not sent, or set them to mode
 * 1. Both pass every device result through ctx.Check and return early once ctx.ShouldStop() is
 * true.
 */
#include "send/engine/PointSenders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "definitions/ModuleCatalogue.h"
#include "memmap/areas/CMM_PidConfig.h"
#include "memmap/client/DeviceAddresses.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelMasks.h"
#include "send/engine/DevicePointPlace.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendSnapshot.h"

namespace {

constexpr std::uint32_t kDigitalMask = PointKindBits::kDigital;
constexpr std::uint32_t kDigitalInputMask = PointKindBits::kDigitalInput;
// Feature bits in word 0 of a digital point's type mask; SendOutputFeature and OutputAddress test
// them to choose timing and address handling.
constexpr std::uint32_t kTpoFeature = 0x10000;
constexpr std::uint32_t kPulseTrainFeature = 0x20000;
// Point types written with WritePointType for digital inputs and outputs; the same value goes into
// the config record.
constexpr std::uint32_t kDigitalInputType = 0x100;
constexpr std::uint32_t kDigitalOutputType = 0x180;
// Added to an analog definition's point type code for outputs; kAnalogOnlyUnitOffset is added on
// top for analog-brain units, so code 0x10 as an output there becomes 0x10 + 0x80 + 0x200 = 0x290.
constexpr std::uint32_t kAnalogOutputOffset = 0x80;
constexpr std::uint32_t kAnalogOnlyUnitOffset = 0x200;
// The analog point type code that also gets the definition's extended parameters written.
constexpr std::uint32_t kExtendedParametersType = 0xBC;

constexpr std::uint32_t kOutputFeatureArea = mmaddr::kOutputFeatures;
// Bytes per output feature entry; OutputAddress multiplies an entry number by it.
constexpr std::uint32_t kOutputFeatureStride = 48;
constexpr std::uint32_t kTpoBits = mmaddr::kTpoOutputBits;  // one word a module
constexpr std::uint32_t kOtherOutputBits = mmaddr::kOtherOutputBits;
constexpr std::uint32_t kModuleTimingArea = mmaddr::kHddCommands + 4;  // 64 bytes a module
constexpr std::uint32_t kPointWriteArea64 = mmaddr::kDigitalPointWrite64;  // 256 bytes a module, 64 a channel
constexpr std::uint32_t kTimingChannels = 4;  // channels of a module in kPointWriteArea64
// One 4-byte bit word per module lies between the two bit areas, so this count bounds the module
// index that SendOutputFeature accepts.
constexpr std::uint32_t kBitWordModules = (kOtherOutputBits - kTpoBits) / 4;

constexpr std::uint32_t kAnalogReadArea4096 = mmaddr::kAnalogPointArea4096;
constexpr std::uint32_t kAnalogReadArea64 = mmaddr::kAnalogPointArea64;
constexpr std::uint32_t kAnalogWriteArea4096 = mmaddr::kAnalogPointWrite4096;
constexpr std::uint32_t kAnalogWriteArea64 = mmaddr::kAnalogPointWrite64;
constexpr std::uint32_t kPointStride = 64;
constexpr std::uint32_t kPidStride = CMM_PidLoopArea::kConfigStride;
// Address of loop 0's output value; PidLoopSender adds kPidStride times a loop index to reach any
// other loop.
constexpr std::uint32_t kPidOutputValue = CMM_PidLoopArea::kConfigBase + CMM_PidLoopArea::kOutputOffset;  // + 128 n
constexpr std::uint32_t kPidAlgorithm = CMM_PidLoopArea::kConfigBase + CMM_PidLoopArea::kAlgorithmOffset;
constexpr std::uint32_t kPidMode = CMM_PidLoopArea::kConfigBase + CMM_PidLoopArea::kModeOffset;

// Module codes whose feature timing registers sit in the module area.
bool TimingInModuleArea(std::uint32_t code) { return code == 0xE1 || code == 0xE2 || code == 0xDF; }
// Module types that get no note when they stand where the tag database has no points.
bool QuietModuleType(std::uint32_t type) {
    return type == 0 || (type >= 0xF0 && type <= 0xF3) || type == 0xF9 || type == 0xD0;
}
// Range kinds whose scaled units are cleared.
bool ClearsScaling(std::uint32_t range) { return range == 4 || range == 0x42 || range == 0x4C; }

// The IEEE bit pattern of the float, so float settings can travel in the uint32 values of a
// feature entry.
std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

template <class List>
auto FindDefinition(const List& list, int id) {
    // A negative id means the point names no definition, and null is returned without a search.
    return id < 0 ? nullptr : list.FindById(id);
}

// The text before the first ':' of a definition's name (the whole name when ':' is missing or
// first).
std::string ModuleName(const TlvTalvaneString& name) {
    const std::string_view text = name.view();
    const std::size_t colon = text.find(':');
    // For example "ABC:xyz" gives "ABC", while ":xyz" and "ABC" come back whole.
    return std::string(colon == std::string_view::npos || colon == 0 ? text : text.substr(0, colon));
}

// Configures each point slot of the unit; one instance serves one Run.
class PointSender {
public:
    // The unit pointer in the context's unit snapshot is dereferenced here, so it must be set
    // before a sender is built.
    explicit PointSender(TlvSendContext& ctx) : m_ctx(ctx), m_client(ctx.PointClient()), m_unit(*ctx.Unit().unit) {}

    void Run() {
        const int slots = m_unit.GetPointSlotCount();
        // With no slots, layout detection is skipped as well.
        if (slots <= 0) return;  // nothing would use the layout
        bool is4096 = false;
        // The result goes through Check; only ShouldStop ends the run here, otherwise the loop
        // goes on with the is4096 that detection left.
        m_ctx.Check(m_client.DetectPointLayout(TlvFrellIoMemMap4096::kConfigurationProbe, &is4096));
        if (m_ctx.ShouldStop()) return;
        const int perModule = m_unit.GetPointsPerModule();
        int configured = 0;
        bool any = false;
        for (int p = 0; p < slots; ++p) {
            const DevicePointPlace place = PlaceOnDevice(m_unit, p, is4096);
            const TypeMaskWithValue slot = m_unit.GetPointSlot(p);
            // slotPoints is indexed by slot position, so it must hold at least as many entries as
            // the unit has slots.
            const TlvIoPoint* point = m_ctx.Unit().slotPoints[static_cast<std::size_t>(p)].get();
            if (slot.IsFree() || slot.mask.IsEmpty()) {
                // A module is noted once, from its first slot, and only when the unit groups slots
                // into modules and every slot of that module is empty; with 4 per module, slot 8
                // notes module 2.
                if (perModule > 1 && p % perModule == 0 && ModuleIsEmpty(p, perModule)) NoteModule(place, p / perModule);
            } else if (IsPairPartner(p, slot)) {
                // The second channel of a two-channel point: the point was sent with its first.
            } else {
                any = true;
                // The slot's mask decides digital or analog, and the point is cast to match; a
                // null from the cast is reported as a failure by the sender.
                const bool digital = (slot.mask.GetWord(0) & kDigitalMask) != 0;
                const bool ok = digital ? SendDigital(slot.mask, dynamic_cast<const TlvDigitalPoint*>(point), p, place)
                                        : SendAnalog(slot.mask, dynamic_cast<const TlvAnalogPoint*>(point), place);
                if (ok) ++configured;
            }
            // Checked after every slot, so a stop ends the run before the summary line is written.
            if (m_ctx.ShouldStop()) return;
        }
        // Every point not configured wrote its own line.
        if (any) m_ctx.Note(SendText("  %d points successfully configured.", configured));
    }

private:
    // A point of a two-channel module holds its even slot and the one after it; the odd one
    // names the same point, which is sent and counted once, from its own position.
    bool IsPairPartner(int p, const TypeMaskWithValue& slot) const {
        // Slot p is a partner only when the slot before it has the same value and the point at p
        // has index p - 1; with slots 4 and 5 alike and the point at 5 indexed 4, slot 5 is
        // skipped.
        if (p == 0 || m_unit.GetPointSlot(p - 1).value != slot.value) return false;
        const TlvIoPoint* point = m_ctx.Unit().slotPoints[static_cast<std::size_t>(p)].get();
        return point && point->GetPointIndex() == p - 1;
    }

    bool ModuleIsEmpty(int first, int perModule) const {
        // Also bounded by the slot count, so a short last module is checked only as far as its
        // slots go.
        for (int q = first; q < first + perModule && q < m_unit.GetPointSlotCount(); ++q) {
            const TypeMaskWithValue slot = m_unit.GetPointSlot(q);
            if (!slot.IsFree() && !slot.mask.IsEmpty()) return false;
        }
        return true;
    }

    // A module of the device where the tag database has no points: a note naming its kind when
    // it is an analog module the definitions know.
    void NoteModule(const DevicePointPlace& place, int modulePosition) {
        // A slot with no place on the device gets no note.
        if (place.devIdx < 0) return;
        std::uint32_t type = 0;
        const int r = m_ctx.Check(m_client.ReadModuleType(place.devIdx, &type));
        // A failed type read or a type listed in QuietModuleType leaves the module without a note.
        if (r != kMemMapSuccess || QuietModuleType(type)) return;
        const TlvAnalogModuleDefinition* found = nullptr;
        // Analog input definitions are searched before output ones, and the first definition whose
        // module type code matches wins.
        for (const auto* list : {&m_ctx.Snapshot().AnalogInputModules(), &m_ctx.Snapshot().AnalogOutputModules()}) {
            for (const TlvAnalogModuleDefinition* def : *list) {
                if (def && def->GetModuleTypeCode() == type) {
                    found = def;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) return;
        const std::string kind = SendText("of type %s", ModuleName(found->GetName()).c_str());
        m_ctx.Note(SendText("    Note: Module %s exists at position %d but was not configured.", kind.c_str(), modulePosition));
    }

    bool SendDigital(const TlvTypeMask& slotMask, const TlvDigitalPoint* point, int p, const DevicePointPlace& place) {
        // Input or output is taken from the slot's mask, while the features come from the point's
        // own mask further on; the two can differ.
        const bool input = (slotMask.GetWord(0) & kDigitalInputMask) != 0;
        const char* kind = input ? "Input" : "Output";
        // On failure a line is written unless a stop was asked for; the lambda always yields
        // false.
        const auto couldNot = [&] {
            if (!m_ctx.ShouldStop())
                m_ctx.Failure(SendText("    Could not configure Digital %s point at %d,%d.", kind, place.shownModule, place.shownChannel));
            return false;
        };
        if (!point || place.devIdx < 0) return couldNot();
        const std::uint32_t features = point->GetTypeMask().GetWord(0);
        bool moduleArea = false;
        if (!input) {
            // Without a definition the timing registers are taken to be the point's own.
            const auto* def = FindDefinition(m_ctx.Snapshot().DigitalOutputModules(), point->GetModuleDefinitionId());
            // Only outputs look up a definition; the timing registers are in the module area only
            // for the listed module codes.
            moduleArea = def && TimingInModuleArea(def->GetModuleTypeCode());
        }

        const std::uint32_t type = input ? kDigitalInputType : kDigitalOutputType;
        // The point type is written before the config record, and a failure here skips the record.
        if (m_ctx.Check(m_client.WritePointType(place.devIdx, type)) != kMemMapSuccess) return couldNot();

        TlvPointConfigRecord record;
        record.pointIndex = place.devIdx;
        record.pointType = type;
        // The feature mask becomes a feature number by the converter for the point's direction.
        record.feature = static_cast<std::uint32_t>(input ? DigitalFeatureMaskToNumber(features)
                                                          : OutputFeatureMaskToNumber(features));
        // The watchdog state is sent as a float only when the watchdog is enabled; otherwise 0.
        record.watchdogValue = point->GetWatchdogEnabled() ? static_cast<float>(point->GetWatchdogState()) : 0.0f;
        record.watchdogEnabled = point->GetWatchdogEnabled() ? 1 : 0;
        record.name = std::string(point->GetName().view());
        int r = m_ctx.Check(m_client.WritePointConfig(record));
        // The output feature is written only after the config record succeeds, and only for
        // outputs.
        if (r == kMemMapSuccess && !input) r = SendOutputFeature(*point, features, p, place, moduleArea);
        if (m_ctx.ShouldStop()) return false;
        if (r == kMemMapSuccess) return true;
        // A failure after the type write gets this line, which names no direction, rather than
        // couldNot's.
        m_ctx.Failure(SendText("    Could not configure Digital point at %d,%d.", place.shownModule, place.shownChannel));
        return false;
    }

    // The output's feature entry and its module's bit word; success when the device has no
    // digital output feature area or the point itself is no output (its type mask and the
    // unit's slot table are kept apart, and a file may have them differ).
    int SendOutputFeature(const TlvDigitalPoint& point, std::uint32_t features, int p, const DevicePointPlace& place,
                          bool moduleArea) {
        std::uint32_t probe = 0;
        // When the probe read fails, the device is taken to have no feature area and the step
        // counts as a success.
        if (m_ctx.Check(m_client.ReadQuadlet(kOutputFeatureArea, &probe)) != kMemMapSuccess) return kMemMapSuccess;
        if ((features & PointKindBits::kDigitalOutput) == 0) return kMemMapSuccess;
        const auto module = static_cast<std::uint32_t>(place.module);
        const auto channel = static_cast<std::uint32_t>(place.channel);
        // Values left at 0 are sent as 0, so a plain output sends an all-zero entry plus its bit.
        std::array<std::uint32_t, 8> values{};  // value k of the entry is values[k - 1]
        const bool tpo = (features & kTpoFeature) != 0;
        const bool pulses = (features & kPulseTrainFeature) != 0;
        // The bit words hold 16 modules of 32 channels, and a module's own timing words four
        // channels: a point beyond them has no words of its own, and another's are not taken.
        if (module >= kBitWordModules || channel >= 32 ||
            ((tpo || pulses) && !moduleArea && channel >= kTimingChannels))
            return kMemMapIndexOutOfRange;
        if (tpo || pulses) {
            // The period is the second value of the entry for both TPO and pulse trains.
            values[1] = FloatBits(point.GetPeriod());
            if (moduleArea) {
                // Module-area timing uses the channel's bit and the module's 64-byte timing block;
                // module 2, channel 3 gives bit 8 and addresses kModuleTimingArea + 128 and + 136.
                values[6] = 1u << channel;
                values[5] = kModuleTimingArea + 64 * module;
                values[7] = kModuleTimingArea + 8 + 64 * module;
            } else {
                // Per-point timing uses bit 1 and the channel's own 64-byte block; module 1,
                // channel 2 gives kPointWriteArea64 + 384 and + 388.
                values[6] = 1;
                values[5] = kPointWriteArea64 + 256 * module + 64 * channel;
                values[7] = kPointWriteArea64 + 4 + 256 * module + 64 * channel;
            }
        }
        if (pulses) {
            values[0] = FloatBits(point.GetPercent());
            values[2] = FloatBits(point.GetInitialDelay());
            values[3] = static_cast<std::uint32_t>(point.GetPulseCount());
            // An inverted pulse chooses 6 instead of 2 for the fifth value.
            values[4] = point.GetInvertPulse() ? 6 : 2;
        }
        // The entry is indexed by the slot position p, not by the device index.
        const int r = m_ctx.Check(m_client.WriteDigitalOutputFeatureArea(p, values));
        if (r != kMemMapSuccess) return r;
        // Sets the channel's bit in its module's word, in the TPO area when the TPO bit is set,
        // even with pulses; module 3, channel 5 writes 0x20 to kTpoBits + 12.
        return m_ctx.Check(m_client.WriteQuadlet((tpo ? kTpoBits : kOtherOutputBits) + 4 * module, 1u << channel));
    }

    bool SendAnalog(const TlvTypeMask& slotMask, const TlvAnalogPoint* point, const DevicePointPlace& place) {
        // Only a slot mask equal to the analog input mask counts as an input; any other analog
        // mask is sent as an output.
        const bool input = slotMask == TlvModelMasks::kAnalogInputPoint;
        const auto& list = input ? m_ctx.Snapshot().AnalogInputModules() : m_ctx.Snapshot().AnalogOutputModules();
        const TlvAnalogModuleDefinition* def = point ? FindDefinition(list, point->GetModuleDefinitionId()) : nullptr;
        // Stays out of range when there is no definition or no device place, so that case writes
        // the failure line.
        int r = kMemMapIndexOutOfRange;
        if (def && place.devIdx >= 0) r = WriteAnalog(*point, *def, input, place.devIdx);
        if (m_ctx.ShouldStop()) return false;
        if (r == kMemMapSuccess) return true;
        m_ctx.Failure(SendText("    Could not configure Analog %s point at %d,%d.", input ? "Input" : "Output", place.shownModule,
                               place.shownChannel));
        return false;
    }

    // The point's writes, stopping at the first failure; its result.
    int WriteAnalog(const TlvAnalogPoint& point, const TlvAnalogModuleDefinition& def, bool input, int devIdx) {
        const auto code = static_cast<std::uint32_t>(def.GetPointTypeCode());
        std::uint32_t type = input ? code : code + kAnalogOutputOffset;
        // The unit's whole type mask must equal the analog-brain family mask for the extra offset.
        if (m_unit.GetTypeMask() == UnitFamily::kAnalogBrain.Mask()) type += kAnalogOnlyUnitOffset;
        int r = m_ctx.Check(m_client.WritePointType(devIdx, type));
        if (r != kMemMapSuccess) return r;
        r = m_ctx.Check(m_client.WritePointWatchdog(devIdx, point.GetWatchdogValue(), point.GetWatchdogEnabled()));
        if (r != kMemMapSuccess) return r;
        // Range kinds that clear scaling win over custom scaling; when neither applies no scaled
        // write happens and r keeps its earlier success.
        if (ClearsScaling(def.GetRangeCode()))
            r = m_ctx.Check(m_client.WritePointScaledUnits(devIdx, 0.0f, 0.0f));
        else if (def.GetScalableFlag() == 1 && point.GetCustomScaling())
            r = m_ctx.Check(m_client.WritePointScaledUnits(devIdx, point.GetFullScale(), point.GetZeroScale()));
        if (r != kMemMapSuccess) return r;
        if (code == kExtendedParametersType) {
            r = m_ctx.Check(m_client.WritePointExtendedParameters(devIdx, def.GetExtendedParameters()));
            if (r != kMemMapSuccess) return r;
        }
        // The filter weight is always set to 0, whatever the point holds.
        r = m_ctx.Check(m_client.WritePointFilterWeight(devIdx, 0.0f));
        if (r != kMemMapSuccess) return r;
        // The name is the last write, so a point that fails earlier keeps its old name.
        return m_ctx.Check(m_client.WritePointName(devIdx, point.GetName().view()));
    }

    TlvSendContext& m_ctx;
    TlvFrellIoMemMap4096& m_client;
    const TlvIoUnit& m_unit;
};

// --- PID loops -------------------------------------------------------------------------------

class PidLoopSender {
public:
    // Holds a reference to the context's unit snapshot, so it must outlive the sender.
    explicit PidLoopSender(TlvSendContext& ctx) : m_ctx(ctx), m_snap(ctx.Unit()), m_unit(*ctx.Unit().unit) {}

    void Run() {
        const int action = m_ctx.Options().pidLoopsAction;
        // Action 1 deactivates unsent loops and 2 sets them to mode 1; any other value leaves the
        // device's other loops alone.
        const bool cleanUp = action == 1 || action == 2;
        // A negative cached count is treated as 0, which makes clean-up a no-op.
        const int loopCount = std::max(0, m_unit.GetCachedPidLoopCount());
        if (m_snap.pidLoops.empty() && !cleanUp) return;
        // Marks loop indices written successfully, so clean-up leaves them alone.
        std::vector<bool> sent(static_cast<std::size_t>(loopCount), false);
        int good = 0;
        if (!m_snap.pidLoops.empty()) {
            // The analog probe picks the layout here, and only when loops are sent, because
            // address lookups for points depend on m_is4096.
            m_ctx.Check(m_ctx.PointClient().DetectPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &m_is4096));
            if (m_ctx.ShouldStop()) return;
        }
        for (const auto& loop : m_snap.pidLoops) {
            const int r = WriteLoop(*loop);
            if (m_ctx.ShouldStop()) return;
            if (r != kMemMapSuccess) continue;
            ++good;
            // A loop whose index is at or past the cached count is counted but not marked.
            if (loop->loopIndex < loopCount) sent[loop->loopIndex] = true;
        }
        int changed = 0;
        if (cleanUp) {
            TlvFrellIoMemMap& client = m_ctx.Client();
            for (int n = 0; n < loopCount; ++n) {
                if (sent[static_cast<std::size_t>(n)]) continue;
                const std::uint32_t offset = kPidStride * static_cast<std::uint32_t>(n);
                std::uint32_t algorithm = 0;
                const int read = m_ctx.Check(client.ReadQuadlet(kPidAlgorithm + offset, &algorithm));
                if (m_ctx.ShouldStop()) return;
                // A failed read or an algorithm of 0 leaves that loop alone and uncounted.
                if (read != kMemMapSuccess || algorithm == 0) continue;
                // Action 1 zeroes the algorithm; otherwise the mode word is set to 1, which the
                // warning text calls Manual Mode.
                const int r = m_ctx.Check(action == 1 ? client.WriteQuadlet(kPidAlgorithm + offset, 0)
                                                      : client.WriteQuadlet(kPidMode + offset, 1));
                if (m_ctx.ShouldStop()) return;
                if (r == kMemMapSuccess) ++changed;
            }
        }
        // With no loops in the snapshot, clean-up writes no lines even when loops were changed.
        if (m_snap.pidLoops.empty()) return;
        m_ctx.CountLine("  %d of %d PID Loops successfully configured.", good, static_cast<int>(m_snap.pidLoops.size()));
        if (changed > 0)
            m_ctx.Note(SendText(action == 1 ? "  Warning - %d previously configured PID Loops deactivated."
                                            : "  Warning - %d previously configured PID Loops set to Manual Mode.",
                                changed));
    }

private:
    // First point whose id matches and whose digital bit agrees with the wanted kind; null when
    // none does.
    const TlvIoPoint* FindPoint(int id, bool digital) const {
        for (const auto& point : m_snap.slotPoints)
            if (point && point->GetId() == id && ((point->GetTypeMask().GetWord(0) & kDigitalMask) != 0) == digital)
                return point.get();
        return nullptr;
    }
    const TlvPidLoop* FindLoop(int id) const {
        for (const auto& loop : m_snap.pidLoops)
            if (loop->GetId() == id) return loop.get();
        return nullptr;
    }
    // The device index of a point in the layout found, where the point sender configured it;
    // -1 when the layout has no slot for it.
    int DeviceIndex(const TlvIoPoint& point) const {
        const int i = PlaceOnDevice(m_unit, point.GetPointIndex(), m_is4096).devIdx;
        // An index beyond the layout's capacity becomes -1; on a 64-point layout, device index 70
        // gives -1.
        return i < (m_is4096 ? 4096 : 64) ? i : -1;
    }
    std::uint32_t PointArea(const TlvIoPoint* point, std::uint32_t area4096, std::uint32_t area64) const {
        const int i = point ? DeviceIndex(*point) : -1;
        if (i < 0) return 0;
        // Each point owns a 64-byte block, so device index 3 gives the area base + 192; 0 means no
        // address.
        return (m_is4096 ? area4096 : area64) + kPointStride * static_cast<std::uint32_t>(i);
    }
    // The address a loop reads its input or setpoint from; 0 for the host or what cannot be found.
    std::uint32_t SourceAddress(std::int32_t source, std::uint32_t value) const {
        // An input or setpoint taken from a point uses a non-digital point's block in the analog
        // read area.
        if (source == TlvPidLoop::kFromPoint)
            return PointArea(FindPoint(static_cast<int>(value), false), kAnalogReadArea4096, kAnalogReadArea64);
        if (source == TlvPidLoop::kFromPidLoop) {
            const TlvPidLoop* other = FindLoop(static_cast<int>(value));
            // Another loop's output value address; a loop with index 2 gives kPidOutputValue + 2 *
            // kPidStride, and an unknown loop id gives 0.
            return other ? kPidOutputValue + kPidStride * other->loopIndex : 0;
        }
        return 0;
    }
    std::uint32_t OutputAddress(const TlvPidLoop& loop) const {
        if (loop.outputSource != TlvPidLoop::kFromPoint) return 0;
        const std::uint32_t word0 = loop.outputTypeMask.GetWord(0);
        const TlvIoPoint* point = FindPoint(loop.outputPointId, (word0 & kDigitalMask) != 0);
        if (!point) return 0;
        // A TPO output points at its feature entry; for the unit mask tested, entries are grouped
        // by four, so point index 6 becomes entry 1 * 64 + 2 = 66, at kOutputFeatureArea + 48 *
        // 66.
        if (word0 & kTpoFeature) {
            const int index = point->GetPointIndex();
            const int e = m_unit.GetTypeMask() == TlvTypeMask(0, 0, 1, 0, 0) ? (index / 4) * 64 + index % 4 : index;
            return e < 0 ? 0 : kOutputFeatureArea + kOutputFeatureStride * static_cast<std::uint32_t>(e);
        }
        // Any other output uses the point's block in the layout's analog write area.
        return PointArea(point, kAnalogWriteArea4096, kAnalogWriteArea64);
    }

    int WriteLoop(const TlvPidLoop& loop) {
        // The config block is bound to this loop's index, with kMaxLoops as the bound.
        CMM_PidConfig c(loop.loopIndex, CMM_PidLoopArea::kMaxLoops);
        // Pairs the value, cast to the field's own type, with a true flag for each field set.
        const auto set = [](auto& field, auto value) { field = {static_cast<decltype(field.value)>(value), true}; };
        // A host-supplied input or setpoint is sent as a float value with address 0; otherwise the
        // value is 0 and the address is resolved.
        const bool hostInput = loop.inputSource == TlvPidLoop::kFromHost;
        const bool hostSetpoint = loop.setpointSource == TlvPidLoop::kFromHost;
        set(c.inputLastScanned, hostInput ? TlvPidLoop::AsFloat(loop.input) : 0.0f);
        set(c.setpointLastScanned, hostSetpoint ? TlvPidLoop::AsFloat(loop.setpoint) : 0.0f);
        set(c.feedForward, loop.feedForwardInitial);
        set(c.output, 0.0f);
        set(c.gain, loop.gain);
        set(c.tuneIntegral, loop.integral);
        set(c.tuneDerivative, loop.derivative);
        set(c.feedForwardGain, loop.feedForwardGain);
        set(c.maxOutputChange, loop.outputMaxChange);
        set(c.minOutputChange, loop.outputMinChange);
        set(c.inputLowRange, loop.inputLowRange);
        set(c.inputHighRange, loop.inputHighRange);
        set(c.outputLowerClamp, loop.outputLowerClamp);
        set(c.outputUpperClamp, loop.outputUpperClamp);
        set(c.scanTime, loop.scanRate);
        set(c.outputWhenInputLow, loop.outputUnderRangeValue);
        set(c.outputWhenInputHigh, loop.outputOverRangeValue);
        set(c.inputAddress, hostInput ? 0u : SourceAddress(loop.inputSource, loop.input));
        set(c.setpointAddress, hostSetpoint ? 0u : SourceAddress(loop.setpointSource, loop.setpoint));
        set(c.outputAddress, OutputAddress(loop));
        set(c.algorithm, loop.algorithm);
        set(c.mode, loop.mode == 1 ? 1 : 0);
        set(c.configFlags, loop.options);
        set(c.configFlagsOnMask, 0u);
        set(c.configFlagsOffMask, 0u);
        // Loops are written through the plain client, not the point client the layout was detected
        // on.
        return m_ctx.Check(c.Write(&m_ctx.Client()));
    }

    TlvSendContext& m_ctx;
    const TlvSendUnitSnapshot& m_snap;
    const TlvIoUnit& m_unit;
    bool m_is4096 = false;
};

}  // namespace

// Each call builds a fresh sender, so no state is carried between sends.
void SendPoints(TlvSendContext& ctx) { PointSender(ctx).Run(); }
void SendPidLoops(TlvSendContext& ctx) { PidLoopSender(ctx).Run(); }
