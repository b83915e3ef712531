#pragma once
// Which file a path names, and in which state: enough to tell later whether the
// file a program read or wrote is still the one there. A file replaced by
// another (a save by another program renames a new file into place), a symbolic
// link put where a file was, a link pointed elsewhere, and a file changed in
// place (its size or modification time) all read as another identity. A file
// rewritten in place whose size and time were put back (touch -r) is told
// only by its change time, which no program can set: isUntouched asks that too.
#include "core/kelTypes.h"

namespace kel {
namespace io {

struct SFileIdentity {
    // Something is there (a file, or a link to one).
    bool exists = false;
    // The path itself is a symbolic link; entry* describe the link, file* the
    // file it leads to.
    bool isLink = false;
    u64 entryDevice = 0;
    u64 entryInode = 0;
    u64 fileDevice = 0;
    u64 fileInode = 0;
    s64 fileSize = 0;
    s64 modifiedSeconds = 0;
    s64 modifiedNanoseconds = 0;
    // When the file's content or its entry last changed (ctime): any write,
    // any change of time, owner or permissions moves it.
    s64 changedSeconds = 0;
    s64 changedNanoseconds = 0;
};

// The identity of what the path names now; exists is false when nothing is
// there (or a link leads nowhere).
SFileIdentity readFileIdentity(const wchar_t* path);

// The identity of the file an open descriptor reads (entry* as file*: a
// descriptor names no link); exists is false when it cannot be asked.
SFileIdentity readOpenFileIdentity(int descriptor);

// The same entry, leading to the same file, of the same size and time.
bool isSameFile(const SFileIdentity& a, const SFileIdentity& b);

// isSameFile, and nothing changed the file since either (its change time is
// the same): what a reader that takes bytes from a file it holds asks. A
// change of permissions reads as a change here, which costs such a reader
// only the other place it keeps.
bool isUntouched(const SFileIdentity& a, const SFileIdentity& b);

} // namespace io
} // namespace kel
