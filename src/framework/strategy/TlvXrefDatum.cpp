/*
 * Registers TlvXrefDatum with the archive machinery under fixed schema 1.
 */
#include "framework/strategy/TlvXrefDatum.h"

TLV_IMPLEMENT_SERIAL_FIXED(TlvXrefDatum, TlvPersistent, 1)
