#pragma once
// Intrusive reference count shared by every long-lived object of the program.
// A new object holds one reference for its creator; whoever keeps a pointer
// beyond the current call grabs its own and drops it when done.
#include "core/kelTypes.h"

namespace kel {

class IReferenceCounted {
public:
    IReferenceCounted() = default;
    virtual ~IReferenceCounted() = default;

    // Copies are new objects with a count of their own.
    IReferenceCounted(const IReferenceCounted&) : IReferenceCounted() {}
    IReferenceCounted& operator=(const IReferenceCounted&) { return *this; }

    // Takes one more reference and gives the object back.
    const IReferenceCounted* grab() const
    {
        ++referenceCounter;
        return this;
    }

    // Gives one reference back; deletes the object when none is left and then returns true.
    bool drop() const
    {
        if (--referenceCounter == 0) {
            delete this;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return referenceCounter; }
    const char* getDebugName() const { return debugName; }

protected:
    void setDebugName(const char* name) { debugName = name; }

private:
    mutable s32 referenceCounter = 1;
    const char* debugName = nullptr;
};

} // namespace kel
