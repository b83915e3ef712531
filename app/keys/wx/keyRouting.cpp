#include "app/keys/wx/keyRouting.h"

#include <wx/aui/framemanager.h>
// After the manager, which it needs declared first.
#include <wx/aui/floatpane.h>
#include <wx/accel.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <vector>

// GTK before Xlib, whose macros (None, Status) would rewrite its declarations.
#include <gtk/gtk.h>

#include "app/keys/keyRoutes.h"
#include "app/keys/shortcutLetters.h"
#include "editor/CommandIds.h"
#include "editor/wx/InDocumentTextEditorCtrl.h"

// Last: X's names (None, Bool...) are macros.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// The symbol without Shift that each group of the keyboard's layout puts on
// an X key code, in group order; empty off X.
std::vector<kel::u32> groupKeysymsOf(kel::u32 keycode)
{
    std::vector<kel::u32> symbols;
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || !info.dpy || keycode > 255)
        return symbols;
    Display* display = static_cast<Display*>(info.dpy);
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        // No symbol past the key's last group.
        const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, 0);
        if (symbol == NoSymbol)
            break;
        symbols.push_back(static_cast<kel::u32>(symbol));
    }
    return symbols;
}

// A key press with the Latin letter it stands for in a shortcut: under a
// layout that is not Latin, the one of the key that carries it.
keyRoutes::SKeyPress shortcutKeyOf(const wxKeyEvent& event)
{
    keyRoutes::SKeyPress key;
    key.keyCode = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    key.control = (modifiers & wxMOD_CONTROL) != 0;
    key.shift = (modifiers & wxMOD_SHIFT) != 0;
    key.alt = (modifiers & wxMOD_ALT) != 0;
    key.meta = (modifiers & wxMOD_META) != 0;
    // Only Ctrl makes a shortcut of a letter: without it the key types. On
    // GTK the raw key code is the key's symbol and the raw flags its X key code.
    const kel::u32 keysym = event.GetRawKeyCode();
    if (!key.control || shortcutLetters::latinLetterOf(keysym) != 0)
        return key;
    const kel::u32 keycode = event.GetRawKeyFlags();
    if (const kel::s32 letter = shortcutLetters::shortcutLetterOf(keysym, keycode, groupKeysymsOf(keycode)))
        key.keyCode = letter;
    return key;
}

// The Edit menu's command, once the key's event is over.
void runCommandAfter(wxWindow& frame, int id)
{
    frame.CallAfter([&frame, id] {
        if (frame.IsBeingDeleted())
            return;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(command);
    });
}

// The Edit menu's Undo or Redo, at once: a key typed after it acts on what
// it left, as after Undo chosen from the menu. Posted, it would come after
// every key already on its way (a burst faster than the program handles it,
// the keys a paste kept and gives back): a letter typed after Ctrl+Z would go
// in before the undo and be undone with it, a Ctrl+S after it would save the
// state before it. Running inside the key's own event is safe: the key goes no
// further once the char hook took it, a control the step takes away is
// destroyed once its own handler is done (the in-place text control, the
// property grid's editor), the trees rebuild as after a menu command, and
// the command first writes what the in-place text control still holds.
void runHistoryCommand(wxWindow& frame, int id)
{
    if (frame.IsBeingDeleted())
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
}

// A field's own undo or redo, where it has one.
void undoInField(wxWindow* focus, bool redo)
{
    auto* entry = dynamic_cast<wxTextEntry*>(focus);
    if (!entry)
        return;
    if (redo ? entry->CanRedo() : entry->CanUndo())
        redo ? entry->Redo() : entry->Undo();
}

// The shortcuts of menu's items and its submenus' items, in menu order.
void collectShortcuts(wxMenu& menu, std::vector<keyRoutes::SMenuShortcut>& shortcuts)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            collectShortcuts(*sub, shortcuts);
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (!accel)
            continue;
        keyRoutes::SMenuShortcut shortcut;
        shortcut.command = item->GetId();
        shortcut.key.keyCode = accel->GetKeyCode();
        shortcut.key.control = (accel->GetFlags() & wxACCEL_CTRL) != 0;
        shortcut.key.shift = (accel->GetFlags() & wxACCEL_SHIFT) != 0;
        shortcut.key.alt = (accel->GetFlags() & wxACCEL_ALT) != 0;
        shortcuts.push_back(shortcut);
    }
}

// The menu bar's shortcuts, in menu order; none without a menu bar.
std::vector<keyRoutes::SMenuShortcut> menuShortcuts(wxWindow& frame)
{
    std::vector<keyRoutes::SMenuShortcut> shortcuts;
    auto* top = dynamic_cast<wxFrame*>(&frame);
    if (wxMenuBar* bar = top ? top->GetMenuBar() : nullptr)
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            collectShortcuts(*bar->GetMenu(i), shortcuts);
    return shortcuts;
}

// Runs the menu bar's item as its shortcut would in the main window, once
// the key's event is over; false when the item is greyed or there is none.
bool runMenuItem(wxWindow& frame, int command)
{
    auto* top = dynamic_cast<wxFrame*>(&frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    wxMenuItem* item = bar && command ? bar->FindItem(command) : nullptr;
    if (!item)
        return false;
    // The menu is brought up to date only when it opens: a greyed item is
    // known only after asking.
    item->GetMenu()->UpdateUI();
    if (!item->IsEnabled())
        return false;
    runCommandAfter(frame, command);
    return true;
}

// Whether a key typed in window was typed in one of the main window's
// panes floating in a frame of its own.
bool isFloatingPane(const wxWindow& frame, wxWindow* window)
{
    const wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return dynamic_cast<const wxAuiFloatingFrame*>(top) && top->GetParent() == &frame;
}

// The accelerator groups of menu and its submenus: GTK keeps a menu's
// shortcuts in a group of its own, which it asks for the windows the group
// is attached to.
void collectAccelGroups(wxMenu& menu, std::vector<GtkAccelGroup*>& groups)
{
    if (menu.m_accel)
        groups.push_back(menu.m_accel);
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu())
            collectAccelGroups(*sub, groups);
    }
}

// The menu bar's letter shortcuts matched also to the symbols that are not
// Latin which the keyboard's layout puts on their letters' keys
// (shortcutLetters::layoutLettersOf: "т" for Ctrl+N under us,ru or Russian
// alone), as the toolkit matches a menu's shortcut only to its letter's own
// symbol and to the keys that give it. They are GTK accelerators of a group
// of their own, attached to the main window and lent with the menu bar's
// groups to its floating panes: GTK asks them only after the focused control
// has left the key (a tree's own Ctrl+N, a field's own Ctrl+C under us,ru
// come first), as it asks the menu bar's. Rebuilt whenever the keyboard's
// layout changes; the menu bar is made once with the window.
class LayoutShortcuts {
public:
    explicit LayoutShortcuts(wxWindow& frame) : frame(frame), group(gtk_accel_group_new())
    {
        GtkWidget* window = frame.GetHandle();
        if (window && GTK_IS_WINDOW(window))
            gtk_window_add_accel_group(GTK_WINDOW(window), group);
        keymap = gdk_keymap_get_for_display(window ? gtk_widget_get_display(window) : gdk_display_get_default());
        if (keymap)
            keysChanged = g_signal_connect(keymap, "keys-changed", G_CALLBACK(&LayoutShortcuts::onKeysChanged), this);
        rebuild();
    }
    ~LayoutShortcuts()
    {
        release();
        clear();
        g_object_unref(group);
    }
    LayoutShortcuts(const LayoutShortcuts&) = delete;
    LayoutShortcuts& operator=(const LayoutShortcuts&) = delete;

    GtkAccelGroup* accelGroup() const { return group; }

    // No more rebuilds: the window is going.
    void release()
    {
        if (keymap && keysChanged)
            g_signal_handler_disconnect(keymap, keysChanged);
        keysChanged = 0;
    }

private:
    struct SServed {
        guint keyval;
        GdkModifierType modifiers;
        int command;
    };

    static void onKeysChanged(GdkKeymap*, gpointer self) { static_cast<LayoutShortcuts*>(self)->rebuild(); }

    static gboolean onAccel(GtkAccelGroup*, GObject*, guint keyval, GdkModifierType modifiers, gpointer self)
    {
        auto* shortcuts = static_cast<LayoutShortcuts*>(self);
        for (const SServed& served : shortcuts->served) {
            if (served.keyval == keyval && served.modifiers == modifiers)
                return runMenuItem(shortcuts->frame, served.command);
        }
        return FALSE;
    }

    // The keyboard's keys as the layout maps them now, every group.
    std::vector<shortcutLetters::SLayoutKey> layoutKeys() const
    {
        std::vector<shortcutLetters::SLayoutKey> keys;
        for (guint keycode = 8; keymap && keycode < 256; ++keycode) {
            GdkKeymapKey* entries = nullptr;
            guint* keyvals = nullptr;
            gint count = 0;
            if (!gdk_keymap_get_entries_for_keycode(keymap, keycode, &entries, &keyvals, &count))
                continue;
            shortcutLetters::SLayoutKey key;
            key.keycode = keycode;
            for (gint i = 0; i < count; ++i) {
                if (entries[i].level != 0 || entries[i].group < 0)
                    continue;
                const size_t at = static_cast<size_t>(entries[i].group);
                if (key.groupKeysyms.size() <= at)
                    key.groupKeysyms.resize(at + 1, 0);
                key.groupKeysyms[at] = keyvals[i];
            }
            g_free(entries);
            g_free(keyvals);
            keys.push_back(key);
        }
        return keys;
    }

    void clear()
    {
        for (GClosure* closure : closures)
            gtk_accel_group_disconnect(group, closure);
        closures.clear();
        served.clear();
    }

    void rebuild()
    {
        if (frame.IsBeingDeleted())
            return;
        clear();
        const std::vector<shortcutLetters::SLayoutKey> keys = layoutKeys();
        for (const keyRoutes::SMenuShortcut& shortcut : menuShortcuts(frame)) {
            const keyRoutes::SKeyPress& key = shortcut.key;
            const kel::s32 letter = shortcutLetters::latinLetterOf(static_cast<kel::u32>(key.keyCode));
            if (!letter || key.meta)
                continue;
            const auto modifiers = static_cast<GdkModifierType>((key.control ? GDK_CONTROL_MASK : 0) |
                                                                (key.shift ? GDK_SHIFT_MASK : 0) |
                                                                (key.alt ? GDK_MOD1_MASK : 0));
            for (kel::u32 symbol : shortcutLetters::layoutLettersOf(letter, keys))
                serve(symbol, modifiers, shortcut.command);
        }
        keysChangedFor();
    }

    void serve(guint keyval, GdkModifierType modifiers, int command)
    {
        for (const SServed& known : served) {
            // The first item with the shortcut runs, as in the menus.
            if (known.keyval == keyval && known.modifiers == modifiers)
                return;
        }
        served.push_back({keyval, modifiers, command});
        GClosure* closure = g_cclosure_new(G_CALLBACK(&LayoutShortcuts::onAccel), this, nullptr);
        gtk_accel_group_connect(group, keyval, modifiers, GtkAccelFlags(0), closure);
        closures.push_back(closure);
    }

    // A window rereads its accelerators only when idle; a key already on its
    // way (typed right after the layout changed) must find the new ones.
    void keysChangedFor()
    {
        for (wxWindow* top : wxTopLevelWindows) {
            GtkWidget* window = top->GetHandle();
            if (window && GTK_IS_WINDOW(window) && g_slist_find(gtk_accel_groups_from_object(G_OBJECT(window)), group))
                g_signal_emit_by_name(window, "keys-changed");
        }
    }

    wxWindow& frame;
    GtkAccelGroup* group;
    GdkKeymap* keymap = nullptr;
    gulong keysChanged = 0;
    std::vector<SServed> served;
    std::vector<GClosure*> closures;
};

// The menu bar's shortcuts lent to a floating pane's frame, so that they run
// there as in the main window and in the same order, with the symbols a
// layout that is not Latin puts on their letters' keys. The toolkit's
// top-level window gives a key to the focused control first and only then
// asks the GTK accelerator groups attached to it (plain GTK would ask the
// groups first); the menu bar's groups are attached to the main window alone.
// The toolkit's accelerator table of a window would not do: it is asked
// before the focused control sees the key. Each group is attached once; the
// frame lets all of them go when it is destroyed.
void serveMenuShortcuts(wxWindow& frame, wxWindow& floating, GtkAccelGroup* layoutGroup)
{
    auto* top = dynamic_cast<wxFrame*>(&frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    GtkWidget* window = floating.GetHandle();
    if (!bar || !window || !GTK_IS_WINDOW(window))
        return;
    std::vector<GtkAccelGroup*> groups;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        collectAccelGroups(*bar->GetMenu(i), groups);
    groups.push_back(layoutGroup);
    bool added = false;
    for (GtkAccelGroup* group : groups) {
        if (!g_slist_find(gtk_accel_groups_from_object(G_OBJECT(window)), group)) {
            gtk_window_add_accel_group(GTK_WINDOW(window), group);
            added = true;
        }
    }
    // The window rereads its accelerators before this key is matched.
    if (added)
        g_signal_emit_by_name(window, "keys-changed");
}

// The property grid holding the keyboard itself with no row selected (it was
// rebuilt for another element while it had the keyboard: a value entered,
// then a popup that changed the selection) spends the next key on selecting
// its first row, and the key goes no further, not even to the menus. A menu's
// shortcut would be lost so: the first row is selected before the grid sees
// the key, which then goes on as from a grid with a row selected.
void selectARowBeforeAShortcut(wxWindow& frame, wxWindow* focus, const keyRoutes::SKeyPress& key)
{
    auto* grid = dynamic_cast<wxPropertyGrid*>(focus);
    if (!grid || grid->GetSelection() || !keyRoutes::commandOfShortcut(key, menuShortcuts(frame)))
        return;
    if (wxPGProperty* first = grid->wxPropertyGridInterface::GetFirst())
        grid->SelectProperty(first);
}

// Before any control: the document's Undo and Redo, or a field's own. Every
// other key goes on, to the focused control and then to the menus' shortcuts.
void onCharHook(wxWindow& frame, const LayoutShortcuts& shortcuts, wxKeyEvent& event)
{
    using keyRoutes::KeyRoute;
    wxWindow* focus = wxWindow::FindFocus();
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* typedIn = origin ? origin : focus;
    keyRoutes::SKeyPlace place;
    place.typingInField = isTypingInField(focus);
    // Before the toolkit looks for the key's shortcut, after the control.
    if (isFloatingPane(frame, typedIn))
        serveMenuShortcuts(frame, *wxGetTopLevelParent(typedIn), shortcuts.accelGroup());
    const keyRoutes::SKeyPress key = shortcutKeyOf(event);
    switch (keyRoutes::routeOf(key, place)) {
    case KeyRoute::PASS_ON:
        selectARowBeforeAShortcut(frame, focus, key);
        event.Skip();
        return;
    case KeyRoute::DOCUMENT_UNDO:
        runHistoryCommand(frame, ID_EDIT_UNDO);
        return;
    case KeyRoute::DOCUMENT_REDO:
        runHistoryCommand(frame, ID_EDIT_REDO);
        return;
    case KeyRoute::FIELD_UNDO:
        undoInField(focus, false);
        return;
    case KeyRoute::FIELD_REDO:
        undoInField(focus, true);
        return;
    }
}

// A field without a modified flag of its own (a combo box, a spin control)
// last changed while it had the keyboard, and the text it then showed. It
// holds typed text while it shows that text still: a commit that writes
// its value back ("15" typed into the zoom box reads "15%") ends it.
struct STypedField {
    wxWeakRef<wxWindow> window;
    wxString text;
};

STypedField& typedField()
{
    static STypedField field;
    return field;
}

void onTextChanged(wxCommandEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    if (!entry || dynamic_cast<wxTextCtrl*>(window) || wxWindow::FindFocus() != window)
        return;
    typedField().window = window;
    typedField().text = entry->GetValue();
}

} // namespace

bool isTypingInField(const wxWindow* focus)
{
    if (!focus || dynamic_cast<const InDocumentTextEditorCtrl*>(focus))
        return false;
    // The grid knows whether its editor holds a typed value; its text
    // control alone would not tell a value set by the grid from a typed one.
    for (const wxWindow* window = focus; window; window = window->GetParent()) {
        if (auto* grid = dynamic_cast<const wxPropertyGrid*>(window))
            return grid->IsEditorsValueModified();
        if (window->IsTopLevel())
            break;
    }
    if (auto* text = dynamic_cast<const wxTextCtrl*>(focus))
        return text->IsEditable() && text->IsModified();
    auto* entry = dynamic_cast<const wxTextEntry*>(focus);
    const STypedField& typed = typedField();
    return entry && entry->IsEditable() && typed.window.get() == focus && entry->GetValue() == typed.text;
}

void routeKeys(wxWindow& frame)
{
    // Lives as long as the frame's handlers, and rebuilds no more once the
    // frame is being destroyed.
    auto shortcuts = std::make_shared<LayoutShortcuts>(frame);
    frame.Bind(wxEVT_CHAR_HOOK, [&frame, shortcuts](wxKeyEvent& event) { onCharHook(frame, *shortcuts, event); });
    frame.Bind(wxEVT_DESTROY, [&frame, shortcuts](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &frame)
            shortcuts->release();
    });
    // Every text change of the frame's fields comes up to it.
    frame.Bind(wxEVT_TEXT, &onTextChanged);
}

int menuCommandOfKey(wxWindow& frame, kel::u32 keysym, kel::u32 keycode, int modifiers)
{
    keyRoutes::SKeyPress key;
    key.control = (modifiers & wxMOD_CONTROL) != 0;
    key.shift = (modifiers & wxMOD_SHIFT) != 0;
    key.alt = (modifiers & wxMOD_ALT) != 0;
    key.keyCode = shortcutLetters::latinLetterOf(keysym);
    if (key.keyCode == 0 && key.control)
        key.keyCode = shortcutLetters::shortcutLetterOf(keysym, keycode, groupKeysymsOf(keycode));
    return key.keyCode == 0 ? 0 : keyRoutes::commandOfShortcut(key, menuShortcuts(frame));
}
