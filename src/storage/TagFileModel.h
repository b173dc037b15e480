#pragma once
// What the tag database file is read into and written from: the application's data store (the
// I/O unit data set and the per-unit object arrays) and the model context (the definitions
// and the tree of the open document, null while a file is being opened).

class CVNXStorage;
struct TlvModelContext;

struct TagFileModel {
    CVNXStorage* storage = nullptr;
    TlvModelContext* context = nullptr;
};
