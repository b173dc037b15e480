/*
 * Reads and writes the assembly lines of the tag database file for the unit whose record is
 * current. An instance line adds a new instance to the store's assembly instance list, makes it
 * the current instance in the shared read state and restarts the member position. Each member line
 * after it is appended to that instance at the next position, with class and attribute names
 * looked up in the store. The member count in the read state is not reset by an instance line, so
 * its cap counts members across all instances read since it was last reset. Writing emits each of
 * the unit's instances followed by its members.
 */
#include "storage/AssemblyRecords.h"

#include <memory>
#include <string>

#include "model/CAssemblyInstance.h"
#include "model/CAssemblyMember.h"
#include "model/CVNXStorage.h"
#include "model/TlvIoUnit.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

// Accepted instance numbers run from 100 through 115 inclusive, sixteen in all; 99 or 116 is
// refused.
constexpr int kFirstInstance = 100;
constexpr int kLastInstance = 115;
constexpr int kMaxMembersPerUnit = 4096;
// Both are warnings: the rest of the file reads on.
constexpr TagMessage kInstanceRange{kTagLead, "the Assembly Instance number must be in the range of 100 to 115."};
constexpr TagMessage kTooManyMembers{
    kTagLead, "The total number of Assembly Members for a device must not exceed 4096.", true};
constexpr std::string_view kUnitKind = "I/O unit";

}  // namespace

TagOutcome ReadAssemblyInstanceRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    // A line with no current unit (id -1) is ignored.
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    std::int32_t number = 0;
    std::string name;
    TagFieldReader fields(context);
    fields.Int(number).Optional().Text(name);
    if (!fields.Ok()) return fields.Outcome();
    if (number < kFirstInstance || number > kLastInstance) {
        // The members that follow have no instance to go to.
        state.currentAssemblyInstance = nullptr;
        context.Warning(kInstanceRange, number);
        return TagOutcome::Refused;
    }
    // The raw pointer is taken before the move so that later member lines can still reach the
    // instance once the store holds it.
    auto instance = std::make_unique<CAssemblyInstance>(number, state.currentUnitId, std::move(name));
    state.currentAssemblyInstance = instance.get();
    state.assemblyMemberPosition = 0;
    context.Model().storage->AssemblyInstances().Add(std::move(instance));
    return TagOutcome::Stored;
}

TagOutcome ReadAssemblyMemberRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    // Members with no current instance, such as those after a refused instance line, are ignored.
    if (state.currentUnitId == -1 || !state.currentAssemblyInstance) return TagOutcome::Ignored;
    std::int32_t classId = 0, instanceId = 0, attributeId = 0, bits = 0;
    std::string tagName;
    TagFieldReader fields(context);
    fields.Int(classId).Int(instanceId).Int(attributeId).Int(bits).Optional().Text(tagName);
    if (!fields.Ok()) return fields.Outcome();
    // The count stays raised, so every later member of the unit is refused too.
    if (++state.assemblyMemberCount > kMaxMembersPerUnit) {
        context.Warning(kTooManyMembers, "");
        return TagOutcome::Refused;
    }
    const CVNXStorage& storage = *context.Model().storage;
    // The ids are narrowed to 16 bits, so a class id of 65537 is stored as 1.
    const auto classId16 = static_cast<std::uint16_t>(classId);
    const auto attributeId16 = static_cast<std::uint16_t>(attributeId);
    // The position advances only for stored members, so positions stay 0, 1, 2 and so on without
    // gaps.
    state.currentAssemblyInstance->AddMember(std::make_unique<CAssemblyMember>(
        state.assemblyMemberPosition++, classId16, storage.GetAssemblyClassName(classId16),
        static_cast<std::uint16_t>(instanceId), attributeId16, storage.GetAssemblyAttributeName(classId16, attributeId16),
        static_cast<std::uint16_t>(bits), std::move(tagName)));
    return TagOutcome::Stored;
}

void WriteAssemblyRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const auto& instances = context.Model().storage->AssemblyInstances();
    const std::string_view unitName = unit.GetName().view();
    // The indexes point into the instance list's entries and select the instances of this unit.
    for (const int index : context.EntriesOfUnit(instances, unit.GetId())) {
        const CAssemblyInstance& instance = *instances.Entries()[static_cast<std::size_t>(index)];
        if (context.Failed()) return;
        TagLine(context, "ASSEMBLYINSTANCE", kUnitKind, unitName)
            .Int(instance.GetInstanceId())
            .Text(instance.GetName(), "assembly instance name");
        // Null members are skipped, so fewer member lines than GetMemberCount can be written; on
        // reading, positions are renumbered from 0.
        for (int n = 0; n < instance.GetMemberCount(); ++n) {
            const CAssemblyMember* member = instance.GetMember(n);
            if (!member) continue;
            TagLine(context, "ASSEMBLYMEMBER", kUnitKind, unitName)
                .Int(member->GetClassId())
                .Int(member->GetInstanceId())
                .Int(member->GetAttributeId())
                .Int(member->GetSizeInBits())
                .Text(member->GetTagName(), "assembly member tag name");
        }
    }
}
