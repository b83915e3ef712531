#pragma once
// The progress a document read shows: nothing while the read is quick, then,
// once it has taken kQuietMilliseconds, the prompt's progress with a Cancel
// button, named after the file. A read that is cancelled loses nothing (the
// open document stays as it was), so it may always be cancelled.
//
// The read steps it every few hundred chunks; it reads the core clock at each
// step and asks the prompt at most every kUpdateMilliseconds, because each
// update lets the window repaint and answer. Window-free: tests drive it with
// a fake clock and a scripted prompt.
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/IReadProgress.h"

class IUserPrompt;

class DocumentReadProgress : public IReadProgress {
public:
    static constexpr kel::u32 kQuietMilliseconds = 1000;
    static constexpr kel::u32 kUpdateMilliseconds = 50;

    // The quiet time starts now; path names the file in the message.
    DocumentReadProgress(IUserPrompt& prompt, const kel::core::stringw& path);
    // Ends the progress when it was shown.
    ~DocumentReadProgress() override;
    DocumentReadProgress(const DocumentReadProgress&) = delete;
    DocumentReadProgress& operator=(const DocumentReadProgress&) = delete;

    bool step(kel::u64 done, kel::u64 total) override;

    bool wasShown() const { return shown; }
    bool wasCancelled() const { return cancelled; }

private:
    IUserPrompt& prompt;
    kel::core::stringw message;
    kel::u32 start;
    kel::u32 lastUpdate = 0;
    // The read makes two passes over the file; the bar never goes back.
    float furthest = 0.f;
    bool shown = false;
    bool cancelled = false;
};
