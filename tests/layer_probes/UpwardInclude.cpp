// Built by the layer_probe_upward_include test only: model code that includes a header of the
// application above it. Its build must fail, because the model layer does not see that header.
#include "model/TlvIoUnit.h"
#include "app/CTalvaneMorvApp.h"
