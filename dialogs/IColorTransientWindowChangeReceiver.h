#pragma once
// What the owner of a colour popup hears from it: every colour change at once (the new
// colour first, then the previous one; the two may be equal when a typed text changed
// nothing), and the popup's dismissal, after it has hidden itself. The popup keeps only
// a plain pointer to its receiver, so an owner outlives its popup or destroys it first.
#include "core/SColor.h"

class IColorTransientWindowChangeReceiver {
public:
    virtual void OnTransientColorChanged(const kel::video::SColorf& newColour,
                                         const kel::video::SColorf& previousColour) = 0;
    virtual void OnTransientColorWindowClosed() = 0;

protected:
    // Receivers are never deleted through this interface.
    ~IColorTransientWindowChangeReceiver() = default;
};
