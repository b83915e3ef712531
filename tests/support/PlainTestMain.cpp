/*
 * Runs the linked GoogleTest tests, but only once the numeric locale has been checked.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/support/LocaleCheck.h"
#include "tests/support/SourceResources.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    useSourceResourcesUnlessSet();
    // Under a comma locale 0.5 prints as "0,500000", and the run ends before any test.
    if (!numbersPrintWithADot()) {
        std::fprintf(stderr, "numbers do not print with a dot: the C locale is not in force\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
