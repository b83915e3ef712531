#pragma once
// Another program holding the display's clipboard that answers a paste badly:
// it trickles, stops, dies, answers in a type or format no paste reads, names
// a property it never wrote, or sends one huge piece. It runs in a process of
// its own (forked, touching nothing but its own display connection), so its
// death is a real one and its X errors (writing to a window the reader has
// destroyed) are its own. It reports what it saw over a pipe: each request
// with the requestor's window and the property named, and each requestor
// window that went away while a transfer to it was unfinished.
//
//   HostileClipboardOwner owner({HostileClipboardOwner::Answer::TRICKLE, "UTF8_STRING", "abcd", 1000});
//   ASSERT_TRUE(owner.owns());
//   ... paste ...
//   EXPECT_TRUE(owner.waitUntil([&] { return owner.abandoned().size() == 1; }));
//
// HostileClipboardOwner::serve(script, -1) is the owner alone, for a small
// program to run beside the real window. A program that uses it links the X11
// client library.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class HostileClipboardOwner {
public:
    enum class Answer {
        // All of it in one property, however large (as one grabbed write).
        WHOLE,
        // In pieces: pieceBytes each, the first and every next one interval ms
        // after the reader asked for it, then the empty end mark.
        TRICKLE,
        // In pieces, then silence after `pieces` of them (alive, answering nothing).
        STOPS,
        // In pieces, then the process ends after `pieces` of them.
        DIES,
        // In pieces, all of them, but never the empty end mark.
        NO_END_MARK,
        // Takes the request and never answers it.
        NEVER_ANSWERS,
        // The answer as an atom (type ATOM, 32-bit data).
        ATOM_TYPE,
        // The text in the target's type but as 16- or 32-bit data.
        FORMAT_16,
        FORMAT_32,
        // Says the property was written, but it is not there.
        DELETED_PROPERTY,
        // Announces the size of the text for an incremental transfer, then
        // sends all of it as one piece.
        ONE_HUGE_PIECE,
    };

    struct Script {
        Answer answer = Answer::WHOLE;
        // The one target it converts to ("UTF8_STRING", "STRING", a private format).
        std::string target = "UTF8_STRING";
        std::string text;
        // Milliseconds before each piece (TRICKLE), and bytes of a piece.
        int interval = 0;
        std::size_t pieceBytes = 1;
        // Pieces before it stops or dies.
        std::size_t pieces = 1;
        // The size an incremental transfer announces; -1: the text's own.
        long announced = -1;
        // Another target it lists before its own, whose request it holds for
        // refusedAfter ms and then refuses (none when empty).
        std::string refusedTarget;
        int refusedAfter = 0;
        // The refusal is an answer no paste reads (an atom) instead of none.
        bool refusalIsAnAtom = false;
        // Atoms the display does not know, listed before its own target.
        std::size_t unknownTargets = 0;
        // Its list of forms is empty (not even TARGETS); it converts nothing.
        bool listsNothing = false;
    };

    explicit HostileClipboardOwner(Script script)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        child = fork();
        if (child == 0) {
            close(fds[0]);
            serve(script, fds[1]);
            _exit(0);
        }
        close(fds[1]);
        reports = fds[0];
        fcntl(reports, F_SETFL, O_NONBLOCK);
    }
    ~HostileClipboardOwner()
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (reports >= 0)
            close(reports);
    }
    HostileClipboardOwner(const HostileClipboardOwner&) = delete;
    HostileClipboardOwner& operator=(const HostileClipboardOwner&) = delete;

    // Whether it took the clipboard (waited for, up to 30 s).
    bool owns()
    {
        return waitUntil([this] { return owning || failed; }, 30000) && owning;
    }

    struct Request {
        unsigned long requestor;
        std::string property;
    };
    // The requests for its target so far.
    const std::vector<Request>& requests()
    {
        read();
        return asked;
    }
    // Requestor windows destroyed while their transfer was unfinished.
    const std::vector<unsigned long>& abandoned()
    {
        read();
        return gone;
    }
    // Stops its process, as a program that hangs: it answers nothing more,
    // not even what it offers, and its windows stay.
    void hang()
    {
        if (child > 0)
            kill(child, SIGSTOP);
    }

    // Whether its process has ended (DIES).
    bool ended()
    {
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == child)
            child = -1;
        return child <= 0;
    }

    // Reads its reports until done() holds or the bound passes.
    bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            read();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            pollfd fd{reports, POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
    }

    // Properties on a window of the display, seen from a connection of its
    // own; -1 when the window no longer exists. Only top-level windows.
    static int propertiesOn(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return -2;
        int count = -1;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
            if (std::find(children, children + n, window) != children + n) {
                Atom* atoms = XListProperties(display, window, &count);
                if (atoms)
                    XFree(atoms);
            }
            if (children)
                XFree(children);
        }
        XCloseDisplay(display);
        return count;
    }

    // The owner's whole life: takes the clipboard, answers as scripted until
    // it loses the clipboard or is ended. report: where its lines go (-1: none).
    static void serve(const Script& script, int report)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            say(report, "failed");
            return;
        }
        // A requestor's window may be gone at any time; writing to it is no fault of ours.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Owner owner(display, script, report);
        owner.run();
        XCloseDisplay(display);
    }

private:
    static void say(int report, const std::string& line)
    {
        if (report < 0)
            return;
        const std::string out = line + "\n";
        if (::write(report, out.data(), out.size()) < 0)
            return;
    }

    // The served side, in the child.
    class Owner {
    public:
        Owner(Display* display, const Script& script, int report) : d(display), script(script), report(report)
        {
            window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
            clipboard = XInternAtom(d, "CLIPBOARD", False);
            targets = XInternAtom(d, "TARGETS", False);
            offered = XInternAtom(d, script.target.c_str(), False);
            refused = script.refusedTarget.empty() ? None : XInternAtom(d, script.refusedTarget.c_str(), False);
            incr = XInternAtom(d, "INCR", False);
        }

        void run()
        {
            XSetSelectionOwner(d, clipboard, window, CurrentTime);
            XSync(d, False);
            if (XGetSelectionOwner(d, clipboard) != window) {
                say(report, "failed");
                return;
            }
            say(report, "owns");
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            for (;;) {
                while (XPending(d) > 0) {
                    XEvent event;
                    XNextEvent(d, &event);
                    if (event.type == SelectionRequest)
                        answer(event.xselectionrequest);
                    else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                             transferTo == event.xproperty.window && event.xproperty.atom == property)
                        pieceAsked();
                    else if (event.type == DestroyNotify && event.xdestroywindow.window == transferTo)
                        abandoned();
                    else if (event.type == SelectionClear)
                        return;
                }
                if (transferTo && dueAt > 0 && now() >= dueAt)
                    sendPiece();
                if (refusalDueAt > 0 && now() >= refusalDueAt) {
                    refusalDueAt = 0;
                    refuse(heldRequest);
                }
                pollfd wait = fd;
                ::poll(&wait, 1, 5);
            }
        }

    private:
        static long long now()
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        }

        void notify(const XSelectionRequestEvent& request, Atom answered)
        {
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = request.display;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = answered;
            XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(d);
        }

        // Bytes into a property in writes the server takes, seen whole by
        // every other client (the server is grabbed meanwhile).
        void write(Window to, Atom name, Atom type, const char* bytes, std::size_t size)
        {
            const long longest = std::max(XExtendedMaxRequestSize(d), XMaxRequestSize(d));
            const std::size_t chunk = std::min(std::size_t(8) << 20, std::size_t(longest) * 4 - 1024);
            XGrabServer(d);
            std::size_t at = 0;
            do {
                const std::size_t length = std::min(chunk, size - at);
                XChangeProperty(d, to, name, type, 8, at == 0 ? PropModeReplace : PropModeAppend,
                                reinterpret_cast<const unsigned char*>(bytes + at), static_cast<int>(length));
                at += length;
            } while (at < size);
            XUngrabServer(d);
            XFlush(d);
        }

        void answer(const XSelectionRequestEvent& request)
        {
            const Atom to = request.property == None ? request.target : request.property;
            if (request.target == targets && script.listsNothing) {
                XChangeProperty(d, request.requestor, to, XA_ATOM, 32, PropModeReplace, nullptr, 0);
                notify(request, to);
                return;
            }
            if (script.listsNothing) {
                notify(request, None);
                return;
            }
            if (request.target == targets) {
                std::vector<Atom> list{targets};
                // Far past the atoms any display has made.
                const Atom firstUnknown = 0x1000000;
                for (std::size_t i = 0; i < script.unknownTargets; ++i)
                    list.push_back(firstUnknown + i);
                if (refused != None)
                    list.push_back(refused);
                list.push_back(offered);
                XChangeProperty(d, request.requestor, to, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                notify(request, to);
                return;
            }
            if (refused != None && request.target == refused) {
                heldRequest = request;
                refusalDueAt = now() + script.refusedAfter;
                return;
            }
            if (request.target != offered) {
                notify(request, None);
                return;
            }
            char* name = XGetAtomName(d, to);
            std::ostringstream line;
            line << "request " << request.requestor << " " << (name ? name : "");
            if (name)
                XFree(name);
            say(report, line.str());
            const std::string& text = script.text;
            switch (script.answer) {
            case Answer::WHOLE:
                write(request.requestor, to, offered, text.data(), text.size());
                notify(request, to);
                return;
            case Answer::NEVER_ANSWERS:
                return;
            case Answer::ATOM_TYPE: {
                const long atom = static_cast<long>(offered);
                XChangeProperty(d, request.requestor, to, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&atom), 1);
                notify(request, to);
                return;
            }
            case Answer::FORMAT_16:
                XChangeProperty(d, request.requestor, to, offered, 16, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size() / 2));
                notify(request, to);
                return;
            case Answer::FORMAT_32: {
                std::vector<long> items(text.begin(), text.end());
                XChangeProperty(d, request.requestor, to, offered, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
                notify(request, to);
                return;
            }
            case Answer::DELETED_PROPERTY:
                XDeleteProperty(d, request.requestor, to);
                notify(request, to);
                return;
            case Answer::TRICKLE:
            case Answer::STOPS:
            case Answer::DIES:
            case Answer::NO_END_MARK:
            case Answer::ONE_HUGE_PIECE:
                break;
            }
            // The size first; each piece once the requestor deleted the one before.
            transferTo = request.requestor;
            property = to;
            sent = 0;
            piecesSent = 0;
            XSelectInput(d, transferTo, PropertyChangeMask | StructureNotifyMask);
            const long size = script.announced >= 0 ? script.announced : static_cast<long>(text.size());
            XChangeProperty(d, transferTo, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            notify(request, to);
        }

        void refuse(const XSelectionRequestEvent& request)
        {
            if (!script.refusalIsAnAtom) {
                notify(request, None);
                return;
            }
            const long atom = static_cast<long>(refused);
            XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&atom), 1);
            notify(request, request.property);
        }

        void pieceAsked()
        {
            const bool last = piecesSent >= script.pieces;
            switch (script.answer) {
            case Answer::STOPS:
                if (last)
                    return;
                break;
            case Answer::DIES:
                if (last)
                    _exit(0);
                break;
            case Answer::ONE_HUGE_PIECE:
                if (piecesSent > 0)
                    return;
                break;
            case Answer::NO_END_MARK:
                if (sent == script.text.size())
                    return;
                break;
            default:
                break;
            }
            dueAt = now() + (script.answer == Answer::TRICKLE ? script.interval : 0);
        }

        void sendPiece()
        {
            dueAt = 0;
            const std::string& text = script.text;
            const std::size_t piece = script.answer == Answer::ONE_HUGE_PIECE ? text.size() : script.pieceBytes;
            const std::size_t length = std::min(piece, text.size() - sent);
            write(transferTo, property, offered, text.data() + sent, length);
            sent += length;
            ++piecesSent;
            if (length == 0) {
                XSelectInput(d, transferTo, NoEventMask);
                transferTo = 0;
                say(report, "done");
            }
        }

        void abandoned()
        {
            std::ostringstream line;
            line << "abandoned " << transferTo;
            say(report, line.str());
            transferTo = 0;
            dueAt = 0;
        }

        Display* d;
        const Script& script;
        int report;
        Window window = 0;
        Atom clipboard = 0, targets = 0, offered = 0, refused = None, incr = 0;
        XSelectionRequestEvent heldRequest{};
        long long refusalDueAt = 0;
        Window transferTo = 0;
        Atom property = 0;
        std::size_t sent = 0;
        std::size_t piecesSent = 0;
        long long dueAt = 0;
    };

    // Takes in whatever lines arrived.
    void read()
    {
        if (reports < 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(reports, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string word;
            line >> word;
            if (word == "owns") {
                owning = true;
            } else if (word == "failed") {
                failed = true;
            } else if (word == "request") {
                Request request{};
                line >> request.requestor >> request.property;
                asked.push_back(request);
            } else if (word == "abandoned") {
                unsigned long window = 0;
                line >> window;
                gone.push_back(window);
            } else if (word == "done") {
                ++finished;
            }
        }
    }

    pid_t child = -1;
    int reports = -1;
    std::string pending;
    bool owning = false;
    bool failed = false;
    int finished = 0;
    std::vector<Request> asked;
    std::vector<unsigned long> gone;

public:
    // Transfers it finished with the end mark.
    int transfersDone()
    {
        read();
        return finished;
    }
};
