#pragma once
// Offers text on the display's clipboard the way another program does: from a
// display connection of its own, served on a thread of its own, in the
// incremental transfer large texts travel in. The toolkit shortcuts a
// clipboard its own process holds, so only a second connection shows what a
// paste from another program costs and whether the window answers while it
// arrives.
//
//   ClipboardServer server(std::string(50'000'000, 'x'));
//   ASSERT_TRUE(server.owns());
//   ... paste ...
//
// It serves the targets list and one target, UTF8_STRING unless told another
// (STRING for Latin-1 text as older programs offer it, or a private format),
// with the bytes as given, until it is destroyed or another client takes the
// clipboard. Told to, it answers a request for UTF8_STRING with its own
// target's bytes, labelled as that target, as some programs offering STRING
// do. A program that uses it links the X11 client library.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <utility>

class ClipboardServer {
public:
    explicit ClipboardServer(std::string text, const char* target = "UTF8_STRING", bool answersUtf8Requests = false)
        : text(std::move(text))
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        targets = XInternAtom(display, "TARGETS", False);
        offered = XInternAtom(display, target, False);
        alsoAnswered = answersUtf8Requests ? XInternAtom(display, "UTF8_STRING", False) : offered;
        incr = XInternAtom(display, "INCR", False);
        // A request of at most 256 KiB, and never more than the server takes at once.
        chunk = std::min<std::size_t>(std::size_t(1) << 18, std::size_t(XMaxRequestSize(display)) * 4 - 1024);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        owning = XGetSelectionOwner(display, clipboard) == window;
        if (owning)
            thread = std::thread([this] { serve(); });
    }
    ~ClipboardServer()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    ClipboardServer(const ClipboardServer&) = delete;
    ClipboardServer& operator=(const ClipboardServer&) = delete;

    // Announce this size for an incremental transfer instead of the text's
    // own: the size announced is only a lower bound of what follows.
    void announceSize(long bytes) { announced = bytes; }

    // The clipboard was taken and is being served.
    bool owns() const { return owning; }
    // Requests for the text so far, and transfers of it finished.
    int requests() const { return asked; }
    int transfersDone() const { return done; }
    // While held, requests wait unanswered, as they do at a program that is busy:
    // a paste then waits for as long as the test wants.
    void holdRequests(bool hold) { holding = hold; }
    // Holds as holdRequests(true) does once that many pieces of an incremental
    // transfer have gone out: the test decides when the rest comes.
    void holdAfterPieces(int pieces) { holdAfter = pieces; }

private:
    // One requestor's incremental transfer: the property it reads, how far it came.
    struct Transfer {
        Atom property;
        std::size_t sent;
    };

    void serve()
    {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        while (!stop) {
            if (holding) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (XPending(display) == 0) {
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest)
                answer(event.xselectionrequest);
            else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
                sendNextChunk(event.xproperty.window, event.xproperty.atom);
            else if (event.type == SelectionClear)
                owning = false;
        }
    }

    void answer(const XSelectionRequestEvent& request)
    {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property == None ? request.target : request.property;
        if (request.target == targets) {
            const Atom list[] = {targets, offered};
            XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
        } else if ((request.target == offered || request.target == alsoAnswered) && text.size() <= chunk) {
            ++asked;
            XChangeProperty(display, request.requestor, reply.property, offered, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            ++done;
        } else if (request.target == offered || request.target == alsoAnswered) {
            ++asked;
            // The size first; every chunk follows once the requestor deleted the one before.
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = announced >= 0 ? announced.load() : static_cast<long>(text.size());
            XChangeProperty(display, request.requestor, reply.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers[request.requestor] = Transfer{reply.property, 0};
        } else {
            reply.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }

    void sendNextChunk(Window requestor, Atom property)
    {
        const auto found = transfers.find(requestor);
        if (found == transfers.end() || found->second.property != property)
            return;
        Transfer& transfer = found->second;
        const std::size_t length = std::min(chunk, text.size() - transfer.sent);
        XChangeProperty(display, requestor, property, offered, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data() + transfer.sent), static_cast<int>(length));
        transfer.sent += length;
        if (length > 0 && ++piecesSent == holdAfter)
            holding = true;
        // The empty chunk after the last one ends the transfer.
        if (length == 0) {
            transfers.erase(found);
            XSelectInput(display, requestor, NoEventMask);
            ++done;
        }
        XFlush(display);
    }

    const std::string text;
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targets = 0, offered = 0, alsoAnswered = 0, incr = 0;
    std::size_t chunk = 0;
    std::map<Window, Transfer> transfers;
    std::atomic<bool> owning{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> holding{false};
    std::atomic<long> announced{-1};
    std::atomic<int> asked{0};
    std::atomic<int> done{0};
    std::atomic<int> holdAfter{-1};
    int piecesSent = 0;
    std::thread thread;
};
