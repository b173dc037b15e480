#pragma once
// The senders of what the tag database holds as raw memory-map content: memory-map tags (a
// value at a user-chosen address, sent as the database says) and assembly instances (the
// member lists of the device's assembly images).

class TlvSendContext;

void SendMemMapTags(TlvSendContext& ctx);
void SendAssemblyInstances(TlvSendContext& ctx);
