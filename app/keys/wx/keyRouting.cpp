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

// A key press with the letter it stands for in a shortcut.
struct SShortcutKey {
    keyRoutes::SKeyPress key;
    // The key's own symbol is not Latin: its letter came from the layout, and
    // the toolkit finds no menu shortcut for it.
    bool letterFromLayout = false;
};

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

SShortcutKey shortcutKeyOf(const wxKeyEvent& event)
{
    SShortcutKey shortcut;
    keyRoutes::SKeyPress& key = shortcut.key;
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
        return shortcut;
    const kel::u32 keycode = event.GetRawKeyFlags();
    if (const kel::s32 letter = shortcutLetters::shortcutLetterOf(keysym, keycode, groupKeysymsOf(keycode))) {
        key.keyCode = letter;
        shortcut.letterFromLayout = true;
    }
    return shortcut;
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

// Runs the menu bar's item as its shortcut would in the main window; false
// when the item is greyed or there is none.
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

// Runs the menu bar's item whose shortcut key is, as the menu's own shortcut
// would in the main window; false when no enabled item has it. The item's
// label, and so its shortcut, is the one of the language the menus speak.
bool runMenuShortcut(wxWindow& frame, const keyRoutes::SKeyPress& key)
{
    return runMenuItem(frame, keyRoutes::commandOfShortcut(key, menuShortcuts(frame)));
}

// Whether a key typed in window was typed in one of the main window's
// panes floating in a frame of its own.
bool isFloatingPane(const wxWindow& frame, wxWindow* window)
{
    const wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return dynamic_cast<const wxAuiFloatingFrame*>(top) && top->GetParent() == &frame;
}

// The window the key was typed in: the main window or one of its floating
// panes, or another window it owns.
keyRoutes::KeyWindow keyWindowOf(const wxWindow& frame, wxWindow* window)
{
    const wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!top || top == &frame || isFloatingPane(frame, window))
        return keyRoutes::KeyWindow::MAIN_WINDOW;
    return keyRoutes::KeyWindow::OTHER;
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

// The menu bar's shortcuts lent to a floating pane's frame, so that they run
// there as in the main window and in the same order. The toolkit's top-level
// window gives a key to the focused control first and only then asks the GTK
// accelerator groups attached to it (plain GTK would ask the groups first);
// the menu bar's groups are attached to the main window alone. The toolkit's
// accelerator table of a window would not do: it is asked before the focused
// control sees the key. Each group is attached
// once; a frame takes new ones when the menus are rebuilt, and lets all of
// them go when it is destroyed.
void serveMenuShortcuts(wxWindow& frame, wxWindow& floating)
{
    auto* top = dynamic_cast<wxFrame*>(&frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    GtkWidget* window = floating.GetHandle();
    if (!bar || !window || !GTK_IS_WINDOW(window))
        return;
    std::vector<GtkAccelGroup*> groups;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        collectAccelGroups(*bar->GetMenu(i), groups);
    for (GtkAccelGroup* group : groups) {
        if (!g_slist_find(gtk_accel_groups_from_object(G_OBJECT(window)), group))
            gtk_window_add_accel_group(GTK_WINDOW(window), group);
    }
}

void onCharHook(wxWindow& frame, wxKeyEvent& event)
{
    using keyRoutes::KeyRoute;
    wxWindow* focus = wxWindow::FindFocus();
    const SShortcutKey shortcut = shortcutKeyOf(event);
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    keyRoutes::SKeyPlace place;
    wxWindow* typedIn = origin ? origin : focus;
    place.window = keyWindowOf(frame, typedIn);
    place.typingInField = isTypingInField(focus);
    place.letterFromLayout = shortcut.letterFromLayout;
    // Before the toolkit looks for the key's shortcut, after the control.
    if (isFloatingPane(frame, typedIn))
        serveMenuShortcuts(frame, *wxGetTopLevelParent(typedIn));
    switch (keyRoutes::routeOf(shortcut.key, place)) {
    case KeyRoute::PASS_ON:
        event.Skip();
        return;
    case KeyRoute::MENU_SHORTCUT:
        if (!runMenuShortcut(frame, shortcut.key))
            event.Skip();
        return;
    case KeyRoute::DOCUMENT_UNDO:
        runCommandAfter(frame, ID_EDIT_UNDO);
        return;
    case KeyRoute::DOCUMENT_REDO:
        runCommandAfter(frame, ID_EDIT_REDO);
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
    frame.Bind(wxEVT_CHAR_HOOK, [&frame](wxKeyEvent& event) { onCharHook(frame, event); });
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
