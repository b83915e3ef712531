#include "app/wx/X11ClipboardReader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdint>
#include <string>

#include "app/PasteIntake.h"

namespace {

// An owner silent this long is given up on (the toolkit's own transfers wait
// as long).
constexpr long kSilenceMs = 30000;

// The reader's connection and window live as long as the process: a transfer
// left unfinished keeps its property on the window, and the owner waits for
// that property to go; deleting it or the window would ask the owner for the
// next piece, or have it write to a window that no longer exists.
struct Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, incr = 0;
    // Each transfer left unfinished leaves its property behind; the next
    // transfer takes a property of another name.
    unsigned abandoned = 0;

    bool open(const char* name)
    {
        if (display)
            return true;
        display = XOpenDisplay(name);
        if (!display)
            return false;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display, window, PropertyChangeMask);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        incr = XInternAtom(display, "INCR", False);
        return true;
    }
    Atom property()
    {
        const std::string name = "SKEMIO_PASTE_" + std::to_string(abandoned);
        return XInternAtom(display, name.c_str(), False);
    }
};

Connection& connection()
{
    static Connection shared;
    return shared;
}

// The display the toolkit draws on, when it is an X display.
Display* toolkitDisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// Whether a window of this process holds the clipboard: the drawing
// library's own answer, found at run time (the program links only the
// toolkit, which brings the library in).
bool heldByThisProcess()
{
    using OwnerGet = void* (*)(void*);
    static const OwnerGet ownerGet = reinterpret_cast<OwnerGet>(dlsym(RTLD_DEFAULT, "gdk_selection_owner_get"));
    // The library's predefined atom for CLIPBOARD is the number 69.
    void* const clipboardAtom = reinterpret_cast<void*>(static_cast<std::uintptr_t>(69));
    return !ownerGet || ownerGet(clipboardAtom) != nullptr;
}

// One wait of the transfer: the next event for the reader's window, with the
// toolkit's clipboard events handled meanwhile. False after the owner's long
// silence.
bool nextEvent(Display* display, XEvent& event)
{
    wxStopWatch silence;
    const pollfd idle{ConnectionNumber(display), POLLIN, 0};
    while (XPending(display) == 0) {
        if (silence.Time() > kSilenceMs)
            return false;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        pollfd fd = idle;
        poll(&fd, 1, 10);
    }
    XNextEvent(display, &event);
    return true;
}

// The property's value: its type and its bytes (8-bit data only); false when
// it is gone or of another format.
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

bool getProperty(Display* display, Window window, Atom property, long length, PropertyValue& value)
{
    return XGetWindowProperty(display, window, property, 0, length, False, AnyPropertyType, &value.type, &value.format,
                              &value.items, &value.after, &value.data) == Success &&
           value.type != None;
}

// Size of the property in bytes, read without its value.
bool propertySize(Display* display, Window window, Atom property, Atom& type, std::size_t& size)
{
    PropertyValue probe;
    if (!getProperty(display, window, property, 0, probe))
        return false;
    type = probe.type;
    size = probe.after;
    return true;
}

// The whole 8-bit value handed to the intake; the property is deleted only
// when the intake takes it, which asks an incremental sender for more.
X11ClipboardReader::Result takeProperty(Connection& c, Atom property, std::size_t size, PasteIntake& intake)
{
    using X11ClipboardReader::Result;
    PropertyValue value;
    if (!getProperty(c.display, c.window, property, static_cast<long>((size + 3) / 4), value) || value.format != 8)
        return Result::FAILED;
    // Some senders answer a request for UTF-8 with their Latin-1 text, and say so.
    if (value.type == XA_STRING)
        intake.textIsLatin1();
    if (!intake.take(reinterpret_cast<const char*>(value.data), value.items))
        return Result::STOPPED;
    XDeleteProperty(c.display, c.window, property);
    XFlush(c.display);
    return Result::READ;
}

X11ClipboardReader::Result readIncrementally(Connection& c, Atom property, PasteIntake& intake)
{
    using X11ClipboardReader::Result;
    // The announced size, a lower bound of the whole.
    {
        PropertyValue hint;
        if (!getProperty(c.display, c.window, property, 1, hint))
            return Result::FAILED;
        if (hint.format == 32 && hint.items == 1 && !intake.announce(*reinterpret_cast<unsigned long*>(hint.data)))
            return Result::STOPPED;
    }
    // Deleting the announcement starts the pieces; an empty one ends them.
    XDeleteProperty(c.display, c.window, property);
    XFlush(c.display);
    XEvent event;
    while (nextEvent(c.display, event)) {
        if (event.type != PropertyNotify || event.xproperty.window != c.window || event.xproperty.atom != property ||
            event.xproperty.state != PropertyNewValue)
            continue;
        Atom type = None;
        std::size_t size = 0;
        if (!propertySize(c.display, c.window, property, type, size))
            return Result::FAILED;
        if (size == 0) {
            XDeleteProperty(c.display, c.window, property);
            XFlush(c.display);
            return Result::READ;
        }
        const Result piece = takeProperty(c, property, size, intake);
        if (piece != Result::READ)
            return piece;
    }
    return Result::FAILED;
}

} // namespace

namespace X11ClipboardReader {

bool applies()
{
    Display* display = toolkitDisplay();
    return display && XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != None &&
           !heldByThisProcess();
}

Result read(const char* target, PasteIntake& intake)
{
    Connection& c = connection();
    Display* toolkit = toolkitDisplay();
    if (!toolkit || !c.open(DisplayString(toolkit)))
        return Result::FAILED;
    const Atom property = c.property();
    const Atom wanted = XInternAtom(c.display, target, False);
    XConvertSelection(c.display, c.clipboard, wanted, property, c.window, CurrentTime);
    XFlush(c.display);

    // The answer to this request: an answer to one given up on names
    // another property.
    XEvent event;
    do {
        if (!nextEvent(c.display, event)) {
            ++c.abandoned;
            return Result::FAILED;
        }
    } while (event.type != SelectionNotify || event.xselection.requestor != c.window ||
             event.xselection.target != wanted ||
             (event.xselection.property != property && event.xselection.property != None));
    if (event.xselection.property == None)
        return Result::NOT_OFFERED;

    Atom type = None;
    std::size_t size = 0;
    Result result = Result::FAILED;
    if (!propertySize(c.display, c.window, property, type, size))
        result = Result::FAILED;
    else if (type == c.incr)
        result = readIncrementally(c, property, intake);
    else if (intake.announce(size))
        result = takeProperty(c, property, size, intake);
    else
        result = Result::STOPPED;
    if (result != Result::READ)
        ++c.abandoned;
    return result;
}

} // namespace X11ClipboardReader
