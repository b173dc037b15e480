#pragma once
// Qt loads its fonts through fontconfig, which reads the user's own font configuration on its
// own: the files and conf.d folders of ~/.config/fontconfig (XDG_CONFIG_HOME) and the older
// ~/.fonts.conf and ~/.fonts.conf.d, or the file FONTCONFIG_FILE / FONTCONFIG_PATH name. A named
// pipe or a device in one of those places holds the program inside fontconfig for ever (in the
// open of the pipe, or reading the device), before its first window, and none of our reading
// goes there to refuse it.
//
// Made first thing, before the QApplication, the guard looks at those places from their status
// alone (nothing is opened). When one of them is no regular file (or a folder holding one that
// fontconfig would read), fontconfig is started on a configuration of the guard's own, written
// to a private folder and named by FONTCONFIG_FILE: the system's configuration without the
// files that bring in the user's, so the fonts and rules are the system's. The guard starts
// fontconfig on it itself: left to start alone, fontconfig also looks through its folder of
// configuration templates, whose entry for the user's files opens them whatever configuration it
// is given. A configuration the user chose (FONTCONFIG_FILE, FONTCONFIG_PATH) is kept, and
// fontconfig started on it the same way, unless the file it names is itself unreadable. Two lines
// on the standard error say what was left unread and why. When all is well nothing is changed:
// no variable set, no file written. The private folder goes with the guard.

#include <string>

class FontConfigGuard {
public:
    // systemFolder: where fontconfig keeps the system's configuration (its fonts.conf and conf.d)
    // when no variable names another.
    explicit FontConfigGuard(std::string systemFolder = "/etc/fonts");
    ~FontConfigGuard();
    FontConfigGuard(const FontConfigGuard&) = delete;
    FontConfigGuard& operator=(const FontConfigGuard&) = delete;

    // The private folder of the configuration put in place of the user's; empty when none was.
    const std::string& Folder() const noexcept { return m_folder; }

private:
    // Writes the replacement configuration and starts fontconfig on it; the second line.
    void UseSystemConfiguration();

    std::string m_systemFolder;
    std::string m_folder;
};
