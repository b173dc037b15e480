#pragma once
// Registers the network service pages and the connect dialog with the application's dialog
// registry, under their configuration templates:
//   6651 network security, 7701 Modbus, 6701 date and time, 6551 data logging: the configuration
//        dialog modally (argument: TlvIoUnit* unit) and the pane modeless (TlvIoUnit* scratch
//        unit, TlvInspectHost* host);
//   9502 the DNS resolver pane (pane arguments);
//   6351 the connect dialog (std::string caption, std::uint32_t address, int port, int time-out,
//        ConnectToBrainValues* the values chosen on OK);
//   5601 the memory-map tags dialog (int unit id; the tree is its parent);
//   5651 the tag editor (memmaptags::Entry the texts to start from, bool add, memmaptags::Entry*
//        the texts accepted on OK).

#include <cstdint>

class CTalvaneMorvApp;

struct ConnectToBrainValues {
    std::uint32_t address = 0;
    int port = 0;
    int timeoutMs = 0;
};

void RegisterNetworkServiceDialogs(CTalvaneMorvApp& app);
