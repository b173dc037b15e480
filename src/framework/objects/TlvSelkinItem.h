#pragma once
// A configurable item of the data model: a framework object with a description, a type mask,
// a security level, reference counting per referrer and its own clone.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "framework/objects/TlvSelkinObject.h"
#include "framework/objects/TlvSelkinObjectList.h"
#include "framework/objects/TlvTypeMask.h"

class TlvReportDocument;

// One watchable attribute of an item: a mask bit and the string resource number of its text.
struct TlvWatchAttribute {
    std::uint32_t mask;
    int textId;
};

class TlvSelkinItem : public TlvSelkinObject {
    TLV_DECLARE_CLASS(TlvSelkinItem)

public:
    // The packed record up to the end of the item part (the variables append from here).
    static constexpr std::size_t kRecordItemSize = 212;
    static constexpr std::size_t kRecordDescriptionField = 128;
    static constexpr int kRecordDescriptionMax = 127;
    // Longest name MakeUniqueName gives.
    static constexpr int kMaxNameLength = 50;

    // mode != 0: references are counted per referrer. The archive creates items with mode 1.
    explicit TlvSelkinItem(int mode = 1, const TlvAppContext* context = nullptr);
    // Deep copy of the referrer entries.
    TlvSelkinItem(const TlvSelkinItem& other);
    // From a packed record: the object part, description, mask words, security level, mode.
    TlvSelkinItem(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvSelkinItem& operator=(const TlvSelkinItem& other);
    ~TlvSelkinItem() override;

    const TlvTalvaneString& GetDescription() const noexcept { return m_description; }
    void SetDescription(const TlvTalvaneString& description) { m_description = description; }
    const TlvTypeMask& GetTypeMask() const noexcept { return m_typeMask; }
    void SetTypeMask(const TlvTypeMask& mask) noexcept { m_typeMask = mask; }
    std::uint8_t GetSecurity() const noexcept { return m_security; }
    TlvSelkinItem& SetSecurity(std::uint8_t level) noexcept {
        m_security = level;
        return *this;
    }
    int GetMode() const noexcept { return m_mode; }
    TlvSelkinItem& SetMode(int mode) noexcept {
        m_mode = mode;
        return *this;
    }
    int GetParameter() const noexcept { return m_parameter; }
    // 1 when set; 0 (unchanged) when -1 is given to an item of mode 0.
    int SetParameter(int parameter) noexcept;

    // The referrer entries: one plain object per referrer, id = referrer id, count = references.
    const TlvSelkinObjectList<TlvSelkinObject>& GetReferrers() const noexcept;

    // Deletes every referrer entry and sets the own count to 0.
    void ResetReferences();
    // The name with a numeric suffix that is free (ignoring case) in the item list of this
    // item's mask, at most 50 characters; empty when no such name can be made.
    TlvTalvaneString MakeUniqueName() const;

    // --- the item's own virtual operations
    // Controller download text; the base writes nothing.
    virtual int WriteDownload(std::ostream& out, int pass);
    virtual int ReservedQuery();
    // clear: forgets the cross-reference entries; otherwise writes the item's line.
    virtual int WriteCrossReference(TlvReportDocument* report, bool clear);
    // Asked by the tree when it opens the item's node; the answer is not used.
    virtual int ReservedStateQuery();
    // Both return the total reference count.
    virtual int RemoveReference(int referrerId);
    virtual int AddReference(int referrerId);
    // The item clone: a heap copy of the item's own class. Every item class overrides it.
    virtual std::unique_ptr<TlvSelkinItem> CloneItem() const;
    // Own reference count plus the counts of all referrer entries.
    virtual int GetTotalReferenceCount() const;
    // Takes over every value of another item of exactly this item's class (the in-place update
    // of a stored item): 1 when copied; 0, nothing changed, when the other item is of another
    // class or this class is not updated in place (the base).
    virtual int AssignFrom(const TlvSelkinItem& other);
    // Appends the item's watchable attributes; returns how many.
    virtual int GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes);
    virtual void ReservedNotify(int argument);

    // Schema 4: description, security, mode, type mask (class record + words), parameter,
    // then a class record of TlvSelkinObject and the object part.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

    // Helpers for derived classes: their base part after their own fields.
    void SerializeItemPart(TlvArchive& ar);

protected:
    // AssignFrom of a class T: its own assignment when the other item is exactly a T.
    template <typename T>
    static int AssignIfSameClass(T& self, const TlvSelkinItem& other) {
        if (typeid(other) != typeid(self)) return 0;
        self = static_cast<const T&>(other);
        return 1;
    }

private:
    // Deep copies of the other item's referrer entries (none kept when it has none).
    void CopyReferrersOf(const TlvSelkinItem& other);

    // The referrer entries; made with the first one: most items of a large database never
    // get one, and an empty list is a good part of an item's size.
    std::unique_ptr<TlvSelkinObjectList<TlvSelkinObject>> m_referrers;
    TlvTalvaneString m_description;
    TlvTypeMask m_typeMask;
    std::int32_t m_mode = 1;
    std::int32_t m_parameter = -1;
    // Last: the small fields of the item kinds fill the bytes after it.
    std::uint8_t m_security = 0;
};
