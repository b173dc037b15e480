#pragma once
// The archivable classes of the tag database model, and the registry with which a clipboard
// bundle is read: the framework's bundle classes plus the model's item classes. Classes of
// the model that a bundle may carry are added here.

#include "framework/archive/TlvClassRegistry.h"

void RegisterModelClasses(TlvClassRegistry& registry);

// TlvCopyPasteItems::BundleClasses() with the model's classes.
TlvClassRegistry ModelBundleClasses();
