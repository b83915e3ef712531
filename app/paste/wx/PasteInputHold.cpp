#include "app/paste/wx/PasteInputHold.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/defs.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Status, Bool) would rewrite the headers after it.
#include <gdk/gdkx.h>

// The kinds the hold keeps its presses by, which it names in its own state.
namespace heldInput {

// A press and the release that ends it share a mark: the key's hardware code,
// the button, or the touch's sequence.
struct SPressMark {
    enum class Of { NONE, KEY, BUTTON, PAD_BUTTON, TOUCH };
    Of of = Of::NONE;
    std::uintptr_t code = 0;

    bool operator<(const SPressMark& other) const { return std::tie(of, code) < std::tie(other.of, other.code); }
};

// Where an event stands among presses and releases. A move is made while a
// press lasts and goes with it: a pointer move, a touch's update, and the
// double and triple click the toolkit adds after a button's second and third
// press (the press itself comes first, with the same mark).
struct SEdge {
    enum class Is { OTHER, PRESS, RELEASE, MOVE };
    Is is = Is::OTHER;
    SPressMark mark;
};

} // namespace heldInput

namespace {

using heldInput::SEdge;
using heldInput::SPressMark;

// What becomes of an event the toolkit reads while the hold lives.
enum class Fate {
    // Handled at once.
    NOW,
    // Back into the toolkit's queue once the yield is over, as the toolkit's
    // own yield does with what it does not handle.
    LATER,
    // The user's: given back after the paste.
    KEPT,
    // The paste's own (Escape): gone.
    USED,
};

// The toolkit's categories of an event (wxEventCategory), as its own yield
// sorts them.
long categoryOf(GdkEventType type)
{
    switch (type) {
    case GDK_SELECTION_REQUEST:
    case GDK_SELECTION_NOTIFY:
    case GDK_SELECTION_CLEAR:
    case GDK_OWNER_CHANGE:
        return wxEVT_CATEGORY_CLIPBOARD;
    // Property changes carry the clipboard's incremental transfers as well.
    case GDK_PROPERTY_NOTIFY:
        return wxEVT_CATEGORY_CLIPBOARD | wxEVT_CATEGORY_UI;
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_CLIENT_EVENT:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
    case GDK_PAD_BUTTON_PRESS:
    case GDK_PAD_BUTTON_RELEASE:
    case GDK_PAD_RING:
    case GDK_PAD_STRIP:
    case GDK_PAD_GROUP_MODE:
        return wxEVT_CATEGORY_USER_INPUT;
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_PROXIMITY_IN:
    case GDK_PROXIMITY_OUT:
    case GDK_VISIBILITY_NOTIFY:
    case GDK_FOCUS_CHANGE:
    case GDK_CONFIGURE:
    case GDK_WINDOW_STATE:
    case GDK_SETTING:
    case GDK_DELETE:
    case GDK_DESTROY:
    case GDK_EXPOSE:
    case GDK_MAP:
    case GDK_UNMAP:
    case GDK_DRAG_ENTER:
    case GDK_DRAG_LEAVE:
    case GDK_DRAG_MOTION:
    case GDK_DRAG_STATUS:
    case GDK_DROP_START:
    case GDK_DROP_FINISHED:
    case GDK_GRAB_BROKEN:
    case GDK_DAMAGE:
        return wxEVT_CATEGORY_UI;
    default:
        return wxEVT_CATEGORY_UNKNOWN;
    }
}

// What the user does with the pointer, a touch screen, a touchpad or a
// tablet's pad: the keys are sorted apart.
bool isPointerInput(GdkEventType type)
{
    switch (type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_PROXIMITY_IN:
    case GDK_PROXIMITY_OUT:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
    case GDK_PAD_BUTTON_PRESS:
    case GDK_PAD_BUTTON_RELEASE:
    case GDK_PAD_RING:
    case GDK_PAD_STRIP:
    case GDK_PAD_GROUP_MODE:
        return true;
    default:
        return false;
    }
}

SEdge edgeOf(const GdkEvent* event)
{
    using Is = SEdge::Is;
    using Of = SPressMark::Of;
    switch (event->type) {
    case GDK_KEY_PRESS:
        return {Is::PRESS, {Of::KEY, event->key.hardware_keycode}};
    case GDK_KEY_RELEASE:
        return {Is::RELEASE, {Of::KEY, event->key.hardware_keycode}};
    case GDK_BUTTON_PRESS:
        return {Is::PRESS, {Of::BUTTON, event->button.button}};
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
        return {Is::MOVE, {Of::BUTTON, event->button.button}};
    case GDK_BUTTON_RELEASE:
        return {Is::RELEASE, {Of::BUTTON, event->button.button}};
    case GDK_PAD_BUTTON_PRESS:
        return {Is::PRESS, {Of::PAD_BUTTON, event->pad_button.button}};
    case GDK_PAD_BUTTON_RELEASE:
        return {Is::RELEASE, {Of::PAD_BUTTON, event->pad_button.button}};
    case GDK_TOUCH_BEGIN:
        return {Is::PRESS, {Of::TOUCH, reinterpret_cast<std::uintptr_t>(event->touch.sequence)}};
    case GDK_TOUCH_UPDATE:
        return {Is::MOVE, {Of::TOUCH, reinterpret_cast<std::uintptr_t>(event->touch.sequence)}};
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
        return {Is::RELEASE, {Of::TOUCH, reinterpret_cast<std::uintptr_t>(event->touch.sequence)}};
    case GDK_MOTION_NOTIFY:
        return {Is::MOVE, {}};
    default:
        return {};
    }
}

// The state bit of a button held down, 0 for buttons the state does not tell.
guint buttonMask(std::uintptr_t button)
{
    return button >= 1 && button <= 5 ? GDK_BUTTON1_MASK << (button - 1) : 0;
}

SHeldKey heldKeyOf(const GdkEventKey& key)
{
    SHeldKey held;
    held.keysym = key.keyval;
    held.keycode = key.hardware_keycode;
    held.modifiers = ((key.state & GDK_CONTROL_MASK) ? wxMOD_CONTROL : 0) |
                     ((key.state & GDK_SHIFT_MASK) ? wxMOD_SHIFT : 0) | ((key.state & GDK_MOD1_MASK) ? wxMOD_ALT : 0);
    return held;
}

// The toolkit's own dispatch, which GTK installs as GDK's event handler at
// start and the toolkit's yield puts back after it. GDK calls it with a data
// pointer it ignores; the cast through a function without parameters says so.
GdkEventFunc toolkitDispatch()
{
    return reinterpret_cast<GdkEventFunc>(reinterpret_cast<void (*)()>(&gtk_main_do_event));
}

} // namespace

struct PasteInputHold::Held {
    Held(PasteKeyTest isPasteKey, std::size_t maxHeld) : isPasteKey(std::move(isPasteKey)), maxHeld(maxHeld) {}
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // Notes the windows there are and the one with the keyboard; false off GDK.
    bool start();
    Fate fateOf(const GdkEvent& event) const;
    Fate fateOfKey(const GdkEventKey& key);
    void keep(GdkEvent* copy);
    // A plain move or crossing stands in for the one of its kind kept before.
    bool replacesPlainPointer(GdkEvent* copy);
    void putBackLater();
    // The presses still open whose key or button is up at the server, and
    // whose release is not among the events read so far (read now): their
    // release went elsewhere (a message box took it), so they are dropped.
    void dropPressesReleasedElsewhere(std::vector<GdkEvent*>* newer);
    // What was kept, made whole, in order: the rest is freed.
    std::vector<GdkEvent*> whole();
    void giveBack();

    PasteKeyTest isPasteKey;
    std::size_t maxHeld;
    GdkDisplay* display = nullptr;
    // The top-level windows there were when the hold began, referenced.
    std::vector<GdkWindow*> before;
    // The top-level window that had the keyboard then: keys typed into a
    // window opened since are kept for it.
    GdkWindow* keyWindow = nullptr;
    // The window that had the keyboard then, which the keys kept are for.
    wxWeakRef<wxWindow> focus;
    // In order; a move or crossing another stood in for is null.
    std::vector<GdkEvent*> kept;
    std::size_t live = 0;
    std::vector<GdkEvent*> later;
    // Kept presses whose release is not kept (yet), by where they stand in kept.
    std::map<heldInput::SPressMark, std::size_t> open;
    // Kept presses whose release went to another window's handling.
    std::set<std::size_t> releasedElsewhere;
    // Where the last plain move, and the last plain crossing of each window and
    // kind, stand in kept.
    std::size_t lastPlainMove = SIZE_MAX;
    std::map<std::pair<GdkWindow*, GdkEventType>, std::size_t> lastPlainCrossing;
    // Presses dropped past the bound, whose releases go with them.
    std::set<heldInput::SPressMark> droppedPresses;
    // Escape keys down, whose releases are the paste's too.
    std::set<guint16> usedKeys;
    // The categories the yield going on handles, and how many yields are
    // going on inside each other.
    long allowed = 0;
    int depth = 0;
    bool escaped = false;
    bool dropped = false;
    bool succeeded = false;

private:
    bool existedBefore(GdkWindow* window) const;
};

namespace {

void sortEvent(GdkEvent* event, gpointer data)
{
    auto& held = *static_cast<PasteInputHold::Held*>(data);
    const Fate fate = event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE ? held.fateOfKey(event->key)
                                                                                    : held.fateOf(*event);
    switch (fate) {
    case Fate::NOW:
        gtk_main_do_event(event);
        return;
    case Fate::LATER:
        held.later.push_back(gdk_event_copy(event));
        return;
    case Fate::KEPT:
        held.keep(gdk_event_copy(event));
        return;
    case Fate::USED:
        return;
    }
}

// The longest a yield goes on handling events that keep coming.
constexpr gint64 kYieldMicroseconds = 100000;

// The event loop that is active while the hold lives. It never runs: it is
// what every yield of the toolkit goes through (the receive's wait, the
// progress's updates), and it sorts what the yield reads.
class HoldingLoop : public wxGUIEventLoop {
public:
    explicit HoldingLoop(PasteInputHold::Held& held) : held(held) {}

protected:
    void DoYieldFor(long eventsToProcess) override
    {
        const long outer = held.allowed;
        held.allowed = eventsToProcess;
        ++held.depth;
        gdk_event_handler_set(&sortEvent, &held, nullptr);
        // A yield handles what is pending, but not forever: a timer whose
        // handler takes longer than its interval is always pending again,
        // and the paste waiting in this yield must still see its bound and
        // its Escape.
        const gint64 until = g_get_monotonic_time() + kYieldMicroseconds;
        while (Pending() && g_get_monotonic_time() < until)
            gtk_main_iteration();
        --held.depth;
        held.allowed = outer;
        // A yield inside another leaves the sorting on for the outer one.
        if (held.depth == 0)
            gdk_event_handler_set(toolkitDispatch(), nullptr, nullptr);
        wxEventLoopBase::DoYieldFor(eventsToProcess);
        if (held.depth == 0)
            held.putBackLater();
    }

private:
    PasteInputHold::Held& held;
};

} // namespace

PasteInputHold::Held::~Held()
{
    for (GdkEvent* event : kept)
        gdk_event_free(event);
    for (GdkEvent* event : later)
        gdk_event_free(event);
    for (GdkWindow* window : before)
        g_object_unref(window);
    if (keyWindow)
        g_object_unref(keyWindow);
}

bool PasteInputHold::Held::start()
{
    display = gdk_display_get_default();
    if (!display)
        return false;
    GList* toplevels = gdk_screen_get_toplevel_windows(gdk_display_get_default_screen(display));
    for (GList* item = toplevels; item; item = item->next)
        before.push_back(static_cast<GdkWindow*>(g_object_ref(item->data)));
    g_list_free(toplevels);
    focus = wxWindow::FindFocus();
    wxWindow* top = focus ? wxGetTopLevelParent(focus) : wxTheApp->GetTopWindow();
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    if (GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr)
        keyWindow = static_cast<GdkWindow*>(g_object_ref(window));
    return true;
}

bool PasteInputHold::Held::existedBefore(GdkWindow* window) const
{
    return window && std::find(before.begin(), before.end(), gdk_window_get_toplevel(window)) != before.end();
}

Fate PasteInputHold::Held::fateOf(const GdkEvent& event) const
{
    if (event.type == GDK_NOTHING)
        return Fate::USED;
    // A window the paste opened (its progress) takes its pointer and its
    // close now; the others' wait for the paste.
    if ((isPointerInput(event.type) || event.type == GDK_DELETE) && existedBefore(event.any.window))
        return Fate::KEPT;
    return (categoryOf(event.type) & allowed) != 0 ? Fate::NOW : Fate::LATER;
}

Fate PasteInputHold::Held::fateOfKey(const GdkEventKey& key)
{
    if (key.type == GDK_KEY_PRESS && key.keyval == GDK_KEY_Escape) {
        escaped = true;
        usedKeys.insert(key.hardware_keycode);
        return Fate::USED;
    }
    if (key.type == GDK_KEY_RELEASE && usedKeys.erase(key.hardware_keycode) > 0)
        return Fate::USED;
    return Fate::KEPT;
}

namespace {

constexpr guint kButtonsDown =
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;

} // namespace

bool PasteInputHold::Held::replacesPlainPointer(GdkEvent* copy)
{
    std::size_t* last = nullptr;
    if (copy->type == GDK_MOTION_NOTIFY && (copy->motion.state & kButtonsDown) == 0)
        last = &lastPlainMove;
    else if ((copy->type == GDK_ENTER_NOTIFY || copy->type == GDK_LEAVE_NOTIFY) &&
             (copy->crossing.state & kButtonsDown) == 0)
        last = &lastPlainCrossing.try_emplace({copy->crossing.window, copy->type}, SIZE_MAX).first->second;
    else
        return false;
    if (*last != SIZE_MAX && kept[*last]) {
        gdk_event_free(kept[*last]);
        kept[*last] = nullptr;
        --live;
    }
    *last = kept.size();
    kept.push_back(copy);
    ++live;
    return true;
}

void PasteInputHold::Held::keep(GdkEvent* copy)
{
    const bool isKey = copy->type == GDK_KEY_PRESS || copy->type == GDK_KEY_RELEASE;
    if (isKey && keyWindow && !existedBefore(copy->key.window)) {
        g_object_unref(copy->key.window);
        copy->key.window = static_cast<GdkWindow*>(g_object_ref(keyWindow));
    }
    // Only where the pointer ends up matters of its moves with no button
    // down: the last stands for all of them, so they never fill the bound.
    if (replacesPlainPointer(copy))
        return;
    // Moves in a row count as the last of them, as GDK itself compresses them.
    GdkEvent* last = kept.empty() ? nullptr : kept.back();
    if (copy->type == GDK_MOTION_NOTIFY && last && last->type == GDK_MOTION_NOTIFY &&
        last->motion.window == copy->motion.window && last->motion.state == copy->motion.state &&
        gdk_event_get_device(last) == gdk_event_get_device(copy)) {
        gdk_event_free(last);
        kept.back() = copy;
        return;
    }
    const SEdge edge = edgeOf(copy);
    if (edge.is == SEdge::Is::RELEASE && droppedPresses.erase(edge.mark) > 0) {
        gdk_event_free(copy);
        return;
    }
    if (edge.is == SEdge::Is::MOVE && droppedPresses.count(edge.mark) > 0) {
        gdk_event_free(copy);
        return;
    }
    // A release ends a press kept or made before the hold: it is kept past
    // the bound, so that nothing kept comes back without it.
    if (live >= maxHeld && edge.is != SEdge::Is::RELEASE) {
        dropped = true;
        if (edge.is == SEdge::Is::PRESS)
            droppedPresses.insert(edge.mark);
        gdk_event_free(copy);
        return;
    }
    if (edge.is == SEdge::Is::PRESS)
        open[edge.mark] = kept.size();
    else if (edge.is == SEdge::Is::RELEASE)
        open.erase(edge.mark);
    kept.push_back(copy);
    ++live;
}

namespace {

// Whether the server's state tells that the key or button of a press is
// still down. It tells the keys and the first five buttons alone; a press of
// anything else (a tablet's pad, a touch, a button past the fifth) counts as
// let go, so it comes back only with a release the hold saw.
bool downAtTheServer(const SPressMark& mark, const char keys[32], unsigned buttons)
{
    switch (mark.of) {
    case SPressMark::Of::KEY:
        return mark.code < 256 && (keys[mark.code / 8] & (1 << (mark.code % 8))) != 0;
    case SPressMark::Of::BUTTON:
        return (buttons & buttonMask(mark.code)) != 0;
    default:
        return false;
    }
}

bool releases(const GdkEvent* event, const SPressMark& mark)
{
    const SEdge edge = edgeOf(event);
    return edge.is == SEdge::Is::RELEASE && !(edge.mark < mark) && !(mark < edge.mark);
}

} // namespace

void PasteInputHold::Held::dropPressesReleasedElsewhere(std::vector<GdkEvent*>* newer)
{
    if (open.empty() || !GDK_IS_X11_DISPLAY(display))
        return;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    // The state first, then everything the server sent before it is read:
    // a key up then has its release among what is read, unless it went elsewhere.
    char keys[32] = {};
    XQueryKeymap(x, keys);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned buttons = 0;
    XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &winX, &winY, &buttons);
    std::vector<SPressMark> up;
    for (const auto& [mark, at] : open)
        if (!downAtTheServer(mark, keys, buttons))
            up.push_back(mark);
    if (up.empty())
        return;
    XSync(x, False);
    if (newer) {
        while (GdkEvent* event = gdk_display_get_event(display))
            newer->push_back(event);
    } else if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        // Sorted by the hold: a release read now is kept.
        active->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
    }
    for (const SPressMark& mark : up) {
        const auto press = open.find(mark);
        if (press == open.end())
            continue;
        const bool coming = newer && std::any_of(newer->begin(), newer->end(),
                                                 [&mark](const GdkEvent* event) { return releases(event, mark); });
        if (coming)
            continue;
        releasedElsewhere.insert(press->second);
        open.erase(press);
        dropped = true;
    }
}

namespace {

// Puts events at the end of the toolkit's queue, in order, and frees them.
void putBack(GdkDisplay* display, const std::vector<GdkEvent*>& events)
{
    for (GdkEvent* event : events) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}

// Takes every event out of the toolkit's queue, in order, and what the
// display sent since.
std::vector<GdkEvent*> takeQueued(GdkDisplay* display)
{
    std::vector<GdkEvent*> events;
    while (GdkEvent* event = gdk_display_get_event(display))
        events.push_back(event);
    return events;
}

} // namespace

void PasteInputHold::Held::putBackLater()
{
    if (later.empty())
        return;
    // A yield that ended at its bound left events in the queue, which came
    // after those it put aside: they go behind them.
    const std::vector<GdkEvent*> queued = takeQueued(display);
    putBack(display, later);
    later.clear();
    putBack(display, queued);
}

std::vector<GdkEvent*> PasteInputHold::Held::whole()
{
    // Those another stood in for are gone.
    std::vector<bool> keep(kept.size(), true);
    for (std::size_t i = 0; i < kept.size(); ++i)
        keep[i] = kept[i] != nullptr;
    // A paste key after a paste that did not succeed would ask the same
    // program again: it goes, with its release.
    if (!succeeded && isPasteKey) {
        std::set<guint16> pasteKeys;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const GdkEvent* event = kept[i];
            if (!event)
                continue;
            if (event->type == GDK_KEY_PRESS && isPasteKey(heldKeyOf(event->key))) {
                pasteKeys.insert(event->key.hardware_keycode);
                keep[i] = false;
            } else if (event->type == GDK_KEY_RELEASE && pasteKeys.erase(event->key.hardware_keycode) > 0) {
                keep[i] = false;
            }
        }
    }
    // A press whose release went elsewhere would never end: it goes. One
    // still down comes back, and its release acts as it comes.
    for (std::size_t at : releasedElsewhere)
        keep[at] = false;
    // And so do the moves made with a press that went.
    std::set<SPressMark> pressesGone;
    guint buttonsGone = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const GdkEvent* event = kept[i];
        if (!event)
            continue;
        const SEdge edge = edgeOf(event);
        if (edge.is == SEdge::Is::PRESS && !keep[i]) {
            pressesGone.insert(edge.mark);
            if (edge.mark.of == SPressMark::Of::BUTTON)
                buttonsGone |= buttonMask(edge.mark.code);
        } else if (edge.is == SEdge::Is::PRESS) {
            pressesGone.erase(edge.mark);
            if (edge.mark.of == SPressMark::Of::BUTTON)
                buttonsGone &= ~buttonMask(edge.mark.code);
        } else if (edge.is == SEdge::Is::MOVE && keep[i]) {
            const bool withGoneButton = event->type == GDK_MOTION_NOTIFY && (event->motion.state & buttonsGone) != 0;
            keep[i] = !withGoneButton && pressesGone.count(edge.mark) == 0;
        }
    }
    std::vector<GdkEvent*> out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (keep[i])
            out.push_back(kept[i]);
        else if (kept[i])
            gdk_event_free(kept[i]);
    }
    kept.clear();
    live = 0;
    open.clear();
    releasedElsewhere.clear();
    return out;
}

void PasteInputHold::Held::giveBack()
{
    if (!display)
        return;
    // Whatever came since (read from the display meanwhile, or put back by a
    // wait) goes behind what was kept.
    std::vector<GdkEvent*> newer;
    dropPressesReleasedElsewhere(&newer);
    const std::vector<GdkEvent*> events = whole();
    for (GdkEvent* event : takeQueued(display))
        newer.push_back(event);
    putBack(display, events);
    putBack(display, newer);
}

PasteInputHold::PasteInputHold(PasteKeyTest isPasteKey, std::size_t maxHeld)
    : held(std::make_unique<Held>(std::move(isPasteKey), maxHeld))
{
    if (!wxTheApp || !held->start())
        return;
    loop = std::make_unique<HoldingLoop>(*held);
    active = std::make_unique<wxEventLoopActivator>(loop.get());
}

PasteInputHold::~PasteInputHold()
{
    // The toolkit's own loop is the active one again before anything is given back.
    active.reset();
    // The keys kept go where the keyboard was. A window the paste opened (its
    // progress) takes the keyboard from it, and the toolkit does not always
    // give it back when that window goes: after a paste chosen from a popup
    // menu no control of the main window had the keyboard any more, and every
    // key after the paste was lost (the toolkit's FindFocus() still named the
    // control at that point). So the control is given the keyboard again
    // when the top-level window's focus is not in it.
    if (wxWindow* focus = held->focus.get(); focus && focus->IsShownOnScreen() && focus->IsEnabled()) {
        GtkWidget* own = focus->GetHandle();
        GtkWidget* top = own ? gtk_widget_get_toplevel(own) : nullptr;
        GtkWidget* focused = top && GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
        if (own && (!focused || (focused != own && !gtk_widget_is_ancestor(focused, own))))
            focus->SetFocus();
    }
    held->giveBack();
}

void PasteInputHold::pasteEnded(bool succeeded)
{
    held->succeeded = succeeded;
    if (loop)
        held->dropPressesReleasedElsewhere(nullptr);
}

bool PasteInputHold::escapePressed() const
{
    return held->escaped;
}

bool PasteInputHold::droppedInput() const
{
    return held->dropped;
}
