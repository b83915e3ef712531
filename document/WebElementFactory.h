#pragma once
// The element factory: turns a type tag into a new element of its class.
//
// It is a registry (tag -> creator) so that the document layer does not
// depend on the node library: the document classes register themselves on
// first use, and the node library registers its classes through one call at
// start-up. An unregistered tag gives null, and the reader then drops that
// part of a document, so the program checks at start-up that every tag is
// known (findUnregisteredElementTypes).
//
// Preset tags of shapes (sha1 to sha9) and lines (lin2 to lin6) reach the
// creator of 'shap' or 'line' with the preset tag as the creation tag.
#include "core/dynarray.h"
#include "core/kelTypes.h"
#include "document/ElementTypeId.h"

class UndoManager;
class WebHierarchicalElement;

// Constructs the element under parent (appended, recorded when undo is given);
// creationTag is the tag asked for, a preset tag included. One reference for
// the caller.
using ElementCreator = WebHierarchicalElement* (*)(ElementTypeId creationTag, WebHierarchicalElement* parent,
                                                   UndoManager* undo);

// A new element of the tag's class (one reference for the caller), or null for
// a tag without a creator. 'docw' ignores parent and undo. The factory does
// not ask the parent whether it accepts the child: the reader and paste rely
// on that.
WebHierarchicalElement* createElement(ElementTypeId tag, WebHierarchicalElement* parent, UndoManager* undo);

// Registers (or replaces) the creator of a class tag; null removes it.
// Preset tags cannot be registered: they follow 'shap' and 'line'.
void registerElementType(ElementTypeId tag, ElementCreator creator);
bool isElementTypeRegistered(ElementTypeId tag);
// The creator of a class tag, or null.
ElementCreator getElementCreator(ElementTypeId tag);

// The document's own classes: document, folder, page, mind-map page, page
// template, link style and hyperlink. Done on first use of the factory; a
// later call restores them.
void registerDocumentElementTypes();

// The node library's entry point, defined there: registers the twelve node
// classes of the factory table.
void registerNodeTypes();

// The tags the factory must know (nineteen class tags).
const kel::core::dynarray<ElementTypeId>& getRequiredElementTypes();
// Fills missing with the required tags that have no creator; true when none is missing.
bool findUnregisteredElementTypes(kel::core::dynarray<ElementTypeId>& missing);

// The class tag a preset tag stands for ('shap' for sha1..sha9, 'line' for
// lin2..lin6); other tags are returned unchanged.
ElementTypeId getPresetBaseType(ElementTypeId tag);
