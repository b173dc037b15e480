// read(write(model)) == model for the rich sample's model, which sets values away from their
// defaults: every feature object compared with its area's own comparison (or its equality),
// and the records whose objects have none (memory-map tags, assemblies, connections,
// event/reactions and their groups) field by field. The file's own rules stay: descriptions
// lose their commas, every unit gets its e-mail, PPP, SNMP and streaming objects, unit ids
// follow the order of reading; tree nodes and reference counts are not in the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "memmap/client/TlvDeviceConnection.h"
#include "model/CAssemblyInstance.h"
#include "model/TlvMemMapTag.h"
#include "storage/SampleDatabases.h"

namespace {

using storagetest::OpenDatabase;

// Looks the id up within the given type list; an id not found gives an empty name, so a missing
// item compares as empty rather than stopping the test here.
std::string NameOf(OpenDatabase& db, int id, const TlvTypeMask& list) {
    std::unique_ptr<TlvSelkinItem> item;
    db.data.GetItemById(item, id, list);
    return item ? item->GetName().str() : std::string();
}

// The objects of the array by the name of their unit (unit ids follow the order units are
// read in, which is not the order they were made in), in array order.
template <class T>
std::map<std::string, std::vector<const T*>> ByOwner(OpenDatabase& db, const TlvOwningArray<T>& array) {
    std::map<std::string, std::vector<const T*>> out;
    // Null entries are skipped; each unit keeps array order, so entry i of one model can be
    // compared with entry i of the other.
    for (const auto& entry : array.Entries())
        if (entry) out[NameOf(db, OwnerUnitIdOf(*entry), TlvModelMasks::kIoUnits)].push_back(entry.get());
    return out;
}

// Every unit record makes the unit's e-mail, PPP, SNMP and streaming objects.
template <class T>
constexpr bool kMadeWithEveryUnit = std::is_same_v<T, TlvEmailObject> || std::is_same_v<T, TlvPPPObject> ||
                                    std::is_same_v<T, TlvSNMPAgent> || std::is_same_v<T, TlvStreamObject>;

template <class T>
void ExpectSameObjects(OpenDatabase& built, OpenDatabase& read, int arrayIndex) {
    const auto a = ByOwner(built, built.storage.Objects<T>());
    auto b = ByOwner(read, read.storage.Objects<T>());
    // Only the read side is pruned: reading makes these four objects for every unit, so units that
    // had none in the built model would otherwise add extra keys.
    if constexpr (kMadeWithEveryUnit<T>)
        std::erase_if(b, [&](const auto& owner) { return !a.contains(owner.first); });
    // The array index is printed because the element type is not, so a failure says which feature
    // array it came from.
    ASSERT_EQ(a.size(), b.size()) << "array " << arrayIndex;
    for (const auto& entry : a) {
        // Named references, not a structured binding: clang 14 does not let the requires
        // expressions below name a binding.
        const auto& unit = entry.first;
        const auto& objects = entry.second;
        const auto& others = b[unit];
        ASSERT_EQ(objects.size(), others.size()) << "array " << arrayIndex << " unit " << unit;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Objects whose area has Compare are checked with it, otherwise with operator== where
            // the type has one; a type with neither is checked only for its count per unit.
            if constexpr (requires { objects[i]->GetArea().Compare(others[i]->GetArea()); }) {
                EXPECT_TRUE(objects[i]->GetArea().Compare(others[i]->GetArea()))
                    << "array " << arrayIndex << " unit " << unit << " entry " << i;
            } else if constexpr (requires { *objects[i] == *others[i]; }) {
                EXPECT_TRUE(*objects[i] == *others[i]) << "array " << arrayIndex << " unit " << unit << " entry " << i;
            }
        }
    }
}

// Descriptions travel with their commas made blanks.
std::string AsWritten(const TlvTalvaneString& text) {
    std::string out = text.str();
    std::replace(out.begin(), out.end(), ',', ' ');
    return out;
}

// Maps TlvOwningArray<T> to T, giving the element type of each array listed in TlvFeatureArrays.
template <class Array>
struct ElementOf;
template <class T>
struct ElementOf<TlvOwningArray<T>> {
    using type = T;
};

template <std::size_t I>
void ExpectSameArray(OpenDatabase& built, OpenDatabase& read) {
    using T = typename ElementOf<std::tuple_element_t<I, TlvFeatureArrays>>::type;
    ExpectSameObjects<T>(built, read, static_cast<int>(I));
}

template <class T>
std::vector<const T*> Items(OpenDatabase& db, const TlvTypeMask& list) {
    std::vector<const T*> out;
    // dynamic_cast keeps the items of type T or a type derived from it, in list order, so the
    // lists of both models line up by position.
    for (const TlvSelkinItem* item : *db.data.GetItemLists()->GetListForMask(list))
        if (const auto* typed = dynamic_cast<const T*>(item)) out.push_back(typed);
    return out;
}


TEST(WholeDatabaseRoundTripTest, ReadingWhatWasWrittenGivesTheModelBack) {
    OpenDatabase built;
    storagetest::BuildRichDatabase(built);
    std::string text, reason;
    // Writing must give 1 and reading 0; the reason or report is printed when either does not.
    ASSERT_EQ(WriteTagDatabaseText(built.model, text, &reason), 1) << reason;
    OpenDatabase read;
    std::string report;
    ASSERT_EQ(ReadTagDatabaseText(read.model, text, &report, nullptr), 0) << report;

    // A fold over 0 to kFeatureArrayCount − 1 calls ExpectSameArray once per feature array; the
    // count comes from CVNXStorage and the types from TlvFeatureArrays, so the two must agree.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (ExpectSameArray<I>(built, read), ...);
    }(std::make_index_sequence<CVNXStorage::kFeatureArrayCount>());

    // Memory-map tags are compared field by field for the unit Demo_Rack, where the sample puts
    // six.
    const auto tagsA = ByOwner(built, built.storage.MemMapTags())["Demo_Rack"];
    const auto tagsB = ByOwner(read, read.storage.MemMapTags())["Demo_Rack"];
    ASSERT_EQ(tagsA.size(), 6u);
    ASSERT_EQ(tagsA.size(), tagsB.size());
    for (std::size_t i = 0; i < tagsA.size(); ++i) {
        const TlvMemMapTag& a = *tagsA[i];
        const TlvMemMapTag& b = *tagsB[i];
        // Only the built description goes through AsWritten, because the read one already lost its
        // commas in the file.
        EXPECT_EQ(std::tuple(a.GetValueType(), a.GetAddress(), AsWritten(a.GetDescription()), a.GetStringValue().str()),
                  std::tuple(b.GetValueType(), b.GetAddress(), b.GetDescription().str(), b.GetStringValue().str()));
        const bool integer = a.GetValueType() == TlvMemMapTag::kInt32 || a.GetValueType() == TlvMemMapTag::kInt64;
        EXPECT_EQ(a.GetFloatValue(), b.GetFloatValue());
        EXPECT_EQ(a.GetIntValue(), b.GetIntValue());
        EXPECT_EQ(a.GetInt64Value(), b.GetInt64Value());
        // Display format counts only for Int32 and Int64 tags; for any other type both sides
        // compare as 0, so a differing format there cannot fail the test.
        EXPECT_EQ(integer ? a.GetDisplayFormat() : 0, integer ? b.GetDisplayFormat() : 0);
    }

    // The two assembly instances of New_Style, compared by instance id and name, then member by
    // member by position, ids, size in bits and tag name.
    const auto instA = ByOwner(built, built.storage.AssemblyInstances())["New_Style"];
    const auto instB = ByOwner(read, read.storage.AssemblyInstances())["New_Style"];
    ASSERT_EQ(instA.size(), 2u);
    ASSERT_EQ(instA.size(), instB.size());
    for (std::size_t i = 0; i < instA.size(); ++i) {
        EXPECT_EQ(instA[i]->GetInstanceId(), instB[i]->GetInstanceId());
        EXPECT_EQ(instA[i]->GetName(), instB[i]->GetName());
        // ASSERT on the member count keeps the loop below from indexing past the shorter instance.
        ASSERT_EQ(instA[i]->GetMemberCount(), instB[i]->GetMemberCount());
        for (int m = 0; m < instA[i]->GetMemberCount(); ++m) {
            const CAssemblyMember& a = *instA[i]->GetMember(m);
            const CAssemblyMember& b = *instB[i]->GetMember(m);
            EXPECT_EQ(std::tuple(a.GetPosition(), a.GetClassId(), a.GetInstanceId(), a.GetAttributeId(),
                                 a.GetSizeInBits(), a.GetTagName()),
                      std::tuple(b.GetPosition(), b.GetClassId(), b.GetInstanceId(), b.GetAttributeId(),
                                 b.GetSizeInBits(), b.GetTagName()));
        }
    }

    // Connections are not grouped by unit; the two arrays are compared in order.
    const auto& connA = built.storage.Connections().Entries();
    const auto& connB = read.storage.Connections().Entries();
    ASSERT_EQ(connA.size(), connB.size());
    for (std::size_t i = 0; i < connA.size(); ++i) {
        EXPECT_EQ(std::tuple(connA[i]->GetName(), connA[i]->GetConnectionType(), connA[i]->GetTimeout()),
                  std::tuple(connB[i]->GetName(), connB[i]->GetConnectionType(), connB[i]->GetTimeout()));
        const auto* throughA = dynamic_cast<const TlvPassThroughConnection*>(connA[i].get());
        const auto* throughB = dynamic_cast<const TlvPassThroughConnection*>(connB[i].get());
        // Both or neither must be pass-through connections; only then are their network and serial
        // settings compared.
        ASSERT_EQ(throughA == nullptr, throughB == nullptr);
        if (throughA) {
            EXPECT_EQ(std::tuple(throughA->GetIPAddress(), throughA->GetPort(), throughA->GetSerialAddress(),
                                 throughA->GetControllerPort(), throughA->GetBaudRate(), throughA->IsTwoWire()),
                      std::tuple(throughB->GetIPAddress(), throughB->GetPort(), throughB->GetSerialAddress(),
                                 throughB->GetControllerPort(), throughB->GetBaudRate(), throughB->IsTwoWire()));
        }
    }

    // Event/reactions and groups by name; the items they name by name too (ids may differ).
    const auto groupsA = Items<TlvEventReactionGroup>(built, TlvModelMasks::kEventReactionGroups);
    const auto groupsB = Items<TlvEventReactionGroup>(read, TlvModelMasks::kEventReactionGroups);
    // Groups are paired by list position, so the read model must list them in the built order.
    ASSERT_EQ(groupsA.size(), groupsB.size());
    for (std::size_t i = 0; i < groupsA.size(); ++i) {
        const auto& a = *groupsA[i];
        const auto& b = *groupsB[i];
        EXPECT_EQ(std::tuple(a.GetName().str(), AsWritten(a.GetDescription()), a.GetSecurity(),
                             NameOf(built, a.ioUnitId, TlvModelMasks::kIoUnits), a.firstIndex, a.lastIndex),
                  std::tuple(b.GetName().str(), b.GetDescription().str(), b.GetSecurity(),
                             NameOf(read, b.ioUnitId, TlvModelMasks::kIoUnits), b.firstIndex, b.lastIndex));
        // The read unit must point back at this group in slot firstIndex / 16; for example, a
        // group starting at index 32 is looked up in slot 2.
        auto unit = read.Unit(NameOf(read, b.ioUnitId, TlvModelMasks::kIoUnits).c_str());
        EXPECT_EQ(unit->GetEventReactionGroupId(b.firstIndex / 16), b.GetId());
    }
    const auto ersA = Items<TlvEventReaction>(built, TlvModelMasks::kEventReactions);
    const auto ersB = Items<TlvEventReaction>(read, TlvModelMasks::kEventReactions);
    ASSERT_EQ(ersA.size(), ersB.size());
    // Names the item an event or reaction operand refers to, using the operand mask of its event
    // or reaction definition; an id of -1 means none and gives an empty name.
    const auto itemName = [](OpenDatabase& db, const TlvEventReaction& er, int id, bool reaction) {
        if (id == -1) return std::string();
        const auto* ev = er.FindEventDefinition();
        const auto* re = er.FindReactionDefinition();
        const TlvTypeMask mask = reaction ? re->GetOperandMask() : ev->GetOperandMask();
        return NameOf(db, id, TlvEventReaction::OperandItemFilter(mask));
    };
    for (std::size_t i = 0; i < ersA.size(); ++i) {
        const auto& a = *ersA[i];
        const auto& b = *ersB[i];
        // Adds the event/reaction's name to every failure reported in this iteration.
        SCOPED_TRACE(a.GetName().str());
        EXPECT_EQ(std::tuple(a.GetName().str(), AsWritten(a.GetDescription()), a.GetSecurity(), a.GetTypeMask(),
                             NameOf(built, a.ioUnitId, TlvModelMasks::kIoUnits), a.index, a.enabled, a.scanOnRun,
                             a.interruptOnEvent),
                  std::tuple(b.GetName().str(), b.GetDescription().str(), b.GetSecurity(), b.GetTypeMask(),
                             NameOf(read, b.ioUnitId, TlvModelMasks::kIoUnits), b.index, b.enabled, b.scanOnRun,
                             b.interruptOnEvent));
        // Definition ids, values and indexes are compared raw, while the item ids below are
        // compared by name, since the two models may number items differently.
        EXPECT_EQ(std::tuple(a.eventDefinitionId, a.eventValue, a.eventIndex, a.reactionDefinitionId, a.reactionValue,
                             a.reactionIndex, a.reactionValue2, a.reserved),
                  std::tuple(b.eventDefinitionId, b.eventValue, b.eventIndex, b.reactionDefinitionId, b.reactionValue,
                             b.reactionIndex, b.reactionValue2, b.reserved));
        // Each item is looked up in its own model, so only the names have to match.
        EXPECT_EQ(itemName(built, a, a.eventItemId, false), itemName(read, b, b.eventItemId, false));
        EXPECT_EQ(itemName(built, a, a.reactionItemId, true), itemName(read, b, b.reactionItemId, true));
    }
}

}  // namespace
