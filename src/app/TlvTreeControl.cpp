#include "app/TlvTreeControl.h"

#include <QHeaderView>
#include <QPixmap>

#include "app/ShellImages.h"

namespace {

constexpr int kDatumRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kHandleRole = Qt::UserRole + 3;

QString ToText(const TlvTalvaneString& text) { return QString::fromLatin1(text.str().c_str()); }

}  // namespace

TlvTreeControl::TlvTreeControl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        if (previous) ShowImage(previous, false);
        if (current) ShowImage(current, true);
    });
}

TlvTreeControl::~TlvTreeControl() = default;

bool TlvTreeControl::CreateImageList(int bitmapId, int imageWidth, int imageHeight, int initialCount, QRgb maskColour) {
    const QImage strip = shell_images::Load(bitmapId);
    if (strip.isNull() || imageWidth <= 0 || imageHeight <= 0) return false;
    m_images.clear();
    m_images.reserve(static_cast<std::size_t>(std::max(initialCount, strip.width() / imageWidth)));
    const QBitmap mask = QBitmap::fromImage(strip.createMaskFromColor(maskColour, Qt::MaskInColor));
    QPixmap pixmap = QPixmap::fromImage(strip);
    pixmap.setMask(mask);
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth)
        m_images.emplace_back(pixmap.copy(x, 0, imageWidth, imageHeight));
    setIconSize(QSize(imageWidth, imageHeight));
    return true;
}

QTreeWidgetItem* TlvTreeControl::ItemOf(TlvTreeItem item) const {
    if (!item) return nullptr;
    const auto it = m_items.find(reinterpret_cast<std::uintptr_t>(item));
    return it == m_items.end() ? nullptr : it->second;
}

TlvTreeItem TlvTreeControl::HandleOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return reinterpret_cast<TlvTreeItem>(item->data(0, kHandleRole).value<qulonglong>());
}

TlvTreeItem TlvTreeControl::InsertItem(const TlvTalvaneString& text, TlvTreeItem parent, TlvTreeItem insertAfter,
                                       int image, int selectedImage, int datum) {
    QTreeWidgetItem* parentItem = nullptr;
    if (parent && parent != kRoot) {
        parentItem = ItemOf(parent);
        if (!parentItem) return nullptr;
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToText(text));
    item->setData(0, kDatumRole, datum);
    if (!m_images.empty()) {
        item->setData(0, kImageRole, image);
        item->setData(0, kSelectedImageRole, selectedImage);
    }
    const std::uintptr_t handle = m_nextHandle++;
    item->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(handle));
    m_items.emplace(handle, item);
    ShowImage(item, false);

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
    return reinterpret_cast<TlvTreeItem>(handle);
}

void TlvTreeControl::ShowImage(QTreeWidgetItem* item, bool selected) {
    const QVariant index = item->data(0, selected ? kSelectedImageRole : kImageRole);
    if (!index.isValid()) return;
    const int i = index.toInt();
    item->setIcon(0, i >= 0 && i < GetImageCount() ? m_images[static_cast<std::size_t>(i)] : QIcon());
}

bool TlvTreeControl::SetItemText(TlvTreeItem item, const TlvTalvaneString& text) {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return false;
    target->setText(0, ToText(text));
    return true;
}

TlvTalvaneString TlvTreeControl::GetItemText(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target ? TlvTalvaneString(target->text(0).toLatin1().toStdString()) : TlvTalvaneString();
}

int TlvTreeControl::GetItemData(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target ? target->data(0, kDatumRole).toInt() : kNoItemData;
}

int TlvTreeControl::GetItemImage(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target && target->data(0, kImageRole).isValid() ? target->data(0, kImageRole).toInt() : -1;
}

int TlvTreeControl::GetItemSelectedImage(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target && target->data(0, kSelectedImageRole).isValid() ? target->data(0, kSelectedImageRole).toInt() : -1;
}

TlvTreeItem TlvTreeControl::GetParentItem(TlvTreeItem item) const {
    const QTreeWidgetItem* target = ItemOf(item);
    return target ? HandleOf(target->parent()) : nullptr;
}

TlvTreeItem TlvTreeControl::GetChildItem(TlvTreeItem item) const {
    if (!item || item == kRoot) return HandleOf(topLevelItem(0));
    const QTreeWidgetItem* target = ItemOf(item);
    return target && target->childCount() > 0 ? HandleOf(target->child(0)) : nullptr;
}

TlvTreeItem TlvTreeControl::GetNextSiblingItem(TlvTreeItem item) const {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return nullptr;
    QTreeWidgetItem* parent = target->parent();
    const int next = (parent ? parent->indexOfChild(target) : indexOfTopLevelItem(target)) + 1;
    return HandleOf(parent ? parent->child(next) : topLevelItem(next));
}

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

void TlvTreeControl::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
    m_items.erase(reinterpret_cast<std::uintptr_t>(HandleOf(item)));
}

bool TlvTreeControl::DeleteItem(TlvTreeItem item) {
    QTreeWidgetItem* target = ItemOf(item);
    if (!target) return false;
    Forget(target);
    delete target;
    return true;
}

void TlvTreeControl::DeleteAllItems() {
    m_items.clear();
    clear();
}
