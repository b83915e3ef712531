/*
 * Exercises three kinds of file object through their read, write and seek calls: a reader over a
 * memory block, a growing memory writer, and a reader limited to a window of another file. The
 * first tests fix how seeks are refused and reads shortened at the block's end. The writer tests
 * then cover overwriting, appending and growth. The window tests share a fixture in which base and
 * window work on one block, so moving base affects what the window does next.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "core/CLimitReadFile.h"
#include "core/CMemoryReadFile.h"
#include "core/CMemoryWriteFile.h"

using namespace kel;
using namespace kel::io;

namespace {

// Builds the string from pointer and size, so zero bytes in the data count as content and do not
// end it early.
std::string contentOf(const CMemoryWriteFile& file)
{
    return std::string(file.getData(), static_cast<size_t>(file.getSize()));
}

} // namespace

TEST(FileMemoryRead, SeeksAndReadsWithinTheBlock)
{
    char block[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    IReadFile* file = createMemoryReadFile(block, 10, "tmp", false);
    char buffer[16] = {};

    // The end itself is a valid position: 10 is accepted in a 10-byte block and reads 0 bytes,
    // while 11 is refused and leaves the position alone.
    EXPECT_TRUE(file->seek(10));
    EXPECT_EQ(file->read(buffer, 4), 0);
    EXPECT_FALSE(file->seek(11));
    EXPECT_EQ(file->getPos(), 10);
    EXPECT_FALSE(file->seek(-1));
    EXPECT_FALSE(file->seek(-11, true));
    EXPECT_EQ(file->getPos(), 10);

    EXPECT_TRUE(file->seek(8));
    EXPECT_EQ(file->read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // The short read stopped at 10, so moving back 5 lands on 5 and the next three bytes are
    // "567".
    EXPECT_TRUE(file->seek(-5, true));
    EXPECT_EQ(file->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "567");

    EXPECT_EQ(file->getSize(), 10);
    EXPECT_STREQ(file->getFileName(), "tmp");
    EXPECT_STREQ(file->getFileNameW(), L"");
    file->drop();
}

TEST(FileMemoryRead, ConstBlocksAndEmptyBlocks)
{
    static const char bytes[] = "clip";
    // The cast selects the form for constant bytes, called without an ownership flag. Length 4
    // leaves out the terminator.
    IReadFile* file = createMemoryReadFile(static_cast<const void*>(bytes), 4, "tmp");
    char buffer[4];
    EXPECT_EQ(file->read(buffer, 4), 4);
    file->drop();

    // A null block has size 0 whatever length is passed, so reads find nothing to copy.
    IReadFile* empty = createMemoryReadFile(static_cast<void*>(nullptr), 10, "none", false);
    EXPECT_EQ(empty->getSize(), 0);
    EXPECT_EQ(empty->read(buffer, 4), 0);
    EXPECT_FALSE(empty->seek(1));
    empty->drop();
}

TEST(FileMemoryRead, OwnedBlockIsReleasedWithTheFile)
{
    // The sanitizer build reports a leak or a mismatched delete if this goes wrong.
    char* owned = new char[4]{'a', 'b', 'c', 'd'};
    IReadFile* file = createMemoryReadFile(owned, 4, "owned", true);
    char buffer[4];
    // Asking for 100 with a 4-byte buffer relies on the read being cut to the 4 bytes the block
    // holds.
    EXPECT_EQ(file->read(buffer, 100), 4);
    EXPECT_TRUE(file->drop());
}

TEST(FileMemoryWrite, OverwritesInsideAndAppendsAtTheEnd)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    EXPECT_EQ(file->write("abc", 3), 3);
    EXPECT_TRUE(file->seek(1));
    EXPECT_EQ(file->write("XY", 2), 2);
    EXPECT_EQ(contentOf(*file), "aXY");
    EXPECT_EQ(file->getSize(), 3);
    EXPECT_EQ(file->getPos(), 3);
    file->write("Z", 1);
    EXPECT_EQ(contentOf(*file), "aXYZ");

    // Across the end: overwrite what is there, append the rest.
    file->seek(3);
    // Position 3 of 4: '1' replaces the 'Z' and '2' is appended, giving size 5.
    file->write("12", 2);
    EXPECT_EQ(contentOf(*file), "aXY12");
    EXPECT_EQ(file->getPos(), 5);
    file->drop();
}

TEST(FileMemoryWrite, SeekPastTheEndAppendsWithoutAGap)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    file->write("abc", 3);
    EXPECT_TRUE(file->seek(10));
    EXPECT_EQ(file->write("Q", 1), 1);
    EXPECT_EQ(contentOf(*file), "abcQ");
    // The position counts from the requested 10, so it becomes 11 although the content holds just
    // 4 bytes.
    EXPECT_EQ(file->getPos(), 11);
    EXPECT_FALSE(file->seek(-1));
    EXPECT_FALSE(file->seek(-12, true));
    EXPECT_EQ(file->getPos(), 11);
    file->drop();
}

TEST(FileMemoryWrite, ManySmallWritesKeepEveryByte)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // The narrowing wraps modulo 256, and since 7 is odd the writes run through all byte
        // values, zero included.
        const char byte = static_cast<char>(i * 7);
        file->write(&byte, 1);
        expected += byte;
    }
    EXPECT_EQ(contentOf(*file), expected);
    // Growth is geometric, not one allocation per write.
    file->setFileName("tmp");
    EXPECT_STREQ(file->getFileName(), "tmp");
    EXPECT_STREQ(file->getFileNameW(), L"tmp");
    file->drop();
}

class LimitFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 200; ++i)
            block[i] = static_cast<char>(i);
        base = createMemoryReadFile(block, 200, "doc", false);
        // The window begins where base stands when it is created, so this seek must come first; it
        // then covers bytes 100 to 149.
        base->seek(100);
        window = createLimitReadFile(L"img.png", base, 50);
    }
    void TearDown() override
    {
        window->drop();
        base->drop();
    }
    char block[200];
    IReadFile* base = nullptr;
    IReadFile* window = nullptr;
};

TEST_F(LimitFileTest, ReadsOnlyItsWindow)
{
    char buffer[100];
    EXPECT_EQ(window->getPos(), 0);
    EXPECT_EQ(window->getSize(), 50);
    EXPECT_STREQ(window->getFileNameW(), L"img.png");
    EXPECT_STREQ(window->getFileName(), "img.png");
    EXPECT_EQ(window->read(buffer, 80), 50);
    EXPECT_EQ(buffer[0], 100);
    // The cast matches the stored value where char is signed and 149 becomes negative.
    EXPECT_EQ(buffer[49], static_cast<char>(149));
    EXPECT_FALSE(window->seek(60));
    EXPECT_TRUE(window->seek(50));
    EXPECT_EQ(window->read(buffer, 10), 0);
    EXPECT_TRUE(window->seek(10));
    // Absolute seeks outside the window fail, but relative ones are clamped: 10 plus 100 stops at
    // 50.
    EXPECT_TRUE(window->seek(100, true));
    EXPECT_EQ(window->getPos(), 50);
}

TEST_F(LimitFileTest, NeverMovesOrReadsBeforeItsStart)
{
    char buffer[8];
    window->seek(5);
    EXPECT_TRUE(window->seek(-20, true));
    EXPECT_EQ(window->getPos(), 0);
    EXPECT_FALSE(window->seek(-1));
    EXPECT_EQ(window->read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 100);

    // The shared file moved below the window by someone else.
    base->seek(10);
    // The window had already read its first byte, yet it returns 100 again, not 101: it follows
    // base's position and goes back to its start when that lies below.
    EXPECT_EQ(window->read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 100);
}

TEST(FileLimit, NullUnderlyingFileReadsNothing)
{
    IReadFile* window = createLimitReadFile(L"x", nullptr, 10);
    char buffer[4];
    EXPECT_EQ(window->read(buffer, 4), 0);
    EXPECT_FALSE(window->seek(1));
    window->drop();
}
