#pragma once
// What a document read tells the one who started it: how far it has come, at
// a cadence cheap enough to cost nothing measurable (every few hundred chunks
// and after each embedded file, never per field). The answer decides whether
// the read goes on, so a caller can show progress, let its window repaint
// and answer while it waits, and stop a read the user no longer wants.
#include "core/kelTypes.h"

class IReadProgress {
public:
    virtual ~IReadProgress() = default;

    // done of total bytes have been read (done may go back when a second pass
    // over the file begins). False stops the read: it returns at the next
    // chunk without reading further.
    virtual bool step(kel::u64 done, kel::u64 total) = 0;
};
