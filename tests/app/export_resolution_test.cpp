// The process-wide export resolution the "Export Resolution" items set.
#include <gtest/gtest.h>

#include "app/export/exportResolution.h"

namespace {

TEST(ExportResolution, StartsNormalAndStaysInRange)
{
    EXPECT_EQ(getExportResolution(), 1);
    // Ends on 2, a value in range, so the check after the loop can expect it back unchanged.
    for (int asked : {3, 4, 9, 0, -2, 2}) {
        setExportResolution(asked);
        EXPECT_GE(getExportResolution(), 1);
        EXPECT_LE(getExportResolution(), 4);
    }
    EXPECT_EQ(getExportResolution(), 2);
    setExportResolution(9);
    EXPECT_EQ(getExportResolution(), 4);
    // The setting outlives this test, so the starting 1 is put back.
    setExportResolution(1);
}

} // namespace
