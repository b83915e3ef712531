#pragma once
// Growable array of values. Appending grows the storage to used * 2 + 1,
// inserting grows it by exactly one place; both rules are relied upon.
#include <cstring>
#include <type_traits>
#include <utility>
#include "core/kelAllocator.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <typename T, typename TAlloc = kelAllocator<T>>
class dynarray {
public:
    dynarray() = default;

    dynarray(const dynarray& other) { *this = other; }

    ~dynarray()
    {
        if (freeWhenDestroyed)
            releaseAll();
    }

    dynarray& operator=(const dynarray& other)
    {
        if (this == &other)
            return *this;
        if (data)
            releaseAll();
        data = other.allocated ? allocator.allocate(other.allocated) : nullptr;
        used = other.used;
        freeWhenDestroyed = other.freeWhenDestroyed;
        sorted = other.sorted;
        allocated = other.allocated;
        for (u32 i = 0; i < used; ++i)
            allocator.construct(&data[i], other.data[i]);
        return *this;
    }

    // Moves the elements into a fresh block of count places; every call
    // reallocates, even when count equals the current size.
    void reallocate(u32 count)
    {
        T* old = data;
        data = count ? allocator.allocate(count) : nullptr;
        allocated = count;
        const u32 keep = used < count ? used : count;
        if constexpr (std::is_trivially_copyable_v<T>) {
            // Plain elements move as one block (byte buffers of memory files grow to megabytes).
            if (keep)
                std::memcpy(static_cast<void*>(data), static_cast<const void*>(old), keep * sizeof(T));
        } else {
            for (u32 i = 0; i < keep; ++i)
                allocator.construct(&data[i], static_cast<T&&>(old[i]));
            for (u32 i = 0; i < used; ++i)
                allocator.destruct(&old[i]);
        }
        if (allocated < used)
            used = allocated;
        if (old)
            allocator.deallocate(old);
    }

    void pushBack(const T& element)
    {
        if (used + 1 > allocated) {
            // The element may live inside this array: copy it before moving.
            T copy(element);
            reallocate(used * 2 + 1);
            allocator.construct(&data[used], static_cast<T&&>(copy));
        } else {
            allocator.construct(&data[used], element);
        }
        ++used;
        sorted = false;
    }

    // Appends an element made in place from args, growing as pushBack does: an element
    // whose members own buffers is then not built once more to be copied. The arguments
    // must not refer into this array, which may move.
    template <typename... Args>
    T& emplaceBack(Args&&... args)
    {
        if (used + 1 > allocated)
            reallocate(used * 2 + 1);
        T* place = &data[used];
        new (static_cast<void*>(place)) T(static_cast<Args&&>(args)...);
        ++used;
        sorted = false;
        return *place;
    }

    void insert(const T& element, u32 index = 0)
    {
        // The element may live inside this array; both the reallocation and
        // the shift below would change it before it is copied.
        T copy(element);
        if (used + 1 > allocated)
            reallocate(used + 1);
        for (u32 i = used; i > index; --i) {
            if (i < used)
                allocator.destruct(&data[i]);
            allocator.construct(&data[i], static_cast<T&&>(data[i - 1]));
        }
        if (index < used)
            allocator.destruct(&data[index]);
        allocator.construct(&data[index], static_cast<T&&>(copy));
        sorted = false;
        ++used;
    }

    void erase(u32 index)
    {
        for (u32 i = index + 1; i < used; ++i) {
            allocator.destruct(&data[i - 1]);
            allocator.construct(&data[i - 1], static_cast<T&&>(data[i]));
        }
        allocator.destruct(&data[used - 1]);
        --used;
    }

    void erase(u32 index, u32 count)
    {
        if (count == 0)
            return;
        for (u32 i = index; i < index + count; ++i)
            allocator.destruct(&data[i]);
        for (u32 i = index + count; i < used; ++i) {
            // Targets inside the erased run were destroyed above.
            if (i - count >= index + count)
                allocator.destruct(&data[i - count]);
            allocator.construct(&data[i - count], static_cast<T&&>(data[i]));
            if (i >= used - count)
                allocator.destruct(&data[i]);
        }
        used -= count;
    }

    void clear()
    {
        releaseAll();
        data = nullptr;
        used = 0;
        allocated = 0;
        sorted = true;
    }

    // New places are left unconstructed, so only plain element types qualify.
    void setUsed(u32 count)
    {
        static_assert(std::is_trivially_copyable<T>::value,
                      "setUsed leaves new elements unconstructed");
        if (allocated < count)
            reallocate(count);
        used = count;
    }

    u32 size() const { return used; }
    u32 allocatedSize() const { return allocated; }
    bool empty() const { return used == 0; }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    T& getLast() { return data[used - 1]; }
    const T& getLast() const { return data[used - 1]; }

    T* pointer() { return data; }
    const T* pointer() const { return data; }
    const T* const_pointer() const { return data; }

    bool isSorted() const { return sorted; }
    bool getFreeWhenDestroyed() const { return freeWhenDestroyed; }

    s32 linearSearch(const T& element) const
    {
        for (u32 i = 0; i < used; ++i)
            if (data[i] == element)
                return static_cast<s32>(i);
        return -1;
    }

    // Heap sort; the order of equal elements follows from its steps.
    void sort()
    {
        if (!sorted && used > 1)
            heapSort(data, static_cast<s32>(used));
        sorted = true;
    }

    s32 binarySearch(const T& element)
    {
        sort();
        return binarySearch(element, 0, static_cast<s32>(used) - 1);
    }

    s32 binarySearch(const T& element, s32 left, s32 right) const
    {
        if (used == 0 || left > right)
            return -1;
        s32 m;
        do {
            m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else
                left = m + 1;
        } while ((element < data[m] || data[m] < element) && left <= right);
        if (!(element < data[m]) && !(data[m] < element))
            return m;
        return -1;
    }

    // Exchanges the contents (storage, sizes and flags) with other; nothing is copied.
    void swap(dynarray& other) noexcept
    {
        std::swap(data, other.data);
        std::swap(allocated, other.allocated);
        std::swap(used, other.used);
        std::swap(freeWhenDestroyed, other.freeWhenDestroyed);
        std::swap(sorted, other.sorted);
        std::swap(allocator, other.allocator);
    }

private:
    void releaseAll()
    {
        for (u32 i = 0; i < used; ++i)
            allocator.destruct(&data[i]);
        if (data)
            allocator.deallocate(data);
    }

    // a is viewed 1-based: a[k] is element k - 1.
    static void sink(T* a, s32 k, s32 max)
    {
        while (2 * k < max) {
            s32 j = 2 * k;
            if (j + 1 < max && a[j - 1] < a[j])
                j = j + 1;
            if (a[k - 1] < a[j - 1]) {
                swapElements(a[k - 1], a[j - 1]);
                k = j;
            } else {
                return;
            }
        }
    }

    static void heapSort(T* a, s32 n)
    {
        for (s32 i = (n - 1) / 2; i >= 0; --i)
            sink(a, i + 1, n + 1);
        for (s32 i = n - 1; i >= 0; --i) {
            swapElements(a[0], a[i]);
            sink(a, 1, i + 1);
        }
    }

    static void swapElements(T& a, T& b)
    {
        T keep(a);
        a = b;
        b = keep;
    }

    T* data = nullptr;
    u32 allocated = 0;
    u32 used = 0;
    bool freeWhenDestroyed = true;
    bool sorted = true;
    TAlloc allocator;
};

} // namespace core
} // namespace kel
