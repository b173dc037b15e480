#pragma once
// One assembly instance of an I/O unit: a numbered image made of members in order (a member's
// position is its index). Entries of the member array may be empty; they count 0 bits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CAssemblyMember.h"
#include "platform/UiHooks.h"

class CAssemblyInstance {
public:
    CAssemblyInstance(int instanceId, int ioUnitId, std::string name = {});
    CAssemblyInstance(const CAssemblyInstance&) = delete;
    CAssemblyInstance& operator=(const CAssemblyInstance&) = delete;
    virtual ~CAssemblyInstance();

    int GetInstanceId() const noexcept { return m_instanceId; }
    int GetIoUnitId() const noexcept { return m_ioUnitId; }
    std::string GetName() const { return m_name; }
    bool SetName(std::string name);

    int GetMemberCount() const noexcept { return static_cast<int>(m_members.size()); }
    // Appends a member at the end of the image.
    void AddMember(std::unique_ptr<CAssemblyMember> member);
    // Null outside 0..count-1 and for an empty entry.
    CAssemblyMember* GetMember(int n) const;

    // Bits of all members (held to the int range).
    int GetTotalBits() const;
    // Total bits / 8 and / 32, rounded up.
    int GetByteSize() const;
    int GetWordSize() const;
    // Bits of the members before member n, for 0 < n < count; 0 otherwise.
    int GetBitOffset(int n) const;
    // Whether member n starts where its kind must start: padding (class 0) must not cross a
    // 32-bit boundary, class 0x71 starts on one, any other member on a multiple of its own size.
    // A member of size 0 is aligned. False for n outside the members and for an empty entry.
    bool IsMemberAligned(int n) const;
    // False, after telling the user, when the image has reached or exceeded maximumBits.
    bool CheckImageSize(int maximumBits, platform::UiHooks& ui) const;

private:
    std::vector<std::unique_ptr<CAssemblyMember>> m_members;
    int m_instanceId;
    int m_ioUnitId;
    std::string m_name;
};
