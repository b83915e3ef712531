#pragma once
// Tells element constructors that the reader is building them from a stream.
//
// The reader creates each element through the factory and then hands it the
// stored attributes, so whatever a constructor works out only to have it
// overwritten by those attributes can wait until they are read. A named
// anchor, for one, would otherwise walk the whole tree for a unique name that
// its stored name replaces a moment later; loading many anchors would then
// cost one walk each. Scopes nest and belong to the thread that opened them.
class ElementReadingScope {
public:
    ElementReadingScope();
    ~ElementReadingScope();
    ElementReadingScope(const ElementReadingScope&) = delete;
    ElementReadingScope& operator=(const ElementReadingScope&) = delete;

    // True while a scope is open on this thread.
    static bool isActive();
};
