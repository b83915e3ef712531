#pragma once
// Questions and messages that come due while the program waits. A wait is a
// call that runs the window's timers, finished processes and posted calls
// from inside before it returns: a clipboard receive, a progress, a question
// or message box. A box opened from there would run inside that wait, and
// inside the toolkit's clipboard receive a box takes no input at all: it can
// be neither answered nor closed. So whatever a timer, a finished process or
// a posted call asks or tells goes through whenFree, which runs it at once
// when nothing waits and otherwise holds it until the outermost wait has
// ended; held calls then run from the event loop, once the call that waited
// has returned, in the order they came.
//
// Every wait is marked with a Wait while it lasts: the prompt's own boxes and
// progress mark themselves, the clipboard receive is marked where it runs.
//
// Window-free: the event loop appears only as the poster it is given.
#include <cstddef>
#include <deque>
#include <functional>

class HeldPrompts {
public:
    using Call = std::function<void()>;
    // Hands a call to the event loop, to run once the current event is
    // handled. Without one, held calls run as the outermost wait ends.
    using Poster = std::function<void(Call)>;

    explicit HeldPrompts(Poster post = {}) : post(std::move(post)) {}
    HeldPrompts(const HeldPrompts&) = delete;
    HeldPrompts& operator=(const HeldPrompts&) = delete;

    // Marks a wait while it lives; waits nest.
    class Wait {
    public:
        explicit Wait(HeldPrompts& held) : held(held) { held.beginWait(); }
        ~Wait() { held.endWait(); }
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        HeldPrompts& held;
    };

    void beginWait() { ++depth; }
    // The end of the outermost wait posts the held calls.
    void endWait();
    bool waiting() const { return depth > 0; }

    // Runs call now when nothing waits and nothing is held before it; holds
    // it otherwise.
    void whenFree(Call call);
    // Runs the held calls, oldest first, as long as nothing waits: one that
    // opens a box of its own holds those behind it until the box closes.
    void runHeld();
    std::size_t heldCount() const { return held.size(); }

private:
    void schedule();

    Poster post;
    std::deque<Call> held;
    int depth = 0;
    bool posted = false;
};

// The program's: the toolkit prompt marks its boxes in it, and held calls are
// posted to the application's event loop (run at once without one).
HeldPrompts& getHeldPrompts();
