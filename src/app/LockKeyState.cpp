#include "app/LockKeyState.h"

#include <QGuiApplication>

// Xlib's headers define macros (KeyPress, None, Bool, ...) that clash with Qt's names: they come
// last, and nothing below them uses Qt.
#if defined(VARNEL_HAVE_XKB) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>

namespace {

// Reads the indicators by their names, since their indexes depend on the server's keymap.
class XkbLockKeyState final : public LockKeyState {
public:
    explicit XkbLockKeyState(Display* display)
        : m_display(display),
          m_caps(XInternAtom(display, "Caps Lock", False)),
          m_num(XInternAtom(display, "Num Lock", False)),
          m_scroll(XInternAtom(display, "Scroll Lock", False)) {}

    std::optional<LockKeys> Read() override {
        LockKeys keys;
        keys.capsLock = IsOn(m_caps);
        keys.numLock = IsOn(m_num);
        keys.scrollLock = IsOn(m_scroll);
        return keys;
    }

private:
    // Off where the server has no keyboard extension or no indicator of that name.
    bool IsOn(Atom name) const {
        int index = XkbNoIndicator;
        Bool on = False;
        return name != None && XkbGetNamedIndicator(m_display, name, &index, &on, nullptr, nullptr) && on;
    }

    Display* m_display;
    Atom m_caps;
    Atom m_num;
    Atom m_scroll;
};

}  // namespace
#endif

namespace {

class UnknownLockKeyState final : public LockKeyState {
public:
    std::optional<LockKeys> Read() override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<LockKeyState> LockKeyState::ForPlatform() {
#if defined(VARNEL_HAVE_XKB) && QT_CONFIG(xcb)
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (Display* display = x11->display()) return std::make_unique<XkbLockKeyState>(display);
#endif
    return std::make_unique<UnknownLockKeyState>();
}
