#pragma once
// The scratch-pad senders: strings, 32-bit integers, floats, 64-bit integers and the bits word
// with its masks, each entry written through the client's scratch-pad operations. An entry
// whose index lies outside the device's table is counted, not sent, and named in a line.

class TlvSendContext;

void SendScratchPadStrings(TlvSendContext& ctx);
void SendScratchPadIntegers(TlvSendContext& ctx);
void SendScratchPadFloats(TlvSendContext& ctx);
void SendScratchPad64BitIntegers(TlvSendContext& ctx);
void SendScratchPadBits(TlvSendContext& ctx);
