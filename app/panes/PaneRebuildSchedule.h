#pragma once
// When a tree pane of the main window rebuilds its rows. A rebuild asked for
// while one of the pane's own event handlers runs waits until that handler
// has returned, because the control still uses the row of the event (asked
// again meanwhile, it still runs once). A pane nobody sees skips the filling
// and is filled as it shows.
#include <functional>
#include <utility>

class PaneRebuildSchedule {
public:
    // While one lives, the pane is in a handler of its own events.
    class OwnEvent {
    public:
        explicit OwnEvent(PaneRebuildSchedule& schedule) : schedule(schedule) { ++schedule.ownEventDepth; }
        ~OwnEvent() { --schedule.ownEventDepth; }
        OwnEvent(const OwnEvent&) = delete;
        OwnEvent& operator=(const OwnEvent&) = delete;

    private:
        PaneRebuildSchedule& schedule;
    };

    // post: runs a call once the event being handled is done (the pane's
    // CallAfter, so nothing runs after the pane is gone); rebuild: the
    // pane's rebuild, which asks startFill first.
    PaneRebuildSchedule(std::function<void(std::function<void()>)> post, std::function<void()> rebuild)
        : post(std::move(post)), rebuild(std::move(rebuild))
    {
    }

    // Rebuilds now, or once the pane's own event has been handled.
    void request()
    {
        if (ownEventDepth == 0) {
            rebuild();
            return;
        }
        if (pending)
            return;
        pending = true;
        post([this] {
            if (pending)
                request();
        });
    }
    // At the start of the rebuild: whether to fill the rows now. A pane not
    // on screen owes the filling until it shows.
    bool startFill(bool shownOnScreen)
    {
        pending = false;
        fillOwed = !shownOnScreen;
        return shownOnScreen;
    }
    // The rows on show are those of the last rebuild asked for: none waits
    // for the pane's event or for the pane to show.
    bool isCurrent() const { return !pending && !fillOwed; }
    // The pane has come on screen: the filling it skipped is done now.
    void shown()
    {
        if (fillOwed)
            request();
    }

private:
    std::function<void(std::function<void()>)> post;
    std::function<void()> rebuild;
    int ownEventDepth = 0;
    bool pending = false;
    // Rebuilt while hidden: the rows are still those of an earlier rebuild.
    bool fillOwed = false;
};
