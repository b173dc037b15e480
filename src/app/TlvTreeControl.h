#pragma once
// The tree control the tag database tree derives from: a QTreeWidget with an image list cut
// from one image strip, an insert that takes the image indexes and the item datum in one call,
// and small accessors by item handle.
//
// Items are named by handles (TlvTreeItem) that the model keeps. A handle is a number the tree
// gives out once and never again; the tree looks every handle up, so a handle of a deleted item
// (or of another tree) finds nothing. The item datum, image and selected image are kept as item
// data, so they can be read back as numbers.

#include <QIcon>
#include <QTreeWidget>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/objects/TlvSelkinObject.h"
#include "framework/text/TlvTalvaneString.h"

class TlvTreeControl : public QTreeWidget {
public:
    // The insert markers: the top level as parent, first and last as insert-after item.
    static inline const TlvTreeItem kRoot = reinterpret_cast<TlvTreeItem>(static_cast<std::intptr_t>(-0x10000));
    static inline const TlvTreeItem kFirst = reinterpret_cast<TlvTreeItem>(static_cast<std::intptr_t>(-0xFFFF));
    static inline const TlvTreeItem kLast = reinterpret_cast<TlvTreeItem>(static_cast<std::intptr_t>(-0xFFFE));
    // The datum GetItemData gives for no item.
    static constexpr int kNoItemData = -2;

    explicit TlvTreeControl(QWidget* parent = nullptr);
    ~TlvTreeControl() override;

    // Cuts the strip of that resource number into images of the given size (every image of the
    // strip, however many were asked for) with the mask colour drawn transparent, and makes
    // them the tree's images. False when the strip cannot be had.
    bool CreateImageList(int bitmapId, int imageWidth, int imageHeight, int initialCount, QRgb maskColour);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // Inserts one item under parent (null or kRoot: the top level) after insertAfter (a
    // sibling, kFirst or kLast; a handle that names no sibling inserts last). Without an image
    // list the image indexes are not kept. Returns the new item's handle; null when the parent
    // names no item.
    TlvTreeItem InsertItem(const TlvTalvaneString& text, TlvTreeItem parent, TlvTreeItem insertAfter, int image,
                           int selectedImage, int datum);
    // The same in two steps, so that a node's children can be inserted before the node joins
    // the tree (the view then takes in the whole branch at once): an item that belongs to no
    // parent yet, then its placing. AttachItem is false when the parent names no item.
    TlvTreeItem CreateDetachedItem(const TlvTalvaneString& text, int image, int selectedImage, int datum);
    bool AttachItem(TlvTreeItem item, TlvTreeItem parent, TlvTreeItem insertAfter);
    bool SetItemText(TlvTreeItem item, const TlvTalvaneString& text);
    // A node that names a file (the tag database's own): the name as the system shows file names,
    // where SetItemText shows tag texts byte for byte.
    bool SetFileNameText(TlvTreeItem item, const std::string& fileName);
    TlvTalvaneString GetItemText(TlvTreeItem item) const;
    // The item's datum; kNoItemData for no item.
    int GetItemData(TlvTreeItem item) const;
    // The image indexes; -1 for no item or an item without images.
    int GetItemImage(TlvTreeItem item) const;
    int GetItemSelectedImage(TlvTreeItem item) const;

    TlvTreeItem GetParentItem(TlvTreeItem item) const;
    TlvTreeItem GetChildItem(TlvTreeItem item) const;  // null item: the first top-level item
    TlvTreeItem GetNextSiblingItem(TlvTreeItem item) const;
    TlvTreeItem GetSelectedItem() const;
    bool SelectItem(TlvTreeItem item);
    void EnsureItemVisible(TlvTreeItem item);
    void ExpandItem(TlvTreeItem item);
    bool IsItemExpanded(TlvTreeItem item) const;
    // Deletes the item with its children; false for no item.
    bool DeleteItem(TlvTreeItem item);
    void DeleteAllItems();
    // True when the handle names an item of this tree.
    bool IsLive(TlvTreeItem item) const { return ItemOf(item) != nullptr; }

    QTreeWidgetItem* ItemOf(TlvTreeItem item) const;
    TlvTreeItem HandleOf(const QTreeWidgetItem* item) const;

private:
    class Node;
    static Node* NodeOf(const QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    void ShowImage(QTreeWidgetItem* item, bool selected);

    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> m_items;
    // The items of m_items; an item being deleted is no longer among them.
    std::unordered_set<const QTreeWidgetItem*> m_live;
    std::uintptr_t m_nextHandle = 1;
    std::vector<QIcon> m_images;
};
