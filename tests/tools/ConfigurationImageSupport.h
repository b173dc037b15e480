/*
 * Builds configuration images straight into a simulated unit's memory, builds point-record bytes
 * for them, and stands in for the unit editor's add dialog. StoreImage lays out a length quadlet,
 * a second quadlet and then address/size/data entries from kArea on. Record and Join produce point
 * records that tests place inside entries. FakeUnitEditor logs what each add call was offered and
 * commits the unit through CommitIoUnitEdit against the store and context it holds references to,
 * so both must outlive it.
 */
#pragma once
// Configuration images on a simulated unit, and the unit editor's add form played without a
// window, for the image functions and the Import/Copy dialog.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/CVNXStorage.h"
#include "model/IoUnitEditing.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "definitions/TlvDefinitionStore.h"
#include "sim/DeviceSimulator.h"
#include "tools/engine/ConfigurationImage.h"

namespace imagetest {

inline constexpr std::uint32_t kArea = 0xF2200000;

// Puts an image of these entries into the unit's first image area.
inline void StoreImage(devsim::DeviceSimulator& device, const std::vector<ImageTextEntry>& entries,
                       std::uint32_t second = 0x12345678) {
    // Entries start after the two header quadlets, and each takes 8 header bytes (address, size)
    // plus its data. For one 16-byte entry the data sits at kArea+16 and offset ends at 32.
    std::uint32_t offset = 8;
    for (const ImageTextEntry& e : entries) {
        device.SetQuadlet(kArea + offset, e.address);
        device.SetQuadlet(kArea + offset + 4, static_cast<std::uint32_t>(e.data.size()));
        device.SetBytes(kArea + offset + 8, e.data);
        offset += static_cast<std::uint32_t>(e.data.size()) + 8;
    }
    // The first quadlet is the byte count of all entries without the 8-byte header: 32 - 8 = 24
    // for that entry, and 0 when entries is empty.
    device.SetQuadlet(kArea, offset - 8);
    device.SetQuadlet(kArea + 4, second);
}

// A point record of an image: 192 bytes (4096-point layout) or 64.
inline std::vector<std::uint8_t> Record(std::size_t size, std::uint32_t moduleType, std::uint32_t pointType,
                                        const std::string& name = "", std::uint32_t feature = 0, float upper = 0,
                                        float lower = 0, std::uint32_t watchdogEnable = 0) {
    // The vector is value-initialised, so every byte not written below stays zero.
    std::vector<std::uint8_t> r(size);
    // Stores v big-endian: v = 0x01020304 gives bytes 01 02 03 04 at r[at] to r[at+3].
    const auto put = [&r](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) r[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // Copies the float's 32-bit pattern unchanged and stores it in the same big-endian order as
    // the integers.
    const auto putFloat = [&put](std::size_t at, float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        put(at, bits);
    };
    put(0, moduleType);
    put(4, pointType);
    put(8, feature);
    putFloat(20, upper);
    putFloat(24, lower);
    put(40, watchdogEnable);
    // The name is copied without a terminator and cut to 50 bytes in 192-byte records or to 16
    // otherwise. In a 64-byte record those 16 bytes fill offsets 48 to 63 exactly.
    std::memcpy(r.data() + 48, name.data(), std::min(name.size(), size == 192 ? std::size_t{50} : std::size_t{16}));
    return r;
}

// Concatenates the records in the given order, giving one block of consecutive point records.
inline std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

// The unit editor's add form, played: records what it was given and stores the unit under the
// name, or answers Cancel.
class FakeUnitEditor : public TlvModelDialogs {
public:
    FakeUnitEditor(CVNXStorage& store, const TlvModelContext& context) : m_store(store), m_context(context) {}
    // When false, the next add answers 2 and no unit is created.
    bool ok = true;
    std::string name = "Copy";
    // Gets one preset per EditIoUnitWithPresets call, in call order. startType and startHost hold
    // only the last call's values.
    std::vector<IoUnitConnectionValues> presets;
    std::uint64_t startType = 0;
    std::string startHost;
    int documentChanges = 0;

    int EditIoUnitWithPresets(const TlvIoUnit& start, const IoUnitConnectionValues& preset,
                              std::unique_ptr<TlvIoUnit>& created) override {
        // These are recorded before the ok check, so a cancelled call still shows what the dialog
        // was offered.
        presets.push_back(preset);
        startType = start.GetTypeKey();
        startHost = start.GetPrimaryAddress().str();
        if (!ok) return 2;
        IoUnitEditValues values;
        values.name = name;
        values.typeKey = start.GetTypeKey();
        // Only the low 32 bits of the type key take part in the type lookup.
        values.type = m_context.definitions->IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(values.typeKey), 0);
        values.connection = preset;
        // CommitIoUnitEdit fills created and its result is returned unchanged. The unit gets the
        // name field and the preset's connection.
        return CommitIoUnitEdit(m_store, &m_context, values, nullptr, created);
    }
    // Every other dialog answers 2 or does nothing, and ConfigurePointsTree hands back the unit it
    // was given.
    int EditIoUnit(bool, bool, TlvIoUnit*, std::unique_ptr<TlvIoUnit>&) override { return 2; }
    int EditDigitalPoint(const TlvPointDialogArgs&, int&) override { return 2; }
    int EditAnalogPoint(const TlvPointDialogArgs&, int&) override { return 2; }
    void ConfigurePoints(int, int) override {}
    std::unique_ptr<TlvIoUnit> ConfigurePointsTree(int, std::unique_ptr<TlvIoUnit> unit) override { return unit; }
    void ConfigureIoUnits(int) override {}
    int EditPidLoop(bool, int, std::uint8_t, int, int&) override { return 2; }
    void ConfigurePidLoops(int, int) override {}
    int EditEventReaction(bool, int, std::uint8_t, int, int&) override { return 2; }
    void ConfigureEventReactions(int, int) override {}
    // Counts the notifications, so tests can check how often the document was marked changed.
    void NoteDocumentChanged() override { ++documentChanges; }

private:
    CVNXStorage& m_store;
    const TlvModelContext& m_context;
};

}  // namespace imagetest
