#include "app/paste/wx/PasteInputHold.h"

#include <dlfcn.h>

#include <memory>
#include <vector>

// The toolkit's drawing library and widget set are reached through the
// program's own symbols (the program links only the toolkit, which brings
// them in); their event types are part of their stable interface.
// The library's own types, only ever pointed to.
namespace toolkitTypes {
struct GdkEventOpaque;
struct GdkDisplayOpaque;
struct GtkWidgetOpaque;
} // namespace toolkitTypes

namespace {

using toolkitTypes::GdkDisplayOpaque;
using toolkitTypes::GdkEventOpaque;
using toolkitTypes::GtkWidgetOpaque;

using DisplayGetDefault = GdkDisplayOpaque* (*)();
using DisplayGetEvent = GdkEventOpaque* (*)(GdkDisplayOpaque*);
using DisplayPutEvent = void (*)(GdkDisplayOpaque*, const GdkEventOpaque*);
using EventFree = void (*)(GdkEventOpaque*);
using EventGetType = int (*)(const GdkEventOpaque*);
using EventGetKeyval = int (*)(const GdkEventOpaque*, unsigned*);
using MainDoEvent = void (*)(GdkEventOpaque*);
using KeySnooper = int (*)(GtkWidgetOpaque*, GdkEventOpaque*, void*);
using SnooperInstall = unsigned (*)(KeySnooper, void*);
using SnooperRemove = void (*)(unsigned);

struct Toolkit {
    DisplayGetDefault displayGetDefault = nullptr;
    DisplayGetEvent displayGetEvent = nullptr;
    DisplayPutEvent displayPutEvent = nullptr;
    EventFree eventFree = nullptr;
    EventGetType eventGetType = nullptr;
    EventGetKeyval eventGetKeyval = nullptr;
    MainDoEvent mainDoEvent = nullptr;
    SnooperInstall snooperInstall = nullptr;
    SnooperRemove snooperRemove = nullptr;

    Toolkit()
    {
        find(displayGetDefault, "gdk_display_get_default");
        find(displayGetEvent, "gdk_display_get_event");
        find(displayPutEvent, "gdk_display_put_event");
        find(eventFree, "gdk_event_free");
        find(eventGetType, "gdk_event_get_event_type");
        find(eventGetKeyval, "gdk_event_get_keyval");
        find(mainDoEvent, "gtk_main_do_event");
        find(snooperInstall, "gtk_key_snooper_install");
        find(snooperRemove, "gtk_key_snooper_remove");
    }
    bool complete() const
    {
        return displayGetDefault && displayGetEvent && displayPutEvent && eventFree && eventGetType &&
               eventGetKeyval && mainDoEvent;
    }
    bool snoops() const { return snooperInstall && snooperRemove; }

private:
    template <typename F>
    static void find(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
};

const Toolkit& toolkit()
{
    static const Toolkit found;
    return found;
}

// The drawing library's event types (GdkEventType).
enum : int {
    kNothing = -1,
    kMotion = 3,
    kButtonPress = 4,
    kButtonRelease = 7,
    kKeyPress = 8,
    kKeyRelease = 9,
    kPropertyNotify = 16,
    kSelectionClear = 17,
    kSelectionNotify = 19,
    kScroll = 31,
    kOwnerChange = 34,
    kTouchBegin = 37,
    kPadGroupMode = 45,
};
constexpr unsigned kEscapeKeyval = 0xff1b;

bool isInput(int type)
{
    return (type >= kMotion && type <= kKeyRelease) || type == kScroll || (type >= kTouchBegin && type <= kPadGroupMode);
}

// What the receive's own wait handles: the clipboard's traffic. Property
// changes carry its incremental transfers.
bool isClipboard(int type)
{
    return (type >= kSelectionClear && type <= kSelectionNotify) || type == kOwnerChange || type == kPropertyNotify;
}

} // namespace

struct PasteInputHold::Held {
    struct Event {
        toolkitTypes::GdkEventOpaque* event;
        bool input;
    };
    toolkitTypes::GdkDisplayOpaque* display = nullptr;
    // In the order they came.
    std::vector<Event> events;
};

PasteInputHold::PasteInputHold() : held(std::make_unique<Held>())
{
    if (toolkit().complete())
        held->display = toolkit().displayGetDefault();
}

PasteInputHold::~PasteInputHold()
{
    receiveEnded();
    const Toolkit& t = toolkit();
    if (held->display && !held->events.empty()) {
        // Whatever came after the held input (read from the display meanwhile,
        // or put back by a wait since) goes behind it.
        std::vector<GdkEventOpaque*> newer;
        while (GdkEventOpaque* event = t.displayGetEvent(held->display))
            newer.push_back(event);
        for (const Held::Event& e : held->events) {
            t.displayPutEvent(held->display, e.event);
            t.eventFree(e.event);
        }
        for (GdkEventOpaque* event : newer) {
            t.displayPutEvent(held->display, event);
            t.eventFree(event);
        }
    }
}

void PasteInputHold::collect()
{
    if (!held->display || shown)
        return;
    const Toolkit& t = toolkit();
    while (GdkEventOpaque* event = t.displayGetEvent(held->display)) {
        const int type = t.eventGetType(event);
        if (type == kNothing) {
            t.eventFree(event);
        } else if (isClipboard(type)) {
            t.mainDoEvent(event);
            t.eventFree(event);
        } else {
            held->events.push_back({event, isInput(type)});
        }
    }
}

namespace {

int snoopEscape(GtkWidgetOpaque*, GdkEventOpaque* event, void* data)
{
    unsigned keyval = 0;
    if (toolkit().eventGetType(event) != kKeyPress || !toolkit().eventGetKeyval(event, &keyval) ||
        keyval != kEscapeKeyval)
        return 0;
    *static_cast<bool*>(data) = true;
    return 1;
}

} // namespace

void PasteInputHold::progressShown()
{
    if (shown)
        return;
    shown = true;
    const Toolkit& t = toolkit();
    if (held->display) {
        std::vector<Held::Event> input;
        for (const Held::Event& e : held->events) {
            if (e.input) {
                input.push_back(e);
                continue;
            }
            t.displayPutEvent(held->display, e.event);
            t.eventFree(e.event);
        }
        held->events = std::move(input);
    }
}

void PasteInputHold::receiveStarted()
{
    const Toolkit& t = toolkit();
    if (snooper == 0 && t.snoops() && t.complete())
        snooper = t.snooperInstall(&snoopEscape, &escaped);
}

void PasteInputHold::receiveEnded()
{
    if (snooper == 0)
        return;
    toolkit().snooperRemove(snooper);
    snooper = 0;
}
