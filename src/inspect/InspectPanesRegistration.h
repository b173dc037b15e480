#pragma once
// The factories of the Inspect window's own panes in the application's dialog registry: the
// report pane (6851, its report mode as the third argument), the raw memory-map browser (7801)
// and the high-density digital pane (8251). Each takes (I/O unit, TlvInspectHost*, third).

class DialogServices;

void RegisterInspectPanes(DialogServices& app);
