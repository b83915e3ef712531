#pragma once
// Starts the toolkit once for a benchmark program that draws, measures text or
// opens windows, the way the GUI test main does for the tests. Benchmarks that
// need a display call it first and skip themselves when it answers false.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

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
