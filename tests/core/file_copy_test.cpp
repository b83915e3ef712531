/*
 * Tests copying from a read file to an open write file, to a path that may be replaced, and to a
 * path that must be new. Sources are fakes that can promise more bytes than they deliver, which
 * stands for a truncated input. A copy counts as done only if the full announced size arrived and
 * was written. The path tests add that a failed copy leaves the folder as it was.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/fileCopy.h"
#include "tests/support/TempFolder.h"

using namespace kel;
using namespace kel::io;

namespace {

// A source of a given size that counts and sizes the reads it is asked for.
class CountingReadFile : public IReadFile {
public:
    // The size is what the source announces, deliverable what it really hands out. With 100 and
    // 60, reads return 0 once 60 bytes are gone.
    CountingReadFile(long size, long deliverable) : size(size), deliverable(deliverable) {}
    s32 read(void* buffer, u32 count) override
    {
        // Recorded before the count is cut to what is left, so tests see the chunk size the copier
        // asked for.
        requests.push_back(count);
        long n = deliverable - position;
        if (n > static_cast<long>(count))
            n = count;
        if (n <= 0)
            return 0;
        // The pattern repeats every 251 bytes, which does not divide a chunk of 0x100000, so a
        // chunk written twice or out of place gives different bytes.
        for (long i = 0; i < n; ++i)
            static_cast<char*>(buffer)[i] = static_cast<char>((position + i) % 251);
        position += n;
        return static_cast<s32>(n);
    }
    // A source cannot be rewound: a second copy from it goes on where the first one stopped
    // reading.
    bool seek(long, bool) override { return false; }
    long getSize() const override { return size; }
    long getPos() const override { return position; }
    const char* getFileName() const override { return "counting"; }
    const wchar_t* getFileNameW() const override { return L"counting"; }

    std::vector<u32> requests;

private:
    long size;
    long deliverable;
    long position = 0;
};

// A target that takes only the first bytes it is given.
class FailingWriteFile : public IWriteFile {
public:
    // A request above 10 bytes comes back short, as from a target that ran out of room: of 100
    // bytes, 10 are taken.
    s32 write(const void*, u32 count) override { return count > 10 ? 10 : static_cast<s32>(count); }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return 0; }
    const char* getFileName() const override { return ""; }
    const wchar_t* getFileNameW() const override { return L""; }
};

// A file that cannot be opened reads as an empty string, so a test that needs a file to be absent
// has to check that separately.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(FileCopy, CopiesInChunksOfOneMebibyte)
{
    const long size = 3 * 0x100000L;
    CountingReadFile* source = new CountingReadFile(size, size);
    CMemoryWriteFile* target = new CMemoryWriteFile();
    EXPECT_TRUE(copyReadFileToWriteFile(source, target));
    // Three full chunks and no fourth read: the copier stops at the announced size instead of
    // probing for the end.
    ASSERT_EQ(source->requests.size(), 3u);
    for (u32 request : source->requests)
        EXPECT_EQ(request, 0x100000u);
    ASSERT_EQ(target->getSize(), size);
    // Both sides are char, so the check holds whether char is signed or not; the last byte is
    // 3145727 % 251 = 195 before the cast.
    EXPECT_EQ(target->getData()[size - 1], static_cast<char>((size - 1) % 251));
    // The copy takes over neither file, so the caller still drops both.
    source->drop();
    target->drop();
}

TEST(FileCopy, SmallAndEmptySources)
{
    CountingReadFile* empty = new CountingReadFile(0, 0);
    CMemoryWriteFile* target = new CMemoryWriteFile();
    EXPECT_TRUE(copyReadFileToWriteFile(empty, target));
    // An empty source is a complete copy without a single read.
    EXPECT_TRUE(empty->requests.empty());
    EXPECT_EQ(target->getSize(), 0);

    CountingReadFile* small = new CountingReadFile(100, 100);
    EXPECT_TRUE(copyReadFileToWriteFile(small, target));
    ASSERT_EQ(small->requests.size(), 1u);
    EXPECT_EQ(small->requests[0], 100u); // the chunk is no larger than the file

    EXPECT_FALSE(copyReadFileToWriteFile(nullptr, target));
    EXPECT_FALSE(copyReadFileToWriteFile(small, nullptr));
    empty->drop();
    small->drop();
    target->drop();
}

TEST(FileCopy, FailedWritesAndShortSourcesAreReported)
{
    CountingReadFile* source = new CountingReadFile(100, 100);
    FailingWriteFile* failing = new FailingWriteFile();
    EXPECT_FALSE(copyReadFileToWriteFile(source, failing));
    failing->drop();
    source->drop();

    // A source that ends before its size (a cut-off document) is no complete copy.
    CountingReadFile* shortSource = new CountingReadFile(100, 60);
    CMemoryWriteFile* target = new CMemoryWriteFile();
    EXPECT_FALSE(copyReadFileToWriteFile(shortSource, target));
    // The bytes that did arrive stay in an open target. Nothing is rolled back here, so callers
    // must go by the returned value.
    EXPECT_EQ(target->getSize(), 60);
    shortSource->drop();
    target->drop();
}

TEST(FileCopy, CopyToPathReplacesOnlyOnSuccess)
{
    TempFolder folder;
    const std::string path = folder.file("image.png");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the copy starts.
    std::ofstream(path, std::ios::binary) << "previous";

    CountingReadFile* shortSource = new CountingReadFile(100, 60);
    const kel::core::stringw widePath(path.c_str());
    EXPECT_FALSE(copyReadFileToPath(shortSource, widePath.c_str()));
    // The old content survives although 60 bytes could be read, so the target must not be touched
    // until the source has proved complete.
    EXPECT_EQ(readAll(path), "previous");
    shortSource->drop();

    CountingReadFile* source = new CountingReadFile(300, 300);
    EXPECT_TRUE(copyReadFileToPath(source, widePath.c_str()));
    EXPECT_EQ(readAll(path).size(), 300u);
    source->drop();

    EXPECT_FALSE(copyReadFileToPath(nullptr, widePath.c_str()));
    CountingReadFile* another = new CountingReadFile(1, 1);
    EXPECT_FALSE(copyReadFileToPath(another, nullptr));
    // The parent folder does not exist, and the copy fails rather than creating it.
    EXPECT_FALSE(copyReadFileToPath(another, kel::core::stringw(folder.file("no/such").c_str()).c_str()));
    another->drop();
}

// A copy to a new path puts the file only where none is: whatever is there
// stays, a short source leaves nothing behind, and a free name gets the copy.
TEST(FileCopy, CopyToNewPathNeverReplaces)
{
    TempFolder folder;
    const std::string taken = folder.file("taken.png");
    std::ofstream(taken, std::ios::binary) << "someone else's";
    const kel::core::stringw takenWide(taken.c_str());
    CountingReadFile* source = new CountingReadFile(300, 300);
    int error = 0;
    // The same source is copied in full further down and cannot seek back, so this refusal must
    // come before any byte is read from it.
    EXPECT_FALSE(copyReadFileToNewPath(source, takenWide.c_str(), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(readAll(taken), "someone else's");

    const std::string free = folder.file("free.png");
    const kel::core::stringw freeWide(free.c_str());
    CountingReadFile* shortSource = new CountingReadFile(100, 60);
    EXPECT_FALSE(copyReadFileToNewPath(shortSource, freeWide.c_str(), &error));
    // No particular number is promised for a short source, just that the error is not left at 0.
    EXPECT_NE(error, 0);
    EXPECT_FALSE(std::filesystem::exists(free));
    shortSource->drop();

    EXPECT_TRUE(copyReadFileToNewPath(source, freeWide.c_str(), &error));
    // Success sets the error back to 0, clearing what the failed copy above left in it.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(readAll(free).size(), 300u);
    source->drop();
    // No temporary file is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"free.png", "taken.png"}));
}
