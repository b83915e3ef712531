#pragma once
// What the user types, clicks or presses while a paste waits for another
// program, kept for after the paste. The paste's receive lets only the
// clipboard's events through while it waits; the toolkit puts everything
// else back into its queue, where the progress (a modal box once the paste
// takes longer than a moment) would hand it to windows it has disabled, and
// the keys would be gone. The hold takes that input out of the queue while
// the receive is quiet and puts it back, in the order it came and ahead of
// anything newer, once the paste is done: a Ctrl+S or the next letters act
// after the pasted text, as when the paste is quick.
//
// While the progress shows, what is pressed goes where the toolkit sends it
// (the box, or nowhere for a disabled window), as with any modal box, with one
// exception: Escape ends the paste wherever the focus is, even when a click
// made the disabled main window the active one.
//
// Lives for the whole paste, from the first request to the pasted result
// (and its message, if any): the held input comes back when it goes. On a
// display the toolkit does not drive through GDK it holds nothing.
#include <memory>

class PasteInputHold {
public:
    PasteInputHold();
    ~PasteInputHold();
    PasteInputHold(const PasteInputHold&) = delete;
    PasteInputHold& operator=(const PasteInputHold&) = delete;

    // A receive begins: from now on an Escape the toolkit hands out (which it
    // does only once the progress shows, the receive holding input until
    // then) ends it.
    void receiveStarted();
    // Takes what the toolkit left queued during the last wait: the clipboard's
    // events are handled now, user input is kept until the end, and the rest
    // is kept in order until the progress shows (or the end).
    void collect();
    // The progress box is up: what is held but input goes back to the toolkit
    // (the box and the windows need it to draw and move).
    void progressShown();
    // The receive is over: Escape is the user's again.
    void receiveEnded();
    // Whether Escape was pressed while the progress showed.
    bool escapePressed() const { return escaped; }

private:
    struct Held;
    std::unique_ptr<Held> held;
    unsigned snooper = 0;
    bool escaped = false;
    bool shown = false;
};
