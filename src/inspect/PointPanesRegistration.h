#pragma once
// Registers the point panes of the Inspect window (analog point, digital point, point configuration) with the
// application's dialog registry, under their pane templates.

class DialogServices;

void RegisterPointPanes(DialogServices& app);
