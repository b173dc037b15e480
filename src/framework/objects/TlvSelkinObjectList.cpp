#include "framework/objects/TlvSelkinObjectList.h"

#include <algorithm>
#include <type_traits>

#include "framework/text/AsciiCase.h"
#include "framework/archive/TlvArchive.h"

namespace {
constexpr std::int32_t kListVersion = 2;
}

TlvObjectListBase::~TlvObjectListBase() {
    TlvObjectListBase::DeleteAll();
}

void TlvObjectListBase::Link(Node& node, TlvSelkinObject* object) {
    node.object = object;
    object->m_ownerList = this;
    object->m_ownerNode = &node;
}

void TlvObjectListBase::AddObject(std::unique_ptr<TlvSelkinObject> object) {
    if (!object) return;
    std::string key = AsciiFoldLower(object->GetName().view());
    const int id = object->GetId();

    // Where the walk of the sorted modes would stop: before the first element whose key is
    // not smaller than the new one (so before any equal one). While the list is in order the
    // index finds that place at once; once a key changed in place broke the order, only a
    // walk gives the same answer.
    Nodes::iterator before = m_nodes.end();
    NameIndex::iterator nameHint = m_byName.end();
    IdIndex::iterator idHint = m_byId.end();
    const bool inOrder = m_descents == 0;
    if (m_sortMode == kSortByName) {
        if (inOrder) {
            nameHint = m_byName.lower_bound(key);
            if (nameHint != m_byName.end()) before = FirstOfKeyInListOrder(m_byName, nameHint->first);
        } else {
            before = std::find_if(m_nodes.begin(), m_nodes.end(),
                                  [&](const Node& n) { return !(n.nameIt->first < key); });
        }
    } else if (m_sortMode == kSortById) {
        if (inOrder) {
            idHint = m_byId.lower_bound(id);
            if (idHint != m_byId.end()) before = FirstOfKeyInListOrder(m_byId, idHint->first);
        } else {
            before = std::find_if(m_nodes.begin(), m_nodes.end(),
                                  [&](const Node& n) { return !(n.idIt->first < id); });
        }
    }

    const auto it = m_nodes.insert(before, Node{});
    Node& node = *it;
    node.self = it;
    // In order, the new element goes in front of its key's run, so its index entry goes in
    // front of the run's entries too; otherwise the list around it tells where.
    node.nameIt = m_sortMode == kSortByName && inOrder ? m_byName.emplace_hint(nameHint, std::move(key), &node)
                                                       : IndexInListOrder(m_byName, std::move(key), node);
    node.idIt = m_sortMode == kSortById && inOrder ? m_byId.emplace_hint(idHint, id, &node)
                                                   : IndexInListOrder(m_byId, id, node);
    Link(node, object.release());
    CountPairsAround(it, +1);
}

namespace {
template <typename Index>
constexpr bool kIsNameIndex = std::is_same_v<typename Index::key_type, std::string>;
}

template <typename Index, typename Key>
typename Index::iterator TlvObjectListBase::IndexInListOrder(Index& index, Key&& key, Node& node) {
    const auto [lo, hi] = index.equal_range(key);
    if (lo == hi) return index.emplace_hint(hi, std::forward<Key>(key), &node);
    const auto keyOf = [](const Node& n) -> const auto& {
        if constexpr (kIsNameIndex<Index>)
            return n.nameIt->first;
        else
            return n.idIt->first;
    };
    const auto entryOf = [](Node& n) {
        if constexpr (kIsNameIndex<Index>)
            return n.nameIt;
        else
            return n.idIt;
    };
    // The nearest element of the key on either side of the node in the list: the node's entry
    // goes just after that one's (before) or just before it (after). In a list in the key's
    // order the key's elements stand side by side, so the search stops at once.
    if (node.self == m_nodes.begin()) return index.emplace_hint(lo, std::forward<Key>(key), &node);
    auto back = node.self;
    auto ahead = std::next(node.self);
    if (ahead == m_nodes.end()) return index.emplace_hint(hi, std::forward<Key>(key), &node);
    while (back != m_nodes.begin() || ahead != m_nodes.end()) {
        if (ahead != m_nodes.end()) {
            if (keyOf(*ahead) == key)
                return index.emplace_hint(entryOf(*ahead), std::forward<Key>(key), &node);
            ++ahead;
        }
        if (back != m_nodes.begin()) {
            --back;
            if (keyOf(*back) == key)
                return index.emplace_hint(std::next(entryOf(*back)), std::forward<Key>(key), &node);
        }
    }
    return index.emplace_hint(hi, std::forward<Key>(key), &node);
}

template <typename Index, typename Entry>
void TlvObjectListBase::ReindexInListOrder(Index& index, Entry& entry, Node& node) {
    const bool alone = (entry == index.begin() || std::prev(entry)->first != entry->first) &&
                       (std::next(entry) == index.end() || std::next(entry)->first != entry->first);
    if (alone) return;
    auto key = entry->first;
    index.erase(entry);
    entry = IndexInListOrder(index, std::move(key), node);
}

void TlvObjectListBase::AppendObject(std::unique_ptr<TlvSelkinObject> object) {
    if (!object) return;
    const auto it = m_nodes.insert(m_nodes.end(), Node{});
    Node& node = *it;
    node.self = it;
    node.nameIt = m_byName.emplace(AsciiFoldLower(object->GetName().view()), &node);
    node.idIt = m_byId.emplace(object->GetId(), &node);
    Link(node, object.release());
    CountPairsAround(it, +1);
}

bool TlvObjectListBase::Descends(const Node& a, const Node& b) const {
    if (m_sortMode == kSortByName) return b.nameIt->first < a.nameIt->first;
    if (m_sortMode == kSortById) return b.idIt->first < a.idIt->first;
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
    // Linking the node replaces the pair prev, next by the two pairs around it; unlinking the
    // other way.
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

void TlvObjectListBase::OnKeysChanged(TlvSelkinObject& object) {
    Node* node = static_cast<Node*>(object.m_ownerNode);
    // The node's pairs are counted again with its new keys; meanwhile it counts as unlinked.
    CountPairsAround(node->self, -1);
    std::string key = AsciiFoldLower(object.GetName().view());
    if (node->nameIt->first != key) {
        m_byName.erase(node->nameIt);
        node->nameIt = IndexInListOrder(m_byName, std::move(key), *node);
    }
    if (node->idIt->first != object.GetId()) {
        m_byId.erase(node->idIt);
        node->idIt = IndexInListOrder(m_byId, object.GetId(), *node);
    }
    CountPairsAround(node->self, +1);
}

void TlvObjectListBase::Unlink(Nodes::iterator it) {
    CountPairsAround(it, -1);
    if (m_position == it) ++m_position;
    m_byName.erase(it->nameIt);
    m_byId.erase(it->idIt);
    it->object->m_ownerList = nullptr;
    it->object->m_ownerNode = nullptr;
    m_nodes.erase(it);
}

TlvSelkinObject* TlvObjectListBase::FirstObject() {
    m_position = m_nodes.begin();
    return NextObject();
}

TlvSelkinObject* TlvObjectListBase::NextObject() {
    if (m_position == m_nodes.end()) return nullptr;
    TlvSelkinObject* o = m_position->object;
    ++m_position;
    return o;
}

TlvSelkinObject* TlvObjectListBase::PrevObject() {
    if (m_position == m_nodes.end()) return nullptr;
    TlvSelkinObject* o = m_position->object;
    m_position = m_position == m_nodes.begin() ? m_nodes.end() : std::prev(m_position);
    return o;
}

template <typename It, typename Match>
const TlvObjectListBase::Node* TlvObjectListBase::FirstInListOrder(It lo, It hi, Match match) const {
    for (It it = lo; it != hi; ++it)
        if (match(*it->second)) return it->second;
    return nullptr;
}

// The place before the equal keys is that of the first of them in the list.
template <typename Index, typename Key>
TlvObjectListBase::Nodes::iterator TlvObjectListBase::FirstOfKeyInListOrder(const Index& index, const Key& key) {
    const auto [lo, hi] = index.equal_range(key);
    return FirstInListOrder(lo, hi, [](const Node&) { return true; })->self;
}

int TlvObjectListBase::PositionOf(const Node* node) const {
    int i = 0;
    for (const Node& n : m_nodes) {
        if (&n == node) return i;
        ++i;
    }
    return -1;
}

TlvSelkinObject* TlvObjectListBase::FindObjectById(int id, int* index) const {
    const auto [lo, hi] = m_byId.equal_range(id);
    if (const Node* found = FirstInListOrder(lo, hi, [](const Node&) { return true; })) {
        if (index != nullptr) *index = PositionOf(found);
        return found->object;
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
    const auto [lo, hi] = m_byName.equal_range(AsciiFoldLower(name.view()));
    const Node* found = FirstInListOrder(lo, hi, [](const Node&) { return true; });
    return found ? found->object : nullptr;
}

TlvSelkinObject* TlvObjectListBase::FindObjectByExactName(const TlvTalvaneString& name) const {
    const auto [lo, hi] = m_byName.equal_range(AsciiFoldLower(name.view()));
    const Node* found = FirstInListOrder(lo, hi, [&](const Node& n) { return n.object->GetName() == name; });
    return found ? found->object : nullptr;
}

void TlvObjectListBase::PositionAt(const TlvSelkinObject* object) {
    if (object == nullptr || object->m_ownerList != this) {
        m_position = m_nodes.end();
        return;
    }
    m_position = static_cast<Node*>(object->m_ownerNode)->self;
}

void TlvObjectListBase::ResortObject(TlvSelkinObject* object) {
    if (object == nullptr || object->m_ownerList != this) return;
    if (m_sortMode != kSortByName && m_sortMode != kSortById) return;
    Node* node = static_cast<Node*>(object->m_ownerNode);
    // The node counts as unlinked while it moves; the others decide how its place is found,
    // as AddObject finds the place of a new element.
    CountPairsAround(node->self, -1);
    const bool inOrder = m_descents == 0;
    Nodes::iterator before = m_nodes.end();
    if (!inOrder) {
        before = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const Node& n) {
            if (&n == node) return false;
            return m_sortMode == kSortByName ? !(n.nameIt->first < node->nameIt->first)
                                             : !(n.idIt->first < node->idIt->first);
        });
    } else if (m_sortMode == kSortByName) {
        // The node leaves its index for the search, so it does not find itself.
        std::string key = node->nameIt->first;
        m_byName.erase(node->nameIt);
        const auto hint = m_byName.lower_bound(key);
        if (hint != m_byName.end()) before = FirstOfKeyInListOrder(m_byName, hint->first);
        node->nameIt = m_byName.emplace_hint(hint, std::move(key), node);
    } else {
        const int id = node->idIt->first;
        m_byId.erase(node->idIt);
        const auto hint = m_byId.lower_bound(id);
        if (hint != m_byId.end()) before = FirstOfKeyInListOrder(m_byId, hint->first);
        node->idIt = m_byId.emplace_hint(hint, id, node);
    }
    // Splicing keeps the node, and a stored position on it, valid.
    m_nodes.splice(before, m_nodes, node->self);
    // Its entries among equal keys follow it to its new place (the sort key's entry already
    // went in front of its run when the list was in order).
    if (!inOrder || m_sortMode != kSortByName) ReindexInListOrder(m_byName, node->nameIt, *node);
    if (!inOrder || m_sortMode != kSortById) ReindexInListOrder(m_byId, node->idIt, *node);
    CountPairsAround(node->self, +1);
}

int TlvObjectListBase::IsNameUsed(const TlvTalvaneString& name, int ignoreCase) const {
    const auto [lo, hi] = m_byName.equal_range(AsciiFoldLower(name.view()));
    if (ignoreCase == 1) return lo != hi ? 1 : 0;
    for (auto it = lo; it != hi; ++it)
        if (it->second->object->GetName() == name) return 1;
    return 0;
}

TlvSelkinObject* TlvObjectListBase::ObjectAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = m_nodes.begin();
    std::advance(it, index);
    return it->object;
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObjectByName(const TlvTalvaneString& name) {
    TlvSelkinObject* found = FindObjectByExactName(name);
    return found ? RemoveObject(found) : nullptr;
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObjectById(int id) {
    const auto [lo, hi] = m_byId.equal_range(id);
    const Node* found = FirstInListOrder(lo, hi, [](const Node&) { return true; });
    return found ? RemoveObject(found->object) : nullptr;
}

std::unique_ptr<TlvSelkinObject> TlvObjectListBase::RemoveObject(TlvSelkinObject* object) {
    if (object == nullptr || object->m_ownerList != this) return nullptr;
    Node* node = static_cast<Node*>(object->m_ownerNode);
    Unlink(node->self);
    return std::unique_ptr<TlvSelkinObject>(object);
}

void TlvObjectListBase::ResetReferenceCounts() {
    for (Node& n : m_nodes) n.object->SetReferenceCount(0);
}

void TlvObjectListBase::DeleteAll() {
    while (!m_nodes.empty()) {
        TlvSelkinObject* o = m_nodes.front().object;
        Unlink(m_nodes.begin());
        delete o;
    }
    m_position = m_nodes.end();
}

std::unique_ptr<TlvObjectListBase> TlvObjectListBase::CloneList() const {
    auto copy = NewEmptyLike();
    for (const Node& n : m_nodes) {
        if (auto c = CloneElement(*n.object)) copy->AddObject(std::move(c));
    }
    return copy;
}

void TlvObjectListBase::AppendFrom(TlvObjectListBase& other) {
    if (&other == this) return;
    m_sortMode = other.m_sortMode;
    RecountDescents();
    TakeStoredFieldsOf(other);
    while (!other.m_nodes.empty()) {
        TlvSelkinObject* o = other.m_nodes.front().object;
        other.Unlink(other.m_nodes.begin());
        AppendObject(std::unique_ptr<TlvSelkinObject>(o));
    }
    other.m_position = other.m_nodes.end();
}

void TlvObjectListBase::StoreObjectPart(TlvArchiveWriter& ar) {
    ar.WriteInt32(kListVersion);
    ar.WriteInt32(m_sortMode);
    ar.WriteCount(m_nodes.size());
    for (Node& n : m_nodes) ar.WriteObject(n.object);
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
