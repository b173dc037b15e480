#pragma once
// Registers the send configuration dialog's factory with the application's dialog registry.
// The request's first argument, when given, is the id of the unit to preselect (int, -1: none).

class DialogServices;

void RegisterSendDialogs(DialogServices& app);
