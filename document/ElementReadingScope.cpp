/*
 * Counts open scopes per thread; a nested scope's end leaves the outer one active.
 */
#include "document/ElementReadingScope.h"

namespace {
thread_local int openScopes = 0;
} // namespace

ElementReadingScope::ElementReadingScope() { ++openScopes; }
ElementReadingScope::~ElementReadingScope() { --openScopes; }
bool ElementReadingScope::isActive() { return openScopes > 0; }
