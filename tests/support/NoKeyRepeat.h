#pragma once
// The display's key repeat, off while it lives: a key held down across a
// paste's end is one press however long the paste takes. Include it after
// the toolkit's headers: X's names (None, Status...) are macros.
#include <X11/Xlib.h>

class NoKeyRepeat {
public:
    NoKeyRepeat() : display(XOpenDisplay(nullptr))
    {
        if (display)
            set(AutoRepeatModeOff);
    }
    ~NoKeyRepeat()
    {
        if (!display)
            return;
        set(AutoRepeatModeDefault);
        XCloseDisplay(display);
    }
    NoKeyRepeat(const NoKeyRepeat&) = delete;
    NoKeyRepeat& operator=(const NoKeyRepeat&) = delete;

private:
    void set(int mode)
    {
        XKeyboardControl control{};
        control.auto_repeat_mode = mode;
        XChangeKeyboardControl(display, KBAutoRepeatMode, &control);
        XSync(display, False);
    }

    Display* display;
};
