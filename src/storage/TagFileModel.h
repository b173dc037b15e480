#pragma once
// What the tag database file is read into and written from: the application's data store (the
// per-unit object arrays and the definitions) and the model context (the I/O unit data set and
// the tree of the open document, which is null while a file is being opened).

class CIoUnitData;
class CVNXStorage;
class TlvDefinitionStore;
class TlvTreeSink;
struct TlvModelContext;

struct TagFileModel {
    CVNXStorage* storage = nullptr;
    TlvModelContext* context = nullptr;

    // Both are needed by every record; the callers give both.
    CIoUnitData& Items() const;
    const TlvDefinitionStore& Definitions() const;
    // The tree, or null.
    TlvTreeSink* Tree() const;
};
