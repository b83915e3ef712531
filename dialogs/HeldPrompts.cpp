/*
 * Counts nested waits and queues calls that arrive meanwhile, then drains the queue oldest first
 * through the poster, or directly without one.
 */
#include "dialogs/HeldPrompts.h"

#include <utility>

void HeldPrompts::endWait()
{
    if (depth == 0)
        return;
    if (--depth == 0 && !held.empty())
        schedule();
}

void HeldPrompts::whenFree(Call call)
{
    if (!waiting() && held.empty()) {
        call();
        return;
    }
    held.push_back(std::move(call));
    if (!waiting())
        schedule();
}

void HeldPrompts::runHeld()
{
    posted = false;
    while (!waiting() && !held.empty()) {
        // Moved out and popped before it runs, because the call may reenter and change the queue.
        const Call call = std::move(held.front());
        held.pop_front();
        call();
    }
}

void HeldPrompts::schedule()
{
    if (!post) {
        runHeld();
        return;
    }
    // One post at a time: the run takes every call held by then.
    if (posted)
        return;
    posted = true;
    post([this] { runHeld(); });
}
