#pragma once
// The senders that write a feature object field by field (SNMP agent, event messages, serial
// module ports, streaming, e-mail, PPP), each from its table of fields (SendFieldTable.h).
// Logins, passwords and community strings go to the device as entered and never into a line.

class TlvSendContext;

void SendSnmpAgent(TlvSendContext& ctx);
void SendEventMessages(TlvSendContext& ctx);
void SendSerialModules(TlvSendContext& ctx);
void SendStreaming(TlvSendContext& ctx);
void SendEmail(TlvSendContext& ctx);
void SendPpp(TlvSendContext& ctx);
