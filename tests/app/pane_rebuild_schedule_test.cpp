// When a tree pane rebuilds: at once outside its own events, once after the
// event however often it was asked during it, and a hidden pane's filling
// waits until it shows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/panes/PaneRebuildSchedule.h"

namespace {

struct Pane {
    std::vector<std::function<void()>> posted;
    bool onScreen = true;
    int rebuilds = 0;
    int fills = 0;
    PaneRebuildSchedule schedule{[this](std::function<void()> call) { posted.push_back(std::move(call)); },
                                 [this] {
                                     ++rebuilds;
                                     if (schedule.startFill(onScreen))
                                         ++fills;
                                 }};
    void runPosted()
    {
        std::vector<std::function<void()>> calls;
        calls.swap(posted);
        for (const auto& call : calls)
            call();
    }
};

TEST(PaneRebuildSchedule, RebuildsAtOnceOrOnceAfterItsOwnEvent)
{
    Pane pane;
    pane.schedule.request();
    EXPECT_EQ(pane.fills, 1) << "outside an event of its own";

    {
        PaneRebuildSchedule::OwnEvent event(pane.schedule);
        pane.schedule.request();
        pane.schedule.request();
        EXPECT_EQ(pane.rebuilds, 1) << "not while the handler runs";
    }
    EXPECT_EQ(pane.posted.size(), 1u) << "asked twice, posted once";
    pane.runPosted();
    EXPECT_EQ(pane.fills, 2);

    // A rebuild that came in between makes the posted one unnecessary.
    {
        PaneRebuildSchedule::OwnEvent event(pane.schedule);
        pane.schedule.request();
    }
    pane.schedule.request();
    pane.runPosted();
    EXPECT_EQ(pane.rebuilds, 3);
}

TEST(PaneRebuildSchedule, AHiddenPaneIsFilledAsItShows)
{
    Pane pane;
    pane.onScreen = false;
    pane.schedule.request();
    EXPECT_EQ(pane.rebuilds, 1);
    EXPECT_EQ(pane.fills, 0);
    pane.onScreen = true;
    pane.schedule.shown();
    EXPECT_EQ(pane.fills, 1) << "the filling it skipped";
    pane.schedule.shown();
    EXPECT_EQ(pane.fills, 1) << "nothing owed any more";
}

} // namespace
