/*
 * Carries out each field declaration of an area's Layout at the moment it is visited, by the
 * visitor's mode. Read takes a field from an active block or sends a single-field read through the
 * area. Write sends it through the area, Clear restores its default, and List records an
 * MMFieldInfo. When and SupportedIf leave a one-shot condition that the next Block or Declare
 * consumes and resets to -1. Once a read or write link returns stop, m_stopped stays set and later
 * links send nothing. The typed declaration methods only pack their arguments into a Decl.
 */
#include "memmap/areas/MMFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "memmap/areas/CMM_Base.h"
#include "memmap/areas/MMCodec.h"

// --- labels -------------------------------------------------------------------------------------

std::string MMLabel::Text() const {
    // With no argument, or with a null text, no formatting is done; a null text yields an empty
    // string.
    if (arg < 0 || text == nullptr) return text ? text : "";
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, text, arg);
    // On a formatting error the raw format text is returned.
    if (n < 0) return text;
    // snprintf returns the full length it wanted, so longer output is cut to the buffer: a
    // 300-character result keeps min(300, 255) = 255 characters.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// --- the visitor --------------------------------------------------------------------------------

MMFields::MMFields(Mode mode, CMM_Base& area, TlvFrellIoMemMap* client)
    : m_mode(mode), m_area(area), m_client(client) {}

// Holds the condition for the next declaration only; Declare or Block reads it and resets it to
// -1, so it never carries over to later fields.
MMFields& MMFields::When(bool cond) {
    m_when = cond ? 1 : 0;
    return *this;
}

MMFields& MMFields::SupportedIf(bool cond) {
    m_supported = cond ? 1 : 0;
    return *this;
}

// Pending conditions are consumed here in every mode, so a When or SupportedIf placed before Block
// applies to the block and not to its first field.
void MMFields::Block(std::uint32_t address, std::uint16_t length) {
    const bool whenOk = m_when != 0;
    m_when = -1;
    m_supported = -1;
    if (m_mode != Mode::Read || m_stopped || !whenOk) return;
    m_blockActive = true;
    m_blockOk = false;
    m_blockAddress = address;
    try {
        m_block.assign(length, 0);
    } catch (const std::bad_alloc&) {
        // Allocation failure folds out-of-memory into the area's status, and FoldStatus decides
        // whether the chain stops; with no active block the fields are then read one by one.
        m_stopped = m_area.FoldStatus(kMemMapOutOfMemory, nullptr);
        m_blockActive = false;
        return;
    }
    bool ok = false;
    // Folded like any field read: ok false leaves m_blockOk false, so the fields inside keep their
    // values without requests.
    m_stopped = m_area.ReadField(m_client, MMKind::Bytes, address, length, m_block.data(), &ok);
    m_blockOk = ok;
    if (m_stopped) m_blockActive = false;
}

// Fields declared after this go back to single reads.
void MMFields::EndBlock() {
    m_blockActive = false;
    m_blockOk = false;
    m_block.clear();
}

void MMFields::Declare(const Decl& d) {
    // Both conditions are read and reset before the mode switch, so they bind exactly this
    // declaration; Clear ignores them.
    const bool whenOk = m_when != 0;
    const bool supported = m_supported != 0;
    m_when = -1;
    m_supported = -1;

    switch (m_mode) {
    case Mode::Read:
        // Skipped links send nothing and leave the valid flag untouched.
        if (d.kind == MMKind::Local || !(d.flags & mm::Rd) || !whenOk || m_stopped) return;
        if (!supported) {
            m_area.FoldResult(kMemMapNotSupported, d.valid);
            return;
        }
        // A field lying wholly inside the active block is settled by it; otherwise it is read
        // alone and ReadField's result decides whether the chain stops.
        if (!DecodeFromBlock(d)) {
            m_stopped =
                m_area.ReadField(m_client, d.kind, d.address, d.width, d.value, d.valid, d.flags);
        }
        // The observer also sees the link that just stopped the chain, with its valid flag as the
        // read left it.
        if (m_observer && *m_observer) {
            (*m_observer)(MMReadLink{d.kind, d.address, d.width, d.flags, d.value,
                                    d.valid ? *d.valid : false});
        }
        return;
    case Mode::Write:
        if (d.kind == MMKind::Local || !(d.flags & mm::Wr) || !whenOk) return;
        if (m_stopped) {
            // The rest of a chain the device stopped answering: named as not written.
            if (!m_area.m_notWritten.empty()) m_area.m_notWritten.push_back(d.label.Text());
            return;
        }
        // A value the last read did not get (and nobody gave) is left as the device holds it.
        if (m_area.WritesAnsweredOnly() && (d.flags & mm::Rd) && d.valid && !*d.valid) return;
        if (!supported) {
            m_area.FoldResult(kMemMapNotSupported, d.valid);
            return;
        }
        // writeAddress equals address for every kind but Protected.
        m_stopped = m_area.WriteField(m_client, d.kind, d.writeAddress, d.width, d.value, d.valid);
        if (m_stopped && IsMemMapConnectionLoss(m_area.GetStatus())) m_area.m_notWritten.push_back(d.label.Text());
        return;
    case Mode::Clear:
        // A Ref is recorded even for Keep and Local fields, so m_refs pairs every declaration in
        // order with the same one of another object.
        if (!(d.flags & mm::Keep)) DoClear(d);
        if (m_refs) m_refs->push_back(Ref{d.value, d.ops, d.flags, d.valid});
        return;
    case Mode::List:
        // With m_everyDeclaration, a field whose When is false is still listed, with holds false.
        if (d.kind == MMKind::Local || (!whenOk && !m_everyDeclaration)) return;
        m_infos->push_back(MMFieldInfo{d.label.Text(), d.kind, d.address, d.writeAddress, d.width,
                                      d.flags, d.value, d.valid ? *d.valid : false, whenOk});
        return;
    }
}

// False sends Declare to a single read; true means the block settled the field.
bool MMFields::DecodeFromBlock(const Decl& d) {
    if (!m_blockActive) return false;
    const std::uint64_t first = m_blockAddress;
    const std::uint64_t last = first + m_block.size();
    const std::uint16_t width = mm::ReadWidth(d.kind, d.width);
    // The sum is taken in 64 bits so it cannot wrap. A block at 0x1000 of 16 bytes covers up to
    // 0x1010: a Long at 0x100C fits, one at 0x100E is read alone.
    if (d.address < first || std::uint64_t{d.address} + width > last) return false;
    if (!m_blockOk) return true;  // the block was not supported: the field keeps its default

    // The offset is taken from the block start; Decode gets the declared width.
    const bool available =
        mm::Decode(d.kind, d.flags, m_block.data() + (d.address - m_blockAddress), d.width, d.value);
    if (d.valid) *d.valid = available;
    return true;
}

void MMFields::DoClear(const Decl& d) {
    // String defaults arrive as a std::string_view, which ops->assign (typed std::string) cannot
    // take.
    if (d.kind == MMKind::String) {
        static_cast<std::string*>(d.value)->assign(*static_cast<const std::string_view*>(d.def));
    } else if (d.kind == MMKind::Bytes || d.kind == MMKind::BytesReversed) {
        std::memcpy(d.value, d.def, d.width);
    } else {
        d.ops->assign(d.value, d.def);
    }
    // Clear leaves the valid flag false; a Local without an MMValue has none.
    if (d.valid) *d.valid = false;
}

// Typed declarations: each fills a Decl and hands it to Declare.

void MMFields::Long(std::uint32_t address, MMLabel label, MMValue<std::int32_t>& v,
                    unsigned flags, std::int32_t def) {
    // def points at this parameter and lives only through Declare, which uses it at once in Clear.
    Declare(Decl{MMKind::Long, address, address, 4, flags, &v.value, &v.valid,
                 &OpsOf<std::int32_t>::ops, label, &def});
}

void MMFields::Dword(std::uint32_t address, MMLabel label, MMValue<std::uint32_t>& v,
                     unsigned flags, std::uint32_t def) {
    Declare(Decl{MMKind::Dword, address, address, 4, flags, &v.value, &v.valid,
                 &OpsOf<std::uint32_t>::ops, label, &def});
}

void MMFields::Float(std::uint32_t address, MMLabel label, MMValue<float>& v, unsigned flags,
                     float def) {
    Declare(Decl{MMKind::Float, address, address, 4, flags, &v.value, &v.valid,
                 &OpsOf<float>::ops, label, &def});
}

void MMFields::Word(std::uint32_t address, MMLabel label, MMValue<std::uint16_t>& v,
                    unsigned flags, std::uint16_t def) {
    Declare(Decl{MMKind::Word, address, address, 2, flags, &v.value, &v.valid,
                 &OpsOf<std::uint16_t>::ops, label, &def});
}

void MMFields::Byte(std::uint32_t address, MMLabel label, MMValue<std::uint8_t>& v,
                    unsigned flags, std::uint8_t def) {
    Declare(Decl{MMKind::Byte, address, address, 1, flags, &v.value, &v.valid,
                 &OpsOf<std::uint8_t>::ops, label, &def});
}

// The caller gives the width; every byte counts when Bool is decoded.
void MMFields::Bool(std::uint32_t address, std::uint16_t width, MMLabel label, MMValue<bool>& v,
                    unsigned flags, bool def) {
    Declare(Decl{MMKind::Bool, address, address, width, flags, &v.value, &v.valid,
                 &OpsOf<bool>::ops, label, &def});
}

void MMFields::Int64(std::uint32_t address, MMLabel label, MMValue<std::uint64_t>& v,
                     unsigned flags, std::uint64_t def) {
    Declare(Decl{MMKind::Int64, address, address, 8, flags, &v.value, &v.valid,
                 &OpsOf<std::uint64_t>::ops, label, &def});
}

void MMFields::String(std::uint32_t address, std::uint16_t width, MMLabel label,
                      MMValue<std::string>& v, unsigned flags, std::string_view def) {
    Declare(Decl{MMKind::String, address, address, width, flags, &v.value, &v.valid,
                 &OpsOf<std::string>::ops, label, &def});
}

void MMFields::Protected(std::uint32_t readAddress, std::uint32_t writeAddress, MMLabel label,
                         MMValue<std::uint32_t>& v, unsigned flags, std::uint32_t def) {
    // Width 8 is the written form; the block fit check uses mm::ReadWidth, which is the 4-byte
    // quadlet.
    Declare(Decl{MMKind::Protected, readAddress, writeAddress, 8, flags, &v.value, &v.valid,
                 &OpsOf<std::uint32_t>::ops, label, &def});
}
