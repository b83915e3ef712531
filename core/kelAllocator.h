#pragma once
// Allocator object every core container holds. The two virtual hooks let a
// subclass route raw memory elsewhere; containers call only the four
// non-virtual operations.
#include <cstddef>
#include <new>
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <typename T>
class kelAllocator {
public:
    virtual ~kelAllocator() = default;

    T* allocate(std::size_t count) { return static_cast<T*>(internalNew(count * sizeof(T))); }
    void deallocate(T* ptr) { internalDelete(ptr); }
    void construct(T* place, const T& value) { new (static_cast<void*>(place)) T(value); }
    void construct(T* place, T&& value) { new (static_cast<void*>(place)) T(static_cast<T&&>(value)); }
    void destruct(T* place) { place->~T(); }

protected:
    virtual void* internalNew(std::size_t bytes) { return ::operator new(bytes); }
    virtual void internalDelete(void* ptr) { ::operator delete(ptr); }
};

} // namespace core
} // namespace kel
