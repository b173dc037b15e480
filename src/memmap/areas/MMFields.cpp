#include "memmap/areas/MMFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "memmap/areas/CMM_Base.h"
#include "memmap/areas/MMCodec.h"

// --- labels -------------------------------------------------------------------------------------

std::string MMLabel::Text() const {
    if (arg < 0 || text == nullptr) return text ? text : "";
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, text, arg);
    if (n < 0) return text;
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// --- the visitor --------------------------------------------------------------------------------

MMFields::MMFields(Mode mode, CMM_Base& area, TlvFrellIoMemMap* client)
    : mode_(mode), area_(area), client_(client) {}

MMFields& MMFields::When(bool cond) {
    when_ = cond ? 1 : 0;
    return *this;
}

MMFields& MMFields::SupportedIf(bool cond) {
    supported_ = cond ? 1 : 0;
    return *this;
}

void MMFields::Block(std::uint32_t address, std::uint16_t length) {
    const bool whenOk = when_ != 0;
    when_ = -1;
    supported_ = -1;
    if (mode_ != Mode::Read || stopped_ || !whenOk) return;
    blockActive_ = true;
    blockOk_ = false;
    blockAddress_ = address;
    try {
        block_.assign(length, 0);
    } catch (const std::bad_alloc&) {
        stopped_ = area_.FoldStatus(kMemMapOutOfMemory, nullptr);
        blockActive_ = false;
        return;
    }
    bool ok = false;
    stopped_ = area_.ReadField(client_, MMKind::Bytes, address, length, block_.data(), &ok);
    blockOk_ = ok;
    if (stopped_) blockActive_ = false;
}

void MMFields::EndBlock() {
    blockActive_ = false;
    blockOk_ = false;
    block_.clear();
}

void MMFields::Declare(const Decl& d) {
    const bool whenOk = when_ != 0;
    const bool supported = supported_ != 0;
    when_ = -1;
    supported_ = -1;

    switch (mode_) {
    case Mode::Read:
        if (d.kind == MMKind::Local || !(d.flags & mm::Rd) || !whenOk || stopped_) return;
        if (!supported) {
            area_.FoldResult(kMemMapNotSupported, d.valid);
            return;
        }
        if (!DecodeFromBlock(d)) {
            stopped_ =
                area_.ReadField(client_, d.kind, d.address, d.width, d.value, d.valid, d.flags);
        }
        if (observer_ && *observer_) {
            (*observer_)(MMReadLink{d.kind, d.address, d.width, d.flags, d.value,
                                    d.valid ? *d.valid : false});
        }
        return;
    case Mode::Write:
        if (d.kind == MMKind::Local || !(d.flags & mm::Wr) || !whenOk || stopped_) return;
        if (!supported) {
            area_.FoldResult(kMemMapNotSupported, d.valid);
            return;
        }
        stopped_ = area_.WriteField(client_, d.kind, d.writeAddress, d.width, d.value, d.valid);
        return;
    case Mode::Clear:
        if (!(d.flags & mm::Keep)) DoClear(d);
        if (refs_) refs_->push_back(Ref{d.value, d.ops, d.flags});
        return;
    case Mode::List:
        if (d.kind == MMKind::Local || (!whenOk && !everyDeclaration_)) return;
        infos_->push_back(MMFieldInfo{d.label.Text(), d.kind, d.address, d.writeAddress, d.width,
                                      d.flags, d.value, d.valid ? *d.valid : false});
        return;
    }
}

bool MMFields::DecodeFromBlock(const Decl& d) {
    if (!blockActive_) return false;
    const std::uint64_t first = blockAddress_;
    const std::uint64_t last = first + block_.size();
    const std::uint16_t width = mm::ReadWidth(d.kind, d.width);
    if (d.address < first || std::uint64_t{d.address} + width > last) return false;
    if (!blockOk_) return true;  // the block was not supported: the field keeps its default

    const bool available =
        mm::Decode(d.kind, d.flags, block_.data() + (d.address - blockAddress_), d.width, d.value);
    if (d.valid) *d.valid = available;
    return true;
}

void MMFields::DoClear(const Decl& d) {
    if (d.kind == MMKind::String) {
        static_cast<std::string*>(d.value)->assign(*static_cast<const std::string_view*>(d.def));
    } else if (d.kind == MMKind::Bytes || d.kind == MMKind::BytesReversed) {
        std::memcpy(d.value, d.def, d.width);
    } else {
        d.ops->assign(d.value, d.def);
    }
    if (d.valid) *d.valid = false;
}

// Typed declarations: each fills a Decl and hands it to Declare.

void MMFields::Long(std::uint32_t address, MMLabel label, MMValue<std::int32_t>& v,
                    unsigned flags, std::int32_t def) {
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
    Declare(Decl{MMKind::Protected, readAddress, writeAddress, 8, flags, &v.value, &v.valid,
                 &OpsOf<std::uint32_t>::ops, label, &def});
}
