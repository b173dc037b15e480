// Built by the layer_probe_qt_in_core test only: core code that includes a Qt header. Its build
// must fail, because no core layer sees Qt.
#include "model/TlvIoUnit.h"
#include <QString>
