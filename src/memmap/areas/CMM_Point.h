#pragma once
// The configuration of one I/O point: module type, point type and features, analog offset,
// gain, scaling, filter, watchdog, name, clamps, load-cell words and extended parameters.
//
// Devices keep point records in one of two layouts: layout A, 4096 records of 192 bytes at
// 0xF0100000, or layout B, 64 records of 64 bytes at 0xF0C00000 with the clamps and load-cell
// words in tables of their own. Read probes the layout (the quadlet at 0xF0100000 answers only
// in layout A) and builds the address table from it; Write uses the layout of the last Read and
// refuses (-1) while no Read has determined one. The instance index is checked against the
// point count of the probed layout.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Point : public CMM_Base {
public:
    static constexpr std::int32_t kLayoutA = 3;  // 4096 points
    static constexpr std::int32_t kLayoutB = 1;  // 64 points
    static constexpr std::uint32_t kProbeAddress = mmaddr::kPointRecords4096;

    // Entries of the address table: the addresses of point 0's fields and the strides.
    enum AddressEntry {
        kModuleTypeAddress,
        kPointTypeAddress,
        kFeatureAddress,
        kOffsetAddress,
        kGainAddress,
        kUpperScaledAddress,
        kLowerScaledAddress,
        kFilterWeightAddress,
        kWatchdogValueAddress,
        kWatchdogEnabledAddress,
        kNameAddress,
        kLowerClampAddress,
        kUpperClampAddress,
        kLoadCellFastSettleAddress,
        kLoadCellFilterWeightAddress,
        kRecordStride,
        kClampStride,
        kLoadCellStride,
        kExtended1Address,
        kExtended2Address,
        kExtended3Address,
        kExtended4Address,
        kAddressEntries
    };

    // Layout in force (no valid flags).
    std::int32_t layoutCode = kLayoutA;
    std::int32_t pointCount = 4096;

    MMValue<std::int32_t> moduleType;  // read only
    MMValue<std::int32_t> pointType;
    MMValue<std::uint32_t> pointFeature;
    MMValue<float> offset;
    MMValue<float> gain;
    MMValue<float> upperScaledUnits;
    MMValue<float> lowerScaledUnits;
    MMValue<float> filterWeight;
    MMValue<float> watchdogValue;
    MMValue<bool> watchdogEnabled;
    MMValue<std::string> pointName;
    MMValue<float> lowerClamp;
    MMValue<float> upperClamp;
    std::array<MMValue<float>, 4> extendedParameters;
    MMValue<std::int32_t> loadCellFastSettleLevel;
    MMValue<std::int32_t> loadCellFilterWeight;

    std::array<std::uint32_t, kAddressEntries> addressTable{};

    CMM_Point();
    explicit CMM_Point(int index);
    // A copy starts as a new object (layout A, no layout determined) and takes the values.
    CMM_Point(const CMM_Point& other);
    CMM_Point& operator=(const CMM_Point& other);
    ~CMM_Point() override;

    bool Compare(const CMM_Point& other) const { return CompareFields(other); }
    // The instance index, the compared values and the module type.
    void Copy(const CMM_Point& other) { CopyFields(other); }
    bool operator==(const CMM_Point& other) const { return Compare(other); }
    bool operator!=(const CMM_Point& other) const { return !Compare(other); }

    // *isNewLayout = the quadlet at 0xF0100000 can be read; returns that read's result. Any
    // failure, a time-out included, counts as layout B. Does not touch the status word.
    int ProbeNewLayout(TlvFrellIoMemMap* client, bool* isNewLayout);
    // Fills the address table for the current layout code.
    void BuildAddressTable();

    // Clear, ResetStatus, the layout probe, the index test against the probed point count (-1),
    // then the fields.
    int Read(TlvFrellIoMemMap* client) override;

    bool LayoutDetermined() const { return m_layoutDetermined; }
    bool IsLoadCellModule() const { return moduleType.value == 11 || moduleType.value == 12; }

protected:
    void Layout(MMFields& f) override;
    // Write refuses (-1) while no Read has determined the layout; the index test of the base
    // then holds it to the probed layout's points.
    int MayAccess(Access access) const override;

private:
    void SetLayout(std::int32_t code);

    bool m_layoutDetermined = false;
};
