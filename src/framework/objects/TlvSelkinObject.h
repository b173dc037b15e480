#pragma once
// Root of the data model: a named, numbered, reference-counted object that the archive can
// store and that the typed lists keep, sort and search.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <boost/intrusive/list_hook.hpp>
#include <boost/intrusive/set_hook.hpp>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

struct TlvAppContext;
class TlvObjectListBase;

// The tree node that shows an object (opaque to the core; null when not shown).
using TlvTreeItem = void*;

class TlvSelkinObject : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvSelkinObject)

public:
    // Size of the object part of the packed record: name char[51], id, reference count.
    static constexpr std::size_t kRecordObjectSize = 59;
    static constexpr std::size_t kRecordNameField = 51;
    static constexpr int kRecordNameMax = 50;

    TlvSelkinObject() = default;
    explicit TlvSelkinObject(const TlvAppContext* context) : m_context(context) {}
    // Copies name, id, reference count, tree item and context.
    TlvSelkinObject(const TlvSelkinObject& other);
    // From a packed record: name (at most 50 bytes, terminator optional), id and reference
    // count; tree item null. A record shorter than the object part gives the defaults.
    TlvSelkinObject(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvSelkinObject& operator=(const TlvSelkinObject& other);
    ~TlvSelkinObject() override;

    int GetId() const noexcept { return m_id; }
    TlvSelkinObject& SetId(int id);
    const TlvTalvaneString& GetName() const noexcept { return m_name; }
    void SetName(const TlvTalvaneString& name);
    TlvTreeItem GetTreeItem() const noexcept { return m_treeItem; }
    TlvSelkinObject& SetTreeItem(TlvTreeItem item) noexcept {
        m_treeItem = item;
        return *this;
    }
    const TlvAppContext* GetContext() const noexcept { return m_context; }
    void SetContext(const TlvAppContext* context) override { m_context = context; }

    // Copies name, id, reference count, tree item and context.
    virtual TlvSelkinObject& CopyFrom(const TlvSelkinObject& other);
    virtual int DecrementReferenceCount();
    // The object clone: a plain framework object with this object's fields, whatever the
    // object's own class (items have their own clone, TlvSelkinItem::CloneItem).
    virtual std::unique_ptr<TlvSelkinObject> Clone() const;
    virtual int GetReferenceCount() const;
    virtual int IncrementReferenceCount();
    virtual TlvSelkinObject& SetReferenceCount(int count);
    // Writes the object part of the packed record; does nothing when the record is too short.
    // Bytes of the name field after the terminator are left as they were.
    virtual void ExportRecord(std::span<std::uint8_t> record) const;

    // Schema 2: name, id, reference count. The tree item and the context are never stored.
    void Serialize(TlvArchive& ar) override;

private:
    friend class TlvObjectListBase;

    TlvTalvaneString m_name;
    std::int32_t m_id = -1;
    std::int32_t m_referenceCount = 0;
    TlvTreeItem m_treeItem = nullptr;
    const TlvAppContext* m_context = nullptr;
    // The bookkeeping of the list that owns this object, held here so that a list needs no
    // allocation per element: its place in the list's order and its entries in the name and id
    // indexes. The indexes order their entries by the live name (ignoring case) and id, so a
    // change of either goes through the owner, which takes the entry out before the change and
    // puts it back after it. The owner is the list whose id index holds the entry.
    struct ListLinks {
        using OrderHook = boost::intrusive::list_member_hook<boost::intrusive::link_mode<boost::intrusive::safe_link>>;
        using IndexHook = boost::intrusive::set_member_hook<boost::intrusive::link_mode<boost::intrusive::safe_link>,
                                                            boost::intrusive::optimize_size<true>>;
        ListLinks() = default;
        // A copy of an object belongs to no list, whatever the original belongs to.
        ListLinks(const ListLinks&) noexcept {}
        ListLinks& operator=(const ListLinks&) noexcept { return *this; }

        OrderHook order;
        IndexHook byName;
        IndexHook byId;
    };
    ListLinks m_listLinks;
};
