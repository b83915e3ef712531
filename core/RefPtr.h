#pragma once
// Holds one reference of a reference-counted object for as long as it lives.
//
// Copying takes another reference, destruction gives it back, moving hands
// it over without touching the count. There is no constructor from a raw
// pointer, because a raw pointer does not say whose reference it is:
// adopt() takes over the reference a fresh object was created with, share()
// takes one of its own beside the caller's.
#include <cstddef>
#include <utility>

namespace kel {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}

    // Takes over the caller's reference (typically the one of `new T`).
    static RefPtr adopt(T* object)
    {
        RefPtr holder;
        holder.object = object;
        return holder;
    }
    // Takes a reference of its own; the caller keeps theirs.
    static RefPtr share(T* object)
    {
        if (object)
            object->grab();
        return adopt(object);
    }

    RefPtr(const RefPtr& other) : object(other.object)
    {
        if (object)
            object->grab();
    }
    RefPtr(RefPtr&& other) noexcept : object(other.object) { other.object = nullptr; }
    // From a holder of a derived class.
    template <typename U>
    RefPtr(RefPtr<U>&& other) noexcept : object(other.release())
    {
    }
    ~RefPtr()
    {
        if (object)
            object->drop();
    }

    // By value: copy and move assignment, safe against self-assignment.
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    // Gives the reference back now and holds nothing.
    void reset() { *this = RefPtr(); }
    // Holds nothing and hands the reference to the caller, who must drop it.
    T* release()
    {
        T* held = object;
        object = nullptr;
        return held;
    }

private:
    T* object = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() == b.get();
}
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() != b.get();
}

} // namespace kel
