#pragma once
// A request the running program took from a later start but can no longer
// open, because its window went before the request's turn came (a quit
// confirmed while the request waited): that start has already ended, so the
// request is run as the start would have run on its own, as a program of its
// own started with the request's documents. The documents are absolute
// paths, so the working folder does not matter; the desktop's start-up id
// goes with them, so the new window may take the focus meant for that start.
// Only this user's own program is ever started, with nothing but the
// request's paths as documents, under the name this program was started by
// (the desktop matches a window to its launcher and icon by that name),
// with no descriptor of this program's but standard input, output and error,
// and with no signal blocked or ignored because this program blocks or
// ignores it.
//
// Window-free; the program started outlives this one.
#include <sys/types.h>

#include <string>

#include "app/handover/handoverMessage.h"

namespace handoverRelaunch {

// This program's own file as the system knows it (still there when the file
// was replaced since the start).
std::string thisProgram();

// Starts program, named name (its argv[0]; program when empty), with request's paths as its
// arguments (after "--" when one of them begins with "-", which the program
// would otherwise take for an option), in this program's environment with DESKTOP_STARTUP_ID set to the
// request's start-up id (left out when it has none) and no activation token
// of this program's own start. Every descriptor above 2 is closed in it,
// whether or not it was marked close-on-exec; it starts with no signal
// blocked and every signal at its default action. The new process's id, or -1
// when it could not be started. Nobody waits for it: once this program ends,
// the system reaps it.
pid_t start(const std::string& program, const std::string& name, const handoverMessage::SHandover& request);

} // namespace handoverRelaunch
