#pragma once
// How code outside a text node (toolbars, the style palette) reads the font of the
// node's selection and changes font attributes of the selected or the whole text.
#include "core/SColor.h"
#include "core/kelTypes.h"

class SFontStyle;
class UndoManager;
class WebHyperlinkData;

class WebTextAttributesChangeAccess {
public:
    // ORs the flag words of the selected text's fonts into out and copies name, size and
    // colour from them.
    virtual void getSelectionFont(SFontStyle& out) = 0;

    // Applies every attribute whose set-flag is true, to the selection or, with wholeText,
    // to the whole text and the node's default font. fontName may be null; alignment is one
    // of 64, 128, 256, 512; hyperlink may be null.
    virtual void changeTextAttributes(UndoManager* undoManager, bool wholeText, const char* fontName, bool setFontName,
                                      kel::s32 size, bool setSize, bool bold, bool setBold, bool italic, bool setItalic,
                                      bool underline, bool setUnderline, kel::s32 alignment, bool setAlignment,
                                      kel::video::SColor colour, bool setColour, WebHyperlinkData* hyperlink,
                                      bool setHyperlink) = 0;

protected:
    // Held and deleted only as part of the node that implements it.
    ~WebTextAttributesChangeAccess() = default;
};
