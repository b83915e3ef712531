// Test main for programs that need the toolkit: starts a real wxApp on the
// (virtual) display, runs the tests on the UI thread, then shuts the toolkit down.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/image.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <thread>
#include "tests/support/LocaleCheck.h"
#include "tests/support/SourceResources.h"

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
    // Toolkit assertion reports would open dialogs; turn them into test failures instead.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg) override
    {
        ADD_FAILURE() << "wx assertion: " << wxString(cond) << " " << wxString(msg) << " at " << wxString(file) << ":" << line
                      << " in " << wxString(func);
    }
};

// GTK answers a caller's error (a negative size, a widget of the wrong kind) with a critical
// message and carries on, so a fault would pass unseen. Inside a test such a message is that
// test's failure, its text the failure message; outside the tests it is printed as usual.
void onToolkitMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if ((level & G_LOG_LEVEL_CRITICAL) && ::testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << (domain ? domain : "") << "-CRITICAL: " << (message ? message : "");
        return;
    }
    g_log_default_handler(domain, level, message, nullptr);
}

// The toolkit cannot be started twice in one process. When it fails to start on a display
// that answers (a virtual display under heavy load sometimes refuses the toolkit's own
// connection for a moment), run this program again from the start, a few times at most.
[[noreturn]] void restartOrGiveUp(const std::vector<std::string>& arguments, const char* display)
{
    const char* triesText = std::getenv("SKEMIO_GUI_START_TRIES");
    const int tries = triesText ? std::atoi(triesText) : 0;
    if (tries < 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250 * (tries + 1)));
        setenv("SKEMIO_GUI_START_TRIES", std::to_string(tries + 1).c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
    }
    std::fprintf(stderr, "cannot start the toolkit on display '%s': is there one? (./test.sh provides a virtual one)\n",
                 display ? display : "");
    std::exit(1);
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    useSourceResourcesUnlessSet();
    // gtest_discover_tests lists tests without a display; only start the toolkit to run them.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const char* display = std::getenv("DISPLAY");
    g_log_set_default_handler(onToolkitMessage, nullptr);
    wxApp::SetInstance(new TestApp);
    // Start-up errors of the toolkit go to the test's output, not to a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        restartOrGiveUp(arguments, display);
    if (!numbersPrintWithADot()) {
        std::fprintf(stderr, "numbers do not print with a dot: something changed the C locale\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
