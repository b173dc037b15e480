/*
 * Carries out every area operation by replaying the derived class's Layout through an MMFields
 * object in Read, Write, Clear or List mode. Read and Write wrap that replay with the access and
 * index tests, a status reset and the four hooks. Each single-field transfer goes through
 * TransferBlock and FoldStatus, which set m_status and the two outcome flags that GetFinalResult
 * turns into the result. Clear also records the field references in m_fields, which Compare, Copy,
 * TakeAnswered and MarkAnswered walk by position, so those rely on a Clear run with the same
 * Layout.
 */
#include "memmap/areas/CMM_Base.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "memmap/areas/MMCodec.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

// Bytes of one field: on the stack up to a quadlet pair, else on the heap.
class FieldBytes {
public:
    // Points data at the 8-byte inline array for short fields, else at a zeroed heap vector of
    // length bytes. It returns false only when that allocation throws, which ReadField and
    // WriteField turn into kMemMapOutOfMemory.
    bool Make(std::uint16_t length) {
        if (length <= m_small.size()) {
            m_data = m_small.data();
            return true;
        }
        try {
            m_large.assign(length, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_data = m_large.data();
        return true;
    }
    std::uint8_t* data() { return m_data; }

private:
    std::array<std::uint8_t, 8> m_small{};
    std::vector<std::uint8_t> m_large;
    std::uint8_t* m_data = nullptr;
};

}  // namespace

CMM_Base::CMM_Base(std::int32_t maxIndex, bool copiesIndex)
    : m_maxIndex(maxIndex), m_copiesIndex(copiesIndex) {}

CMM_Base::CMM_Base(const CMM_Base& other, CopyLimitsTag)
    : m_maxIndex(other.m_maxIndex), m_copiesIndex(other.m_copiesIndex) {}

CMM_Base::~CMM_Base() = default;

int CMM_Base::SetIndex(std::uint32_t index) {
    // The comparison is unsigned. A maximum of -1 becomes 0xFFFFFFFF and accepts any index, while
    // with a maximum of 63 both 64 and a cast -1 are refused.
    if (index > static_cast<std::uint32_t>(m_maxIndex)) return kMemMapIndexOutOfRange;
    m_index = static_cast<std::int32_t>(index);
    return kMemMapSuccess;
}

// --- outcome ------------------------------------------------------------------------------------

void CMM_Base::ResetStatus() {
    m_nothingSucceeded = true;
    m_notSupported = false;
}

// A success clears nothing-succeeded and a not-supported answer sets not-supported; both let the
// chain go on. Any other code returns true to stop it.
bool CMM_Base::FoldResult(int result, bool* valid) {
    if (result == kMemMapSuccess) {
        if (valid) *valid = true;
        m_nothingSucceeded = false;
        return false;
    }
    if (valid) *valid = false;
    if (IsMemMapNotSupported(result)) {
        m_notSupported = true;
        return false;
    }
    return true;
}

// For example, two answered links and one unsupported link give kMemMapPartlySupported, and all
// links unsupported give kMemMapNotSupported.
int CMM_Base::GetFinalResult() const {
    if (!m_notSupported) return kMemMapSuccess;
    return m_nothingSucceeded ? kMemMapNotSupported : kMemMapPartlySupported;
}

void CMM_Base::CopyBaseState(const CMM_Base& other) {
    m_status = other.m_status;
    m_nothingSucceeded = other.m_nothingSucceeded;
    m_notSupported = other.m_notSupported;
    m_index = other.m_index;
    m_maxIndex = other.m_maxIndex;
}

// --- operations driven by Layout ----------------------------------------------------------------

bool CMM_Base::RunLayout(MMFields& f) {
    Layout(f);
    return f.Stopped();
}

int CMM_Base::MayAccess(Access) const { return kMemMapSuccess; }
bool CMM_Base::OnReadStart(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnReadDone(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnWriteStart(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnWriteDone(TlvFrellIoMemMap*) { return false; }

bool CMM_Base::ReadFields(TlvFrellIoMemMap* client,
                          const std::function<void(const MMReadLink&)>* observer) {
    MMFields f(MMFields::Mode::Read, *this, client);
    f.m_observer = observer;
    return RunLayout(f);
}

bool CMM_Base::WriteFields(TlvFrellIoMemMap* client) {
    MMFields f(MMFields::Mode::Write, *this, client);
    return RunLayout(f);
}

// Clear runs before ResetStatus and the hooks, so after a failed or partial read every unread
// field not marked mm::Keep is at its default and invalid. Each early return passes on the status
// word set by the failing request or by Fail.
int CMM_Base::Read(TlvFrellIoMemMap* client) {
    if (const int allowed = MayAccess(Access::Read); allowed != kMemMapSuccess) return allowed;
    if (IndexAboveMax()) return kMemMapIndexOutOfRange;
    Clear();
    ResetStatus();
    if (OnReadStart(client)) return m_status;
    if (ReadFields(client)) return m_status;
    if (OnReadDone(client)) return m_status;
    return GetFinalResult();
}

// There is no Clear here, because the members hold the values to send.
int CMM_Base::Write(TlvFrellIoMemMap* client) {
    if (const int allowed = MayAccess(Access::Write); allowed != kMemMapSuccess) return allowed;
    if (IndexAboveMax()) return kMemMapIndexOutOfRange;
    ResetStatus();
    // The list from an earlier Write is dropped, so NotWritten reports only this one.
    m_notWritten.clear();
    if (OnWriteStart(client)) return m_status;
    if (WriteFields(client)) return m_status;
    if (OnWriteDone(client)) return m_status;
    return GetFinalResult();
}

void CMM_Base::Clear() {
    MMFields f(MMFields::Mode::Clear, *this, nullptr);
    // The references are rebuilt on every Clear, so Compare and Copy see the declarations of the
    // latest Clear.
    m_fields.clear();
    f.m_refs = &m_fields;
    RunLayout(f);
}

std::vector<MMFieldInfo> CMM_Base::DescribeFields() {
    std::vector<MMFieldInfo> infos;
    MMFields f(MMFields::Mode::List, *this, nullptr);
    f.m_infos = &infos;
    RunLayout(f);
    return infos;
}

// Each call builds a fresh listing and returns the first field whose value pointer matches.
std::uint32_t CMM_Base::FieldAddress(const void* value) const {
    // The listing only reads the members (MMFields::Mode::List stores nothing in the object).
    for (const MMFieldInfo& info : const_cast<CMM_Base*>(this)->DescribeFields())
        if (info.value == value) return info.address;
    return 0;
}

std::vector<MMFieldInfo> CMM_Base::DescribeDeclarations() const {
    std::vector<MMFieldInfo> infos;
    MMFields f(MMFields::Mode::List, *const_cast<CMM_Base*>(this), nullptr);
    f.m_infos = &infos;
    f.m_everyDeclaration = true;
    const_cast<CMM_Base*>(this)->RunLayout(f);
    return infos;
}

std::uint32_t CMM_Base::DeclaredAddress(const void* value) const {
    const std::vector<MMFieldInfo> infos = DescribeDeclarations();
    const MMFieldInfo* first = nullptr;
    for (const MMFieldInfo& info : infos) {
        if (info.value != value) continue;
        // A declaration that holds now wins; otherwise the first one listed is used.
        if (info.holds) return info.address;
        if (!first) first = &info;
    }
    return first ? first->address : 0;
}

// nth counts down over this member's writable declarations only; for example, nth 1 skips the
// first match and returns the second.
MMFieldInfo CMM_Base::WrittenField(const void* value, int nth) const {
    for (MMFieldInfo& info : DescribeDeclarations()) {
        if (info.value != value || !(info.flags & mm::Wr)) continue;
        if (nth-- == 0) return std::move(info);
    }
    MMFieldInfo none;
    none.kind = MMKind::Local;
    return none;
}

// Walks the Cmp fields of both objects in step. Different codecs, an unequal value or a different
// count of Cmp fields make the objects unequal.
bool CMM_Base::CompareFields(const CMM_Base& other) const {
    auto compared = [](const MMFields::Ref& r) { return (r.flags & mm::Cmp) != 0; };
    auto a = std::find_if(m_fields.begin(), m_fields.end(), compared);
    auto b = std::find_if(other.m_fields.begin(), other.m_fields.end(), compared);
    for (;;) {
        const bool aEnd = a == m_fields.end();
        const bool bEnd = b == other.m_fields.end();
        if (aEnd || bEnd) return aEnd && bEnd;
        if (a->ops != b->ops || !a->ops->equal(a->value, b->value)) return false;
        a = std::find_if(a + 1, m_fields.end(), compared);
        b = std::find_if(b + 1, other.m_fields.end(), compared);
    }
}

void CMM_Base::CopyFields(const CMM_Base& other) {
    if (&other == this) return;
    auto copied = [](const MMFields::Ref& r) { return (r.flags & mm::Cpy) != 0; };
    auto dst = std::find_if(m_fields.begin(), m_fields.end(), copied);
    auto src = std::find_if(other.m_fields.begin(), other.m_fields.end(), copied);
    while (dst != m_fields.end() && src != other.m_fields.end()) {
        // A pair with different codecs is skipped, yet both sides advance, so later pairs stay
        // aligned by position. Copying stops at the end of the shorter list.
        if (dst->ops == src->ops) dst->ops->assign(dst->value, src->value);
        dst = std::find_if(dst + 1, m_fields.end(), copied);
        src = std::find_if(src + 1, other.m_fields.end(), copied);
    }
    if (m_copiesIndex) m_index = other.m_index;
}

void CMM_Base::TakeAnswered(const CMM_Base& other) {
    if (&other == this) return;
    // Pairs every field by position, not only Cmp or Cpy ones. A valid flag is taken only where
    // both fields have one and share a codec.
    for (std::size_t i = 0; i < m_fields.size() && i < other.m_fields.size(); ++i) {
        const MMFields::Ref& mine = m_fields[i];
        const MMFields::Ref& theirs = other.m_fields[i];
        if (mine.valid && theirs.valid && mine.ops == theirs.ops) *mine.valid = *theirs.valid;
    }
}

void CMM_Base::MarkAnswered(const void* value) {
    // Every field at that value is marked, so a member declared more than once becomes valid in
    // all its declarations.
    for (const MMFields::Ref& field : m_fields)
        if (field.value == value && field.valid) *field.valid = true;
}

// --- single fields ------------------------------------------------------------------------------

bool CMM_Base::TransferBlock(TlvFrellIoMemMap* client, bool write, std::uint32_t address,
                             std::uint16_t length, void* data, bool* valid) {
    // A zero length still passes through FoldStatus, so it counts as a success and sets the valid
    // flag.
    if (length == 0) return FoldStatus(kMemMapSuccess, valid);
    if (!client) return FoldStatus(kMemMapCommunicationError, valid);  // no open transport
    return FoldStatus(write ? client->WriteBlock(address, length, data)
                            : client->ReadBlock(address, length, data),
                      valid);
}

bool CMM_Base::ReadField(TlvFrellIoMemMap* client, MMKind kind, std::uint32_t address,
                         std::uint16_t width, void* value, bool* valid, unsigned flags) {
    const std::uint16_t length = mm::ReadWidth(kind, width);
    FieldBytes bytes;
    if (!bytes.Make(length)) return FoldStatus(kMemMapOutOfMemory, valid);
    const bool stop = TransferBlock(client, false, address, length, bytes.data(), valid);
    // The bytes are decoded only when the request succeeded. A decode refusal clears valid but
    // keeps the returned stop, so the chain goes on.
    if (m_status == kMemMapSuccess && !mm::Decode(kind, flags, bytes.data(), width, value) && valid)
        *valid = false;
    return stop;
}

bool CMM_Base::WriteField(TlvFrellIoMemMap* client, MMKind kind, std::uint32_t address,
                          std::uint16_t width, const void* value, bool* valid) {
    const std::uint16_t length = mm::WriteWidth(kind, width);
    FieldBytes bytes;
    if (!bytes.Make(length)) return FoldStatus(kMemMapOutOfMemory, valid);
    mm::Encode(kind, value, width, bytes.data());
    return TransferBlock(client, true, address, length, bytes.data(), valid);
}
