#pragma once
// An I/O point: one channel of a module of an I/O unit, with the unit and point position it
// belongs to and the module definition of its module. TlvAnalogPoint and TlvDigitalPoint add
// the settings of each kind. Points live in the analog and digital point lists of the I/O unit
// data set; the unit's point table records which point stands where.
//
// The item type mask is the point type (PointKindBits): analog inputs word 1 = 1, outputs
// word 1 = 2; digital points the digital kind bits of word 0 (inputs or outputs) with further
// word-0 bits naming the point type and feature.
//
// A point belongs to a group of positions (analog: the pair from the even position at or below
// it; digital: the four from the multiple of 4 at or below it). FillModuleChannels places
// copies of the point on the free positions of its group; ShareModuleSetting gives the other
// points of the group its module definition id.

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/objects/TlvSelkinItem.h"

class CIoUnitData;
class TlvIoUnit;
struct TlvPointDialogArgs;
class TlvIoModuleDefinition;
struct TlvModelContext;

class TlvIoPoint : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvIoPoint)

public:
    // Told when a point that something uses is to be deleted.
    static constexpr const char* kStillReferencedText =
        "You cannot delete an I/O point with a\nreference count greater than zero.\n";
    // The archive reader makes points with mode 1.
    explicit TlvIoPoint(int mode = 1, const TlvAppContext* context = nullptr);
    // Name, unit, position and the module definition's id (when one is given); enabled.
    TlvIoPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex, const TlvIoModuleDefinition* module,
               int mode, const TlvAppContext* context = nullptr);
    TlvIoPoint(const TlvIoPoint& other) = default;
    TlvIoPoint& operator=(const TlvIoPoint& other) = default;
    ~TlvIoPoint() override;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    std::int32_t GetIoUnitId() const noexcept { return m_ioUnitId; }
    void SetIoUnitId(std::int32_t id) noexcept { m_ioUnitId = id; }
    std::int32_t GetModuleDefinitionId() const noexcept { return m_moduleDefinitionId; }
    void SetModuleDefinitionId(std::int32_t id) noexcept { m_moduleDefinitionId = id; }
    std::int32_t GetPointIndex() const noexcept { return m_pointIndex; }
    void SetPointIndex(std::int32_t index) noexcept { m_pointIndex = index; }
    bool GetEnabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    bool GetWatchdogEnabled() const noexcept { return m_watchdogEnabled; }
    void SetWatchdogEnabled(bool enabled) noexcept { m_watchdogEnabled = enabled; }
    // The flag the tag database file carries in every point record (1 unless it says FALSE).
    bool GetRecordFlag() const noexcept { return m_recordFlag; }
    void SetRecordFlag(bool flag) noexcept { m_recordFlag = flag; }

    // Places a copy of this point, with a unique name and a new id, on every free position of
    // its group, stores it and records it in the unit. Returns how many it placed; it ends
    // early when the unit cannot be fetched or no id or name can be had. Nothing in the base.
    virtual int FillModuleChannels();
    // Gives every other configured point of the group this point's module definition id,
    // storing only the points that change. Returns how many it changed. Nothing in the base.
    virtual int ShareModuleSetting();

    // --- dialog commands. The unit is fetched as a copy from the data set.
    // Told the unit id after a point was added (the point list window refreshes it).
    using UnitNotify = std::function<void(int ioUnitId)>;
    // The digital or analog point dialog by the unit type, in its add form; on OK the new point
    // is recorded in its unit's point table and the unit stored, and notify is told. The new
    // point's id, or -1 (cancelled, no unit, position outside it, a mixed or other unit type).
    int RunAddDialog(int ioUnitId, int pointPosition, const UnitNotify& notify = {});
    // As RunAddDialog with the dialog chosen by the given point type (a digital point kind bit:
    // digital; else an analog point kind bit: analog; else none).
    int RunAddDialogForType(const TlvTypeMask& pointType, int moduleDefinitionId, int ioUnitId, int pointPosition,
                            const UnitNotify& notify = {});
    // -1: the unit list; a modular unit: the module and point tree form; another unit: the
    // point list form. An id that names no unit opens nothing.
    void RunConfigureDialog(int ioUnitId);
    // The point dialog of the unit's point entry at the position, in its edit form for this
    // point; on OK its tree node shows its name. The digital editor places the edited point in
    // the unit itself; for an analog point this command frees the slot of the point as it was
    // stored before the dialog and places the edited one. The point id; -1 on cancel or
    // failure; 0 when the unit does not exist.
    int RunEditDialog(int ioUnitId, int pointPosition);

    // Schema 3: ioUnitId, moduleDefinitionId, pointIndex, enabled, watchdogEnabled; from
    // schema 3 on recordFlag. Then the item part.
    void Serialize(TlvArchive& ar) override;

protected:
    // The work of FillModuleChannels and ShareModuleSetting for a group of groupSize positions
    // and the point list of the kind.
    int FillGroup(int groupSize, const TlvTypeMask& pointList);
    int ShareGroup(int groupSize, const TlvTypeMask& pointList);

    const TlvModelContext* ModelContext() const;

private:
    // The unit copy, or null; position is checked against its point count.
    std::unique_ptr<TlvIoUnit> UnitCopy(int ioUnitId) const;
    // Runs the add form of the digital or analog dialog and records the new point.
    int AddThroughDialog(bool digital, TlvPointDialogArgs args, TlvIoUnit& unit, const UnitNotify& notify);
    // What a command does to the unit's point table after the dialog: nothing (the dialog did
    // it), place the point, or free the slot of the point as it was and place it anew.
    enum class SlotStep { None, Assign, ReleaseAndAssign };
    // Fetches the point a dialog stored and applies the step to the unit as it is stored now
    // (the dialog may have stored the unit itself); null when the point or unit cannot be
    // fetched.
    std::unique_ptr<TlvIoPoint> RecordInUnit(bool digital, int pointId, int ioUnitId, SlotStep step,
                                             const TlvIoPoint* before);

private:
    // The flags first: they fill the bytes after the item part.
    bool m_enabled = false;
    bool m_watchdogEnabled = false;
    bool m_recordFlag = true;
    std::int32_t m_ioUnitId = -1;
    std::int32_t m_moduleDefinitionId = -1;
    std::int32_t m_pointIndex = 0;
};
