#pragma once
// Opens a path for reading only when it names a regular file. A document or a
// setting may name any path, and opening a FIFO or a terminal would block the
// user interface or act on the other end (a FIFO's writer wakes up): the path's
// type is checked before anything is opened, the open itself does not wait,
// the open file is checked again to be that same regular file (so the path
// cannot change between check and use), and the descriptor is handed back in
// blocking mode for ordinary reads.
#include "core/kelTypes.h"

namespace kel {
namespace os {

// A descriptor the caller closes, or -1 for anything but a readable regular
// file. size, when given, receives the file's size in bytes.
int openRegularFile(const char* utf8Path, u64* size = nullptr);

} // namespace os
} // namespace kel
