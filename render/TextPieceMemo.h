#pragma once
// What a renderer keeps with a piece of text it drew: the glyphs as they were shaped and
// where they fall, so that drawing the same piece again shapes and looks up nothing. The
// holder (a laid-out block of text) keeps it as long as the piece lives and knows nothing
// of what is inside; the renderer checks that it still fits the text, font and zoom it
// is asked to draw and replaces it when not. Copies share what is kept.
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"

struct STextPieceMemo {
    kel::RefPtr<kel::IReferenceCounted> kept;
};
