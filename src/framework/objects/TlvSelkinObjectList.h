#pragma once
// Owning lists of framework objects, kept in name order (sort mode 1, ignoring case), id order
// (sort mode 2) or the order of adding (any other mode).
//
// The list keeps a stored position for the GetFirstObject/GetNextObject/GetPrevObject walk.
// Searches, Add and the removals never move it (a removal of the element under it moves it to
// the next one). Name and id look-ups go through indexes, so they cost O(log n) whatever the
// list's size; where several elements share a key the first in list order wins, as a walk
// would find it.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/intrusive/list.hpp>
#include <boost/intrusive/parent_from_member.hpp>
#include <boost/intrusive/set.hpp>

#include "framework/objects/TlvSelkinObject.h"
#include "framework/text/AsciiCase.h"

class TlvArchive;
class TlvArchiveReader;
class TlvArchiveWriter;
class TlvSelkinItem;

class TlvObjectListBase {
public:
    static constexpr int kSortNone = 0;
    static constexpr int kSortByName = 1;
    static constexpr int kSortById = 2;

    explicit TlvObjectListBase(int sortMode) : m_sortMode(sortMode) {}
    TlvObjectListBase(const TlvObjectListBase&) = delete;
    TlvObjectListBase& operator=(const TlvObjectListBase&) = delete;
    virtual ~TlvObjectListBase();

    int GetSortMode() const noexcept { return m_sortMode; }
    int GetCount() const noexcept { return static_cast<int>(m_nodes.size()); }
    bool IsEmpty() const noexcept { return m_nodes.empty(); }

    // Every element's own reference count to 0 (item lists: every item's ResetReferences).
    virtual void ResetReferenceCounts();
    // Removes and deletes every element.
    virtual void DeleteAll();
    // Whether an element has the name: ignoreCase 1 compares without regard to (ASCII) case,
    // any other value exactly. Returns 1 or 0.
    int IsNameUsed(const TlvTalvaneString& name, int ignoreCase) const;

    // Storing: list version 2, sort mode, count, then each element as an object. Loading reads
    // the same and appends the elements in stored order; a failed load changes nothing.
    virtual void Serialize(TlvArchive& ar);

    // Moves the elements of another list of the same kind to the end of this one, in their
    // order, and takes its sort mode and stored fields (item lists: mask and next free id), as
    // reading that list from an archive into this one would.
    void AppendFrom(TlvObjectListBase& other);

private:
    // The list's order and its two indexes are threaded through the elements themselves (see
    // TlvSelkinObject's list links): linking or unlinking an element allocates nothing.
    using Links = TlvSelkinObject::ListLinks;
    // An element's hook and the element of a hook, for the containers.
    template <typename Hook, Hook Links::*Member>
    struct HookOf {
        using hook_type = Hook;
        using hook_ptr = Hook*;
        using const_hook_ptr = const Hook*;
        using value_type = TlvSelkinObject;
        using pointer = TlvSelkinObject*;
        using const_pointer = const TlvSelkinObject*;
        static hook_ptr to_hook_ptr(value_type& o) { return &(o.m_listLinks.*Member); }
        static const_hook_ptr to_hook_ptr(const value_type& o) { return &(o.m_listLinks.*Member); }
        static pointer to_value_ptr(hook_ptr h) {
            return boost::intrusive::get_parent_from_member(boost::intrusive::get_parent_from_member(h, Member),
                                                            &TlvSelkinObject::m_listLinks);
        }
        static const_pointer to_value_ptr(const_hook_ptr h) {
            return boost::intrusive::get_parent_from_member(boost::intrusive::get_parent_from_member(h, Member),
                                                            &TlvSelkinObject::m_listLinks);
        }
    };
    // The indexes order their entries by the live keys: the name ignoring ASCII case (byte by
    // byte, unsigned, as the names folded to lower case would compare), the id.
    struct NameKeyOf {
        using type = std::string_view;
        type operator()(const TlvSelkinObject& o) const noexcept { return o.m_name.view(); }
    };
    struct NameLess {
        bool operator()(std::string_view a, std::string_view b) const noexcept { return AsciiCompareNoCase(a, b) < 0; }
    };
    struct IdKeyOf {
        using type = std::int32_t;
        type operator()(const TlvSelkinObject& o) const noexcept { return o.m_id; }
    };
    // Elements of equal keys stand in list order in both indexes.
    using NameIndex = boost::intrusive::multiset<
        TlvSelkinObject, boost::intrusive::function_hook<HookOf<Links::IndexHook, &Links::byName>>,
        boost::intrusive::key_of_value<NameKeyOf>, boost::intrusive::compare<NameLess>,
        boost::intrusive::constant_time_size<false>>;
    using IdIndex = boost::intrusive::multiset<
        TlvSelkinObject, boost::intrusive::function_hook<HookOf<Links::IndexHook, &Links::byId>>,
        boost::intrusive::key_of_value<IdKeyOf>, boost::intrusive::constant_time_size<false>>;

protected:
    using Nodes = boost::intrusive::list<TlvSelkinObject,
                                         boost::intrusive::function_hook<HookOf<Links::OrderHook, &Links::order>>>;

    // Typed iteration that leaves the stored position alone.
    template <typename T>
    class ConstIterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        ConstIterator() = default;
        explicit ConstIterator(typename Nodes::const_iterator it) : m_it(it) {}
        // The list owns its elements; reading it does not make them read-only.
        T* operator*() const { return static_cast<T*>(const_cast<TlvSelkinObject*>(&*m_it)); }
        ConstIterator& operator++() { ++m_it; return *this; }
        ConstIterator operator++(int) { auto c = *this; ++m_it; return c; }
        ConstIterator& operator--() { --m_it; return *this; }
        ConstIterator operator--(int) { auto c = *this; --m_it; return c; }
        bool operator==(const ConstIterator& o) const { return m_it == o.m_it; }
    private:
        typename Nodes::const_iterator m_it;
    };

    void AddObject(std::unique_ptr<TlvSelkinObject> object);
    void AppendObject(std::unique_ptr<TlvSelkinObject> object);
    TlvSelkinObject* FirstObject();
    TlvSelkinObject* NextObject();
    TlvSelkinObject* PrevObject();
    TlvSelkinObject* FindObjectById(int id, int* index) const;
    TlvSelkinObject* FindObjectByName(const TlvTalvaneString& name) const;
    TlvSelkinObject* FindObjectByExactName(const TlvTalvaneString& name) const;
    TlvSelkinObject* FindObjectByNameOtherThan(const TlvTalvaneString& name, int id) const;
    // The stored position on the element (the end when it is null or not in this list).
    void PositionAt(const TlvSelkinObject* object);
    void ResortObject(TlvSelkinObject* object);
    TlvSelkinObject* ObjectAt(int index) const;
    std::unique_ptr<TlvSelkinObject> RemoveObjectByName(const TlvTalvaneString& name);
    std::unique_ptr<TlvSelkinObject> RemoveObjectById(int id);
    std::unique_ptr<TlvSelkinObject> RemoveObject(TlvSelkinObject* object);
    // A new list of this list's class holding the clones of the elements (Add order).
    std::unique_ptr<TlvObjectListBase> CloneList() const;

    // --- what the typed lists supply
    // An empty list of the same class and sort mode (item lists: with their own fields).
    virtual std::unique_ptr<TlvObjectListBase> NewEmptyLike() const = 0;
    // The clone of one element, of the list's element type; null to skip it.
    virtual std::unique_ptr<TlvSelkinObject> CloneElement(const TlvSelkinObject& element) const = 0;
    // The class the archive must find for the elements, and the element type check.
    virtual const TlvRuntimeClass& ElementClass() const = 0;
    virtual bool IsElementType(const TlvSelkinObject& object) const = 0;
    // Takes the stored fields of the list's own class (beyond elements and sort mode).
    virtual void TakeStoredFieldsOf(const TlvObjectListBase& other) { (void)other; }

    // The loading half of the object-list part, into temporaries; the caller commits.
    bool LoadObjectPart(TlvArchiveReader& ar, int& sortMode, std::vector<std::unique_ptr<TlvSelkinObject>>& elements);
    void CommitObjectPart(int sortMode, std::vector<std::unique_ptr<TlvSelkinObject>>& elements);
    void StoreObjectPart(TlvArchiveWriter& ar);

    const Nodes& NodeList() const noexcept { return m_nodes; }

private:
    friend class TlvSelkinObject;
    // Held by an element across a change of its name or id (the flags: which of them changes).
    // While it lives, the element is out of the changing keys' indexes and out of the count of
    // pairs out of order, so neither ever compares it under a key it no longer has; when it
    // ends (also when the change throws), the element goes back under its keys as they are.
    class KeysChange {
    public:
        KeysChange(TlvSelkinObject& object, bool name, bool id);
        ~KeysChange();
        KeysChange(const KeysChange&) = delete;
        KeysChange& operator=(const KeysChange&) = delete;

    private:
        TlvSelkinObject& m_object;
        TlvObjectListBase* m_owner = nullptr;
        bool m_name;
        bool m_id;
    };
    // The list the element belongs to (null for none): the one whose id index holds it.
    static TlvObjectListBase* OwnerOf(const TlvSelkinObject& object);
    void KeysChanging(TlvSelkinObject& object, bool name, bool id);
    void KeysChanged(TlvSelkinObject& object, bool name, bool id);
    void Link(TlvSelkinObject& object, Nodes::iterator before);
    void Unlink(Nodes::iterator it);
    // Enters an element already in the list, under its key, among the key's entries where the
    // element stands in the list.
    template <typename Index>
    void IndexInListOrder(Index& index, TlvSelkinObject& object);
    // After the element moved in the list: its entry moves along among the entries of its key.
    template <typename Index>
    void ReindexInListOrder(Index& index, TlvSelkinObject& object);
    int PositionOf(const TlvSelkinObject& object) const;
    // Whether the pair a, b (a just before b) breaks the sort mode's order; the count of such
    // pairs tells whether the index may stand in for the walk when placing an element.
    bool Descends(const TlvSelkinObject& a, const TlvSelkinObject& b) const;
    // The pairs around one element: `sign` +1 after it was linked, -1 before it is unlinked or
    // its keys change. Mending: the neighbours' own pair the other way.
    void CountPairsAround(Nodes::iterator it, int sign);
    void RecountDescents();

    Nodes m_nodes;
    Nodes::iterator m_position = m_nodes.end();
    int m_sortMode;
    NameIndex m_byName;   // keys: names, ignoring case
    IdIndex m_byId;
    std::size_t m_descents = 0;  // adjacent pairs out of the sort mode's order
};

// The list of one element type T (TlvSelkinObject or a class derived from it).
template <typename T>
class TlvSelkinObjectList : public TlvObjectListBase {
    static_assert(std::is_base_of_v<TlvSelkinObject, T>);

public:
    using const_iterator = ConstIterator<T>;

    explicit TlvSelkinObjectList(int sortMode = 0) : TlvObjectListBase(sortMode) {}

    // Takes the element and inserts it by the sort mode: in name order before the first
    // element whose name is not smaller (ignoring case), in id order before the first element
    // whose id is not smaller, walking the list from its head, else at the end. Null is
    // ignored. (A list whose keys changed in place may be out of order; the walk then decides,
    // not the index.)
    void Add(std::unique_ptr<T> element) { AddObject(std::move(element)); }

    // The stored walk.
    T* GetFirstObject() { return static_cast<T*>(FirstObject()); }
    T* GetNextObject() { return static_cast<T*>(NextObject()); }
    T* GetPrevObject() { return static_cast<T*>(PrevObject()); }

    // First element with the id; index (when given) gets its position, or -1 when a list in
    // id order has no such id but larger ones, or else the position of the last element
    // (0 for an empty list).
    T* FindById(int id, int* index = nullptr) const { return static_cast<T*>(FindObjectById(id, index)); }
    // First element whose name equals the text ignoring case.
    T* FindByName(const TlvTalvaneString& name) const { return static_cast<T*>(FindObjectByName(name)); }
    // First element whose name equals the text exactly (letter case counts).
    T* FindByExactName(const TlvTalvaneString& name) const { return static_cast<T*>(FindObjectByExactName(name)); }
    // First element whose name equals the text ignoring case and whose id is not the one given.
    T* FindByNameOtherThan(const TlvTalvaneString& name, int id) const {
        return static_cast<T*>(FindObjectByNameOtherThan(name, id));
    }
    // Puts the stored position on the element, so that GetNextObject and GetPrevObject return
    // it first; the end (both return null) when it is null or not an element of this list.
    void SetPosition(const T* element) { PositionAt(element); }
    // Moves an element whose name (sort mode 1) or id (sort mode 2) changed to the place the
    // sort order gives it, in front of the first other element whose key is not smaller; the
    // stored position stays on the element it was on. Other sort modes and elements of other
    // lists are left alone.
    void Resort(T* element) { ResortObject(element); }
    // The element at a position (counted from 0); null outside the list.
    T* GetAt(int index) const { return static_cast<T*>(ObjectAt(index)); }
    // Unlink (not delete) the first element whose name equals the text exactly / with the id.
    std::unique_ptr<T> RemoveByName(const TlvTalvaneString& name) { return Cast(RemoveObjectByName(name)); }
    std::unique_ptr<T> RemoveById(int id) { return Cast(RemoveObjectById(id)); }
    // Unlinks a given element of this list; null when it is not one.
    std::unique_ptr<T> Remove(T* element) { return Cast(RemoveObject(element)); }

    // A new list with the same sort mode holding clones of the elements.
    std::unique_ptr<TlvSelkinObjectList<T>> Clone() const {
        return std::unique_ptr<TlvSelkinObjectList<T>>(static_cast<TlvSelkinObjectList<T>*>(CloneList().release()));
    }

    const_iterator begin() const { return const_iterator(NodeList().begin()); }
    const_iterator end() const { return const_iterator(NodeList().end()); }

protected:
    std::unique_ptr<TlvObjectListBase> NewEmptyLike() const override {
        return std::make_unique<TlvSelkinObjectList<T>>(GetSortMode());
    }
    // Items are cloned with the item clone; plain framework objects with the object clone;
    // other element types with their own copy constructor, so the clone keeps the list's type.
    std::unique_ptr<TlvSelkinObject> CloneElement(const TlvSelkinObject& element) const override {
        if constexpr (std::is_base_of_v<TlvSelkinItem, T>) {
            auto c = static_cast<const T&>(element).CloneItem();
            if (c && !dynamic_cast<T*>(c.get())) return nullptr;
            return c;
        } else if constexpr (std::is_same_v<T, TlvSelkinObject>) {
            return element.Clone();
        } else if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(element));
        } else {
            return nullptr;
        }
    }
    const TlvRuntimeClass& ElementClass() const override { return T::StaticClass(); }
    bool IsElementType(const TlvSelkinObject& object) const override {
        if constexpr (std::is_same_v<T, TlvSelkinObject>) {
            (void)object;
            return true;
        } else {
            return dynamic_cast<const T*>(&object) != nullptr;
        }
    }

private:
    static std::unique_ptr<T> Cast(std::unique_ptr<TlvSelkinObject> p) {
        return std::unique_ptr<T>(static_cast<T*>(p.release()));
    }
};
