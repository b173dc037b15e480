#pragma once
// Registers the feature pages built on TlvFeaturePage in the application's dialog registry:
// the Ethernet physical link pane (7951) and the status write page (7452: the configuration
// dialog modally, the pane 7451 modeless), the pane-only PID loop (8201) and event message
// (7301) pages, and the panes of the e-mail (7001), SNMP (7201) and streaming (7051) pages (their
// configuration forms are registered with the network service dialogs).
//
// Registry arguments: a pane takes (TlvIoUnit* scratch unit, TlvInspectHost* host); the
// configuration dialog takes (TlvIoUnit* unit).

class DialogServices;

void RegisterFeaturePanes(DialogServices& app);
