#pragma once
// The senders of a unit's I/O points and PID loops. Both work on the point client, which finds
// the device's point layout (4096 points or 64) once per sender: every point address depends
// on it.

class TlvSendContext;

void SendPoints(TlvSendContext& ctx);
// The loops of the tag database, then, with the "PIDLOOPSACTION" option 1 or 2, the device's
// other loops that still have an algorithm are deactivated or set to manual mode.
void SendPidLoops(TlvSendContext& ctx);
