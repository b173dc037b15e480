#include "framework/objects/TlvSelkinObjectList.h"

#include <algorithm>
#include <string_view>

#include "framework/text/AsciiCase.h"
#include "framework/archive/TlvArchive.h"

namespace {
constexpr std::int32_t kListVersion = 2;
}

TlvObjectListBase::~TlvObjectListBase() {
    TlvObjectListBase::DeleteAll();
}

namespace {
// The key an index holds the element under (a view of the live name, or the id).
template <typename Index>
typename Index::key_type KeyIn(const TlvSelkinObject& object) {
    return typename Index::key_of_value()(object);
}

// The order of keys an index keeps.
template <typename Index>
bool KeyLess(const typename Index::key_type& a, const typename Index::key_type& b) {
    return typename Index::key_compare()(a, b);
}

// Keys an index holds as one: names equal ignoring ASCII case, ids equal.
bool SameKey(std::string_view a, std::string_view b) noexcept { return AsciiEqualNoCase(a, b); }
bool SameKey(std::int32_t a, std::int32_t b) noexcept { return a == b; }

// The list owns its elements: a look-up hands them out as the walk does, whatever the list's
// constness.
TlvSelkinObject* Owned(const TlvSelkinObject& object) {
    return const_cast<TlvSelkinObject*>(&object);
}

// Where the walk of a list sorted by the index's key stops for the key: before the first element
// (other than skip) whose key is not smaller, so before any equal one. While the list is in order
// the index finds that place at once (its first entry not smaller is the first element of that
// key in list order, as the index keeps equal keys in list order) and hint gets that entry, in
// front of which an entry of the key goes; once a key changed in place broke the order, only a
// walk gives the same answer, and hint is the index's end.
template <typename Nodes, typename Index>
typename Nodes::iterator SortedPlace(Nodes& nodes, Index& index, const typename Index::key_type& key, bool inOrder,
                                     const TlvSelkinObject* skip, typename Index::iterator& hint) {
    hint = index.end();
    if (!inOrder) {
        return std::find_if(nodes.begin(), nodes.end(), [&](const TlvSelkinObject& n) {
            return &n != skip && !KeyLess<Index>(KeyIn<Index>(n), key);
        });
    }
    hint = index.lower_bound(key);
    return hint != index.end() ? nodes.iterator_to(*hint) : nodes.end();
}

// The new place of a listed element by the index's key; in order, its entry also moves in front
// of its key's run (it leaves the index for the search, so it does not find itself).
template <typename Nodes, typename Index>
typename Nodes::iterator ResortedPlace(Nodes& nodes, Index& index, TlvSelkinObject& moved, bool inOrder) {
    if (inOrder) index.erase(index.iterator_to(moved));
    typename Index::iterator hint;
    const auto before = SortedPlace(nodes, index, KeyIn<Index>(moved), inOrder, &moved, hint);
    if (inOrder) index.insert_before(hint, moved);
    return before;
}
}  // namespace

void TlvObjectListBase::Link(TlvSelkinObject& object, Nodes::iterator before) {
    m_nodes.insert(before, object);
}

TlvObjectListBase* TlvObjectListBase::OwnerOf(const TlvSelkinObject& object) {
    if (!object.m_listLinks.byId.is_linked()) return nullptr;
    // The index's header, found by climbing from the entry, lies inside the list.
    const IdIndex& index = IdIndex::container_from_iterator(IdIndex::s_iterator_to(object));
    return boost::intrusive::get_parent_from_member(const_cast<IdIndex*>(&index), &TlvObjectListBase::m_byId);
}

TlvObjectListBase::KeysChange::KeysChange(TlvSelkinObject& object, bool name, bool id)
    : m_object(object), m_name(name), m_id(id) {
    if (name || id) m_owner = OwnerOf(object);
    if (m_owner != nullptr) m_owner->KeysChanging(object, name, id);
}

TlvObjectListBase::KeysChange::~KeysChange() {
    if (m_owner != nullptr) m_owner->KeysChanged(m_object, m_name, m_id);
}

void TlvObjectListBase::AddObject(std::unique_ptr<TlvSelkinObject> object) {
    if (!object) return;
    const std::string_view key = object->GetName().view();
    const std::int32_t id = object->GetId();

    // Where the walk of the sorted modes would stop.
    Nodes::iterator before = m_nodes.end();
    NameIndex::iterator nameHint = m_byName.end();
    IdIndex::iterator idHint = m_byId.end();
    const bool inOrder = m_descents == 0;
    if (m_sortMode == kSortByName)
        before = SortedPlace(m_nodes, m_byName, key, inOrder, nullptr, nameHint);
    else if (m_sortMode == kSortById)
        before = SortedPlace(m_nodes, m_byId, id, inOrder, nullptr, idHint);

    TlvSelkinObject& added = *object.release();
    Link(added, before);
    // In order, the new element goes in front of its key's run, so its index entry goes in
    // front of the run's entries too; otherwise the list around it tells where.
    if (m_sortMode == kSortByName && inOrder)
        m_byName.insert_before(nameHint, added);
    else
        IndexInListOrder(m_byName, added);
    if (m_sortMode == kSortById && inOrder)
        m_byId.insert_before(idHint, added);
    else
        IndexInListOrder(m_byId, added);
    CountPairsAround(m_nodes.iterator_to(added), +1);
}

template <typename Index>
void TlvObjectListBase::IndexInListOrder(Index& index, TlvSelkinObject& object) {
    const auto key = KeyIn<Index>(object);
    const auto [lo, hi] = index.equal_range(key);
    if (lo == hi) {
        index.insert_before(hi, object);
        return;
    }
    // The nearest element of the key on either side of this one in the list: its entry goes
    // just after that one's (before) or just before it (after). In a list in the key's order
    // the key's elements stand side by side, so the search stops at once.
    const auto self = m_nodes.iterator_to(object);
    if (self == m_nodes.begin()) {
        index.insert_before(lo, object);
        return;
    }
    auto back = self;
    auto ahead = std::next(self);
    if (ahead == m_nodes.end()) {
        index.insert_before(hi, object);
        return;
    }
    while (back != m_nodes.begin() || ahead != m_nodes.end()) {
        if (ahead != m_nodes.end()) {
            if (SameKey(KeyIn<Index>(*ahead), key)) {
                index.insert_before(index.iterator_to(*ahead), object);
                return;
            }
            ++ahead;
        }
        if (back != m_nodes.begin()) {
            --back;
            if (SameKey(KeyIn<Index>(*back), key)) {
                index.insert_before(std::next(index.iterator_to(*back)), object);
                return;
            }
        }
    }
    index.insert_before(hi, object);
}

template <typename Index>
void TlvObjectListBase::ReindexInListOrder(Index& index, TlvSelkinObject& object) {
    const auto entry = index.iterator_to(object);
    const auto key = KeyIn<Index>(object);
    const bool alone = (entry == index.begin() || !SameKey(KeyIn<Index>(*std::prev(entry)), key)) &&
                       (std::next(entry) == index.end() || !SameKey(KeyIn<Index>(*std::next(entry)), key));
    if (alone) return;
    index.erase(entry);
    IndexInListOrder(index, object);
}

void TlvObjectListBase::AppendObject(std::unique_ptr<TlvSelkinObject> object) {
    if (!object) return;
    TlvSelkinObject& added = *object.release();
    Link(added, m_nodes.end());
    // The last element in the list: after the entries of its keys (a multiset's insert goes
    // before the upper bound).
    m_byName.insert(added);
    m_byId.insert(added);
    CountPairsAround(m_nodes.iterator_to(added), +1);
}

bool TlvObjectListBase::Descends(const TlvSelkinObject& a, const TlvSelkinObject& b) const {
    if (m_sortMode == kSortByName) return KeyLess<NameIndex>(KeyIn<NameIndex>(b), KeyIn<NameIndex>(a));
    if (m_sortMode == kSortById) return KeyLess<IdIndex>(KeyIn<IdIndex>(b), KeyIn<IdIndex>(a));
    return false;
}

void TlvObjectListBase::CountPairsAround(Nodes::iterator it, int sign) {
    const bool hasPrev = it != m_nodes.begin();
    const auto next = std::next(it);
    const bool hasNext = next != m_nodes.end();
    std::size_t around = 0;
    if (hasPrev && Descends(*std::prev(it), *it)) ++around;
    if (hasNext && Descends(*it, *next)) ++around;
    const std::size_t bridge = hasPrev && hasNext && Descends(*std::prev(it), *next) ? 1 : 0;
    // Linking the element replaces the pair prev, next by the two pairs around it; unlinking
    // the other way.
    if (sign > 0) {
        m_descents = m_descents - bridge + around;
    } else {
        m_descents = m_descents - around + bridge;
    }
}

void TlvObjectListBase::RecountDescents() {
    m_descents = 0;
    for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it) {
        const auto next = std::next(it);
        if (next != m_nodes.end() && Descends(*it, *next)) ++m_descents;
    }
}

void TlvObjectListBase::KeysChanging(TlvSelkinObject& object, bool name, bool id) {
    // The element's pairs are counted again with its new keys; meanwhile it counts as unlinked.
    CountPairsAround(m_nodes.iterator_to(object), -1);
    if (name) m_byName.erase(m_byName.iterator_to(object));
    if (id) m_byId.erase(m_byId.iterator_to(object));
}

void TlvObjectListBase::KeysChanged(TlvSelkinObject& object, bool name, bool id) {
    if (name) IndexInListOrder(m_byName, object);
    if (id) IndexInListOrder(m_byId, object);
    CountPairsAround(m_nodes.iterator_to(object), +1);
}

void TlvObjectListBase::Unlink(Nodes::iterator it) {
    CountPairsAround(it, -1);
    if (m_position == it) ++m_position;
    TlvSelkinObject& object = *it;
    m_byName.erase(m_byName.iterator_to(object));
    m_byId.erase(m_byId.iterator_to(object));
    m_nodes.erase(it);
}

TlvSelkinObject* TlvObjectListBase::FirstObject() {
    m_position = m_nodes.begin();
    return NextObject();
}

TlvSelkinObject* TlvObjectListBase::NextObject() {
    if (m_position == m_nodes.end()) return nullptr;
    TlvSelkinObject* o = &*m_position;
    ++m_position;
    return o;
}

TlvSelkinObject* TlvObjectListBase::PrevObject() {
    if (m_position == m_nodes.end()) return nullptr;
    TlvSelkinObject* o = &*m_position;
    m_position = m_position == m_nodes.begin() ? m_nodes.end() : std::prev(m_position);
    return o;
}

int TlvObjectListBase::PositionOf(const TlvSelkinObject& object) const {
    int i = 0;
    for (const TlvSelkinObject& n : m_nodes) {
        if (&n == &object) return i;
        ++i;
    }
    return -1;
}

TlvSelkinObject* TlvObjectListBase::FindObjectById(int id, int* index) const {
    // Both indexes keep the elements of one key in list order: the key's first entry is the
    // one a walk would find first.
    const auto [lo, hi] = m_byId.equal_range(id);
    if (lo != hi) {
        if (index != nullptr) *index = PositionOf(*lo);
        return Owned(*lo);
    }
    if (index != nullptr) {
        if (m_sortMode == kSortById && hi != m_byId.end())
            *index = -1;  // the walk in id order stops at the first larger id
        else
            *index = m_nodes.empty() ? 0 : GetCount() - 1;
    }
    return nullptr;
}

TlvSelkinObject* TlvObjectListBase::FindObjectByName(const TlvTalvaneString& name) const {
    const std::string_view key = name.view();
    const auto first = m_byName.lower_bound(key);
    return first != m_byName.end() && SameKey(KeyIn<NameIndex>(*first), key) ? Owned(*first) : nullptr;
}

TlvSelkinObject* TlvObjectListBase::FindObjectByExactName(const TlvTalvaneString& name) const {
    const auto [lo, hi] = m_byName.equal_range(name.view());
    const auto found = std::find_if(lo, hi, [&](const TlvSelkinObject& n) { return n.GetName() == name; });
    return found != hi ? Owned(*found) : nullptr;
}

TlvSelkinObject* TlvObjectListBase::FindObjectByNameOtherThan(const TlvTalvaneString& name, int id) const {
    const auto [lo, hi] = m_byName.equal_range(name.view());
    const auto found = std::find_if(lo, hi, [id](const TlvSelkinObject& n) { return n.GetId() != id; });
    return found != hi ? Owned(*found) : nullptr;
}

void TlvObjectListBase::PositionAt(const TlvSelkinObject* object) {
    if (object == nullptr || OwnerOf(*object) != this) {
        m_position = m_nodes.end();
        return;
    }
    m_position = m_nodes.iterator_to(*Owned(*object));
}

void TlvObjectListBase::ResortObject(TlvSelkinObject* object) {
    if (m_sortMode != kSortByName && m_sortMode != kSortById) return;
    if (object == nullptr || OwnerOf(*object) != this) return;
    TlvSelkinObject& moved = *object;
    // The element counts as unlinked while it moves; the others decide how its place is found,
    // as AddObject finds the place of a new element.
    CountPairsAround(m_nodes.iterator_to(moved), -1);
    const bool inOrder = m_descents == 0;
    const Nodes::iterator before = m_sortMode == kSortByName ? ResortedPlace(m_nodes, m_byName, moved, inOrder)
                                                              : ResortedPlace(m_nodes, m_byId, moved, inOrder);
    // Splicing keeps the element, and a stored position on it, valid.
    m_nodes.splice(before, m_nodes, m_nodes.iterator_to(moved));
    // Its entries among equal keys follow it to its new place (the sort key's entry already
    // went in front of its run when the list was in order).
    if (!inOrder || m_sortMode != kSortByName) ReindexInListOrder(m_byName, moved);
    if (!inOrder || m_sortMode != kSortById) ReindexInListOrder(m_byId, moved);
    CountPairsAround(m_nodes.iterator_to(moved), +1);
}

int TlvObjectListBase::IsNameUsed(const TlvTalvaneString& name, int ignoreCase) const {
    const auto [lo, hi] = m_byName.equal_range(name.view());
    if (ignoreCase == 1) return lo != hi ? 1 : 0;
    for (auto it = lo; it != hi; ++it)
        if (it->GetName() == name) return 1;
    return 0;
}

TlvSelkinObject* TlvObjectListBase::ObjectAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = m_nodes.begin();
    std::advance(it, index);
    return Owned(*it);
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObjectByName(const TlvTalvaneString& name) {
    TlvSelkinObject* found = FindObjectByExactName(name);
    return found ? RemoveObject(found) : nullptr;
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObjectById(int id) {
    return RemoveObject(FindObjectById(id, nullptr));
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObject(TlvSelkinObject* object) {
    if (object == nullptr || OwnerOf(*object) != this) return nullptr;
    Unlink(m_nodes.iterator_to(*object));
    return std::unique_ptr<TlvSelkinObject>(object);
}

void TlvObjectListBase::ResetReferenceCounts() {
    for (TlvSelkinObject& n : m_nodes) n.SetReferenceCount(0);
}

void TlvObjectListBase::DeleteAll() {
    while (!m_nodes.empty()) {
        TlvSelkinObject* o = &m_nodes.front();
        Unlink(m_nodes.begin());
        delete o;
    }
    m_position = m_nodes.end();
}

std::unique_ptr<TlvObjectListBase> TlvObjectListBase::CloneList() const {
    auto copy = NewEmptyLike();
    for (const TlvSelkinObject& n : m_nodes) {
        if (auto c = CloneElement(n)) copy->AddObject(std::move(c));
    }
    return copy;
}

void TlvObjectListBase::AppendFrom(TlvObjectListBase& other) {
    if (&other == this) return;
    m_sortMode = other.m_sortMode;
    RecountDescents();
    TakeStoredFieldsOf(other);
    while (!other.m_nodes.empty()) {
        TlvSelkinObject* o = &other.m_nodes.front();
        other.Unlink(other.m_nodes.begin());
        AppendObject(std::unique_ptr<TlvSelkinObject>(o));
    }
    other.m_position = other.m_nodes.end();
}

void TlvObjectListBase::StoreObjectPart(TlvArchiveWriter& ar) {
    ar.WriteInt32(kListVersion);
    ar.WriteInt32(m_sortMode);
    ar.WriteCount(m_nodes.size());
    for (TlvSelkinObject& n : m_nodes) ar.WriteObject(&n);
}

bool TlvObjectListBase::LoadObjectPart(TlvArchiveReader& ar, int& sortMode,
                                       std::vector<std::unique_ptr<TlvSelkinObject>>& elements) {
    (void)ar.ReadInt32();  // list version: every version has the same layout
    sortMode = ar.ReadInt32();
    // Each element takes at least a two-byte tag.
    const std::size_t count = ar.ReadCount(2);
    elements.clear();
    for (std::size_t i = 0; i < count && ar.IsOk(); ++i) {
        TlvPersistent* p = nullptr;
        if (!ar.TakeObjectOf(ElementClass(), p, false)) break;
        std::unique_ptr<TlvPersistent> owned(p);
        auto* object = dynamic_cast<TlvSelkinObject*>(p);
        if (object == nullptr || !IsElementType(*object)) {
            ar.Fail("list element of an unexpected type");
            break;
        }
        owned.release();
        elements.emplace_back(object);
    }
    if (!ar.IsOk()) elements.clear();
    return ar.IsOk();
}

void TlvObjectListBase::CommitObjectPart(int sortMode, std::vector<std::unique_ptr<TlvSelkinObject>>& elements) {
    m_sortMode = sortMode;
    RecountDescents();
    for (auto& e : elements) AppendObject(std::move(e));
    elements.clear();
}

void TlvObjectListBase::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        StoreObjectPart(ar.Writer());
        return;
    }
    int sortMode = 0;
    std::vector<std::unique_ptr<TlvSelkinObject>> elements;
    if (LoadObjectPart(ar.Reader(), sortMode, elements)) CommitObjectPart(sortMode, elements);
}
