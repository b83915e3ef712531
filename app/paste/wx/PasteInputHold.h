#pragma once
// What the user does in the program's windows while a paste waits for another
// program, kept for after the paste. The paste waits on the window's thread:
// the toolkit meanwhile handles the clipboard's traffic and the timers, and
// draws once the paste shows its progress, but whatever a window would do
// with a key, a click, a move or a window manager's close could change what
// the paste is for. So every such event is taken before any window sees it
// and given back once the paste, its message included, is done: in the order
// it came, ahead of anything newer. A Ctrl+S or the next letters act after the
// pasted text, as after a quick paste, and a click on the canvas comes back
// with its release, so no gesture is left half made.
//
// What is the paste's own is not kept:
//  - Escape ends the paste whenever it is pressed while the hold lives, before
//    the progress shows as after; the key is used up.
//  - A window that opened after the hold began (the paste's progress) takes
//    its pointer input at once, so its Cancel can be clicked; it takes no key
//    (Return and the space bar do not press Cancel): keys typed there are kept
//    for the window that had the keyboard.
//
// The keys come back to the control that had the keyboard as the paste
// began, however the paste was started (a popup menu's item included): it
// is given the keyboard again when the paste's windows left it without.
//
// What is given back is whole: a press (key, button or touch) comes back with
// its release, or still down: a key or one of the pointer's first five
// buttons held as the paste ends comes back pressed, and its release acts as
// it comes, to the same window, after it; the server's state tells those.
// A press of anything else (a tablet pad's button, a touch, a button past the
// fifth) comes back only with its release. A press that would never end is
// dropped, with the moves made with that button down, and droppedInput()
// tells it: one whose release went elsewhere (let go while a message box had
// the input, the note that input was dropped included: the hold takes its
// last look as it ends, after that note), and one of the others without its
// release. After a paste that failed or was cancelled, the presses of a paste
// key made meanwhile are dropped, with their releases: they would ask the
// same program again; after one that succeeded they paste again. At most
// maxHeld events are kept (consecutive moves count as one, and of the moves
// and crossings with no button down only the last of each kind is kept: only
// where the pointer ends up matters, so they never fill the bound); the input
// past that is dropped, whole, and droppedInput() tells it.
//
// The hold works through the toolkit's own yields: while it lives, the active
// event loop is one of its own, whose yield sorts each event as above. What a
// yield leaves for later (the events of kinds it does not handle) goes back
// into the toolkit's queue ahead of what is still queued as it ends. Any
// wait inside the paste (the receive's, its progress's, a clipboard request of
// the toolkit's) yields through it; a modal box the paste opens (its message)
// runs a loop of its own, which takes the keys meant for the box. Made on a
// display the toolkit does not drive through GDK, or without the toolkit, it
// holds nothing.
#include <cstddef>
#include <functional>
#include <memory>

class wxEventLoopActivator;
class wxEventLoopBase;

// A kept key press, for deciding whether it asks for a paste.
struct SHeldKey {
    // The key's symbol and its hardware key code, as the toolkit's raw key
    // code and raw flags give them.
    unsigned keysym = 0;
    unsigned keycode = 0;
    // wxMOD_CONTROL, wxMOD_SHIFT and wxMOD_ALT.
    int modifiers = 0;
};

class PasteInputHold {
public:
    static constexpr std::size_t kMaxHeld = 10000;
    using PasteKeyTest = std::function<bool(const SHeldKey&)>;

    // isPasteKey tells a key press that asks for a paste (none when empty).
    explicit PasteInputHold(PasteKeyTest isPasteKey = PasteKeyTest(), std::size_t maxHeld = kMaxHeld);
    // Gives back what was kept, made whole as said above.
    ~PasteInputHold();
    PasteInputHold(const PasteInputHold&) = delete;
    PasteInputHold& operator=(const PasteInputHold&) = delete;

    // How the paste ended: a paste key pressed meanwhile pastes again only
    // after one that succeeded. Unsaid, the paste did not succeed. Its
    // messages are told by then: a press let go while they had the input is
    // found, and droppedInput() tells it.
    void pasteEnded(bool succeeded);
    // Whether Escape was pressed since the hold began.
    bool escapePressed() const;
    // Whether input was dropped: more came than the hold keeps, or a press's
    // release went elsewhere.
    bool droppedInput() const;

    struct Held;

private:
    std::unique_ptr<Held> held;
    std::unique_ptr<wxEventLoopBase> loop;
    std::unique_ptr<wxEventLoopActivator> active;
};
