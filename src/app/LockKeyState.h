#pragma once
// The state of the keyboard's lock keys, which the main window's status bar shows. Qt has no
// portable call for it: on X11 it is the server's keyboard indicators; on other platforms the
// state is unknown and the indicators stay blank. Tests give the window a source of their own.

#include <memory>
#include <optional>

struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

class LockKeyState {
public:
    virtual ~LockKeyState() = default;
    // The current state; nullopt where the platform cannot tell.
    virtual std::optional<LockKeys> Read() = 0;

    // The source for the platform the program runs on.
    static std::unique_ptr<LockKeyState> ForPlatform();
};
