/*
 * Derives an assembly image's layout from its members' bit sizes. SumBits adds the sizes of a
 * leading run of members. The total, byte and word sizes, the bit offsets, the alignment test and
 * the size check are all built on it. Nothing is cached, so each call sums the members again.
 */
#include "model/CAssemblyInstance.h"

#include <algorithm>
#include <limits>

#include "framework/text/TlvTalvaneString.h"

namespace {

// Sums in long long and clamps at INT_MAX, so many 16-bit sizes cannot overflow int. The count is
// capped at the array size, and empty entries add nothing.
int SumBits(const std::vector<std::unique_ptr<CAssemblyMember>>& members, std::size_t count) {
    long long bits = 0;
    for (std::size_t i = 0; i < count && i < members.size(); ++i)
        if (members[i]) bits += members[i]->GetSizeInBits();
    return static_cast<int>(std::min<long long>(bits, std::numeric_limits<int>::max()));
}

}  // namespace

CAssemblyInstance::CAssemblyInstance(int instanceId, int ioUnitId, std::string name)
    : m_instanceId(instanceId), m_ioUnitId(ioUnitId), m_name(std::move(name)) {}

CAssemblyInstance::~CAssemblyInstance() = default;

bool CAssemblyInstance::SetName(std::string name) {
    m_name = std::move(name);
    return true;
}

void CAssemblyInstance::AddMember(std::unique_ptr<CAssemblyMember> member) { m_members.push_back(std::move(member)); }

CAssemblyMember* CAssemblyInstance::GetMember(int n) const {
    if (n < 0 || n >= GetMemberCount()) return nullptr;
    return m_members[static_cast<std::size_t>(n)].get();
}

int CAssemblyInstance::GetTotalBits() const { return SumBits(m_members, m_members.size()); }

// For example, 33 bits give (33+7)/8 = 5 bytes and (33+31)/32 = 2 words. The widening keeps +7 and
// +31 from overflowing when the total is clamped at INT_MAX.
int CAssemblyInstance::GetByteSize() const { return static_cast<int>((static_cast<long long>(GetTotalBits()) + 7) / 8); }

int CAssemblyInstance::GetWordSize() const { return static_cast<int>((static_cast<long long>(GetTotalBits()) + 31) / 32); }

int CAssemblyInstance::GetBitOffset(int n) const {
    // Member 0 starts at bit 0, so returning 0 for it is also its true offset.
    if (n <= 0 || n >= GetMemberCount()) return 0;
    return SumBits(m_members, static_cast<std::size_t>(n));
}

bool CAssemblyInstance::IsMemberAligned(int n) const {
    const CAssemblyMember* member = GetMember(n);
    if (member == nullptr) return false;
    const int offset = GetBitOffset(n);
    const int size = member->GetSizeInBits();
    // For example, an 8-bit pad at offset 28 gives 28+8 = 36 > 32 and is not aligned. A 16-bit
    // member at offset 48 gives 48 % 16 = 0 and is aligned.
    if (member->GetClassId() == 0) return offset % 32 + size <= 32;
    if (member->GetClassId() == 0x71) return offset % 32 == 0;
    if (size == 0) return true;
    return offset % size == 0;
}

bool CAssemblyInstance::CheckImageSize(int maximumBits, platform::UiHooks& ui) const {
    const int total = GetTotalBits();
    // Hitting the limit exactly already fails, and the message then says "reached" instead of
    // "exceeded".
    if (total < maximumBits) return true;
    ui.Warning(TlvTalvaneString::Formatted("The maximum Assembly Image size (%d bits) for Instance %d has been %s.",
                                           maximumBits, m_instanceId, total == maximumBits ? "reached" : "exceeded")
                   .str());
    return false;
}
