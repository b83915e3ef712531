#pragma once
// The prompt's progress for work that is usually quick: nothing while it is,
// then, once the quiet time has passed, the progress with a Cancel button. It
// asks the prompt at most every update interval, because each update lets the
// windows repaint and answer; the bar never goes back; once the user cancels,
// it stays cancelled. The progress it showed ends with it.
//
// The time starts at construction; the owner reads elapsed() and passes it to
// step, so that it can judge its own bounds by the same reading.
// Window-free: tests drive it with a fake clock and a scripted prompt.
#include "core/kelString.h"
#include "core/kelTypes.h"

class IUserPrompt;

class QuietProgress {
public:
    static constexpr kel::u32 kQuietMilliseconds = 1000;
    static constexpr kel::u32 kUpdateMilliseconds = 50;

    QuietProgress(IUserPrompt& prompt, const kel::core::stringw& caption, const kel::core::stringw& message,
                  kel::u32 quietMilliseconds = kQuietMilliseconds, kel::u32 updateMilliseconds = kUpdateMilliseconds);
    ~QuietProgress();
    QuietProgress(const QuietProgress&) = delete;
    QuietProgress& operator=(const QuietProgress&) = delete;

    // Milliseconds since the start.
    kel::u32 elapsed() const;
    // At now (elapsed()), the work is fraction done: false once the user has
    // cancelled.
    bool step(kel::u32 now, float fraction);
    // Milliseconds from now until a step would show or update the progress.
    kel::u32 nextStepIn(kel::u32 now) const;

    bool wasShown() const { return shown; }

private:
    IUserPrompt& prompt;
    kel::core::stringw caption;
    kel::core::stringw message;
    kel::u32 quietMilliseconds;
    kel::u32 updateMilliseconds;
    kel::u32 start;
    kel::u32 lastUpdate = 0;
    float furthest = 0.f;
    bool shown = false;
    bool cancelled = false;
};
