#pragma once
// The progress a document read shows: nothing while the read is quick, then,
// once it has taken QuietProgress's quiet time, the prompt's progress with a
// Cancel button, named after the file. A read that is cancelled loses nothing
// (the open document stays as it was), so it may always be cancelled.
//
// The read steps it every few hundred chunks; it reads the core clock at each
// step and asks the prompt at most every update interval of QuietProgress,
// because each update lets the window repaint and answer. Window-free: tests
// drive it with a fake clock and a scripted prompt.
#include "app/QuietProgress.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/IReadProgress.h"

class IUserPrompt;

class DocumentReadProgress : public IReadProgress {
public:
    // The quiet time starts now; path names the file in the message.
    DocumentReadProgress(IUserPrompt& prompt, const kel::core::stringw& path);

    bool step(kel::u64 done, kel::u64 total) override;

private:
    // The read makes two passes over the file; the bar never goes back.
    QuietProgress progress;
};
