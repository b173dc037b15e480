#pragma once
// What the model asks of the tag database tree. The tree of the open document implements it;
// the model context holds none while the document has no tree (a file being opened is read
// before the tree is filled), and the model then leaves the tree alone.

#include "framework/objects/TlvSelkinObject.h"
#include "framework/text/TlvTalvaneString.h"

class TlvTreeSink {
public:
    virtual ~TlvTreeSink() = default;

    // Inserts the node of a newly stored object (an I/O unit with its group nodes, a point,
    // a PID loop, an event/reaction or a feature object) under its parent node, the kind told
    // by its type mask, and records the node's handle in the object (SetTreeItem). The caller
    // stores the object again so that the stored copy keeps the handle.
    virtual void InsertObjectNode(TlvSelkinObject* object) = 0;
    // Sets the text of a tree node.
    virtual void SetItemText(TlvTreeItem item, const TlvTalvaneString& text) = 0;
    // Deletes the node (with its children) of an object that left the data set.
    virtual void DeleteObjectNode(TlvTreeItem /*item*/) {}
};
