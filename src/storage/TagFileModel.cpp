/*
 * Reaches the model's parts through its two pointers, which Items and Definitions dereference
 * unchecked.
 */
#include "storage/TagFileModel.h"

#include "model/CVNXStorage.h"
#include "model/CIoUnitData.h"
#include "model/TlvModelContext.h"

CIoUnitData& TagFileModel::Items() const { return *context->GetIoUnitData(); }
const TlvDefinitionStore& TagFileModel::Definitions() const { return storage->Definitions(); }
TlvTreeSink* TagFileModel::Tree() const { return context->tree; }
