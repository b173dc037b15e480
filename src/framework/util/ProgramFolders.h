#pragma once
// Where the program lies and where its data lives, and opening manuals and web pages with the
// user's own applications.

#include <string>

#include "platform/DocumentOpener.h"
#include "platform/UiHooks.h"

// The folder of the program file, without a trailing '/'; empty when it cannot be found out.
std::string GetProgramFolder();

// The base folder of application data: $XDG_DATA_HOME, else ~/.local/share. Callers append
// their own sub-folder. Returns 0 with the folder in out, else an error number with out empty.
// The folder is not created here: see CreatePrivateFolder.
int GetCommonAppDataFolder(std::string& out);

// The suite folder, shared by the device tools' files (command files, install histories, install
// settings): <application data>/Talvane/Korel Project, else the program folder.
std::string GetSuiteFolder();

// Creates the folder and any missing parents, owner-only (0700); folders that exist are left as
// they are. Returns 0 when the folder exists afterwards, else the error number.
int CreatePrivateFolder(const std::string& path);

// Opens <program folder>/Manuals/<fileName> with the user's PDF viewer. On failure returns
// false and, when showErrors is set, tells the user why.
bool OpenPdfManual(const std::string& fileName, bool showErrors, platform::DocumentOpener& opener,
                   platform::UiHooks& ui, const std::string& programFolder = GetProgramFolder());

// Opens the address in the user's web browser. When no browser is set up for web links the
// result is false without any message; other failures are told when showErrors is set.
bool OpenUrlInBrowser(const std::string& url, bool showErrors, platform::DocumentOpener& opener,
                      platform::UiHooks& ui);

// Whether the plot of PID tuning can be shown. The plot is part of the program, so it always
// can; the check stays for the callers that ask before they offer tuning.
inline bool CheckPidPlotControl() { return true; }
