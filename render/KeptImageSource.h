#pragma once
// Where the bytes of a picture a document carries still lie in the document
// file it was read from: an open handle on that file, the picture's offset and
// size. A picture too large to hold in memory that could not be put out to the
// disk either is saved from here. The handle keeps the very file that was read
// alive: a save that replaces the file by a new one (written beside it and
// renamed over it) leaves the old content readable through the handle.
#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/kelTypes.h"

struct KeptImageSource {
    kel::RefPtr<kel::io::IReadFile> file;
    long offset = 0;
    long size = 0;
};
