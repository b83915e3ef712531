#include "app/paste/wx/X11ClipboardReader.h"

// Before Xlib, whose macros (None, Status) would rewrite GDK's declarations.
#include <gdk/gdk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>

#include "app/paste/PasteIntake.h"
#include "app/paste/wx/PasteInputHold.h"
#include "dialogs/UserPrompt.h"

namespace {

// The reader's connection lives as long as the process; every receive makes
// its window on it and destroys it again.
struct Connection {
    Display* display = nullptr;
    Atom clipboard = 0, incr = 0, property = 0, utf8 = 0, text = 0, targets = 0;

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
        targets = XInternAtom(display, "TARGETS", False);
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
// errors of every other connection go to the handler there was before. A
// trap set while another is set (a receive inside a wait of a receive) shares
// the outer one's handler, so the handler there was before is never lost.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display(display)
    {
        if (depth++ == 0) {
            trapped = display;
            previous = XSetErrorHandler(&ErrorTrap::handle);
        }
        errorsBefore = errors;
    }
    ~ErrorTrap()
    {
        XSync(display, False);
        if (--depth == 0) {
            XSetErrorHandler(previous);
            trapped = nullptr;
            previous = nullptr;
        }
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request sent since this trap was set failed.
    bool failed()
    {
        XSync(display, False);
        return errors > errorsBefore;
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

    Display* display;
    unsigned long errorsBefore = 0;

    static inline int depth = 0;
    static inline Display* trapped = nullptr;
    static inline unsigned long errors = 0;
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
// library's own answer. It answers with its wrapper of whatever window owns
// the clipboard when it has one, and it keeps wrappers of other programs'
// windows it once met (the owner its own paste asked): only a window of its
// own is this process's.
bool heldByThisProcess()
{
    GdkWindow* const owner = gdk_selection_owner_get(GDK_SELECTION_CLIPBOARD);
    return owner && gdk_window_get_window_type(owner) != GDK_WINDOW_FOREIGN;
}

using X11ClipboardReader::Result;

enum class Wait { EVENT, OWNER_GONE, CANCELLED, TIMED_OUT };

Result resultOf(Wait wait)
{
    return wait == Wait::CANCELLED ? Result::CANCELLED : Result::FAILED;
}

// The receive's pace: its one watch, and the hold of the user's input,
// whose Escape ends the receive as Cancel does.
struct Pace {
    PasteReceiveWatch& watch;
    const PasteInputHold* hold;

    PasteReceiveWatch::Verdict step(std::size_t received, std::size_t announced)
    {
        if (hold && hold->escapePressed())
            watch.cancel();
        return watch.step(received, announced);
    }
    // The toolkit's clipboard events handled, everything else left for later
    // (the user's input kept by the hold).
    void yield()
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
    }
};

// One wait of the receive: the next event for the transfer's window. The
// watch is asked and the toolkit's clipboard events are handled before every
// event, not only when the owner is silent: an owner that keeps the queue
// full is held to the same bound and Cancel.
Wait nextEvent(Transfer& t, Pace& pace, std::size_t received, std::size_t announced, XEvent& event)
{
    Display* const display = t.c.display;
    for (;;) {
        switch (pace.step(received, announced)) {
        case PasteReceiveWatch::Verdict::CANCELLED:
            return Wait::CANCELLED;
        case PasteReceiveWatch::Verdict::TIMED_OUT:
            return Wait::TIMED_OUT;
        case PasteReceiveWatch::Verdict::GOING:
            break;
        }
        pace.yield();
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<kel::u32>(pace.watch.nextStepIn(), 10)));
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

Result readIncrementally(Transfer& t, Atom wanted, PasteIntake& intake, Pace& pace)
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
        const Wait wait = nextEvent(t, pace, intake.receivedBytes(), announced, event);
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
            return Result::UNUSABLE;
        if (!intake.admits(shape.size))
            return Result::STOPPED;
        const Result piece = takeProperty(t, shape.size, intake);
        if (piece != Result::READ)
            return piece;
        XDeleteProperty(c.display, t.window, c.property);
        XFlush(c.display);
    }
}

// Asks the owner for the clipboard in the target and waits for its answer:
// READ with the shape of what it wrote, NOT_OFFERED when it refused.
Result request(Transfer& t, Atom wanted, Pace& pace, PropertyShape& shape)
{
    Connection& c = t.c;
    XConvertSelection(c.display, c.clipboard, wanted, c.property, t.window, CurrentTime);
    XFlush(c.display);
    XEvent event;
    do {
        const Wait wait = nextEvent(t, pace, 0, 0, event);
        if (wait != Wait::EVENT)
            return resultOf(wait);
    } while (event.type != SelectionNotify || event.xselection.target != wanted);
    if (event.xselection.property == None)
        return Result::NOT_OFFERED;
    return probeProperty(t, shape) ? Result::READ : Result::FAILED;
}

Result fetch(Transfer& t, Atom wanted, PasteIntake& intake, Pace& pace)
{
    Connection& c = t.c;
    PropertyShape shape;
    const Result asked = request(t, wanted, pace, shape);
    if (asked != Result::READ)
        return asked;
    if (shape.type == c.incr)
        return readIncrementally(t, wanted, intake, pace);
    if (!readable(c, wanted, shape, intake))
        return Result::UNUSABLE;
    if (!intake.announce(shape.size))
        return Result::STOPPED;
    return takeProperty(t, shape.size, intake);
}

// The names of the atoms, skipping any the display does not know.
std::vector<std::string> atomNames(Connection& c, ErrorTrap& trap, Atom* atoms, int count)
{
    std::vector<std::string> names;
    std::vector<char*> found(static_cast<std::size_t>(count), nullptr);
    if (!XGetAtomNames(c.display, atoms, count, found.data()) || trap.failed()) {
        // One unknown atom fails the whole request: ask one at a time.
        for (int i = 0; i < count; ++i) {
            if (found[static_cast<std::size_t>(i)])
                continue;
            found[static_cast<std::size_t>(i)] = XGetAtomName(c.display, atoms[i]);
        }
    }
    for (char* name : found) {
        if (!name)
            continue;
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

Result listTargets(Transfer& t, ErrorTrap& trap, Pace& pace, std::vector<std::string>& targets)
{
    Connection& c = t.c;
    PropertyShape shape;
    const Result asked = request(t, c.targets, pace, shape);
    if (asked != Result::READ)
        return asked;
    if (shape.format != 32 || (shape.type != XA_ATOM && shape.type != c.targets))
        return Result::UNUSABLE;
    // A list longer than is read may name the forms a paste takes past its
    // end: it tells nothing, and each form is asked for in turn.
    const std::size_t count = shape.size / 4;
    if (count > X11ClipboardReader::kMaxTargets)
        return Result::NOT_OFFERED;
    PropertyValue value;
    if (!getProperty(t, static_cast<long>(count), value) || value.format != 32)
        return Result::FAILED;
    // Items of 32-bit data come as longs, however wide those are.
    targets = atomNames(c, trap, reinterpret_cast<Atom*>(value.data),
                        static_cast<int>(std::min<unsigned long>(value.items, count)));
    return Result::READ;
}

// The reader's connection, open on the toolkit's display; null when there is none.
Connection* openConnection()
{
    Connection& c = connection();
    Display* toolkit = toolkitDisplay();
    if (!toolkit || !c.open(DisplayString(toolkit)))
        return nullptr;
    return &c;
}

// One request's frame: the reader's connection, its error trap, a window of
// its own and the owner watched; work runs the request in it.
template <typename Work>
Result inTransfer(PasteReceiveWatch& watch, const PasteInputHold* hold, Work work)
{
    Connection* c = openConnection();
    if (!c)
        return Result::FAILED;
    ErrorTrap trap(c->display);
    Transfer t(*c);
    if (!t.watchOwner(trap))
        return Result::FAILED;
    Pace pace{watch, hold};
    return work(t, trap, pace);
}

} // namespace

namespace X11ClipboardReader {

bool applies()
{
    Display* display = toolkitDisplay();
    return display && XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != None &&
           !heldByThisProcess();
}

Receive::Receive(const SPasteReceiveBounds& bounds, const PasteInputHold* hold)
    : watch(getUserPrompt(), bounds), hold(hold)
{
    if (!wxEventLoopBase::GetActive() && wxTheApp) {
        ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activeLoop = std::make_unique<wxEventLoopActivator>(ownLoop.get());
    }
}

Receive::~Receive() = default;

Result Receive::offers(std::vector<std::string>& targets)
{
    targets.clear();
    return inTransfer(watch, hold, [&targets](Transfer& t, ErrorTrap& trap, Pace& pace) {
        return listTargets(t, trap, pace, targets);
    });
}

Result Receive::read(const char* target, PasteIntake& intake)
{
    return inTransfer(watch, hold, [target, &intake](Transfer& t, ErrorTrap&, Pace& pace) {
        return fetch(t, XInternAtom(t.c.display, target, False), intake, pace);
    });
}

Result read(const char* target, PasteIntake& intake, const SPasteReceiveBounds& bounds)
{
    Receive receive(bounds);
    return receive.read(target, intake);
}

} // namespace X11ClipboardReader
