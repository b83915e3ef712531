/*
 * Watches the smart pointer through two numbers: the count the object reports about itself, and an
 * integer on the test's stack that the object's destructor raises. Inner braces end the holders'
 * lives early, so the checks after them see what destruction gave back. The raw pointers kept
 * beside the holders add nothing to the count, so they may be read only while a holder or the test
 * itself still owns a reference.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"

namespace {

// Counts deletions so a missing or extra drop shows without a sanitizer.
struct Counted : kel::IReferenceCounted {
    explicit Counted(int* deleted) : deletedCount(deleted) {}
    ~Counted() override { ++*deletedCount; }
    // Must outlive the object. A second deletion would show as 2, which a plain flag would hide.
    int* deletedCount;
};

struct DerivedCounted : Counted {
    using Counted::Counted;
};

using Holder = kel::RefPtr<Counted>;

TEST(RefPtr, AdoptTakesOverTheCreationReferenceAndShareTakesItsOwn)
{
    int deleted = 0;
    // A new object already counts 1. Adopting leaves that at 1, while sharing raises it to 2.
    auto* object = new Counted(&deleted);
    {
        Holder adopted = Holder::adopt(object);
        EXPECT_EQ(object->getReferenceCount(), 1);
        {
            Holder shared = Holder::share(object);
            EXPECT_EQ(object->getReferenceCount(), 2);
            EXPECT_EQ(shared, adopted);
        }
        EXPECT_EQ(object->getReferenceCount(), 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);

    // Null holders, from either factory, hold nothing and drop nothing.
    EXPECT_FALSE(Holder::adopt(nullptr));
    EXPECT_FALSE(Holder::share(nullptr));
    EXPECT_FALSE(Holder(nullptr));
}

TEST(RefPtr, CopiesGrabMovesHandOverAndAssignmentsKeepTheCount)
{
    int deleted = 0;
    Holder first = Holder::adopt(new Counted(&deleted));
    Counted* object = first.get();

    Holder copy(first);
    EXPECT_EQ(object->getReferenceCount(), 2);
    Holder moved(std::move(copy));
    EXPECT_EQ(object->getReferenceCount(), 2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved.get(), object);

    // Copy into a holder of another object: the old one goes.
    int otherDeleted = 0;
    Holder other = Holder::adopt(new Counted(&otherDeleted));
    other = first;
    EXPECT_EQ(otherDeleted, 1);
    // The three owners are first, moved and other; copy was emptied by the move above.
    EXPECT_EQ(object->getReferenceCount(), 3);

    // Self-assignment and move-assignment from itself keep the count.
    Holder& alias = other;
    other = alias;
    EXPECT_EQ(object->getReferenceCount(), 3);
    other = std::move(alias);
    EXPECT_EQ(object->getReferenceCount(), 3);
    EXPECT_EQ(other.get(), object);

    // Both sides hold the same object, so one of the two references must go: 3 becomes 2, and
    // other ends up empty.
    moved = std::move(other);
    EXPECT_EQ(object->getReferenceCount(), 2);

    first.reset();
    moved.reset();
    EXPECT_FALSE(first);
    EXPECT_EQ(deleted, 1);
}

TEST(RefPtr, ReleaseHandsTheReferenceToTheCaller)
{
    int deleted = 0;
    Counted* object = nullptr;
    {
        Holder holder = Holder::adopt(new Counted(&deleted));
        object = holder.release();
        EXPECT_FALSE(holder);
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(object->getReferenceCount(), 1);
    // The released reference now belongs to the test, so without this drop the object would leak.
    object->drop();
    EXPECT_EQ(deleted, 1);
}

TEST(RefPtr, HoldersLiveInContainersAndConvertToTheBaseClass)
{
    int deleted = 0;
    {
        std::vector<Holder> held;
        kel::RefPtr<DerivedCounted> derived = kel::RefPtr<DerivedCounted>::adopt(new DerivedCounted(&deleted));
        DerivedCounted* object = derived.get();
        for (int i = 0; i < 100; ++i)
            held.push_back(Holder::share(object));
        // 100 shared holders plus derived itself.
        EXPECT_EQ(object->getReferenceCount(), 101);
        held.push_back(std::move(derived));
        EXPECT_EQ(object->getReferenceCount(), 101);
        // Erasing from the front shifts the later holders down by assignment, so a wrong count in
        // that path shows here: 101 - 50 = 51.
        held.erase(held.begin(), held.begin() + 50);
        EXPECT_EQ(object->getReferenceCount(), 51);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

} // namespace
