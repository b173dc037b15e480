#pragma once
// The factories of the module-slot pages in the application's dialog registry, under their
// configuration templates: CAN (9451), HART (9551), motion (8601), Profibus (8351), PID (6601),
// SSI (9401) and Wiegand (6901) modules. Both take UnitPageArgs: modal (configuration) the
// unit, modeless (an Inspect pane) the scratch unit and the host.

class DialogServices;

void RegisterModuleSlotDialogs(DialogServices& app);
