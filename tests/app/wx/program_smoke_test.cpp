// The built program itself: started with a document on the test display, it
// shows its main window titled after the document and keeps running; a later
// start in the same session hands its documents to it and ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/programVersion.h"
#include "document/WebDocument.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/DocumentFiles.h"

// Last: the X11 headers define macros (None, Always ...) that clash with other names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/WindowProperty.h"

namespace {

// The window's title in UTF-8 (_NET_WM_NAME), empty when it has none.
std::string titleOf(Display* display, Window window)
{
    return windowproperty::read(display, window, "_NET_WM_NAME", "UTF8_STRING").bytes;
}

// The children of window, bottom of the stack first.
std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return result;
    result.assign(children, children + count);
    if (children)
        XFree(children);
    return result;
}

// The first window at or below window carrying the title, or 0.
Window windowNamed(Display* display, Window window, const std::string& name)
{
    if (titleOf(display, window) == name)
        return window;
    for (Window child : childrenOf(display, window)) {
        if (Window found = windowNamed(display, child, name))
            return found;
    }
    return 0;
}

bool findWindowNamed(Display* display, Window window, const std::string& name)
{
    return windowNamed(display, window, name) != 0;
}

// The process that made window (_NET_WM_PID), or 0 when it does not say.
pid_t processOf(Display* display, Window window)
{
    const windowproperty::SWindowProperty pid = windowproperty::read(display, window, "_NET_WM_PID", "CARDINAL");
    return pid.format == 32 && pid.numbers.size() == 1 ? static_cast<pid_t>(pid.numbers[0]) : 0;
}

// The first window at or below window that carries the title and was made by
// the process pid, or 0: other test programs on the shared display show
// windows of the same title.
Window windowNamedOf(Display* display, Window window, const std::string& name, pid_t pid)
{
    if (titleOf(display, window) == name && processOf(display, window) == pid)
        return window;
    for (Window child : childrenOf(display, window)) {
        if (Window found = windowNamedOf(display, child, name, pid))
            return found;
    }
    return 0;
}

// Whether a window at or below window carries the title and stands over owner
// (a dialog of owner's, not another window of the same title).
bool findDialogOf(Display* display, Window window, Window owner, const std::string& name)
{
    Window over = 0;
    if (titleOf(display, window) == name && XGetTransientForHint(display, window, &over) && over == owner)
        return true;
    for (Window child : childrenOf(display, window)) {
        if (findDialogOf(display, child, owner, name))
            return true;
    }
    return false;
}

// Asks the window to close, as its title bar's close button does.
void closeWindow(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// How long the test waits for what it expects of a program: far beyond the
// start-up of one on a busy machine, so reached only when the test fails.
constexpr int kEventMs = 60000;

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

// Starts the program in folder with the arguments, its standard error into
// the file errorsTo and its standard output into outputTo when they are
// named; its process id.
pid_t startProgram(const std::string& folder, const std::vector<std::string>& arguments,
                   const std::string& errorsTo = std::string(), const std::string& outputTo = std::string())
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const struct {
            const std::string& file;
            int descriptor;
        } redirections[] = {{errorsTo, STDERR_FILENO}, {outputTo, STDOUT_FILENO}};
        for (const auto& redirection : redirections) {
            if (redirection.file.empty())
                continue;
            const int to = open(redirection.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (to < 0 || dup2(to, redirection.descriptor) < 0)
                _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(SKEMIO_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(SKEMIO_PROGRAM, argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status of a program that ended within timeoutMs; -1 when it did
// not (it is ended then).
int exitStatusWithin(pid_t pid, int timeoutMs)
{
    int status = 0;
    if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contentOf(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

void saveEmptyDocument(const std::string& path)
{
    WebDocument* document = new WebDocument;
    document->createPage(nullptr);
    ASSERT_TRUE(document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES));
    document->drop();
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
                kEventMs);
    XCloseDisplay(display);
    EXPECT_TRUE(shown) << "no window titled after the document";
    // Still running once start-up is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended, status " << status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}

// A name that is not UTF-8 reaches the program as bytes, from a shell or from
// the desktop's start: the document opens by them, as an unsaved copy whose
// message says why, and no load error comes.
TEST(ProgramSmoke, ADocumentWhoseNameIsNotUtf8OpensByItsBytes)
{
    PrivateUserFolders folders;
    ScopedEnv noSplash("SKEMIO_NO_SPLASH", "1");
    saveEmptyDocument(folders.document("written.skmd"));
    const std::string latin1 = folders.document("caf\xE9.skmd");
    ASSERT_EQ(std::rename(folders.document("written.skmd").c_str(), latin1.c_str()), 0);

    const pid_t pid = startProgram(folders.documentsFolder(), {latin1});
    ASSERT_GE(pid, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    // Other test programs show windows of this title too: the frame is the one of this program.
    Window frame = 0;
    ASSERT_TRUE(waitFor([&] { return (frame = windowNamedOf(display, root, "Skemio - Unsaved Document", pid)) != 0; },
                        kEventMs));
    // The message's caption is the program's name, which the splash bears too;
    // a load error's is "Loading Failed".
    auto told = [&] {
        return findDialogOf(display, root, frame, "Skemio") || findDialogOf(display, root, frame, "Loading Failed");
    };
    EXPECT_TRUE(waitFor(told, kEventMs)) << "no message that the document opened as an unsaved copy";
    EXPECT_FALSE(findDialogOf(display, root, frame, "Loading Failed"));
    XCloseDisplay(display);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended, status " << status;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}

// Started again and again with a document whose name is not UTF-8 and which
// holds a picture, the program puts the picture in the same one folder every
// time, and says nothing on stderr that is not so: the toolkit does not
// ignore the name, which the program opens, and with no other program
// running there was none to hand it to.
TEST(ProgramSmoke, ANameThatIsNotUtf8WithAPictureStartedTwiceKeepsOneFolderAndSaysNothingUntrue)
{
    PrivateUserFolders folders;
    ScopedEnv noSplash("SKEMIO_NO_SPLASH", "1");
    // The picture is gone once the document is written: it opens from the document.
    const std::string picture = folders.document("pic.png");
    wxImage image(6, 4);
    image.SetRGB(wxRect(0, 0, 6, 4), 200, 30, 40);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    {
        // The node finds its picture, which the document then embeds, through the renderer.
        WebRendererWxWidgetsGraphicsContext renderer;
        WebRenderer* const previous = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        WebDocument* document = documentfiles::newDocumentShowing(picture);
        const bool saved =
            document->saveToFile(folders.document("written.skmd").c_str(), DOCUMENT_WRITE_EMBEDDED_FILES);
        document->drop();
        renderer.clearImageCache();
        setCurrentRenderer(previous);
        ASSERT_TRUE(saved);
    }
    ASSERT_EQ(std::remove(picture.c_str()), 0);
    const std::string name = "plan\xFF.skmd";
    ASSERT_EQ(std::rename(folders.document("written.skmd").c_str(), folders.document(name).c_str()), 0);

    const std::string pictureFolders = folders.dataFolder() + "/templatedata";
    auto namesIn = [](const std::string& folder) {
        std::vector<std::string> found;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                found.push_back(entry.path().filename().string());
        return found;
    };
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    std::vector<std::string> firstFolders;
    for (int run = 1; run <= 2; ++run) {
        const std::string errors = folders.document("stderr" + std::to_string(run) + ".txt");
        const pid_t pid = startProgram(folders.documentsFolder(), {name}, errors);
        ASSERT_GE(pid, 0);
        // The message that the document opened as an unsaved copy comes once it is read.
        Window frame = 0;
        ASSERT_TRUE(waitFor(
            [&] { return (frame = windowNamedOf(display, root, "Skemio - Unsaved Document", pid)) != 0; }, kEventMs));
        EXPECT_TRUE(waitFor([&] { return findDialogOf(display, root, frame, "Skemio"); }, kEventMs))
            << "run " << run << ": the document did not open";
        // Ended as abruptly as by a crash: nothing done at a close keeps the folders few.
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);

        const std::vector<std::string> now = namesIn(pictureFolders);
        ASSERT_EQ(now.size(), 1u) << "run " << run;
        const std::vector<std::string> pictures = namesIn(pictureFolders + "/" + now[0]);
        ASSERT_EQ(pictures.size(), 1u) << "run " << run;
        EXPECT_EQ(std::filesystem::path(pictures[0]).extension(), ".png");
        if (run == 1)
            firstFolders = now;
        EXPECT_EQ(now, firstFolders) << "run " << run;
        std::ifstream stream(errors);
        const std::string said((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said.find("couldn't be converted"), std::string::npos) << "run " << run << ": " << said;
        EXPECT_EQ(said.find("starting as a program of its own"), std::string::npos) << "run " << run << ": " << said;
    }
    XCloseDisplay(display);
}

TEST(ProgramSmoke, ALaterStartHandsItsDocumentsToTheRunningProgramAndEnds)
{
    // The private runtime folder makes this test a session of its own.
    PrivateUserFolders folders;
    ScopedEnv noSplash("SKEMIO_NO_SPLASH", "1");
    saveEmptyDocument(folders.document("a.skmd"));
    saveEmptyDocument(folders.document("b.skmd"));

    const pid_t first = startProgram(folders.documentsFolder(), {folders.document("a.skmd")});
    ASSERT_GE(first, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    auto shows = [&](const char* title) { return findWindowNamed(display, root, title); };
    ASSERT_TRUE(waitFor([&] { return shows("Skemio - a.skmd"); }, kEventMs));

    // A relative name, as a shell in the documents folder passes it.
    EXPECT_EQ(exitStatusWithin(startProgram(folders.documentsFolder(), {"b.skmd"}), kEventMs), 0);
    EXPECT_TRUE(waitFor([&] { return shows("Skemio - b.skmd"); }, kEventMs)) << "the running program did not open b.skmd";
    EXPECT_FALSE(shows("Skemio - a.skmd")) << "a second window";

    // Without documents the running window comes to the front, over a
    // window that covers it, and keeps its document.
    const Window frame = windowNamed(display, root, "Skemio - b.skmd");
    ASSERT_NE(frame, 0u);
    const Window cover = XCreateSimpleWindow(display, root, 0, 0, 1920, 1080, 0, 0, 0);
    XMapRaised(display, cover);
    XSync(display, False);
    auto frameOnTop = [&] {
        const std::vector<Window> stack = childrenOf(display, root);
        const auto frameAt = std::find(stack.begin(), stack.end(), frame);
        return frameAt != stack.end() && std::find(frameAt, stack.end(), cover) == stack.end();
    };
    ASSERT_FALSE(frameOnTop());
    EXPECT_EQ(exitStatusWithin(startProgram("/", {}), kEventMs), 0);
    EXPECT_TRUE(waitFor(frameOnTop, kEventMs)) << "the running window stayed behind";
    EXPECT_TRUE(shows("Skemio - b.skmd"));
    XDestroyWindow(display, cover);
    XSync(display, False);

    // A document that cannot be read is reported by the running program,
    // which keeps running.
    EXPECT_EQ(exitStatusWithin(startProgram("/", {folders.document("missing.skmd")}), kEventMs), 0);
    EXPECT_TRUE(waitFor([&] { return shows("Loading Failed"); }, kEventMs)) << "no load error shown";
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the running program ended, status " << status;
    closeWindow(display, windowNamed(display, root, "Loading Failed"));
    ASSERT_TRUE(waitFor([&] { return !shows("Loading Failed"); }, kEventMs));

    // Many that cannot be read, as `skemio *.skmd` in a folder of damaged
    // files hands them over: one message tells them all, and none follows it.
    std::vector<std::string> damaged;
    for (int i = 0; i < 30; ++i) {
        damaged.push_back(folders.document("damaged" + std::to_string(i) + ".skmd"));
        std::ofstream(damaged.back()) << "no document\n";
    }
    EXPECT_EQ(exitStatusWithin(startProgram("/", damaged), kEventMs), 0);
    EXPECT_TRUE(waitFor([&] { return shows("Loading Failed"); }, kEventMs)) << "no load error shown";
    closeWindow(display, windowNamed(display, root, "Loading Failed"));
    ASSERT_TRUE(waitFor([&] { return !shows("Loading Failed"); }, kEventMs));
    EXPECT_FALSE(waitFor([&] { return shows("Loading Failed"); }, 2000)) << "a message for each file";
    EXPECT_TRUE(shows("Skemio - b.skmd")) << "the open document stays";

    // A name no program could open is left out and told, the rest handed over;
    // the start ends with a failure status, since not all it was asked was done.
    saveEmptyDocument(folders.document("c.skmd"));
    const std::string errors = folders.document("left-out.txt");
    EXPECT_EQ(exitStatusWithin(startProgram(folders.documentsFolder(), {"", "c.skmd"}, errors), kEventMs), 1);
    EXPECT_TRUE(waitFor([&] { return shows("Skemio - c.skmd"); }, kEventMs)) << "the rest was not handed over";
    EXPECT_NE(contentOf(errors).find("an empty document name (\"\") names no file"), std::string::npos)
        << contentOf(errors);

    XCloseDisplay(display);
    kill(first, SIGTERM);
    waitpid(first, &status, 0);
}

namespace {

// What the window manager is told of window's program: "name.class"
// (WM_CLASS), empty when it is told nothing.
std::string programClassOf(Display* display, Window window)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return std::string();
    const std::string both = std::string(hint.res_name ? hint.res_name : "") + "." +
                             (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
}

} // namespace

// The command line means what it says. A start that asks a question or names
// an option the program does not take is answered or refused at once, on its
// own output, and hands nothing to the program running meanwhile; a start
// with the toolkit's options gives them to the toolkit (the window manager
// sees the class and name given) and opens only its documents, a name that
// is not UTF-8 with no warning that the toolkit ignores it, and one that
// begins with "-" after "--". A document handed over last opens in each
// running program: no load error for an option holds it.
TEST(ProgramSmoke, TheCommandLineOpensItsDocumentsGivesTheToolkitItsOptionsAndAnswersTheRest)
{
    PrivateUserFolders folders;
    ScopedEnv noSplash("SKEMIO_NO_SPLASH", "1");
    // Names no other test's windows bear on the shared display.
    for (const char* name : {"options.skmd", "-x.skmd", "handed.skmd", "written.skmd"})
        saveEmptyDocument(folders.document(name));
    const std::string latin1 = "caf\xE9.skmd";
    ASSERT_EQ(std::rename(folders.document("written.skmd").c_str(), folders.document(latin1).c_str()), 0);

    const struct {
        std::vector<std::string> arguments;
        const char* title;     // of the main window, once the documents are read
        const char* message;   // the title of a message that comes then, nullptr for none
        const char* wmClass;   // what the window manager is told: "name.class"
    } running[] = {
        {{"--class=Foo", "options.skmd"}, "Skemio - options.skmd", nullptr, "skemio.Foo"},
        {{"--name", "Bar", "--class", "Foo", "options.skmd"}, "Skemio - options.skmd", nullptr, "Bar.Foo"},
        {{"--", "-x.skmd"}, "Skemio - -x.skmd", nullptr, nullptr},
        // Opened by its bytes as an unsaved copy, which a message explains.
        {{"--class=Foo", latin1}, "Skemio - Unsaved Document", "Skemio", "skemio.Foo"},
    };
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output; // the start of its standard output
        const char* error;  // a part of its standard error; "" for none at all
    } ending[] = {
        {{"--help"}, 0, "Usage: skemio [OPTION]... [--] [DOCUMENT]...\n", ""},
        {{"-h", "handed.skmd"}, 0, "Usage: skemio ", ""},
        {{"--version"}, 0, std::string("Skemio ") + getProgramVersion() + "\n", ""},
        {{"--bogus"}, 2, "", "skemio: unknown option '--bogus'\n"},
        {{"-x.skmd"}, 2, "", "skemio: unknown option '-x.skmd'\n"},
        {{"handed.skmd", "--class"}, 2, "", "skemio: option '--class' needs a value\n"},
    };

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const std::string output = folders.document("stdout.txt");
    const std::string errors = folders.document("stderr.txt");
    for (const auto& row : running) {
        const std::string what = row.arguments[0] + " " + row.arguments.back();
        const pid_t pid = startProgram(folders.documentsFolder(), row.arguments, errors, output);
        ASSERT_GE(pid, 0);
        Window frame = 0;
        ASSERT_TRUE(waitFor([&] { return (frame = windowNamedOf(display, root, row.title, pid)) != 0; }, kEventMs))
            << what << ": no window titled " << row.title;
        if (row.wmClass) {
            EXPECT_EQ(programClassOf(display, frame), row.wmClass) << what;
        }
        if (row.message) {
            EXPECT_TRUE(waitFor([&] { return findDialogOf(display, root, frame, row.message); }, kEventMs)) << what;
        } else {
            // Asked and refused while a program runs: nothing reaches it.
            for (const auto& start : ending) {
                const std::string asked = start.arguments[0];
                const std::string said = folders.document("said.txt");
                const std::string told = folders.document("told.txt");
                EXPECT_EQ(exitStatusWithin(startProgram(folders.documentsFolder(), start.arguments, told, said), kEventMs),
                          start.status)
                    << asked;
                EXPECT_EQ(contentOf(said).rfind(start.output, 0), 0u) << asked << ": " << contentOf(said);
                if (start.output.empty()) {
                    EXPECT_EQ(contentOf(said), "") << asked;
                }
                if (*start.error == '\0') {
                    EXPECT_EQ(contentOf(told), "") << asked;
                } else {
                    EXPECT_NE(contentOf(told).find(start.error), std::string::npos) << asked << ": " << contentOf(told);
                }
            }
            // Handed over after them, handed.skmd opens: no load error holds it.
            EXPECT_EQ(exitStatusWithin(startProgram(folders.documentsFolder(), {"handed.skmd"}), kEventMs), 0) << what;
            EXPECT_TRUE(waitFor([&] { return windowNamedOf(display, root, "Skemio - handed.skmd", pid) != 0; }, kEventMs))
                << what << (findDialogOf(display, root, frame, "Loading Failed") ? ": a load error is shown" : "");
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(contentOf(output), "") << what;
        const std::string said = contentOf(errors);
        EXPECT_EQ(said.find("couldn't be converted"), std::string::npos) << what << ": " << said;
        EXPECT_EQ(said.find("skemio:"), std::string::npos) << what << ": " << said;
    }
    XCloseDisplay(display);
}
