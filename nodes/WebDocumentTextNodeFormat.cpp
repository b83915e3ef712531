// Formatting the selected or the whole text of a text node.
#include "nodes/WebDocumentTextNode.h"

#include "document/WebHyperlinkData.h"
#include "nodes/WebTextSpan.h"

using kel::s32;
using kel::core::stringw;

stringw WebDocumentTextNode::clippedSubstring(const stringw& text, s32 start, s32 count)
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0)
        return stringw();
    return text.subString(start, count);
}

// ---- not built yet: each changes nothing ----

void WebDocumentTextNode::getSelectionFont(SFontStyle&) {}

void WebDocumentTextNode::changeTextAttributes(UndoManager*, bool, const char*, bool, s32, bool, bool, bool, bool, bool,
                                               bool, bool, s32, bool, kel::video::SColor, bool, WebHyperlinkData*,
                                               bool)
{
}

void WebDocumentTextNode::applyFontChanges(SFontStyle&, const char*, bool, s32, bool, bool, bool, bool, bool, bool,
                                           bool, s32, bool, kel::video::SColor, bool) const
{
}

void WebDocumentTextNode::getFirstSpanFont(SFontStyle&) const {}
