#pragma once
// Options handed by pointer to every attribute write and read of an element.
// A null pointer means a flag word of 0: the in-memory form of clones and
// undo snapshots.
#include "core/kelTypes.h"

class UndoManager;

// The form stored in files, templates and the clipboard.
constexpr kel::u32 ATTRIBUTE_OPTION_PERSISTENT = 1;
// The form shown and edited in the property window.
constexpr kel::u32 ATTRIBUTE_OPTION_PROPERTY_WINDOW = 2;

struct AttributeOptions {
    AttributeOptions() = default;
    explicit AttributeOptions(kel::u32 flagWord, UndoManager* undo = nullptr)
        : flags(flagWord), undoManager(undo) {}

    bool isPersistent() const { return (flags & ATTRIBUTE_OPTION_PERSISTENT) != 0; }
    bool isPropertyWindow() const { return (flags & ATTRIBUTE_OPTION_PROPERTY_WINDOW) != 0; }

    kel::u32 flags = 0;
    // Free for the caller that fills the options; the tree never reads it.
    void* userData = nullptr;
    // Set by the property window for an edit: an element reading the edited
    // set records its follow-up changes here, in the same undo step.
    UndoManager* undoManager = nullptr;
};

// Flag tests that accept a null options pointer.
inline bool isPersistentForm(const AttributeOptions* options) { return options && options->isPersistent(); }
inline bool isPropertyWindowForm(const AttributeOptions* options) { return options && options->isPropertyWindow(); }
inline UndoManager* undoManagerOf(const AttributeOptions* options) { return options ? options->undoManager : nullptr; }
