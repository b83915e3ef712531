#pragma once
// Zero-terminated string of narrow (bytes) or wide (one UTF-32 code unit per
// element) units. Buffers are sized exactly: construction and assignment
// allocate what is needed and appending grows only to what the result needs.
// Conversions between the two widths go unit by unit; UTF-8 lives in
// kelStringUtils.h.
#include <cstdio>
#include <functional>
#include <type_traits>
#include "core/kelAllocator.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <typename T>
class string {
    static_assert(std::is_same<T, char>::value || std::is_same<T, wchar_t>::value,
                  "string holds char or wchar_t units");
    static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32 code units");

    template <typename U>
    static constexpr bool isUnitType = std::is_same<U, char>::value || std::is_same<U, wchar_t>::value;
    template <typename I>
    static constexpr bool isNumberType = std::is_integral<I>::value && !std::is_same<I, bool>::value &&
                                         !isUnitType<I> && !std::is_same<I, char16_t>::value &&
                                         !std::is_same<I, char32_t>::value;

public:
    string() { setEmpty(); }

    string(const string& other) { *this = other; }

    // Takes the other's buffer; the other is left empty (it gets a buffer of one unit, so
    // running out of memory here ends the program, as it would anywhere else).
    string(string&& other) noexcept : buffer(other.buffer), allocated(other.allocated), used(other.used)
    {
        other.setEmpty();
    }

    string(const T* text) { *this = text; }

    // From the other width, unit by unit (bytes as unsigned values; wide units keep their low 8 bits).
    template <typename U, typename = std::enable_if_t<isUnitType<U> && !std::is_same<U, T>::value>>
    string(const U* text)
    {
        *this = text;
    }

    template <typename U, typename = std::enable_if_t<isUnitType<U> && !std::is_same<U, T>::value>>
    string(const string<U>& other)
    {
        *this = other;
    }

    // Exactly length units, zero units included, plus a terminator.
    string(const T* text, u32 length)
    {
        if (text)
            setUnits(text, length);
        else
            setEmpty();
    }

    // The first string followed by the second.
    string(const string& first, const string& second)
    {
        buffer = allocator.allocate(first.used + second.used - 1);
        allocated = used = first.used + second.used - 1;
        for (u32 i = 0; i + 1 < first.used; ++i)
            buffer[i] = first.buffer[i];
        for (u32 i = 0; i < second.used; ++i)
            buffer[first.used - 1 + i] = second.buffer[i];
    }

    // Decimal text of an integer.
    template <typename I, typename = std::enable_if_t<isNumberType<I>>, typename = void>
    explicit string(I value)
    {
        char text[24];
        *this = formatInteger(value, text);
    }

    // "%0.6f" of the value.
    explicit string(double value)
    {
        char text[255];
        *this = formatReal(value, text);
    }

    // A single unit is not a number: say what is meant with append().
    template <typename U, typename = std::enable_if_t<isUnitType<U>>>
    explicit string(U) = delete;

    ~string() { allocator.deallocate(buffer); }

    // ---- assignment -----------------------------------------------------

    string& operator=(const string& other)
    {
        if (this == &other)
            return *this;
        T* old = buffer;
        buffer = allocator.allocate(other.used);
        allocated = used = other.used;
        for (u32 i = 0; i < used; ++i)
            buffer[i] = other.buffer[i];
        allocator.deallocate(old);
        return *this;
    }

    // Exchanges the buffers and empties the other: nothing is allocated or copied.
    string& operator=(string&& other) noexcept
    {
        if (this == &other)
            return *this;
        T* const keep = buffer;
        const u32 keepAllocated = allocated;
        buffer = other.buffer;
        allocated = other.allocated;
        used = other.used;
        other.buffer = keep;
        other.allocated = keepAllocated;
        other.used = 1;
        other.buffer[0] = 0;
        return *this;
    }

    template <typename U, typename = std::enable_if_t<isUnitType<U> && !std::is_same<U, T>::value>>
    string& operator=(const string<U>& other)
    {
        return *this = other.c_str();
    }

    // The text may point into this string's own buffer: the copy is made before the old buffer goes.
    string& operator=(const T* text) { return assignUnits(text); }

    template <typename U, typename = std::enable_if_t<isUnitType<U> && !std::is_same<U, T>::value>>
    string& operator=(const U* text)
    {
        return assignUnits(text);
    }

    // ---- access ---------------------------------------------------------

    u32 size() const { return used - 1; }
    bool empty() const { return used <= 1; }
    const T* c_str() const { return buffer; }
    // Units the buffer has room for, terminator included.
    u32 allocatedSize() const { return allocated; }

    T& operator[](u32 index) { return buffer[index]; }
    const T& operator[](u32 index) const { return buffer[index]; }

    // ---- appending --------------------------------------------------------

    string& append(T unit)
    {
        if (used + 1 > allocated)
            reallocate(used + 1);
        ++used;
        buffer[used - 2] = unit;
        buffer[used - 1] = 0;
        return *this;
    }

    string& append(const T* text)
    {
        if (!text)
            return *this;
        u32 length = 0;
        while (text[length])
            ++length;
        return appendUnits(text, length);
    }

    // At most length units of text, stopping early at its terminator.
    string& append(const T* text, u32 length)
    {
        if (!text)
            return *this;
        u32 n = 0;
        while (n < length && text[n])
            ++n;
        return appendUnits(text, n);
    }

    string& append(const string& other) { return appendUnits(other.buffer, other.used - 1); }

    string& appendNumber(s32 value)
    {
        char text[24];
        return appendNarrow(formatInteger(value, text));
    }

    string& operator+=(const string& other) { return append(other); }
    string& operator+=(const T* text) { return append(text); }

    template <typename U, typename = std::enable_if_t<isUnitType<U> && !std::is_same<U, T>::value>>
    string& operator+=(const U* text)
    {
        return append(string(text));
    }

    // A unit of either width appends that unit (never its number).
    template <typename U, typename = std::enable_if_t<isUnitType<U>>>
    string& operator+=(U unit)
    {
        return append(static_cast<T>(toUnsignedValue(unit)));
    }

    // Integers append their decimal digits.
    template <typename I, typename = std::enable_if_t<isNumberType<I>>, typename = void, typename = void>
    string& operator+=(I value)
    {
        char text[24];
        return appendNarrow(formatInteger(value, text));
    }

    // Floating values append "%0.6f" of the value.
    string& operator+=(f32 value) { return operator+=(static_cast<f64>(value)); }
    string& operator+=(f64 value)
    {
        char text[255];
        return appendNarrow(formatReal(value, text));
    }

    friend string operator+(const string& a, const string& b) { return string(a, b); }

    // ---- memory -----------------------------------------------------------

    // Grows the buffer to exactly count units when count is not below the allocated count.
    void reserve(u32 count)
    {
        if (count >= allocated)
            reallocate(count);
    }

    // New buffer of count units holding as much of the text as fits; always terminated.
    void reallocate(u32 count)
    {
        if (count < 1)
            count = 1;
        T* old = buffer;
        buffer = allocator.allocate(count);
        allocated = count;
        const u32 keep = used < count ? used : count;
        for (u32 i = 0; i < keep; ++i)
            buffer[i] = old[i];
        if (used > count) {
            used = count;
            buffer[used - 1] = 0;
        }
        allocator.deallocate(old);
    }

    // ---- comparison -------------------------------------------------------

    // Units compared up to the first zero of either side, then the lengths.
    bool operator==(const string& other) const
    {
        for (u32 i = 0; buffer[i] && other.buffer[i]; ++i)
            if (buffer[i] != other.buffer[i])
                return false;
        return used == other.used;
    }

    bool operator==(const T* text) const
    {
        if (!text)
            return false;
        u32 i = 0;
        for (; buffer[i] && text[i]; ++i)
            if (buffer[i] != text[i])
                return false;
        return buffer[i] == text[i];
    }

    bool operator!=(const string& other) const { return !(*this == other); }
    bool operator!=(const T* text) const { return !(*this == text); }

    friend bool operator==(const T* text, const string& s) { return s == text; }
    friend bool operator!=(const T* text, const string& s) { return !(s == text); }

    // Wide units order as signed 32-bit values, bytes as signed 8-bit values; a prefix comes first.
    bool operator<(const string& other) const
    {
        for (u32 i = 0; buffer[i] && other.buffer[i]; ++i) {
            if (buffer[i] != other.buffer[i])
                return unitLess(buffer[i], other.buffer[i]);
        }
        return used < other.used;
    }

    // Equality with only 'A'-'Z' folded to lower case on both sides.
    bool equalsIgnoreCase(const string& other) const
    {
        for (u32 i = 0; buffer[i] && other.buffer[i]; ++i)
            if (foldCase(buffer[i]) != foldCase(other.buffer[i]))
                return false;
        return used == other.used;
    }

    void make_lower()
    {
        for (u32 i = 0; i + 1 < used; ++i)
            buffer[i] = foldCase(buffer[i]);
    }

    // ---- searching --------------------------------------------------------

    // The terminator position counts: searching for 0 gives size().
    s32 findFirst(T unit) const
    {
        for (u32 i = 0; i < used; ++i)
            if (buffer[i] == unit)
                return static_cast<s32>(i);
        return -1;
    }

    s32 findNext(T unit, u32 start) const
    {
        for (u32 i = start; i < used; ++i)
            if (buffer[i] == unit)
                return static_cast<s32>(i);
        return -1;
    }

    s32 findFirstCharOf(const T* list, u32 count, u32 start = 0) const
    {
        if (!list)
            return -1;
        for (u32 i = start; i < used; ++i)
            if (isInList(buffer[i], list, count))
                return static_cast<s32>(i);
        return -1;
    }

    // A negative start means from the end; the start is clamped into the string.
    s32 findLast(T unit, s32 start = -1) const
    {
        s32 i = start < 0 ? static_cast<s32>(used) - 1 : start;
        if (i > static_cast<s32>(used) - 1)
            i = static_cast<s32>(used) - 1;
        for (; i >= 0; --i)
            if (buffer[i] == unit)
                return i;
        return -1;
    }

    // First position at or after start (taken as unsigned) where the whole needle matches.
    // A needle of the other width compares by unsigned unit value.
    template <typename U, typename = std::enable_if_t<isUnitType<U>>>
    s32 find(const U* needle, s32 start = 0) const
    {
        if (!needle || !needle[0])
            return -1;
        u32 length = 0;
        while (needle[length])
            ++length;
        if (length > size())
            return -1;
        const u32 from = static_cast<u32>(start);
        for (u32 p = from; p <= size() - length; ++p) {
            u32 j = 0;
            while (j < length && toUnsignedValue(buffer[p + j]) == toUnsignedValue(needle[j]))
                ++j;
            if (j == length)
                return static_cast<s32>(p);
        }
        return -1;
    }

    s32 find(const string& needle, s32 start = 0) const { return find(needle.c_str(), start); }

    s32 findFirstCharNotInList(const T* list, u32 count) const
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (!isInList(buffer[i], list, count))
                return static_cast<s32>(i);
        return -1;
    }

    s32 findLastCharNotInList(const T* list, u32 count) const
    {
        for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i)
            if (!isInList(buffer[i], list, count))
                return i;
        return -1;
    }

    // ---- changing ---------------------------------------------------------

    // Removes leading and trailing units found in the set.
    string& trim(const string& set = string(" \t\n\r"))
    {
        const s32 begin = findFirstCharNotInList(set.c_str(), set.used);
        if (begin == -1) {
            *this = string();
            return *this;
        }
        const s32 end = findLastCharNotInList(set.c_str(), set.used);
        *this = subString(begin, end + 1 - begin);
        return *this;
    }

    // Up to length units from begin; empty for a non-positive length or a begin outside the text.
    string subString(s32 begin, s32 length) const
    {
        if (length <= 0 || static_cast<u32>(begin) >= size())
            return string();
        if (static_cast<u64>(static_cast<u32>(begin)) + static_cast<u64>(length) > size())
            length = static_cast<s32>(size() - static_cast<u32>(begin));
        return string(buffer + begin, static_cast<u32>(length));
    }

    void replace(T from, T to)
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (buffer[i] == from)
                buffer[i] = to;
    }

private:
    // Exactly length units (the text holds at least that many) plus a terminator.
    void setUnits(const T* text, u32 length)
    {
        buffer = allocator.allocate(length + 1);
        allocated = used = length + 1;
        for (u32 i = 0; i < length; ++i)
            buffer[i] = text[i];
        buffer[length] = 0;
    }

    void setEmpty()
    {
        buffer = allocator.allocate(1);
        buffer[0] = 0;
        allocated = used = 1;
    }

    static u32 toUnsignedValue(char unit) { return static_cast<unsigned char>(unit); }
    static u32 toUnsignedValue(wchar_t unit) { return static_cast<u32>(unit); }

    static bool unitLess(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }
    // The difference as a wrapping 32-bit value, read as signed.
    static bool unitLess(wchar_t a, wchar_t b)
    {
        return static_cast<s32>(static_cast<u32>(a) - static_cast<u32>(b)) < 0;
    }

    static T foldCase(T unit)
    {
        const u32 v = toUnsignedValue(unit);
        return (v >= 'A' && v <= 'Z') ? static_cast<T>(v + 32) : unit;
    }

    static bool isInList(T unit, const T* list, u32 count)
    {
        for (u32 j = 0; j < count; ++j)
            if (list[j] == unit)
                return true;
        return false;
    }

    // Fills text from the right; the magnitude is unsigned so the most negative value has a text.
    template <typename I>
    static const char* formatInteger(I value, char (&text)[24])
    {
        bool negative = false;
        unsigned long long magnitude = static_cast<unsigned long long>(value);
        if constexpr (std::is_signed<I>::value) {
            if (value < 0) {
                negative = true;
                magnitude = 0ull - magnitude;
            }
        }
        char* p = text + sizeof(text) - 1;
        *p = 0;
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            *--p = '-';
        return p;
    }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
    // At most 254 characters: the text of a huge value is cut, never written past the buffer.
    static const char* formatReal(double value, char (&text)[255])
    {
        std::snprintf(text, sizeof(text), "%0.6f", value);
        return text;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    template <typename U>
    string& assignUnits(const U* text)
    {
        if (!text) {
            // Keeps the buffer, holding only the terminator.
            if (!buffer)
                setEmpty();
            used = 1;
            buffer[0] = 0;
            return *this;
        }
        if (static_cast<const void*>(text) == static_cast<const void*>(buffer))
            return *this;
        u32 length = 0;
        while (text[length])
            ++length;
        T* old = buffer;
        buffer = allocator.allocate(length + 1);
        allocated = used = length + 1;
        for (u32 i = 0; i < length; ++i)
            buffer[i] = static_cast<T>(toUnsignedValue(text[i]));
        buffer[length] = 0;
        allocator.deallocate(old);
        return *this;
    }

    // Text may lie inside this string's own buffer: it is copied aside before the buffer moves.
    string& appendUnits(const T* text, u32 length)
    {
        if (length == 0)
            return *this;
        const std::less<const T*> before;
        const bool aliases = !before(text, buffer) && before(text, buffer + allocated);
        if (aliases) {
            string copy(text, length);
            return appendUnits(copy.buffer, length);
        }
        if (used + length > allocated)
            reallocate(used + length);
        for (u32 i = 0; i < length; ++i)
            buffer[used - 1 + i] = text[i];
        used += length;
        buffer[used - 1] = 0;
        return *this;
    }

    string& appendNarrow(const char* text)
    {
        u32 length = 0;
        while (text[length])
            ++length;
        if (used + length > allocated)
            reallocate(used + length);
        for (u32 i = 0; i < length; ++i)
            buffer[used - 1 + i] = static_cast<T>(static_cast<unsigned char>(text[i]));
        used += length;
        buffer[used - 1] = 0;
        return *this;
    }

    T* buffer = nullptr;
    u32 allocated = 0;
    u32 used = 0;
    kelAllocator<T> allocator;
};

using stringc = string<char>;
using stringw = string<wchar_t>;

} // namespace core
} // namespace kel
