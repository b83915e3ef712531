#pragma once
// A property of a window on the display, read whole, as the display server
// holds it: for tests that look at what the program or the toolkit set on a
// window (its title, its process, the desktop's start-up id).
//
//   const std::string title = windowproperty::read(display, window, "_NET_WM_NAME", "UTF8_STRING").bytes;
//
// Include it last: the X11 headers define macros (None, Bool, Always ...)
// that clash with other names. A program that uses it links the X11 client
// library.
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace windowproperty {

struct SWindowProperty {
    // Bits an item (8, 16 or 32); 0 when the window has no such property.
    int format = 0;
    // The items of format 8.
    std::string bytes;
    // The items of format 16 or 32, as Xlib hands them over.
    std::vector<unsigned long> numbers;
};

inline void append(SWindowProperty& property, const unsigned char* data, unsigned long count)
{
    if (property.format == 8)
        property.bytes.append(reinterpret_cast<const char*>(data), count);
    for (unsigned long i = 0; i < count && property.format == 16; ++i)
        property.numbers.push_back(reinterpret_cast<const unsigned short*>(data)[i]);
    for (unsigned long i = 0; i < count && property.format == 32; ++i)
        property.numbers.push_back(reinterpret_cast<const unsigned long*>(data)[i]);
}

// The property named name of window. Given a type (an atom's name), the items
// are read only when the property has that type; without one, whatever its
// type. Read in parts, so that a long property comes whole.
inline SWindowProperty read(Display* display, Window window, const char* name, const char* type = nullptr)
{
    const Atom atom = XInternAtom(display, name, False);
    const Atom wanted = type ? XInternAtom(display, type, False) : AnyPropertyType;
    constexpr long kPart = 1024; // in units of 32 bits, as the request counts
    SWindowProperty property;
    unsigned long count = 0;
    unsigned long after = 0;
    long offset = 0;
    do {
        Atom actual = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, atom, offset, kPart, False, wanted, &actual, &property.format, &count,
                               &after, &data) != Success)
            return SWindowProperty();
        if (data) {
            append(property, data, count);
            XFree(data);
        }
        offset += kPart;
    } while (after > 0 && count > 0);
    return property;
}

} // namespace windowproperty
