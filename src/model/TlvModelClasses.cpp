/*
 * Builds the class registry that a clipboard bundle of the tag database model is read with. The
 * framework's copy-and-paste bundle classes come first, then each model item class.
 */
#include "model/TlvModelClasses.h"

#include "framework/objects/TlvCopyPasteItems.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvClipboardConnection.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvPidLoop.h"

void RegisterModelClasses(TlvClassRegistry& registry) {
    // Adds the twelve model item classes, each by its static class record, one Register call
    // chained after another.
    registry.Register(TlvIoUnit::StaticClass())
        .Register(TlvDigitalIoUnit::StaticClass())
        .Register(TlvAnalogIoUnit::StaticClass())
        .Register(TlvDigitalAnalogIoUnit::StaticClass())
        .Register(TlvIoPoint::StaticClass())
        .Register(TlvAnalogPoint::StaticClass())
        .Register(TlvClipboardConnection::StaticClass())
        .Register(TlvDigitalPoint::StaticClass())
        .Register(TlvEventReaction::StaticClass())
        .Register(TlvEventReactionGroup::StaticClass())
        .Register(TlvMemMapTag::StaticClass())
        .Register(TlvPidLoop::StaticClass());
}

TlvClassRegistry ModelBundleClasses() {
    // The framework's classes are in the registry before the model's are added to it.
    TlvClassRegistry registry = TlvCopyPasteItems::BundleClasses();
    RegisterModelClasses(registry);
    return registry;
}
