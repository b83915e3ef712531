#pragma once
// The time a paste from another program may take, and the user's say in it.
// The receive runs on the window's thread and calls step while it waits for
// the other program; the watch answers whether it goes on. The whole receive
// has one bound, however the other program spreads its bytes: a sender that
// trickles or falls silent ends there. A receive that takes longer than a
// moment shows the prompt's progress with Cancel (Escape in the toolkit's
// box), so the window answers and the user can stop it; the bar follows the
// bytes when their size was announced, else the time that is left.
//
// Window-free: tests drive it with a fake clock and a scripted prompt.
#include <cstddef>

#include "app/QuietProgress.h"
#include "core/kelTypes.h"

class IUserPrompt;

// The bounds of one receive, in milliseconds; tests make them short.
struct SPasteReceiveBounds {
    // The whole receive, from the request to the last byte.
    kel::u32 wholeMilliseconds = 60000;
    // Nothing is shown before this.
    kel::u32 quietMilliseconds = QuietProgress::kQuietMilliseconds;
    // The prompt is asked at most this often (each update lets the windows answer).
    kel::u32 updateMilliseconds = QuietProgress::kUpdateMilliseconds;
};

class PasteReceiveWatch {
public:
    enum class Verdict { GOING, CANCELLED, TIMED_OUT };

    // The time starts now.
    PasteReceiveWatch(IUserPrompt& prompt, const SPasteReceiveBounds& bounds);
    // How far the receive came: bytes received of those announced (0: none
    // announced). GOING while it may go on; once cancelled or past the bound
    // it stays so.
    Verdict step(std::size_t received, std::size_t announced);
    // Milliseconds until the next step is due: the time left in the quiet
    // time or to the next update, never past the bound. A receive that waits
    // for the other program waits at most this long between steps.
    kel::u32 nextStepIn() const;
    // The user ended the receive outside the progress (Escape pressed in
    // another window): from now on it is CANCELLED, as after Cancel.
    void cancel()
    {
        if (verdict == Verdict::GOING)
            verdict = Verdict::CANCELLED;
    }

    bool wasShown() const { return progress.wasShown(); }

private:
    kel::u32 wholeMilliseconds;
    QuietProgress progress;
    Verdict verdict = Verdict::GOING;
};
