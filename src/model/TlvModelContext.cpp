/*
 * Connects a context to its data set and to its definitions.
 */
#include "model/TlvModelContext.h"

#include "definitions/TlvDefinitionStore.h"
#include "model/CIoUnitData.h"

void TlvModelContext::AttachIoUnitData(CIoUnitData* data) {
    ioUnitData = data;
    // The back link by which the data set hands this context to the items it stores.
    if (data != nullptr) data->SetContext(this);
}

CIoUnitData* TlvModelContext::GetIoUnitData() const { return dynamic_cast<CIoUnitData*>(ioUnitData); }

void TlvModelContext::SetDefinitions(const TlvDefinitionStore* store) {
    definitions = store;
    typeMaskNames = store;
}
