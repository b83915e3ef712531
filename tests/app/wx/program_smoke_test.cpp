// The built program itself: started with a document on the test display, it
// shows its main window titled after the document and keeps running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "document/WebDocument.h"
#include "tests/app/main_frame_fixture.h"

// Last: the X11 headers define macros (None, Always ...) that clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window's title in UTF-8 (_NET_WM_NAME), empty when it has none.
std::string titleOf(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == utf8 && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return title;
}

// True when some window below root carries the title.
bool findWindowNamed(Display* display, Window window, const std::string& name)
{
    if (titleOf(display, window) == name)
        return true;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindowNamed(display, children[i], name);
    if (children)
        XFree(children);
    return found;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace

TEST(ProgramSmoke, StartsWithTheDocumentNamedOnTheCommandLine)
{
    PrivateUserFolders folders;
    ScopedEnv noSplash("SKEMIO_NO_SPLASH", "1");
    // A name beyond ASCII: it must reach the title whole.
    const std::string path = folders.document("Sm\xC3\xB6ke \xE2\x9C\x93.skmd");
    WebDocument* document = new WebDocument;
    document->createPage(nullptr);
    ASSERT_TRUE(document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES)); // UTF-8
    document->drop();

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(SKEMIO_PROGRAM, SKEMIO_PROGRAM, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const bool shown =
        waitFor([&] { return findWindowNamed(display, DefaultRootWindow(display), "Skemio - Sm\xC3\xB6ke \xE2\x9C\x93.skmd"); },
                30000);
    XCloseDisplay(display);
    EXPECT_TRUE(shown) << "no window titled after the document";
    // Still running once start-up is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended, status " << status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}
