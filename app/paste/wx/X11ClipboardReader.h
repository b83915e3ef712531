#pragma once
// Reads what another program offers on the clipboard of an X display, piece by
// piece as it arrives, over a display connection of its own. The toolkit's
// clipboard fetch gathers a whole offer, however large, before anyone sees a
// byte of it (and the incremental transfer large offers travel in is hidden
// inside it); this reader hands each piece to a PasteIntake as it comes, so a
// paste stops an offer the moment it is more than the paste takes, and keeps
// only what it takes. A piece too large is refused from its size, before its
// bytes are fetched.
//
// The other program does not decide how long the window waits: the whole
// paste, asking what is offered as well as fetching it, has one bound; a
// paste that takes longer than a moment shows the prompt's progress with
// Cancel (PasteReceiveWatch); and an owner whose window goes away is given up
// on at once. While it waits, the toolkit's clipboard events are handled as
// during the toolkit's own fetch, and the user's input is held for after the
// paste (PasteInputHold).
//
// Each request gets a window of its own, destroyed when the receive ends
// however it ends: what the owner put there goes with it (a refused offer
// leaves nothing in the display server), and destroying the requestor's
// window is how the inter-client conventions abandon an incremental
// transfer. The property it asks for always has the same name.
//
// It applies only on an X display and only while another client holds the
// clipboard: the toolkit answers its own process without the display in
// between, from what this program copied.
#include <memory>
#include <string>
#include <vector>

#include "app/paste/PasteReceiveWatch.h"

class PasteInputHold;
class PasteIntake;
class wxEventLoopBase;
class wxEventLoopActivator;

namespace X11ClipboardReader {

enum class Result {
    // The offer arrived whole.
    READ,
    // The intake refused the announced size or a piece: the transfer was left there.
    STOPPED,
    // The owner does not convert the clipboard to the target.
    NOT_OFFERED,
    // The owner answered in a type or format no paste reads (an atom, 16- or
    // 32-bit data): another form of the same content may still do.
    UNUSABLE,
    // Nothing or not all of it came (the owner went away, fell silent past the
    // bound, or named a property it never wrote), or the display could not be
    // reached.
    FAILED,
    // The user cancelled the receive.
    CANCELLED,
};

// Whether another client of this process's X display holds the clipboard.
bool applies();

// One paste from the clipboard's owner: what it offers, then each form the
// paste tries, all under one watch. The bound counts from the first request
// to the last byte however many requests the paste makes (a form held and
// then refused leaves the next one only what is left), one progress shows
// for all of them, and once the receive is cancelled or past its bound every
// later request ends at once the same way.
class Receive {
public:
    // hold, when given, is the hold of the user's input around the paste:
    // its Escape ends the receive.
    explicit Receive(const SPasteReceiveBounds& bounds = SPasteReceiveBounds(),
                     const PasteInputHold* hold = nullptr);
    ~Receive();
    Receive(const Receive&) = delete;
    Receive& operator=(const Receive&) = delete;

    // The targets the owner names for the clipboard (its answer to TARGETS):
    // READ with the names, NOT_OFFERED when it gives no list or one longer
    // than kMaxTargets (which says nothing of the forms past its end).
    Result offers(std::vector<std::string>& targets);
    // Asks the owner for the clipboard in the target (an atom's name:
    // "UTF8_STRING", "STRING", a private format) and feeds the intake.
    Result read(const char* target, PasteIntake& intake);

private:
    // A command run outside any event loop (as tests run one) waits in a loop of its own.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activeLoop;
    PasteReceiveWatch watch;
    const PasteInputHold* hold;
};

// One request in a receive of its own.
Result read(const char* target, PasteIntake& intake, const SPasteReceiveBounds& bounds = SPasteReceiveBounds());

// The name of the property the reader asks owners to write to.
constexpr const char* kPropertyName = "SKEMIO_PASTE";

// At most this many targets of an owner's list are read; a longer list counts as none.
constexpr std::size_t kMaxTargets = 1024;

} // namespace X11ClipboardReader
