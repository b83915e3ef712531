#pragma once
// Starts the toolkit once for a benchmark program that draws, measures text or
// opens windows, the way the GUI test main does for the tests. Benchmarks that
// need a display call it first and skip themselves when it answers false.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

inline bool startBenchToolkit()
{
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "skemio_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        wxInitAllImageHandlers();
        return true;
    }();
    return started;
}

// Lets the toolkit handle what is pending (sizes, paints, idle work) for about
// 100 ms, outside what a benchmark times.
inline void settleBenchEvents()
{
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}
