#pragma once
// The services model objects reach: the I/O unit data set, the definitions, the tree of the
// open document and the user-interface hooks. The application owns one context and hands its
// address to the objects it creates and to the archive reader (so the objects of a paste
// reach it too); the data set gives it to every item stored in it. Every member may be null,
// and model objects then do what they can without it.

#include "framework/objects/TlvAppContext.h"

class CIoUnitData;
class CVNXStorage;
class TlvDefinitionStore;
class TlvModelDialogs;
class TlvTreeSink;

namespace platform {
class Clipboard;
class UiHooks;
}

struct TlvModelContext : TlvAppContext {
    // The definition lists; read only.
    const TlvDefinitionStore* definitions = nullptr;
    // The tree of the open document; null while there is none.
    TlvTreeSink* tree = nullptr;
    // Messages to the user.
    platform::UiHooks* ui = nullptr;
    // The desktop clipboard; null where there is none (the copy command then says it cannot
    // open it).
    platform::Clipboard* clipboard = nullptr;
    // The dialogs the model's commands run; without them the commands open nothing.
    TlvModelDialogs* dialogs = nullptr;
    // The application's data store (its data set is ioUnitData); see CVNXStorage::Attach.
    CVNXStorage* store = nullptr;

    // Makes the data set the context's store (TlvAppContext::ioUnitData) and gives the data
    // set this context for the items it stores. Null detaches.
    void AttachIoUnitData(CIoUnitData* data);
    // The data set, when the store is one.
    CIoUnitData* GetIoUnitData() const;
    // The definitions, also as the names of type masks.
    void SetDefinitions(const TlvDefinitionStore* store);

    // The model part of a context an object holds; null when there is none.
    static const TlvModelContext* From(const TlvAppContext* context) {
        return dynamic_cast<const TlvModelContext*>(context);
    }
};
