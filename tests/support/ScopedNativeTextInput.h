#pragma once
// Sets the process-wide native text input switch (useNativeTextInput, which the
// Options dialog sets and text editing reads) for the life of the object, then
// puts back what it was, so no test leaves it on for the next one.
#include "nodes/NativeTextInput.h"

class ScopedNativeTextInput {
public:
    explicit ScopedNativeTextInput(bool on) : before(useNativeTextInput) { useNativeTextInput = on; }
    ~ScopedNativeTextInput() { useNativeTextInput = before; }
    ScopedNativeTextInput(const ScopedNativeTextInput&) = delete;
    ScopedNativeTextInput& operator=(const ScopedNativeTextInput&) = delete;

private:
    bool before;
};
