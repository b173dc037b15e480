#pragma once
// The base of every memory-map area class: a typed mirror of one device memory-map area
// (point configuration, PID loops, events, communication features ...), read and written
// through an open TlvFrellIoMemMap that the caller owns.
//
// AN AREA IS DECLARED AS DATA. A derived class holds its device values as MMValue<T> members
// (the value in host form plus its valid flag) and lists them once, in the order of the area's
// read chain, in its Layout function (the declarations: MMFields.h). That one list drives Read,
// Write, Clear, Compare, Copy and the field listing of the panes; the base owns the loops, the
// single-field reads and writes and the folding of the request results; each field kind is
// converted by its codec (MMCodec.h).
//
//   class CMM_Email : public CMM_Base {
//   public:
//       static constexpr std::uint32_t kServerAddress = 0xF1300000;
//       static constexpr std::uint32_t kPortAddress = 0xF1300004;
//       MMValue<std::uint32_t> server;            // one member per device value
//       MMValue<std::int32_t> port;
//
//       CMM_Email() { Clear(); }                  // constructors end with Clear()
//       CMM_AREA_COPY(CMM_Email)                  // copy, assignment, Compare, Copy, == and !=
//
//   protected:
//       void Layout(MMFields& f) override {
//           f.Dword(kServerAddress, "Server IP Address", server, mm::Rw | mm::Ip4);
//           f.Long(kPortAddress, "Port Number", port, mm::Rw, 25);          // default 25
//       }
//   };
//
// That is the whole class: Read is Clear, ResetStatus and the reads in order; Write is
// ResetStatus and the writes; the result follows the folding rule below.
//
// Indexed areas pass their maximum index to the base and compute addresses from GetIndex():
//
//       CMM_CANModule() : CMM_Base(15) { Clear(); }
//       explicit CMM_CANModule(int index) : CMM_Base(15) { SetIndex(index); Clear(); }
//       void Layout(MMFields& f) override {
//           const std::uint32_t r = RecordAddress(kRecordBase, 44);   // base + 44 * index
//           f.Long(r + 0x00, "Port Number", portNumber, mm::Rw, 22500 + 2 * IndexOr(0));
//           ...
//
// Steps that are not fields (presence scans, unit-type probes, command words, values derived
// after the chain) go into the hooks OnReadStart / OnWriteStart (after Clear and ResetStatus,
// before the fields) and OnReadDone / OnWriteDone (after a chain that did not stop). Each returns
// true to stop the operation with the status word (Fail(code) sets it). An area that refuses an
// operation in some state (an index outside its table, a layout not yet probed) says so in
// MayAccess. An area whose Read does not fit at all overrides Read and still uses ReadFields /
// WriteFields and the single-field ReadField / WriteField.
//
// Rules: constructors end with Clear(). Layout declares the same fields in the same order
// whatever the object's state (a field that comes and goes is declared with When, not inside a
// C++ if), because Compare and Copy pair the fields of two objects by position (the fields as
// the last Clear declared them). Read and Write return -1 before any request when the instance
// index lies above the maximum index; a copy keeps the maximum index of its original.
//
// Result folding. Each request's result is folded: 1 marks the field valid; 0xE005 and 0xE007
// (address not supported) mark it invalid and the chain goes on; any other result stops the
// chain. The operation returns the stopping code, else 1 when every link worked, 0xE005 when no
// link worked because none was supported, -13 when some were.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "memmap/areas/MMFields.h"
#include "memmap/areas/MMValueText.h"
#include "memmap/client/DeviceErrorText.h"

class TlvFrellIoMemMap;

class CMM_Base {
public:
    virtual ~CMM_Base();
    // Areas copy through Copy (see CMM_AREA_COPY), never member by member.
    CMM_Base(const CMM_Base&) = delete;
    CMM_Base& operator=(const CMM_Base&) = delete;

    // --- instance ------------------------------------------------------------------------------
    std::int32_t GetIndex() const { return m_index; }
    // Stores the index unless it is above the maximum index (unsigned comparison; -1 as the
    // maximum accepts any index). 1 when stored, -1 when refused (the old index stays).
    int SetIndex(std::uint32_t index);
    std::int32_t GetMaxIndex() const { return m_maxIndex; }
    // True when the instance index lies above the maximum index (Read and Write return -1).
    bool IndexAboveMax() const {
        return static_cast<std::uint32_t>(m_index) > static_cast<std::uint32_t>(m_maxIndex);
    }

    // --- outcome of the last operation ---------------------------------------------------------
    std::int32_t GetStatus() const { return m_status; }
    bool NothingSucceeded() const { return m_nothingSucceeded; }
    bool NotSupported() const { return m_notSupported; }
    // Nothing-succeeded flag true, not-supported flag false; the status word stays.
    void ResetStatus();
    // Folds one result into the area: 1 sets *valid and counts as success; 0xE005/0xE007 clear
    // *valid and mark the area partly unsupported; anything else clears *valid and returns true
    // (stop). valid may be null.
    bool FoldResult(int result, bool* valid);
    // The same after storing the result in the status word.
    bool FoldStatus(int result, bool* valid) {
        m_status = result;
        return FoldResult(result, valid);
    }
    // 1, 0xE005 when nothing was supported, -13 when part was.
    int GetFinalResult() const;
    // After a Write that a request left unanswered (IsMemMapConnectionLoss): the labels of the
    // fields from that request on, which the device did not get; empty otherwise.
    const std::vector<std::string>& NotWritten() const { return m_notWritten; }
    // Takes status, both flags, instance index and maximum index.
    void CopyBaseState(const CMM_Base& other);

    // --- answered values -------------------------------------------------------------------------
    // An object whose values came from a read of the device (an Inspect pane's) writes back only
    // what that read got or the user gave: while the mark is set, Write leaves out every field
    // that Read reads and whose valid flag is false, so a word the device did not answer keeps
    // what the device holds instead of taking a default. Fields that are only written (commands,
    // texts built for the write) go as the area builds them. A copy starts without the mark.
    virtual void SetWritesAnsweredOnly(bool on) { m_writesAnsweredOnly = on; }
    bool WritesAnsweredOnly() const { return m_writesAnsweredOnly; }
    // The valid flags of other, an object of the same class, field by field (copies take the
    // values only).
    virtual void TakeAnswered(const CMM_Base& other);
    // Marks the field whose value lies at value (a member of this object) as valid: a value the
    // user gave, which Write then sends.
    virtual void MarkAnswered(const void* value);

    // --- standard operations, driven by Layout ---------------------------------------------------
    // MayAccess, index test (-1), Clear, ResetStatus, OnReadStart, the fields marked mm::Rd,
    // OnReadDone; the stopping code, else GetFinalResult.
    virtual int Read(TlvFrellIoMemMap* client);
    // MayAccess, index test (-1), ResetStatus, OnWriteStart, the fields marked mm::Wr,
    // OnWriteDone.
    virtual int Write(TlvFrellIoMemMap* client);
    // Every declared value to its default, every valid flag false (fields marked mm::Keep
    // excepted). The base state is not touched.
    void Clear();
    // The fields of the area with their addresses and current values, for the panes. Runs
    // Layout, whose declarations take the members by reference, hence not const.
    std::vector<MMFieldInfo> DescribeFields();
    // Every declaration of Layout, whatever its When decides in the present state; holds marks
    // the ones that hold now. One listing for a table that looks up many fields at once (the
    // rows of a page). Listing changes nothing, hence const.
    std::vector<MMFieldInfo> DescribeDeclarations() const;
    // The read address of the field that holds v (a member of this object) as Layout declares
    // it, so that a report or a send table names the field instead of spelling its address; 0
    // when Layout lists no such field. Listing changes nothing, hence const.
    template <class T>
    std::uint32_t AddressOf(const MMValue<T>& v) const {
        return FieldAddress(&v.value);
    }
    std::uint32_t FieldAddress(const void* value) const;
    // The address a row showing the member names: FieldAddress, else (a field that Layout
    // declares only in another state) the read address of its first declaration; 0 when Layout
    // declares no such field.
    std::uint32_t DeclaredAddress(const void* value) const;
    // The nth declaration (0 the first) that Write may send for the member whose value lies at
    // value, whatever its When condition says in the present state: how a table that fills the
    // field itself finds its address, kind and width. Kind Local with address 0 when Layout
    // declares no such field.
    MMFieldInfo WrittenField(const void* value, int nth = 0) const;

    // --- single fields ---------------------------------------------------------------------------
    // One field read or written on its own: one block request of the kind's width, converted by
    // the kind's codec (MMCodec.h); the result goes into the status word and through FoldResult,
    // whose stop is returned. width counts for the kinds of n bytes only; a width of 0 succeeds
    // without a request. A failed read leaves *value unchanged; with mm::MinusOneNa in flags a
    // quadlet of -1 reads as not valid.
    bool ReadField(TlvFrellIoMemMap* client, MMKind kind, std::uint32_t address,
                   std::uint16_t width, void* value, bool* valid, unsigned flags = 0);
    bool WriteField(TlvFrellIoMemMap* client, MMKind kind, std::uint32_t address,
                    std::uint16_t width, const void* value, bool* valid);
    // The same for a value of a fixed-width kind, taken from its type (kMMKindOf).
    template <class T>
        requires kMMHasKind<T>
    bool ReadField(TlvFrellIoMemMap* client, std::uint32_t address, T* value, bool* valid) {
        return ReadField(client, kMMKindOf<T>, address, 0, value, valid);
    }
    template <class T>
        requires kMMHasKind<T>
    bool WriteField(TlvFrellIoMemMap* client, std::uint32_t address, T value, bool* valid) {
        return WriteField(client, kMMKindOf<T>, address, 0, &value, valid);
    }

protected:
    // maxIndex -1 accepts any index (single-instance areas). copiesIndex: whether Copy takes the
    // other object's instance index.
    explicit CMM_Base(std::int32_t maxIndex = -1, bool copiesIndex = true);
    // The copy constructor's part of the base: the initial state, but the other object's table
    // size, so a copy can never address past its table.
    struct CopyLimitsTag {};
    static constexpr CopyLimitsTag kCopyLimits{};
    CMM_Base(const CMM_Base& other, CopyLimitsTag);

    // The fields of the area, in the order of its read chain (see the top of this file).
    virtual void Layout(MMFields& f) = 0;

    // Whether the area allows a Read or a Write in its present state: 1, else the code the
    // operation returns at once, before the index test and any request. Allows both by default.
    enum class Access { Read, Write };
    virtual int MayAccess(Access access) const;

    // Hooks of the standard Read and Write; each returns true to stop the operation with the
    // status word (use Fail to set it). The defaults do nothing.
    virtual bool OnReadStart(TlvFrellIoMemMap* client);
    virtual bool OnReadDone(TlvFrellIoMemMap* client);
    virtual bool OnWriteStart(TlvFrellIoMemMap* client);
    virtual bool OnWriteDone(TlvFrellIoMemMap* client);

    // The chains on their own, for areas that write Read or Write themselves. Each returns the
    // stop of the chain. The observer sees every read link after it was carried out.
    bool ReadFields(TlvFrellIoMemMap* client,
                    const std::function<void(const MMReadLink&)>* observer = nullptr);
    bool WriteFields(TlvFrellIoMemMap* client);

    // Field-wise Compare and Copy over the fields marked mm::Cmp / mm::Cpy. The other object
    // must be of the same class. CopyFields also takes the instance index when the class copies
    // it; neither touches valid flags or the maximum index.
    bool CompareFields(const CMM_Base& other) const;
    void CopyFields(const CMM_Base& other);

    void SetMaxIndex(std::int32_t maxIndex) { m_maxIndex = maxIndex; }
    // Sets the nothing-succeeded flag again, so that the reads made so far (presence scans,
    // scratch-pad bits) do not count as the area's success.
    void MarkNothingSucceeded() { m_nothingSucceeded = true; }
    // Stores a local failure in the status word; returns true (stop).
    bool Fail(int code) {
        m_status = code;
        return true;
    }
    // Stores a result in the status word without folding it (a probe whose result the area
    // reports but does not count).
    void SetStatus(int code) { m_status = code; }

    // base + stride * instance index: the record of this instance in a table at base. An index
    // above the maximum (e.g. -1 unset) gives record 0; Read and Write refuse such an index
    // before any request, so only Clear and the listing see that address.
    std::uint32_t RecordAddress(std::uint32_t base, std::uint32_t stride) const {
        return base + stride * static_cast<std::uint32_t>(IndexOr(0));
    }
    // The instance index, or fallback when the index is above the maximum (e.g. -1 unset).
    std::int32_t IndexOr(std::int32_t fallback) const { return IndexAboveMax() ? fallback : m_index; }

private:
    bool RunLayout(MMFields& f);
    // One block request; a length of 0 succeeds without one.
    bool TransferBlock(TlvFrellIoMemMap* client, bool write, std::uint32_t address,
                       std::uint16_t length, void* data, bool* valid);

    std::int32_t m_status = 1;
    bool m_nothingSucceeded = true;
    bool m_notSupported = false;
    std::vector<std::string> m_notWritten;
    friend class MMFields;
    std::int32_t m_index = -1;
    std::int32_t m_maxIndex = -1;
    bool m_copiesIndex = true;
    bool m_writesAnsweredOnly = false;
    // The fields as the last Clear declared them: what Compare and Copy pair by position.
    std::vector<MMFields::Ref> m_fields;
};

// The copy members of an area class X that follows the standard set: the copy constructor
// (Clear, then Copy; the copy keeps the other object's maximum index and starts with all valid
// flags false), operator= (Copy unless self; the base state stays), Compare, Copy and the
// comparison operators. A class whose Compare or Copy needs more than its mm::Cmp / mm::Cpy
// fields writes these members itself. CMM_AREA_COPY_FROM names the direct base of a class that
// stands on an intermediate area class; that class passes the tag on to CMM_Base:
//     Mid(const Mid& other, CMM_Base::CopyLimitsTag tag) : CMM_Base(other, tag) {}
#define CMM_AREA_COPY_FROM(X, Base)                                        \
    X(const X& other) : Base(other, CMM_Base::kCopyLimits) {               \
        Clear();                                                           \
        Copy(other);                                                       \
    }                                                                      \
    X& operator=(const X& other) {                                         \
        if (this != &other) Copy(other);                                   \
        return *this;                                                      \
    }                                                                      \
    bool Compare(const X& other) const { return CompareFields(other); }    \
    void Copy(const X& other) { CopyFields(other); }                       \
    bool operator==(const X& other) const { return Compare(other); }       \
    bool operator!=(const X& other) const { return !Compare(other); }
#define CMM_AREA_COPY(X) CMM_AREA_COPY_FROM(X, CMM_Base)

