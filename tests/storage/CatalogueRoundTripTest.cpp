// Every unit type and point type of the shipped definitions survives a save and a reopen: a
// unit of each type, and a point of each type on a unit that takes it, are written, read into a
// fresh database and written again; both texts must be equal and nothing may be reported.
// This guards every later change of the definition files.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "storage/IoUnitRecords.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;
using testsupport::ShippedDefinitions;

const TlvDefinitionStore& Defs() { return ShippedDefinitions(); }

// The unit kind the reader creates for the type, first match in its order.
std::unique_ptr<TlvIoUnit> AddUnitOfType(OpenDatabase& db, const std::string& name, std::uint64_t key, int n) {
    const bool addressTexts = UnitFamily::kAddressTexts.Has(key);
    const std::string address = addressTexts ? "10.1." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1)
                                             : std::to_string(n % 200 + 1);
    const std::uint8_t port = addressTexts ? 8 : 1;
    std::unique_ptr<TlvIoUnit> unit;
    if (UnitFamily::kDigital.Has(key))
        unit = db.AddUnit<TlvDigitalIoUnit>(name.c_str(), key, port, address.c_str());
    else if (UnitFamily::kAnalog.Has(key))
        unit = db.AddUnit<TlvAnalogIoUnit>(name.c_str(), key, port, address.c_str());
    else
        unit = db.AddUnit<TlvDigitalAnalogIoUnit>(name.c_str(), key, port, address.c_str());
    if (addressTexts) {
        unit->SetSecondaryAddress(TlvTalvaneString("backup-" + std::to_string(n) + ".example"));
        db.data.UpdateItem(unit.get());
    }
    return unit;
}

// The first position of the unit type where a point of the module kind may stand: on the first
// module position the masks allow, channel 0.
std::optional<int> FirstPosition(const TlvIoUnitAddressDefinition& type, std::uint32_t directionMask,
                                 bool needsModuleMask) {
    if (type.GetModuleCount() <= 0 || type.GetPointCount() <= 0) return std::nullopt;
    const int perModule = type.GetPointCount() / type.GetModuleCount();
    for (int module = 0; module < type.GetModuleCount() && module < 32; ++module) {
        const bool direction = (directionMask >> module) & 1u;
        const bool modulePosition = !needsModuleMask || ((type.GetModulePositionMask() >> module) & 1u);
        if (direction && modulePosition) return module * perModule;
    }
    return std::nullopt;
}

struct Host {
    const TlvIoUnitAddressDefinition* type = nullptr;
    int position = 0;
};

// A creatable, older-style unit type that takes the module kind (its unit mask meets the
// type's), with a position for it; older-style types check the point type, so they prove more.
template <typename Accepts, typename Position>
std::optional<Host> FindHost(Accepts accepts, Position position) {
    std::optional<Host> newStyle;
    for (const TlvIoUnitAddressDefinition* type : Defs().IoUnitTypes()) {
        const std::uint64_t key = type->GetTypeMask64();
        if (!UnitFamily::kReadClasses.Has(key) || !accepts(key)) continue;
        const std::optional<int> at = position(*type);
        if (!at) continue;
        if (!UnitFamily::kNewStyle.Has(key)) return Host{type, *at};
        if (!newStyle) newStyle = Host{type, *at};
    }
    return newStyle;
}

bool Meets(const TlvTypeMask& mask, std::uint64_t key) {
    return mask.Intersects(TlvIoModuleDefinition::UnitMaskFromKey(key));
}

// The first line where the texts part, or empty when they are equal (keeps failures readable).
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    while (true) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return {};
        if (!moreLeft || !moreRight || l != r) return "written: " + l + "\nread back: " + r;
    }
}

// Writes the database, reads the text into a fresh one and writes that: the two texts.
struct RoundTrip {
    std::string first, second, report;
    int result = 0;
};
RoundTrip WriteReadWrite(OpenDatabase& db, testsupport::ScratchFolder& folder) {
    RoundTrip trip;
    std::string reason;
    EXPECT_EQ(WriteTagDatabaseText(db.model, trip.first, &reason), 1) << reason;
    folder.Write("trip.vnx", trip.first);
    OpenDatabase fresh;
    trip.result = ReadTagDatabaseFile(fresh.model, (folder.Path() / "trip.vnx").string(), &trip.report, nullptr);
    EXPECT_EQ(WriteTagDatabaseText(fresh.model, trip.second, &reason), 1) << reason;
    return trip;
}

TEST(CatalogueRoundTrip, EveryUnitTypeReadsBackAsWritten) {
    OpenDatabase db;
    testsupport::ScratchFolder folder;
    int n = 0;
    std::vector<std::string> notCreatable;
    for (const TlvIoUnitAddressDefinition* type : Defs().IoUnitTypes()) {
        const std::uint64_t key = type->GetTypeMask64();
        if (!UnitFamily::kReadClasses.Has(key)) {
            notCreatable.push_back(type->GetName().str());
            continue;
        }
        auto unit = AddUnitOfType(db, "Unit_" + std::to_string(n), key, n);
        unit->SetDescription(TlvTalvaneString(type->GetName().str()));
        db.data.UpdateItem(unit.get());
        ++n;
    }
    EXPECT_TRUE(notCreatable.empty()) << "unit types the reader cannot create: " << notCreatable.size();
    ASSERT_GT(n, 0);
    const RoundTrip trip = WriteReadWrite(db, folder);
    EXPECT_EQ(trip.result, 0) << trip.report;
    EXPECT_EQ(FirstDifference(trip.first, trip.second), "");

    // The connection fields themselves, not only their text.
    OpenDatabase fresh;
    folder.Write("units.vnx", trip.first);
    std::string report;
    ASSERT_EQ(ReadTagDatabaseFile(fresh.model, (folder.Path() / "units.vnx").string(), &report, nullptr), 0) << report;
    const auto written = db.All<TlvIoUnit>(TlvModelMasks::kIoUnits);
    const auto read = fresh.All<TlvIoUnit>(TlvModelMasks::kIoUnits);
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const TlvIoUnit& a = *written[i];
        const TlvIoUnit& b = *read[i];
        SCOPED_TRACE(a.GetDescription().str());
        EXPECT_EQ(b.GetName().str(), a.GetName().str());
        EXPECT_EQ(b.GetTypeKey(), a.GetTypeKey());
        EXPECT_EQ(b.GetControllerPort(), a.GetControllerPort());
        EXPECT_EQ(b.GetSerialAddress(), a.GetSerialAddress());
        EXPECT_EQ(b.GetPrimaryAddress().str(), a.GetPrimaryAddress().str());
        EXPECT_EQ(b.GetSecondaryAddress().str(), a.GetSecondaryAddress().str());
        EXPECT_EQ(b.GetPointCount(), a.GetPointCount());
        EXPECT_EQ(b.GetModuleCount(), a.GetModuleCount());
    }
}

TEST(CatalogueRoundTrip, EveryPointTypeReadsBackAsWritten) {
    OpenDatabase db;
    testsupport::ScratchFolder folder;
    std::vector<std::string> homeless;
    int n = 0;
    int points = 0;
    const auto place = [&](const std::string& typeName, const std::optional<Host>& host, auto add) {
        if (!host) {
            homeless.push_back(typeName);
            return;
        }
        auto unit = AddUnitOfType(db, "U" + std::to_string(n), host->type->GetTypeMask64(), n);
        add(*unit, "P" + std::to_string(n), host->position);
        ++n;
        ++points;
    };

    for (const bool output : {false, true}) {
        const auto& list = output ? Defs().AnalogOutputModules() : Defs().AnalogInputModules();
        for (const TlvAnalogModuleDefinition* type : list) {
            const auto host = FindHost(
                [&](std::uint64_t key) { return Meets(type->GetUnitTypeMask(), key); },
                [&](const TlvIoUnitAddressDefinition& unitType) {
                    return FirstPosition(unitType,
                                         output ? unitType.GetOutputPositionMask() : unitType.GetInputPositionMask(), false);
                });
            place(type->GetName().str(), host, [&](TlvIoUnit& unit, const std::string& name, int position) {
                db.AddAnalog(unit, name.c_str(), position, type->GetId(), output);
            });
        }
    }
    for (const bool output : {false, true}) {
        const auto& list = output ? Defs().DigitalOutputModules() : Defs().DigitalInputModules();
        for (const TlvDigitalModuleDefinition* type : list) {
            const auto host = FindHost(
                [&](std::uint64_t key) { return Meets(type->GetTypeMask(), key); },
                [&](const TlvIoUnitAddressDefinition& unitType) {
                    return FirstPosition(unitType,
                                         output ? unitType.GetOutputPositionMask() : unitType.GetInputPositionMask(),
                                         type->GetModuleForm() != 2);
                });
            place(type->GetName().str(), host, [&](TlvIoUnit& unit, const std::string& name, int position) {
                db.AddDigital(unit, name.c_str(), position, type->GetId(), output);
            });
        }
    }
    EXPECT_TRUE(homeless.empty()) << "point types no shipped unit type takes: " << homeless.size() << ", first "
                                  << (homeless.empty() ? "" : homeless.front());
    ASSERT_GT(points, 0);

    const RoundTrip trip = WriteReadWrite(db, folder);
    EXPECT_EQ(trip.result, 0) << trip.report;
    EXPECT_EQ(FirstDifference(trip.first, trip.second), "");
    OpenDatabase fresh;
    folder.Write("points.vnx", trip.first);
    std::string report;
    ASSERT_EQ(ReadTagDatabaseFile(fresh.model, (folder.Path() / "points.vnx").string(), &report, nullptr), 0) << report;
    EXPECT_EQ(fresh.Count(TlvModelMasks::kAnalogPoints) + fresh.Count(TlvModelMasks::kDigitalPoints), points);
}

// Files of the older forms read as they always did: a legacy point-type id is still remapped,
// a serial-line unit keeps its serial address and a unit kept by its address text keeps it.
TEST_F(TagFileTest, OlderFormsReadAsBefore) {
    ASSERT_EQ(Read("IOUNIT,256,QM-157,Serial,d,2,2001,17,FALSE,0.5,TRUE,0\n"
                   "IOUNIT,1,QM-131,Pump,d,8,2001,plant-a.example,FALSE,0.5,TRUE,0,plant-b.example\n"
                   "IOUNIT,4,Digital Simple Board,Simple,d,8,2001,10.0.0.23,FALSE,0.5,TRUE,0\n"
                   "IOUNIT,8388608,QM-141,Mixed,d,8,2001,10.0.0.21,FALSE,0.5,TRUE,0\n"
                   "AIN,1000,T,Legacy,d,4,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0\n"),
              0)
        << report;
    auto serial = db().Unit("Serial");
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->GetSerialAddress(), 17);
    auto pump = db().Unit("Pump");
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->GetPrimaryAddress().str(), "plant-a.example");
    EXPECT_EQ(pump->GetSecondaryAddress().str(), "plant-b.example");
    auto simple = db().Unit("Simple");  // a serial-address type on the network port, as older files hold it
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->GetPrimaryAddress().str(), "10.0.0.23");
    auto legacy = db().Point<TlvAnalogPoint>("Legacy", TlvModelMasks::kAnalogPoints);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->GetModuleDefinitionId(), 1003);
}

// A unit type kept by its serial address but outside the serial-line group: on a serial port
// its serial address reads back (before, the reader wanted the network port and took the
// number for an address text, or refused "0"); any other port but 8 is refused as serial.
TEST_F(TagFileTest, SerialAddressTypesOutsideTheSerialLineGroup) {
    const std::string badPort = "IOUNIT,4,Digital Simple Board,Bad,d,5,2001,3,FALSE,0.5,TRUE,0\n";
    EXPECT_EQ(Read("IOUNIT,4,Digital Simple Board,Simple,d,3,2001,0,FALSE,0.5,TRUE,0\n" + badPort), 2);
    EXPECT_NE(Messages().find("An invalid Controller Port has been entered for a Serial I/O Unit"), std::string::npos)
        << Messages();
    auto simple = db().Unit("Simple");
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->GetControllerPort(), 3);
    EXPECT_EQ(simple->GetSerialAddress(), 0);
    EXPECT_NE(Written().find("IOUNIT,4,Digital Simple Board,Simple,d,3,2001,0,"), std::string::npos);
}

}  // namespace
