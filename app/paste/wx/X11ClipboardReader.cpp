#include "app/paste/wx/X11ClipboardReader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>

#include "app/paste/PasteIntake.h"
#include "dialogs/UserPrompt.h"

namespace {

// The reader's connection lives as long as the process; every receive makes
// its window on it and destroys it again.
struct Connection {
    Display* display = nullptr;
    Atom clipboard = 0, incr = 0, property = 0, utf8 = 0, text = 0;

    bool open(const char* name)
    {
        if (display)
            return true;
        display = XOpenDisplay(name);
        if (!display)
            return false;
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        incr = XInternAtom(display, "INCR", False);
        property = XInternAtom(display, X11ClipboardReader::kPropertyName, False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
        text = XInternAtom(display, "TEXT", False);
        return true;
    }
};

Connection& connection()
{
    static Connection shared;
    return shared;
}

// Errors on the reader's connection are answers, not faults: the owner's
// window or the property is gone. While a receive runs they are counted;
// errors of every other connection go to the handler there was before.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display)
    {
        trapped = display;
        errors = 0;
        previous = XSetErrorHandler(&ErrorTrap::handle);
    }
    ~ErrorTrap()
    {
        XSync(trapped, False);
        XSetErrorHandler(previous);
        trapped = nullptr;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request sent so far failed.
    bool failed()
    {
        XSync(trapped, False);
        return errors > 0;
    }

private:
    static int handle(Display* display, XErrorEvent* error)
    {
        if (display == trapped) {
            ++errors;
            return 0;
        }
        return previous ? previous(display, error) : 0;
    }

    static inline Display* trapped = nullptr;
    static inline int errors = 0;
    static inline XErrorHandler previous = nullptr;
};

// One receive: the window the owner writes to, and the owner's window,
// watched so that its end is seen at once.
class Transfer {
public:
    explicit Transfer(Connection& c) : c(c)
    {
        // What a receive before this one left in the queue is for windows gone.
        while (XPending(c.display) > 0) {
            XEvent stale;
            XNextEvent(c.display, &stale);
        }
        window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(c.display, window, PropertyChangeMask);
    }
    ~Transfer()
    {
        if (owner != None)
            XSelectInput(c.display, owner, NoEventMask);
        XDestroyWindow(c.display, window);
        XFlush(c.display);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Watches the clipboard's owner; false when there is none or it is gone.
    bool watchOwner(ErrorTrap& trap)
    {
        owner = XGetSelectionOwner(c.display, c.clipboard);
        if (owner == None)
            return false;
        XSelectInput(c.display, owner, StructureNotifyMask);
        if (trap.failed()) {
            owner = None;
            return false;
        }
        return true;
    }

    Connection& c;
    Window window = 0;
    Window owner = None;
};

// The display the toolkit draws on, when it is an X display.
Display* toolkitDisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// Whether a window of this process holds the clipboard: the drawing
// library's own answer, found at run time (the program links only the
// toolkit, which brings the library in). The library answers with its
// wrapper of whatever window owns the clipboard when it has one, and it
// keeps wrappers of other programs' windows it once met (the owner its own
// paste asked): only a window of its own is this process's.
bool heldByThisProcess()
{
    using OwnerGet = void* (*)(void*);
    using TypeGet = int (*)(void*);
    static const OwnerGet ownerGet = reinterpret_cast<OwnerGet>(dlsym(RTLD_DEFAULT, "gdk_selection_owner_get"));
    static const TypeGet typeGet = reinterpret_cast<TypeGet>(dlsym(RTLD_DEFAULT, "gdk_window_get_window_type"));
    if (!ownerGet || !typeGet)
        return true;
    // The library's predefined atom for CLIPBOARD is the number 69, and its
    // kind of window for another program's is the number 4.
    constexpr int kForeignWindow = 4;
    void* const clipboardAtom = reinterpret_cast<void*>(static_cast<std::uintptr_t>(69));
    void* const owner = ownerGet(clipboardAtom);
    return owner && typeGet(owner) != kForeignWindow;
}

using X11ClipboardReader::Result;

enum class Wait { EVENT, OWNER_GONE, CANCELLED, TIMED_OUT };

Result resultOf(Wait wait)
{
    return wait == Wait::CANCELLED ? Result::CANCELLED : Result::FAILED;
}

// One wait of the receive: the next event for the transfer's window. The
// watch is asked and the toolkit's clipboard events are handled before every
// event, not only when the owner is silent: an owner that keeps the queue
// full is held to the same bound and Cancel.
Wait nextEvent(Transfer& t, PasteReceiveWatch& watch, std::size_t received, std::size_t announced, XEvent& event)
{
    Display* const display = t.c.display;
    for (;;) {
        switch (watch.step(received, announced)) {
        case PasteReceiveWatch::Verdict::CANCELLED:
            return Wait::CANCELLED;
        case PasteReceiveWatch::Verdict::TIMED_OUT:
            return Wait::TIMED_OUT;
        case PasteReceiveWatch::Verdict::GOING:
            break;
        }
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<kel::u32>(watch.nextStepIn(), 10)));
            continue;
        }
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == t.owner)
            return Wait::OWNER_GONE;
        // For the events asked for here, the window field is the transfer's.
        if (event.xany.window == t.window)
            return Wait::EVENT;
    }
}

// The property's value: its type, format and bytes.
struct PropertyValue {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ~PropertyValue()
    {
        if (data)
            XFree(data);
    }
};

bool getProperty(Transfer& t, long length, PropertyValue& value)
{
    return XGetWindowProperty(t.c.display, t.window, t.c.property, 0, length, False, AnyPropertyType, &value.type,
                              &value.format, &value.items, &value.after, &value.data) == Success &&
           value.type != None;
}

// The property's type, format and size in bytes, read without its value;
// false when it is not there.
struct PropertyShape {
    Atom type = None;
    int format = 0;
    std::size_t size = 0;
};

bool probeProperty(Transfer& t, PropertyShape& shape)
{
    PropertyValue probe;
    if (!getProperty(t, 0, probe))
        return false;
    shape.type = probe.type;
    shape.format = probe.format;
    shape.size = probe.after;
    return true;
}

// Whether a paste reads bytes of this type and format as the target asked
// for: 8-bit data only, text as text (Latin-1 when labelled STRING), other
// formats in their own type.
bool readable(Connection& c, Atom wanted, const PropertyShape& shape, PasteIntake& intake)
{
    if (shape.format != 8)
        return false;
    const bool textWanted = wanted == c.utf8 || wanted == XA_STRING;
    if (textWanted && shape.type == XA_STRING) {
        // Some senders answer a request for UTF-8 with their Latin-1 text, and say so.
        intake.textIsLatin1();
        return true;
    }
    return shape.type == wanted || (textWanted && (shape.type == c.utf8 || shape.type == c.text));
}

// The property's bytes handed to the intake.
Result takeProperty(Transfer& t, std::size_t size, PasteIntake& intake)
{
    PropertyValue value;
    if (!getProperty(t, static_cast<long>((size + 3) / 4), value) || value.format != 8)
        return Result::FAILED;
    return intake.take(reinterpret_cast<const char*>(value.data), value.items) ? Result::READ : Result::STOPPED;
}

Result readIncrementally(Transfer& t, Atom wanted, PasteIntake& intake, PasteReceiveWatch& watch)
{
    Connection& c = t.c;
    // The announced size, a lower bound of the whole.
    std::size_t announced = 0;
    {
        PropertyValue hint;
        if (!getProperty(t, 1, hint))
            return Result::FAILED;
        if (hint.format == 32 && hint.items == 1) {
            announced = static_cast<std::size_t>(*reinterpret_cast<unsigned long*>(hint.data));
            if (!intake.announce(announced))
                return Result::STOPPED;
        }
    }
    // Deleting the announcement starts the pieces; an empty one ends them.
    XDeleteProperty(c.display, t.window, c.property);
    XFlush(c.display);
    XEvent event;
    for (;;) {
        const Wait wait = nextEvent(t, watch, intake.receivedBytes(), announced, event);
        if (wait != Wait::EVENT)
            return resultOf(wait);
        if (event.type != PropertyNotify || event.xproperty.atom != c.property ||
            event.xproperty.state != PropertyNewValue)
            continue;
        PropertyShape shape;
        if (!probeProperty(t, shape))
            return Result::FAILED;
        if (shape.size == 0)
            return Result::READ;
        if (!readable(c, wanted, shape, intake))
            return Result::FAILED;
        if (!intake.admits(shape.size))
            return Result::STOPPED;
        const Result piece = takeProperty(t, shape.size, intake);
        if (piece != Result::READ)
            return piece;
        XDeleteProperty(c.display, t.window, c.property);
        XFlush(c.display);
    }
}

} // namespace

namespace X11ClipboardReader {

bool applies()
{
    Display* display = toolkitDisplay();
    return display && XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != None &&
           !heldByThisProcess();
}

Result read(const char* target, PasteIntake& intake, const SPasteReceiveBounds& bounds)
{
    Connection& c = connection();
    Display* toolkit = toolkitDisplay();
    if (!toolkit || !c.open(DisplayString(toolkit)))
        return Result::FAILED;
    ErrorTrap trap(c.display);
    Transfer t(c);
    if (!t.watchOwner(trap))
        return Result::FAILED;
    PasteReceiveWatch watch(getUserPrompt(), bounds);
    const Atom wanted = XInternAtom(c.display, target, False);
    XConvertSelection(c.display, c.clipboard, wanted, c.property, t.window, CurrentTime);
    XFlush(c.display);

    XEvent event;
    do {
        const Wait wait = nextEvent(t, watch, 0, 0, event);
        if (wait != Wait::EVENT)
            return resultOf(wait);
    } while (event.type != SelectionNotify || event.xselection.target != wanted);
    if (event.xselection.property == None)
        return Result::NOT_OFFERED;

    PropertyShape shape;
    if (!probeProperty(t, shape))
        return Result::FAILED;
    if (shape.type == c.incr)
        return readIncrementally(t, wanted, intake, watch);
    if (!readable(c, wanted, shape, intake))
        return Result::FAILED;
    if (!intake.announce(shape.size))
        return Result::STOPPED;
    return takeProperty(t, shape.size, intake);
}

} // namespace X11ClipboardReader
