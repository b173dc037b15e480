#pragma once
// Registers the network service pages and the connect dialog with the application's dialog
// registry, under their configuration templates (each definition names its argument struct):
//   6651 network security, 7701 Modbus, 6701 date and time, 6551 data logging: the configuration
//        dialog modally and the pane modeless (UnitPageArgs);
//   9502 the DNS resolver pane (UnitPageArgs);
//   6351 the connect dialog (ConnectToBrainArgs);
//   5601 the memory-map tags dialog (ConfigureTagsArgs; the tree is its parent);
//   5651 the tag editor (EditTagArgs).

#include <cstdint>

class DialogServices;

struct ConnectToBrainValues {
    std::uint32_t address = 0;
    int port = 0;
    int timeoutMs = 0;
};

void RegisterNetworkServiceDialogs(DialogServices& app);
