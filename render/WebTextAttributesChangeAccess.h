#pragma once
// How code outside a text node (toolbars, the style palette) reads the font of the
// node's selection and changes font attributes of the selected or the whole text.
#include <optional>
#include <string>
#include "core/SColor.h"
#include "core/kelTypes.h"

class SFontStyle;
class UndoManager;
class WebHyperlinkData;

// One formatting request, as a toolbar makes it: every attribute that holds a value is
// applied, every empty one is left as each run has it.
struct STextAttributeChanges {
    std::optional<std::string> fontName; // UTF-8, as the toolkit's font list gives it
    std::optional<kel::s32> size;        // points; 0 or less changes nothing
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<kel::s32> alignment; // 64, 128, 256 or 512
    std::optional<kel::video::SColor> colour;
    std::optional<WebHyperlinkData*> hyperlink; // a null link removes the runs' links
};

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
    // The same, with the changes named instead of passed as value and flag pairs.
    void changeTextAttributes(UndoManager* undoManager, bool wholeText, const STextAttributeChanges& changes)
    {
        changeTextAttributes(undoManager, wholeText, changes.fontName ? changes.fontName->c_str() : nullptr,
                             changes.fontName.has_value(), changes.size.value_or(0), changes.size.has_value(),
                             changes.bold.value_or(false), changes.bold.has_value(), changes.italic.value_or(false),
                             changes.italic.has_value(), changes.underline.value_or(false),
                             changes.underline.has_value(), changes.alignment.value_or(0),
                             changes.alignment.has_value(), changes.colour.value_or(kel::video::SColor(0u)),
                             changes.colour.has_value(), changes.hyperlink.value_or(nullptr),
                             changes.hyperlink.has_value());
    }

protected:
    // Held and deleted only as part of the node that implements it.
    ~WebTextAttributesChangeAccess() = default;
};
