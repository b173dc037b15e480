#pragma once
// The device side of the Inspect window's point configuration pane, without any window: reading
// one point's configuration area (CMM_Point) with the unit's type and temperature units, the
// rows the pane shows for the fields the device supports (with how each may be edited), the
// reactions to edits of the type and curve rows, gathering the edited rows back into the area
// (every edited number checked first), and the write with its wait, the spreading of a digital
// point type over the module's block and the read-back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "definitions/CSteinhartList.h"
#include "memmap/areas/CMM_Point.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "platform/Clock.h"

class TlvAnalogModuleDefinitionList;

enum class PointConfigRowKind {
    Heading,
    ModuleType,
    PointType,
    Feature,
    WatchdogValue,
    WatchdogEnabled,
    Name,
    Offset,
    Gain,
    UpperScaled,
    LowerScaled,
    FilterWeight,
    UpperClamp,
    LowerClamp,
    FastSettle,
    LoadCellFilter,
    Curve,
    Coefficient,
};

// Which choices a drop-down row offers.
enum class PointConfigChoices { None, Modules, PointTypes, Watchdog, Curves };

struct PointConfigRow {
    PointConfigRowKind kind = PointConfigRowKind::Heading;
    int coefficient = 0;  // 0..3 for the coefficient rows
    std::string address;  // as shown in column 0
    std::string label;
    std::string value;
    int editKind = 0;  // of the name/value list
    int parameter = -1;
    bool notify = false;
    PointConfigChoices choices = PointConfigChoices::None;
};

struct PointConfigSnapshot {
    int module = 0;
    int point = 0;
    int pointIndex = 0;
    bool type88Unit = false;
    bool type225Unit = false;
    bool type226Unit = false;
    bool layout4096 = false;
    int pointsPerModule = 4;
    int selectablePoints = 4;
    bool fahrenheit = true;
    int lastModuleType = -1;
    int lastPointType = -1;
    int readPointType = -1;  // the point type the last read found
    int selectPoint = -1;
    bool valid = false;
    // The area of the last read; shared by the operations so that a write uses the layout the
    // read found (a copy of the area would not know it).
    std::shared_ptr<CMM_Point> area = std::make_shared<CMM_Point>();
};

// One cell text the reactions change, by row kind (and coefficient).
struct PointConfigUpdate {
    PointConfigRowKind kind;
    int coefficient = 0;
    std::string text;
    int editKind = -1;  // -1: unchanged
};

class TlvPointConfigOperations {
public:
    // NotSpread: the point was written, but the device stopped answering while its digital type
    // was written over the rest of the block (pointTypeNotWritten names the points left).
    enum class Outcome { Done, NotReadBack, Failed, NotSpread };
    struct ApplyResult {
        Outcome outcome = Outcome::Failed;
        int code = 1;
        std::vector<int> pointTypeNotWritten;  // points of the block whose type write failed
        std::vector<std::string> fieldsNotWritten;  // the point's own fields a lost request left
    };

    explicit TlvPointConfigOperations(platform::Clock& clock) : m_clock(clock) {}

    // The unit type, then the configuration of module m, point p. Returns 1, -13 (a partly
    // supported area, also a success) or the failing code.
    int Refresh(TlvFrellIoMemMap4096& client, int m, int p, bool shift, PointConfigSnapshot& s);

    // Writes the area (already holding the gathered values), waits, spreads a digital point type
    // over the rest of the module's block (not on type-88 and type-225 units), reads back. The
    // spread ends at the first write left unanswered (NotSpread, the code of that write).
    ApplyResult Apply(TlvFrellIoMemMap4096& client, PointConfigSnapshot& s);

    // The status line of an Apply: completion, read-back or error text, and the points of the
    // block whose type was not written ("point type not written to points 3, 4").
    static std::string ApplyStatus(const ApplyResult& r);

    // The rows for the snapshot, with their values.
    static std::vector<PointConfigRow> BuildRows(const PointConfigSnapshot& s, const CSteinhartList& curves);
    static std::string ModuleName(const PointConfigSnapshot& s);
    static std::string ModuleBoxText(const PointConfigSnapshot& s);
    static std::string PointBoxText(const PointConfigSnapshot& s);

    // The edited rows into a copy of the area, whatever their edit kind now or when built (an
    // edit reaction's values count as edits); rows without an edit mark keep the value read.
    // False, with the row's label, when an edited number cannot be read: nothing may be sent.
    static bool Gather(const PointConfigSnapshot& s, const std::vector<PointConfigRow>& rows,
                       const std::vector<std::string>& texts, const std::vector<bool>& edited, CMM_Point* out,
                       std::string* badRow);
    // The question before a voltage/current change of module 207; empty when none is asked.
    static std::string VoltageCurrentQuestion(int moduleType, int oldPointType, int newPointType);

    // Reactions to an accepted edit of the module type, point type or curve row.
    static std::vector<PointConfigUpdate> ModuleTypeChosen(PointConfigSnapshot& s, const std::string& text);
    static std::vector<PointConfigUpdate> PointTypeChosen(PointConfigSnapshot& s, const std::string& text,
                                                          const TlvAnalogModuleDefinitionList* inputs,
                                                          const TlvAnalogModuleDefinitionList* outputs);
    static std::vector<PointConfigUpdate> CurveChosen(const std::string& text, const CSteinhartList& curves,
                                                      std::string* currentCurve);

    static bool IsOutputPointType(int pointType) { return pointType == 384 || (pointType >= 128 && pointType <= 255); }

private:
    int ReadConfiguration(TlvFrellIoMemMap4096& client, bool shift, PointConfigSnapshot& s);

    platform::Clock& m_clock;
};
