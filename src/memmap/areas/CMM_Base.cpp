#include "memmap/areas/CMM_Base.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#include "memmap/client/BigEndian.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

constexpr int kNoClient = kMemMapCommunicationError;  // no open transport
constexpr int kBadLength = kMemMapCountOutOfRange;  // a width a block request cannot carry

// A zero-filled scratch buffer; false when memory cannot be had.
bool MakeBuffer(std::vector<std::uint8_t>& buffer, std::size_t length) {
    try {
        buffer.assign(length, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool LengthFits(int length) { return length >= 0 && length <= 0xFFFF; }

}  // namespace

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
    if (!MakeBuffer(block_, length)) {
        stopped_ = area_.Folded(mm::kOutOfMemory, nullptr);
        blockActive_ = false;
        return;
    }
    bool ok = false;
    stopped_ = area_.ReadFieldBlock(client_, address, block_.data(), length, &ok);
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
            area_.FoldResult(mm::kNotSupported, d.valid);
            return;
        }
        DoRead(d);
        if (observer_ && *observer_) {
            (*observer_)(MMReadLink{d.kind, d.address, d.width, d.flags, d.value,
                                    d.valid ? *d.valid : false});
        }
        return;
    case Mode::Write:
        if (d.kind == MMKind::Local || !(d.flags & mm::Wr) || !whenOk || stopped_) return;
        if (!supported) {
            area_.FoldResult(mm::kNotSupported, d.valid);
            return;
        }
        DoWrite(d);
        return;
    case Mode::Clear:
        if (!(d.flags & mm::Keep)) DoClear(d);
        return;
    case Mode::Collect:
        if (d.flags & collectFlag_) refs_.push_back(Ref{d.value, d.ops});
        return;
    case Mode::List:
        if (d.kind == MMKind::Local || !whenOk) return;
        infos_->push_back(MMFieldInfo{d.label.Text(), d.kind, d.address, d.writeAddress, d.width,
                                      d.flags, d.value, d.valid ? *d.valid : false});
        return;
    }
}

bool MMFields::DecodeFromBlock(const Decl& d) {
    if (!blockActive_) return false;
    const std::uint64_t first = blockAddress_;
    const std::uint64_t last = first + block_.size();
    const std::uint16_t width = d.kind == MMKind::Protected ? 4 : d.width;
    if (d.address < first || std::uint64_t{d.address} + width > last) return false;
    if (!blockOk_) return true;  // the block was not supported: the field keeps its default

    const std::uint8_t* p = block_.data() + (d.address - blockAddress_);
    switch (d.kind) {
    case MMKind::Long:
        *static_cast<std::int32_t*>(d.value) = static_cast<std::int32_t>(LoadBigEndian32(p));
        break;
    case MMKind::Dword:
    case MMKind::Protected:
        *static_cast<std::uint32_t*>(d.value) = LoadBigEndian32(p);
        break;
    case MMKind::Float:
        *static_cast<float*>(d.value) = UnpackBigEndianFloat(p, 0);
        break;
    case MMKind::Word:
        *static_cast<std::uint16_t*>(d.value) = LoadBigEndian16(p);
        break;
    case MMKind::Byte:
        *static_cast<std::uint8_t*>(d.value) = *p;
        break;
    case MMKind::Bool:
        BytesToBool(static_cast<bool*>(d.value), p, d.width);
        break;
    case MMKind::Int64:
        *static_cast<std::uint64_t*>(d.value) =
            (std::uint64_t{LoadBigEndian32(p)} << 32) | LoadBigEndian32(p + 4);
        break;
    case MMKind::String:
        *static_cast<std::string*>(d.value) = TextFromBytes(p, d.width);
        break;
    case MMKind::Bytes:
        std::memcpy(d.value, p, d.width);
        break;
    case MMKind::BytesReversed:
        CopyBytesReversed(d.value, p, d.width);
        break;
    case MMKind::Local:
        return false;
    }
    if (d.valid) *d.valid = true;
    if ((d.flags & mm::MinusOneNa) && (d.kind == MMKind::Long || d.kind == MMKind::Dword) &&
        LoadBigEndian32(p) == 0xFFFFFFFFu && d.valid) {
        *d.valid = false;
    }
    return true;
}

void MMFields::DoRead(const Decl& d) {
    if (DecodeFromBlock(d)) return;
    CMM_Base& a = area_;
    TlvFrellIoMemMap* c = client_;
    switch (d.kind) {
    case MMKind::Long:
        stopped_ = a.ReadFieldLong(c, d.address, static_cast<std::int32_t*>(d.value), d.valid);
        if (!stopped_ && (d.flags & mm::MinusOneNa) && *static_cast<std::int32_t*>(d.value) == -1)
            *d.valid = false;
        break;
    case MMKind::Dword:
    case MMKind::Protected:
        stopped_ = a.ReadFieldDword(c, d.address, static_cast<std::uint32_t*>(d.value), d.valid);
        if (!stopped_ && (d.flags & mm::MinusOneNa) &&
            *static_cast<std::uint32_t*>(d.value) == 0xFFFFFFFFu)
            *d.valid = false;
        break;
    case MMKind::Float:
        stopped_ = a.ReadFieldFloat(c, d.address, static_cast<float*>(d.value), d.valid);
        break;
    case MMKind::Word:
        stopped_ = a.ReadFieldWord(c, d.address, static_cast<std::uint16_t*>(d.value), d.valid);
        break;
    case MMKind::Byte:
        stopped_ = a.ReadFieldByte(c, d.address, static_cast<std::uint8_t*>(d.value), d.valid);
        break;
    case MMKind::Bool:
        stopped_ = a.ReadFieldBool(c, d.address, static_cast<bool*>(d.value), d.width, d.valid);
        break;
    case MMKind::Int64:
        stopped_ = a.ReadFieldInt64(c, d.address, static_cast<std::uint64_t*>(d.value), d.valid);
        break;
    case MMKind::String:
        stopped_ =
            a.ReadFieldString(c, d.address, static_cast<std::string*>(d.value), d.width, d.valid);
        break;
    case MMKind::Bytes:
        stopped_ = a.ReadFieldBlock(c, d.address, d.value, d.width, d.valid);
        break;
    case MMKind::BytesReversed:
        stopped_ = a.ReadFieldBlockReversed(c, d.address, d.value, d.width, d.valid);
        break;
    case MMKind::Local:
        break;
    }
}

void MMFields::DoWrite(const Decl& d) {
    CMM_Base& a = area_;
    TlvFrellIoMemMap* c = client_;
    const void* v = d.value;
    switch (d.kind) {
    case MMKind::Long:
        stopped_ = a.WriteFieldLong(c, d.writeAddress, *static_cast<const std::int32_t*>(v), d.valid);
        break;
    case MMKind::Dword:
        stopped_ =
            a.WriteFieldDword(c, d.writeAddress, *static_cast<const std::uint32_t*>(v), d.valid);
        break;
    case MMKind::Protected: {
        const std::uint32_t value = *static_cast<const std::uint32_t*>(v);
        stopped_ = a.WriteFieldInt64(c, d.writeAddress,
                                     (std::uint64_t{value} << 32) | std::uint32_t{~value}, d.valid);
        break;
    }
    case MMKind::Float:
        stopped_ = a.WriteFieldFloat(c, d.writeAddress, *static_cast<const float*>(v), d.valid);
        break;
    case MMKind::Word:
        stopped_ =
            a.WriteFieldWord(c, d.writeAddress, *static_cast<const std::uint16_t*>(v), d.valid);
        break;
    case MMKind::Byte:
        stopped_ = a.WriteFieldByte(c, d.writeAddress, *static_cast<const std::uint8_t*>(v), d.valid);
        break;
    case MMKind::Bool:
        stopped_ = a.WriteFieldBool(c, d.writeAddress, *static_cast<const bool*>(v), d.width, d.valid);
        break;
    case MMKind::Int64:
        stopped_ =
            a.WriteFieldInt64(c, d.writeAddress, *static_cast<const std::uint64_t*>(v), d.valid);
        break;
    case MMKind::String:
        stopped_ = a.WriteFieldString(c, d.writeAddress, *static_cast<const std::string*>(v),
                                      d.width, d.valid);
        break;
    case MMKind::Bytes:
        stopped_ = a.WriteFieldBlock(c, d.writeAddress, v, d.width, d.valid);
        break;
    case MMKind::BytesReversed:
        stopped_ = a.WriteFieldBlockReversed(c, d.writeAddress, v, d.width, d.valid);
        break;
    case MMKind::Local:
        break;
    }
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

// --- the base -----------------------------------------------------------------------------------

CMM_Base::CMM_Base(std::int32_t maxIndex, bool copiesIndex)
    : maxIndex_(maxIndex), copiesIndex_(copiesIndex) {}

CMM_Base::~CMM_Base() = default;

int CMM_Base::SetIndex(std::uint32_t index) {
    if (index > static_cast<std::uint32_t>(maxIndex_)) return mm::kIndexOutOfRange;
    index_ = static_cast<std::int32_t>(index);
    return 1;
}

void CMM_Base::ResetStatus() {
    nothingSucceeded_ = true;
    notSupported_ = false;
}

bool CMM_Base::FoldResult(int result, bool* valid) {
    if (result == 1) {
        if (valid) *valid = true;
        nothingSucceeded_ = false;
        return false;
    }
    if (valid) *valid = false;
    if (result == mm::kNotSupported || result == mm::kUndefinedError) {
        notSupported_ = true;
        return false;
    }
    return true;
}

int CMM_Base::GetFinalResult() const {
    if (!notSupported_) return 1;
    return nothingSucceeded_ ? mm::kNotSupported : mm::kPartlySupported;
}

void CMM_Base::CopyBaseState(const CMM_Base& other) {
    status_ = other.status_;
    nothingSucceeded_ = other.nothingSucceeded_;
    notSupported_ = other.notSupported_;
    index_ = other.index_;
    maxIndex_ = other.maxIndex_;
}

CMM_Base::CMM_Base(const CMM_Base& other, CopyLimitsTag)
    : maxIndex_(other.maxIndex_), copiesIndex_(other.copiesIndex_) {}

bool CMM_Base::RunLayout(MMFields& f) const {
    // Collect and List only look at the members; Layout takes them by reference for all modes.
    const_cast<CMM_Base*>(this)->Layout(f);
    return f.Stopped();
}

bool CMM_Base::OnReadStart(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnReadDone(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnWriteStart(TlvFrellIoMemMap*) { return false; }
bool CMM_Base::OnWriteDone(TlvFrellIoMemMap*) { return false; }

bool CMM_Base::ReadFields(TlvFrellIoMemMap* client,
                          const std::function<void(const MMReadLink&)>* observer) {
    MMFields f(MMFields::Mode::Read, *this, client);
    f.observer_ = observer;
    return RunLayout(f);
}

bool CMM_Base::WriteFields(TlvFrellIoMemMap* client) {
    MMFields f(MMFields::Mode::Write, *this, client);
    return RunLayout(f);
}

int CMM_Base::Read(TlvFrellIoMemMap* client) {
    if (IndexAboveMax()) return mm::kIndexOutOfRange;
    Clear();
    ResetStatus();
    if (OnReadStart(client)) return status_;
    if (ReadFields(client)) return status_;
    if (OnReadDone(client)) return status_;
    return GetFinalResult();
}

int CMM_Base::Write(TlvFrellIoMemMap* client) {
    if (IndexAboveMax()) return mm::kIndexOutOfRange;
    ResetStatus();
    if (OnWriteStart(client)) return status_;
    if (WriteFields(client)) return status_;
    if (OnWriteDone(client)) return status_;
    return GetFinalResult();
}

void CMM_Base::Clear() {
    MMFields f(MMFields::Mode::Clear, *this, nullptr);
    RunLayout(f);
}

std::vector<MMFieldInfo> CMM_Base::DescribeFields() const {
    std::vector<MMFieldInfo> infos;
    MMFields f(MMFields::Mode::List, const_cast<CMM_Base&>(*this), nullptr);
    f.infos_ = &infos;
    RunLayout(f);
    return infos;
}

bool CMM_Base::CompareFields(const CMM_Base& other) const {
    MMFields mine(MMFields::Mode::Collect, const_cast<CMM_Base&>(*this), nullptr);
    mine.collectFlag_ = mm::Cmp;
    RunLayout(mine);
    MMFields theirs(MMFields::Mode::Collect, const_cast<CMM_Base&>(other), nullptr);
    theirs.collectFlag_ = mm::Cmp;
    other.RunLayout(theirs);
    if (mine.refs_.size() != theirs.refs_.size()) return false;
    for (std::size_t i = 0; i < mine.refs_.size(); ++i) {
        const auto& a = mine.refs_[i];
        const auto& b = theirs.refs_[i];
        if (a.ops != b.ops || !a.ops->equal(a.value, b.value)) return false;
    }
    return true;
}

void CMM_Base::CopyFields(const CMM_Base& other) {
    if (&other == this) return;
    MMFields mine(MMFields::Mode::Collect, *this, nullptr);
    mine.collectFlag_ = mm::Cpy;
    RunLayout(mine);
    MMFields theirs(MMFields::Mode::Collect, const_cast<CMM_Base&>(other), nullptr);
    theirs.collectFlag_ = mm::Cpy;
    other.RunLayout(theirs);
    const std::size_t n = std::min(mine.refs_.size(), theirs.refs_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& dst = mine.refs_[i];
        const auto& src = theirs.refs_[i];
        if (dst.ops == src.ops) dst.ops->assign(dst.value, src.value);
    }
    if (copiesIndex_) index_ = other.index_;
}

// --- typed field accessors -----------------------------------------------------------------------

bool CMM_Base::ReadFieldBlock(TlvFrellIoMemMap* client, std::uint32_t address, void* data,
                              int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    if (length == 0) return Folded(1, valid);
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->ReadBlock(address, static_cast<std::uint16_t>(length), data), valid);
}

bool CMM_Base::WriteFieldBlock(TlvFrellIoMemMap* client, std::uint32_t address, const void* data,
                               int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    if (length == 0) return Folded(1, valid);
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->WriteBlock(address, static_cast<std::uint16_t>(length), data), valid);
}

bool CMM_Base::ReadFieldBlockReversed(TlvFrellIoMemMap* client, std::uint32_t address,
                                      void* data, int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    const bool stop = ReadFieldBlock(client, address, buffer.data(), length, valid);
    if (status_ == 1) CopyBytesReversed(data, buffer.data(), static_cast<unsigned>(length));
    return stop;
}

bool CMM_Base::WriteFieldBlockReversed(TlvFrellIoMemMap* client, std::uint32_t address,
                                       const void* data, int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    CopyBytesReversed(buffer.data(), data, static_cast<unsigned>(length));
    return WriteFieldBlock(client, address, buffer.data(), length, valid);
}

bool CMM_Base::ReadFieldLong(TlvFrellIoMemMap* client, std::uint32_t address, std::int32_t* value,
                             bool* valid) {
    std::uint32_t raw = 0;
    const bool stop = ReadFieldDword(client, address, &raw, valid);
    if (status_ == 1) *value = static_cast<std::int32_t>(raw);
    return stop;
}

bool CMM_Base::WriteFieldLong(TlvFrellIoMemMap* client, std::uint32_t address, std::int32_t value,
                              bool* valid) {
    return WriteFieldDword(client, address, static_cast<std::uint32_t>(value), valid);
}

bool CMM_Base::ReadFieldDword(TlvFrellIoMemMap* client, std::uint32_t address,
                              std::uint32_t* value, bool* valid) {
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->ReadQuadlet(address, value), valid);
}

bool CMM_Base::WriteFieldDword(TlvFrellIoMemMap* client, std::uint32_t address,
                               std::uint32_t value, bool* valid) {
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->WriteQuadlet(address, value), valid);
}

bool CMM_Base::ReadFieldFloat(TlvFrellIoMemMap* client, std::uint32_t address, float* value,
                              bool* valid) {
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->ReadFloat(address, value), valid);
}

bool CMM_Base::WriteFieldFloat(TlvFrellIoMemMap* client, std::uint32_t address, float value,
                               bool* valid) {
    if (!client) return Folded(kNoClient, valid);
    return Folded(client->WriteFloat(address, value), valid);
}

bool CMM_Base::ReadFieldWord(TlvFrellIoMemMap* client, std::uint32_t address,
                             std::uint16_t* value, bool* valid) {
    std::uint8_t bytes[2] = {};
    const bool stop = ReadFieldBlock(client, address, bytes, 2, valid);
    if (status_ == 1) *value = LoadBigEndian16(bytes);
    return stop;
}

bool CMM_Base::WriteFieldWord(TlvFrellIoMemMap* client, std::uint32_t address,
                              std::uint16_t value, bool* valid) {
    std::uint8_t bytes[2];
    StoreBigEndian16(bytes, value);
    return WriteFieldBlock(client, address, bytes, 2, valid);
}

bool CMM_Base::ReadFieldByte(TlvFrellIoMemMap* client, std::uint32_t address, std::uint8_t* value,
                             bool* valid) {
    return ReadFieldBlock(client, address, value, 1, valid);
}

bool CMM_Base::WriteFieldByte(TlvFrellIoMemMap* client, std::uint32_t address, std::uint8_t value,
                              bool* valid) {
    return WriteFieldBlock(client, address, &value, 1, valid);
}

bool CMM_Base::ReadFieldBool(TlvFrellIoMemMap* client, std::uint32_t address, bool* value,
                             int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    const bool stop = ReadFieldBlock(client, address, buffer.data(), length, valid);
    if (status_ == 1) BytesToBool(value, buffer.data(), static_cast<unsigned>(length));
    return stop;
}

bool CMM_Base::WriteFieldBool(TlvFrellIoMemMap* client, std::uint32_t address, bool value,
                              int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    FillBoolBytes(buffer.data(), value, static_cast<unsigned>(length));
    return WriteFieldBlock(client, address, buffer.data(), length, valid);
}

bool CMM_Base::ReadFieldInt64(TlvFrellIoMemMap* client, std::uint32_t address,
                              std::uint64_t* value, bool* valid) {
    std::uint8_t bytes[8] = {};
    const bool stop = ReadFieldBlock(client, address, bytes, 8, valid);
    if (status_ == 1) *value = (std::uint64_t{LoadBigEndian32(bytes)} << 32) | LoadBigEndian32(bytes + 4);
    return stop;
}

bool CMM_Base::WriteFieldInt64(TlvFrellIoMemMap* client, std::uint32_t address,
                               std::uint64_t value, bool* valid) {
    std::uint8_t bytes[8];
    StoreBigEndian32(bytes, static_cast<std::uint32_t>(value >> 32));
    StoreBigEndian32(bytes + 4, static_cast<std::uint32_t>(value));
    return WriteFieldBlock(client, address, bytes, 8, valid);
}

bool CMM_Base::ReadFieldString(TlvFrellIoMemMap* client, std::uint32_t address,
                               std::string* value, int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    const bool stop = ReadFieldBlock(client, address, buffer.data(), length, valid);
    if (status_ == 1) *value = TextFromBytes(buffer.data(), static_cast<unsigned>(length));
    return stop;
}

bool CMM_Base::WriteFieldString(TlvFrellIoMemMap* client, std::uint32_t address,
                                std::string_view value, int length, bool* valid) {
    if (!LengthFits(length)) return Folded(kBadLength, valid);
    std::vector<std::uint8_t> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(length))) return Folded(mm::kOutOfMemory, valid);
    CopyTextZeroPadded(buffer.data(), value, static_cast<unsigned>(length));
    return WriteFieldBlock(client, address, buffer.data(), length, valid);
}

bool CMM_Base::WriteCommitFlag(TlvFrellIoMemMap* client, std::uint32_t value, bool* valid) {
    return WriteFieldDword(client, kCommitFlagAddress, value, valid);
}

// --- shared byte-order and value functions ---------------------------------------------------------

bool IsNaN(float value) {
    return (std::bit_cast<std::uint32_t>(value) & 0x7F800000u) == 0x7F800000u;
}

void CopyBytesReversed(void* dst, const void* src, unsigned length) {
    auto* d = static_cast<std::uint8_t*>(dst);
    const auto* s = static_cast<const std::uint8_t*>(src);
    for (unsigned i = 0; i < length; ++i) d[i] = s[length - 1 - i];
}

void BytesToBool(bool* dst, const std::uint8_t* src, unsigned length) {
    bool any = false;
    for (unsigned i = length; i > 0; --i) {
        if (src[i - 1] != 0) {
            any = true;
            break;
        }
    }
    *dst = any;
}

void FillBoolBytes(std::uint8_t* dst, bool value, unsigned length) {
    if (length == 0) return;
    std::memset(dst, 0, length - 1);
    dst[length - 1] = value ? 1 : 0;
}

void CopyTextZeroPadded(std::uint8_t* dst, std::string_view text, unsigned length) {
    std::memset(dst, 0, length);
    std::memcpy(dst, text.data(), std::min<std::size_t>(text.size(), length));
}

std::string TextFromBytes(const std::uint8_t* src, unsigned length) {
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(src, 0, length));
    const std::size_t n = end ? static_cast<std::size_t>(end - src) : length;
    return std::string(reinterpret_cast<const char*>(src), n);
}

std::string UnknownCodeText(std::int32_t code) { return "<" + std::to_string(code) + ">"; }

// --- unit-type probes ----------------------------------------------------------------------------------

namespace {

template <std::size_t N>
bool InSet(const std::uint32_t (&set)[N], std::uint32_t code) {
    return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

constexpr std::uint32_t kControlEngineTypes[] = {78,  82,  86,  90,  102, 104, 106, 108, 110, 120,
                                                 122, 124, 127, 138, 140, 146, 147, 401, 403};
constexpr std::uint32_t kShortPppStateTypes[] = {151, 152, 155, 156, 157, 158, 159};
constexpr std::uint32_t kNewerFamilyTypes[] = {0x101, 0x103, 0x107, 0x108, 0x10A};
constexpr std::uint32_t kUnitTypeSetC[] = {78,  92,  102, 104, 106, 108, 110,
                                           112, 114, 116, 118, 120, 122, 124};
constexpr std::uint32_t kUnitTypeSetD[] = {127, 138, 140, 146, 147, 403};
constexpr std::uint32_t kPppStatusFlagTypes[] = {78,  102, 104, 106, 108, 110, 120, 122,
                                                 124, 127, 138, 140, 146, 147, 151, 152,
                                                 155, 156, 157, 158, 159, 403};

int ProbeUnitType(TlvFrellIoMemMap* client, bool* inSet, bool (*predicate)(std::uint32_t)) {
    if (!client) return kNoClient;
    std::uint32_t type = 0;
    const int result = client->ReadQuadlet(kUnitTypeAddress, &type);
    if (result == 1 && inSet) *inSet = predicate(type);
    return result;
}

int ProbeQuadlet(TlvFrellIoMemMap* client, std::uint32_t address, bool* present) {
    if (present) *present = false;
    if (!client) return kNoClient;
    std::uint32_t value = 0;
    const int result = client->ReadQuadlet(address, &value);
    if (result == 1 && present) *present = true;
    return result;
}

}  // namespace

bool IsControlEngineUnitType(std::uint32_t t) { return InSet(kControlEngineTypes, t); }
bool UsesShortPppStatesUnitType(std::uint32_t t) { return InSet(kShortPppStateTypes, t); }
bool IsNewerFamilyUnitType(std::uint32_t t) { return InSet(kNewerFamilyTypes, t); }
bool IsUnitTypeSetC(std::uint32_t t) { return InSet(kUnitTypeSetC, t); }
bool IsUnitTypeSetD(std::uint32_t t) { return InSet(kUnitTypeSetD, t); }
bool IsPppStatusFlagUnitType(std::uint32_t t) { return InSet(kPppStatusFlagTypes, t); }

int ReadIsControlEngineUnit(TlvFrellIoMemMap* c, bool* s) {
    return ProbeUnitType(c, s, &IsControlEngineUnitType);
}
int ReadUsesShortPppStates(TlvFrellIoMemMap* c, bool* s) {
    return ProbeUnitType(c, s, &UsesShortPppStatesUnitType);
}
int ReadIsNewerFamilyUnit(TlvFrellIoMemMap* c, bool* s) {
    return ProbeUnitType(c, s, &IsNewerFamilyUnitType);
}
int ReadIsUnitTypeSetC(TlvFrellIoMemMap* c, bool* s) { return ProbeUnitType(c, s, &IsUnitTypeSetC); }
int ReadIsUnitTypeSetD(TlvFrellIoMemMap* c, bool* s) { return ProbeUnitType(c, s, &IsUnitTypeSetD); }
int ReadIsPppStatusFlagUnit(TlvFrellIoMemMap* c, bool* s) {
    return ProbeUnitType(c, s, &IsPppStatusFlagUnitType);
}

int ProbeQuadletF1001000(TlvFrellIoMemMap* c, bool* present) {
    return ProbeQuadlet(c, 0xF1001000, present);
}
int ProbeQuadletF0100000(TlvFrellIoMemMap* c, bool* present) {
    return ProbeQuadlet(c, 0xF0100000, present);
}
