#pragma once
// What a second start of the program tells the running one: the documents to
// open, and the desktop's start-up id so the running window may take the
// focus the desktop gave the new start. Only the byte form is here; the
// channel that carries it is InstanceChannel.
//
// The bytes are fields, each ended by a zero byte, and nothing after the
// last:
//   "skemio-handover-1"   the kind and version
//   count                 decimal, no leading zeros, at most kMaxPaths
//   startup id            printable ASCII without blanks, may be empty
//   count paths           absolute, well-formed UTF-8, at most kMaxPathBytes
// The receiver reads outside input: anything else, a message over
// kMaxMessageBytes included, is refused whole and nothing of it is used.
#include <cstddef>
#include <string>
#include <vector>

namespace handoverMessage {

constexpr std::size_t kMaxMessageBytes = 1024 * 1024;
constexpr std::size_t kMaxPaths = 1024;
constexpr std::size_t kMaxPathBytes = 4095;
constexpr std::size_t kMaxStartupIdBytes = 512;

// The one-byte answer the receiver sends once it has read a message.
constexpr char kAccepted = 'Y';
constexpr char kRefused = 'N';

struct SHandover {
    std::string startupId;
    std::vector<std::string> paths; // none: only bring the running window to the front
};

bool operator==(const SHandover& a, const SHandover& b);

// False, with out empty, when the request breaks a rule above (decode would
// refuse it).
bool encode(const SHandover& request, std::string& out);

// False, with out cleared, for anything encode would not have written.
bool decode(const std::string& bytes, SHandover& out);

// A document name a start leaves out of its request, and why. The running
// program could not open it either, so the start says so itself (on standard
// error) and hands over the rest as usual, instead of starting a program of
// its own to say "could not be opened".
enum class LeftOutWhy {
    EMPTY,       // "" names no file
    TOO_LONG,    // longer than kMaxPathBytes once absolute: longer than any file's name
    MESSAGE_FULL // the names before it fill the message to kMaxMessageBytes
};
struct SLeftOut {
    std::string name; // the argument as given
    LeftOutWhy why;
};

// The request of a start with these arguments (the program's name left out),
// started in workingFolder (absolute): each argument is a document path, a
// relative one taken from workingFolder without resolving links or "..", so
// a file that does not exist still gets its name into the load error. A
// startup id that could not be sent is left out. A name of SLeftOut's kinds
// is left out too, into leftOut in the arguments' order, and the rest go.
// False, with out and leftOut empty, when an argument cannot be handed over
// for another reason (no absolute form, not UTF-8, too many): such a start
// runs alone and opens its documents itself.
bool fromCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder,
                     const std::string& startupId, SHandover& out, std::vector<SLeftOut>& leftOut);

// The line a start prints on standard error for a name it left out: the
// program's name, the name (its start when long) and why, without a newline.
std::string leftOutLine(const SLeftOut& leftOut);

} // namespace handoverMessage
