/*
 * Wraps a QTreeWidget so that callers name items by numeric handles instead of item pointers. Each
 * item is a Node that carries its handle, datum and image indexes; m_items maps handles to items
 * and m_live holds the items not yet being deleted. CreateDetachedItem gives out the next handle
 * and registers the item, and AttachItem places it; each accessor resolves its handle through
 * ItemOf and falls back to null, false or a default when the handle is unknown. The
 * currentItemChanged connection swaps icons from the one strip cut by CreateImageList, and
 * deletion unregisters a branch before freeing it.
 */
#include "app/TlvTreeControl.h"

#include <QHeaderView>
#include <QPixmap>

#include "app/ShellImages.h"
#include "controls/TextCodec.h"

namespace {

// Each byte becomes one Latin-1 character, so GetItemText's toLatin1 turns the text back into the
// same bytes.
QString ToText(const TlvTalvaneString& text) { return QString::fromLatin1(text.str().c_str()); }

}  // namespace

// An item with its handle, datum and image indexes as plain members (-1: no image).
class TlvTreeControl::Node final : public QTreeWidgetItem {
public:
    // This type tag is what lets NodeOf tell a Node from any other item before it casts.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    Node(std::uintptr_t handle, int datum, int image, int selectedImage)
        : QTreeWidgetItem(kType), handle(handle), datum(datum), image(image), selectedImage(selectedImage) {}

    std::uintptr_t handle;
    int datum;
    int image;
    int selectedImage;
};

// A null item or an item of another type gives null instead of a bad downcast; const_cast lets the
// const accessors use it.
TlvTreeControl::Node* TlvTreeControl::NodeOf(const QTreeWidgetItem* item) {
    return item && item->type() == Node::kType ? static_cast<Node*>(const_cast<QTreeWidgetItem*>(item)) : nullptr;
}

TlvTreeControl::TlvTreeControl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // When the current item moves, the item left behind shows its normal image and the new one
    // shows its selected image.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        // The previous item may be one that is being deleted.
        if (previous && m_live.count(previous)) ShowImage(previous, false);
        if (current && m_live.count(current)) ShowImage(current, true);
    });
}

TlvTreeControl::~TlvTreeControl() {
    // The items go after this object's members: no image update may reach them then.
    disconnect(this, &QTreeWidget::currentItemChanged, nullptr, nullptr);
}

// Rejects a missing strip or a non-positive size before clearing, so a failed call keeps the old
// list. initialCount only sizes the reservation. The mask is set on the whole strip, so every cut
// image keeps its transparent pixels.
bool TlvTreeControl::CreateImageList(int bitmapId, int imageWidth, int imageHeight, int initialCount, QRgb maskColour) {
    const QImage strip = shell_images::Load(bitmapId);
    if (strip.isNull() || imageWidth <= 0 || imageHeight <= 0) return false;
    m_images.clear();
    m_images.reserve(static_cast<std::size_t>(std::max(initialCount, strip.width() / imageWidth)));
    const QBitmap mask = QBitmap::fromImage(strip.createMaskFromColor(maskColour, Qt::MaskInColor));
    QPixmap pixmap = QPixmap::fromImage(strip);
    pixmap.setMask(mask);
    // A strip 160 wide with imageWidth 16 gives 10 images at x = 0, 16 … 144; a trailing part
    // narrower than imageWidth is dropped.
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth)
        m_images.emplace_back(pixmap.copy(x, 0, imageWidth, imageHeight));
    setIconSize(QSize(imageWidth, imageHeight));
    return true;
}

// The handle is looked up in m_items rather than cast to a pointer, so a stale handle gives null
// instead of freed memory.
QTreeWidgetItem* TlvTreeControl::ItemOf(TlvTreeItem item) const {
    if (!item) return nullptr;
    const auto it = m_items.find(reinterpret_cast<std::uintptr_t>(item));
    return it == m_items.end() ? nullptr : it->second;
}

// A top-level item's parent is null, so GetParentItem gives null for top-level items.
TlvTreeItem TlvTreeControl::HandleOf(const QTreeWidgetItem* item) const {
    const Node* node = NodeOf(item);
    return node ? reinterpret_cast<TlvTreeItem>(node->handle) : nullptr;
}

TlvTreeItem TlvTreeControl::InsertItem(const TlvTalvaneString& text, TlvTreeItem parent, TlvTreeItem insertAfter,
                                       int image, int selectedImage, int datum) {
    // The parent is checked before an item is made, so an unknown parent spends no handle and
    // leaves no unplaced item in m_items.
    if (parent && parent != kRoot && !ItemOf(parent)) return nullptr;
    const TlvTreeItem item = CreateDetachedItem(text, image, selectedImage, datum);
    AttachItem(item, parent, insertAfter);
    return item;
}

// Handles come from a counter that only goes up. Without an image list both indexes are stored as
// -1, so a later image list does not show icons on this item. The item is registered at once, but
// it has no place in the tree until AttachItem.
TlvTreeItem TlvTreeControl::CreateDetachedItem(const TlvTalvaneString& text, int image, int selectedImage, int datum) {
    const std::uintptr_t handle = m_nextHandle++;
    const bool images = !m_images.empty();
    auto* item = new Node(handle, datum, images ? image : -1, images ? selectedImage : -1);
    item->setText(0, ToText(text));
    m_items.emplace(handle, item);
    m_live.insert(item);
    ShowImage(item, false);
    return reinterpret_cast<TlvTreeItem>(handle);
}

// The position is the end of the sibling list by default and 0 for kFirst. For a sibling under the
// same parent it is that sibling's index + 1: with children A, B, C and insertAfter B, it is 2.
// Any other handle inserts last.
bool TlvTreeControl::AttachItem(TlvTreeItem handle, TlvTreeItem parent, TlvTreeItem insertAfter) {
    QTreeWidgetItem* item = ItemOf(handle);
    QTreeWidgetItem* parentItem = nullptr;
    if (parent && parent != kRoot) {
        parentItem = ItemOf(parent);
        if (!parentItem) return false;
    }
    if (!item) return false;
    const int count = parentItem ? parentItem->childCount() : topLevelItemCount();
    int position = count;
    if (insertAfter == kFirst) {
        position = 0;
    } else if (insertAfter != kLast) {
        QTreeWidgetItem* sibling = ItemOf(insertAfter);
        if (sibling && sibling->parent() == parentItem)
            position = (parentItem ? parentItem->indexOfChild(sibling) : indexOfTopLevelItem(sibling)) + 1;
    }
    if (parentItem)
        parentItem->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
    return true;
}

// Items with both indexes negative keep whatever icon they have. An index that is negative or
// beyond the list clears the icon: with image 3 and selected image -1, selecting the item clears
// its icon and leaving it shows image 3 again.
void TlvTreeControl::ShowImage(QTreeWidgetItem* item, bool selected) {
    const Node* node = NodeOf(item);
    if (!node) return;
    const int i = selected ? node->selectedImage : node->image;
    if (i < 0 && (selected ? node->image : node->selectedImage) < 0) return;
    item->setIcon(0, i >= 0 && i < GetImageCount() ? m_images[static_cast<std::size_t>(i)] : QIcon());
}

bool TlvTreeControl::SetItemText(TlvTreeItem item, const TlvTalvaneString& text) {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return false;
    target->setText(0, ToText(text));
    return true;
}

bool TlvTreeControl::SetFileNameText(TlvTreeItem item, const std::string& fileName) {
    QTreeWidgetItem* node = ItemOf(item);
    if (!node) return false;
    node->setText(0, FileNameText(fileName));
    return true;
}

// Returns an empty string for an unknown handle.
TlvTalvaneString TlvTreeControl::GetItemText(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target ? TlvTalvaneString(target->text(0).toLatin1().toStdString()) : TlvTalvaneString();
}

int TlvTreeControl::GetItemData(TlvTreeItem item) const {
    const Node* node = NodeOf(ItemOf(item));
    return node ? node->datum : kNoItemData;
}

int TlvTreeControl::GetItemImage(TlvTreeItem item) const {
    const Node* node = NodeOf(ItemOf(item));
    return node ? node->image : -1;
}

int TlvTreeControl::GetItemSelectedImage(TlvTreeItem item) const {
    const Node* node = NodeOf(ItemOf(item));
    return node ? node->selectedImage : -1;
}

TlvTreeItem TlvTreeControl::GetParentItem(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target ? HandleOf(target->parent()) : nullptr;
}

// On an empty tree topLevelItem(0) is null, so HandleOf gives null.
TlvTreeItem TlvTreeControl::GetChildItem(TlvTreeItem item) const {
    if (!item || item == kRoot) return HandleOf(topLevelItem(0));
    const QTreeWidgetItem* target = ItemOf(item);
    return target && target->childCount() > 0 ? HandleOf(target->child(0)) : nullptr;
}

// For the last sibling the index is past the end, child() and topLevelItem() give null, and so
// does HandleOf.
TlvTreeItem TlvTreeControl::GetNextSiblingItem(TlvTreeItem item) const {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return nullptr;
    QTreeWidgetItem* parent = target->parent();
    const int next = (parent ? parent->indexOfChild(target) : indexOfTopLevelItem(target)) + 1;
    return HandleOf(parent ? parent->child(next) : topLevelItem(next));
}

// This is the current item, not the set of selected items.
TlvTreeItem TlvTreeControl::GetSelectedItem() const { return HandleOf(currentItem()); }

bool TlvTreeControl::SelectItem(TlvTreeItem item) {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return false;
    setCurrentItem(target);
    return true;
}

void TlvTreeControl::EnsureItemVisible(TlvTreeItem item) {
    if (QTreeWidgetItem* target = ItemOf(item)) scrollToItem(target);
}

void TlvTreeControl::ExpandItem(TlvTreeItem item) {
    if (QTreeWidgetItem* target = ItemOf(item)) target->setExpanded(true);
}

bool TlvTreeControl::IsItemExpanded(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target && target->isExpanded();
}

// Descendants are unregistered first, so no handle of the branch outlives the delete; the item
// itself is not freed here.
void TlvTreeControl::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
    m_items.erase(reinterpret_cast<std::uintptr_t>(HandleOf(item)));
    m_live.erase(item);
}

bool TlvTreeControl::DeleteItem(TlvTreeItem item) {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return false;
    // Deleting can change the current item, which fires currentItemChanged with the dying item as
    // previous. Because Forget has already removed it from m_live, the handler skips it.
    Forget(target);
    delete target;
    return true;
}

// The maps are emptied before clear() for the same reason as in DeleteItem.
void TlvTreeControl::DeleteAllItems() {
    m_items.clear();
    m_live.clear();
    clear();
}
