#pragma once
// The factories of the indexed event pages in the application's dialog registry, under their
// configuration templates: alarm events (6301), old digital events (6401), expanded digital events (6501), serial events (6451)
// and Wiegand events (6951). Both take UnitPageArgs: modal (configuration) the unit,
// modeless (an Inspect pane) the scratch unit and the host.

class DialogServices;

void RegisterIndexedEventDialogs(DialogServices& app);
