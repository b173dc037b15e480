#pragma once
// Registers the feature pages built on TlvFeaturePage in the application's dialog registry:
// the Ethernet physical link pane (7951) and the status write page (7452: the configuration
// dialog modally, the pane 7451 modeless), and the pane-only PID loop (8201), event message
// (7301), e-mail (7001), SNMP (7201) and streaming (7051) pages.
//
// Registry arguments: a pane takes (TlvIoUnit* scratch unit, TlvInspectHost* host); the
// configuration dialog takes (TlvIoUnit* unit).

class DialogServices;

void RegisterFeaturePanes(DialogServices& app);
