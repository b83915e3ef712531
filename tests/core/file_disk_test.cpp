#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CReadFile.h"
#include "core/CWriteFile.h"
#include "core/atomicFileReplace.h"
#include "core/fileIdentity.h"
#include "core/kelStringUtils.h"
#include "core/openRegularFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyDisk.h"
#include "tests/support/UnprivilegedChild.h"

using namespace kel;
using namespace kel::io;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

core::stringw wide(const std::string& utf8)
{
    return core::stringw(core::UTF8ToWide(core::stringc(utf8.c_str())));
}

size_t entriesIn(const std::string& folder)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

// Lowers the file size limit for this process so writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int);
};

} // namespace

TEST(FileDisk, WritesAndReadsBackThroughBothPathForms)
{
    TempFolder folder;
    const std::string path = folder.file("d\xC3\xA9j\xC3\xA0.bin"); // non-ASCII name
    IWriteFile* out = createWriteFile(wide(path).c_str(), false);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->write("hello world", 11), 11);
    EXPECT_EQ(out->getPos(), 11);
    EXPECT_STREQ(out->getFileNameW(), wide(path).c_str());
    EXPECT_FALSE(out->hasError());
    out->drop();

    IReadFile* in = createReadFile(path.c_str());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->getSize(), 11);
    char buffer[32] = {};
    EXPECT_TRUE(in->seek(6));
    EXPECT_EQ(in->read(buffer, 32), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_TRUE(in->seek(-5, true));
    EXPECT_EQ(in->getPos(), 6);
    // The wide name is the path; the narrow one is it cut to 8 bits per unit.
    EXPECT_STREQ(in->getFileNameW(), wide(path).c_str());
    EXPECT_EQ(core::stringc(in->getFileNameW()), in->getFileName());
    in->drop();
}

TEST(FileDisk, ReadsAndSeeksAgreeWithTheBytesAcrossTheBuffer)
{
    // Two and a half buffers of a pattern that differs at every offset.
    TempFolder folder;
    const std::string path = folder.file("pattern.bin");
    std::string bytes(CReadFile::kBufferSize * 5 / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    writeAll(path, bytes);
    IReadFile* file = createReadFile(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getSize(), static_cast<long>(bytes.size()));

    struct Step {
        long seekTo; // -1: read on from where the last step ended
        u32 count;
    };
    const long buffer = CReadFile::kBufferSize;
    const Step steps[] = {
        {0, 3}, {-1, 5}, {buffer - 2, 7},           // across the first buffer's end
        {10, static_cast<u32>(buffer + 100)},      // larger than the buffer
        {buffer - 9, static_cast<u32>(buffer * 3 / 4)}, // half a buffer and more, partly buffered
        {-1, 6},
        {-1, 1}, {buffer * 2 + 5, 9}, {40, 2},     // back into an earlier buffer
        {static_cast<long>(bytes.size()) - 4, 10}, // over the end: the rest only
        {static_cast<long>(bytes.size()) + 50, 4}, // beyond the end: nothing
    };
    long position = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seekTo);
        if (step.seekTo >= 0) {
            ASSERT_TRUE(file->seek(step.seekTo));
            position = step.seekTo;
        }
        std::string got(step.count, '\0');
        const s32 read = file->read(&got[0], step.count);
        const long available = std::max(0L, std::min<long>(step.count, static_cast<long>(bytes.size()) - position));
        ASSERT_EQ(read, available);
        const size_t from = static_cast<size_t>(std::min<long>(position, static_cast<long>(bytes.size())));
        EXPECT_EQ(got.substr(0, static_cast<size_t>(read)), bytes.substr(from, static_cast<size_t>(read)));
        position += read;
        EXPECT_EQ(file->getPos(), position);
    }
    // Relative moves, and refusals that leave the position.
    ASSERT_TRUE(file->seek(100));
    ASSERT_TRUE(file->seek(-40, true));
    EXPECT_EQ(file->getPos(), 60);
    EXPECT_FALSE(file->seek(-61, true));
    EXPECT_FALSE(file->seek(-1));
    EXPECT_EQ(file->getPos(), 60);
    char one = 0;
    ASSERT_EQ(file->read(&one, 1), 1);
    EXPECT_EQ(one, bytes[60]);
    file->drop();
}

TEST(FileDisk, AppendKeepsWhatWasThere)
{
    TempFolder folder;
    writeAll(folder.file("a.txt"), "abc");
    IWriteFile* out = createWriteFile(folder.file("a.txt").c_str(), true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getPos(), 0);
    out->write("def", 3);
    out->drop();
    EXPECT_EQ(readAll(folder.file("a.txt")), "abcdef");

    out = createWriteFile(folder.file("a.txt").c_str(), false);
    out->write("x", 1);
    out->drop();
    EXPECT_EQ(readAll(folder.file("a.txt")), "x");
}

TEST(FileDisk, OpensOnlyRegularFiles)
{
    TempFolder folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(createReadFile(fifo.c_str()), nullptr);
    // No reader on the other end: writing must not wait for one either.
    EXPECT_EQ(createWriteFile(fifo.c_str(), false), nullptr);
    // Not a timing test: only a guard against a wait for the other end, far above what
    // a busy machine takes for the two refusals.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    EXPECT_EQ(createReadFile("/dev/null"), nullptr);
    EXPECT_EQ(createReadFile(folder.path().c_str()), nullptr);
    EXPECT_EQ(createReadFile(folder.file("missing").c_str()), nullptr);
    EXPECT_EQ(createReadFile(L""), nullptr);
    EXPECT_EQ(createReadFile(static_cast<const wchar_t*>(nullptr)), nullptr);
    EXPECT_EQ(createWriteFile(static_cast<const wchar_t*>(nullptr), false), nullptr);
    EXPECT_EQ(createWriteFile(folder.file("no/such/folder").c_str(), false), nullptr);
}

TEST(FileDisk, ASpecialFileIsNeverOpened)
{
    // Opening a FIFO, even without waiting, would wake a writer blocked on it: the
    // open must not happen at all. The file system reports every open of the FIFO.
    TempFolder folder;
    const std::string fifo = folder.file("picture.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    u64 size = 0;
    EXPECT_EQ(os::openRegularFile(fifo.c_str(), &size), -1);
    EXPECT_EQ(createReadFile(fifo.c_str()), nullptr);
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the FIFO was opened";
    close(watch);

    // A regular file opens, and answers its size.
    writeAll(folder.file("plain.png"), "12345");
    const int fd = os::openRegularFile(folder.file("plain.png").c_str(), &size);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 5u);
    close(fd);
}

TEST(FileDisk, PathsThatDoNotConvertFaithfullyAreRefused)
{
    TempFolder folder;
    writeAll(folder.file("report"), "old");
    // Ill-formed UTF-8 would convert to a cut path naming another file.
    EXPECT_EQ(createReadFile((folder.file("report") + "\xFF.skmd").c_str()), nullptr);
    EXPECT_EQ(createWriteFile((folder.file("report") + "\xFF.skmd").c_str(), false), nullptr);
    EXPECT_EQ(readAll(folder.file("report")), "old");
    const wchar_t beyondUnicode[] = {L'/', L't', L'm', L'p', L'/', static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(createWriteFile(beyondUnicode, false), nullptr);
}

TEST(FileDisk, WriteFailuresAreReported)
{
    IWriteFile* full = createWriteFile("/dev/full", false);
    ASSERT_NE(full, nullptr);
    full->write("data", 4); // buffered: the failure shows when it reaches the device
    CWriteFile* disk = dynamic_cast<CWriteFile*>(full);
    ASSERT_NE(disk, nullptr);
    EXPECT_FALSE(disk->close());
    EXPECT_TRUE(full->hasError());
    EXPECT_EQ(full->getErrorNumber(), ENOSPC) << "the system's reason is kept";
    EXPECT_EQ(full->write("x", 1), 0);
    full->drop();

    TempFolder folder;
    int error = 0;
    EXPECT_EQ(createWriteFile(folder.file("none/x").c_str(), false, &error), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(createWriteFile(folder.path().c_str(), false, &error), nullptr);
    EXPECT_EQ(error, EISDIR);
}

// A file rewritten in place whose size and time were put back (touch -r) is
// the same file by its size and time, but not untouched: its change time moved.
TEST(FileIdentity, ARewriteWithItsTimePutBackIsToldByItsChangeTime)
{
    TempFolder folder;
    const std::string path = folder.file("doc.skmd");
    writeAll(path, "content of the file");
    const SFileIdentity before = readFileIdentity(wide(path).c_str());
    ASSERT_TRUE(before.exists);
    EXPECT_TRUE(isUntouched(before, readFileIdentity(wide(path).c_str())));
    // The change time comes from the system's clock: its next tick is awaited,
    // so that the rewrite cannot share the time of the write.
    timespec now{};
    do
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (now.tv_sec < before.changedSeconds ||
           (now.tv_sec == before.changedSeconds && now.tv_nsec <= before.changedNanoseconds));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::pwrite(descriptor, "XYZ", 3, 4), 3);
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::futimens(descriptor, times), 0);
    const SFileIdentity open = readOpenFileIdentity(descriptor);
    ::close(descriptor);
    const SFileIdentity after = readFileIdentity(wide(path).c_str());
    EXPECT_TRUE(isSameFile(before, after)) << "size and time were put back";
    EXPECT_FALSE(isUntouched(before, after));
    EXPECT_FALSE(isUntouched(before, open)) << "asked through a descriptor";
}

TEST(FileAtomic, CommitReplacesTheTargetAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string target = folder.file("doc.skmd");
    writeAll(target, "old content");
    chmod(target.c_str(), 0640);

    CAtomicWriteFile* file = createAtomicWriteFile(target.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getFileNameW(), wide(target).c_str());
    file->write("new", 3);
    EXPECT_EQ(readAll(target), "old content"); // nothing visible before the commit
    EXPECT_TRUE(file->commit());
    EXPECT_FALSE(file->commit());
    file->drop();

    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(atomicReplaceFile(target.c_str(), "again", 5));
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}

// A writer that asked for it reads the very file it put in place, whatever
// comes to the name after; a commit whose rename fails hands nothing over and
// leaves no descriptor open.
TEST(FileAtomic, TheWriterReadsTheVeryFileItPutInPlace)
{
    TempFolder folder;
    const std::string target = folder.file("doc.skmd");
    writeAll(target, "old content");
    CAtomicWriteFile* file = createAtomicWriteFile(target.c_str());
    ASSERT_NE(file, nullptr);
    file->keepForReading();
    file->write("new", 3);
    ASSERT_TRUE(file->commit());
    const int descriptor = file->takeReadDescriptor();
    EXPECT_EQ(file->takeReadDescriptor(), -1) << "handed over twice";
    file->drop();
    ASSERT_GE(descriptor, 0);
    writeAll(folder.file("other"), "another program's");
    ASSERT_EQ(::rename(folder.file("other").c_str(), target.c_str()), 0);
    CReadFile* read = new CReadFile(descriptor, wide(target).c_str());
    ASSERT_TRUE(read->isOpen());
    EXPECT_EQ(read->getSize(), 3);
    char bytes[4] = {};
    EXPECT_EQ(read->read(bytes, 3), 3);
    EXPECT_STREQ(bytes, "new");
    read->drop();

    // The name becomes a folder before the rename: the commit fails.
    const size_t open = entriesIn("/proc/self/fd");
    const std::string gone = folder.file("new.skmd");
    CAtomicWriteFile* failing = createAtomicWriteFile(gone.c_str());
    ASSERT_NE(failing, nullptr);
    failing->keepForReading();
    failing->write("new", 3);
    ASSERT_EQ(::mkdir(gone.c_str(), 0700), 0);
    writeAll(gone + "/inside", "x");
    EXPECT_FALSE(failing->commit());
    EXPECT_EQ(failing->takeReadDescriptor(), -1);
    failing->drop();
    EXPECT_EQ(entriesIn("/proc/self/fd"), open) << "a descriptor was left open";
}

TEST(FileAtomic, AbandonedOrFailedWritesKeepTheOldFile)
{
    TempFolder folder;
    const std::string target = folder.file("doc.skmd");
    writeAll(target, "old content");

    CAtomicWriteFile* abandoned = createAtomicWriteFile(target.c_str());
    ASSERT_NE(abandoned, nullptr);
    abandoned->write("half", 4);
    abandoned->drop();
    EXPECT_EQ(readAll(target), "old content");
    EXPECT_EQ(entriesIn(folder.path()), 1u);

    {
        FileSizeLimit limit(1000);
        CAtomicWriteFile* file = createAtomicWriteFile(target.c_str());
        ASSERT_NE(file, nullptr);
        const std::string big(100000, 'x');
        file->write(big.data(), static_cast<u32>(big.size()));
        EXPECT_FALSE(file->commit());
        EXPECT_EQ(file->getErrorNumber(), EFBIG);
        file->drop();
    }
    EXPECT_EQ(readAll(target), "old content");
    EXPECT_EQ(entriesIn(folder.path()), 1u);

    {
        FileSizeLimit limit(1000);
        const std::string big(5000, 'y');
        int error = 0;
        EXPECT_FALSE(atomicReplaceFile(target.c_str(), big.data(), static_cast<u32>(big.size()), &error));
        EXPECT_EQ(error, EFBIG);
    }
    EXPECT_EQ(readAll(target), "old content");
    EXPECT_TRUE(atomicReplaceFile(target.c_str(), "ok", 2));
    EXPECT_EQ(readAll(target), "ok");
}

TEST(FileAtomic, NewTargetsLinksAndFolders)
{
    TempFolder folder;
    EXPECT_TRUE(atomicReplaceFile(folder.file("fresh").c_str(), "1", 1));
    EXPECT_EQ(readAll(folder.file("fresh")), "1");

    // A link keeps pointing at the file that now holds the new content.
    writeAll(folder.file("real"), "old");
    ASSERT_EQ(symlink("real", folder.file("link").c_str()), 0);
    EXPECT_TRUE(atomicReplaceFile(folder.file("link").c_str(), "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link")));
    EXPECT_EQ(readAll(folder.file("real")), "new");

    // Told not to follow, the link itself gives way to the file; what it pointed to stays.
    CAtomicWriteFile* replacing = createAtomicWriteFile(folder.file("link").c_str(), nullptr, LinkTarget::Replace);
    ASSERT_NE(replacing, nullptr);
    replacing->write("own", 3);
    EXPECT_TRUE(replacing->commit());
    replacing->drop();
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("link")));
    EXPECT_EQ(readAll(folder.file("link")), "own");
    EXPECT_EQ(readAll(folder.file("real")), "new");

    // What is in the way, and why, as the system says it.
    std::filesystem::create_directory(folder.file("sub"));
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    struct Refused {
        std::string path;
        int error;
    };
    for (const Refused& r : {Refused{folder.file("sub"), EISDIR}, Refused{folder.file("none/x"), ENOENT},
                             Refused{folder.file("pipe"), ENOTSUP}, Refused{folder.file("real/x"), ENOTDIR}}) {
        int error = 0;
        EXPECT_EQ(createAtomicWriteFile(r.path.c_str(), &error), nullptr) << r.path;
        EXPECT_EQ(error, r.error) << r.path;
        error = 0;
        EXPECT_FALSE(atomicReplaceFile(r.path.c_str(), "x", 1, &error)) << r.path;
        EXPECT_EQ(error, r.error) << r.path;
    }
    EXPECT_FALSE(atomicReplaceFile(static_cast<const char*>(nullptr), "", 0));
}

TEST(FileAtomic, AnExistingTargetTheUserMayNotWriteIsRefusedAndKept)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* what;
        bool ownedByOther;
        mode_t mode;
        bool mayWrite;
    };
    const Case cases[] = {
        {"own file, read-only", false, 0444, false},
        {"own file, owner may not write", false, 0077, false},
        {"other user's file, read-only", true, 0444, false},
        {"other user's file, only its owner writes", true, 0644, false},
        {"own file, writable", false, 0644, true},
        {"other user's file, writable by all", true, 0666, true},
    };
    for (const Case& c : cases) {
        // Only root can make a file another user owns.
        if (c.ownedByOther && !root)
            continue;
        TempFolder folder;
        // The folder itself may be written: only the file's own protection is at stake.
        ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
        const std::string target = folder.file("doc.skmd");
        writeAll(target, "old content");
        if (root && !c.ownedByOther) {
            ASSERT_EQ(chown(target.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);

        const int status = runUnprivileged([&]() {
            errno = 0;
            int error = 0;
            const bool saved = atomicReplaceFile(target.c_str(), "new", 3, &error);
            if (saved != c.mayWrite)
                return 1;
            if (!saved && (errno != EACCES || error != EACCES))
                return 2;
            return 0;
        });
        EXPECT_EQ(status, 0) << c.what << (status == 2 ? ": no EACCES" : "");
        // Read as the test's own user, whom the mode may not keep out.
        chmod(target.c_str(), 0644);
        EXPECT_EQ(readAll(target), c.mayWrite ? "new" : "old content") << c.what;
        EXPECT_EQ(entriesIn(folder.path()), 1u) << c.what;
    }
}

// A disk that fills up: the write is refused as the system refused it, and the old
// file stays whole.
TEST(FileAtomic, AFullDiskIsReportedAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string disk = folder.file("disk");
    std::filesystem::create_directory(disk);
    const int status = runOnTinyDisk(disk, 64, [&]() {
        const std::string target = disk + "/doc.skmd";
        writeAll(target, "old content");
        const std::string big(256 * 1024, 'z');
        int error = 0;
        if (atomicReplaceFile(target.c_str(), big.data(), static_cast<u32>(big.size()), &error))
            return 1;
        if (error != ENOSPC)
            return 2;
        return readAll(target) == "old content" && entriesIn(disk) == 1u ? 0 : 3;
    });
    if (status == kTinyDiskUnavailable)
        GTEST_SKIP() << "this system lets the test mount no disk of its own";
    EXPECT_EQ(status, 0) << (status == 2 ? "not ENOSPC" : "");
}

TEST(FileAtomic, AKilledSaveLeavesNothingBehindForLong)
{
    TempFolder folder;
    const std::string target = folder.file("doc.skmd");
    writeAll(target, "old content");

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        CAtomicWriteFile* file = createAtomicWriteFile(target.c_str());
        const std::string piece(1 << 20, 'x');
        if (file)
            file->write(piece.data(), static_cast<u32>(piece.size()));
        // Half way through a save when the parent kills it.
        (void)!::write(ready[1], file ? "w" : "-", 1);
        for (;;)
            pause();
    }
    ASSERT_GT(writer, 0);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(said, 'w');
    EXPECT_EQ(readAll(target), "old content");
    // Where the file system gives unnamed files, nothing is left at all.
    const int unnamed = ::open(folder.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        ::close(unnamed);
        EXPECT_EQ(entriesIn(folder.path()), 1u);
    } else {
        std::printf("no unnamed files here: only the next save's clean-up is tested\n");
    }

    // Elsewhere a named temporary file stays until the next save of the target, which
    // removes those of writers that no longer run and nothing else.
    const std::string dead = std::to_string(writer);
    const std::string alive = std::to_string(getpid());
    const struct {
        std::string name;
        bool written2MinutesAgo;
        bool stays;
    } leftovers[] = {
        {".doc.skmd.tmp" + dead + ".3.77", true, false},
        {".doc.skmd.tmp" + dead + ".3.78", false, true},   // may be a save on another machine
        {".doc.skmd.tmp" + alive + ".4.12", true, true},   // this process may be saving
        {".other.skmd.tmp" + dead + ".3.77", true, true},  // another target's
        {".doc.skmd.tmpx" + dead + ".1.1", true, true},    // not a name the saver makes
        {"doc.skmd.tmp" + dead + ".1.1", true, true},
    };
    for (const auto& leftover : leftovers) {
        writeAll(folder.file(leftover.name), "half");
        if (leftover.written2MinutesAgo) {
            const timespec times[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, folder.file(leftover.name).c_str(), times, 0), 0);
        }
    }
    EXPECT_TRUE(atomicReplaceFile(target.c_str(), "new", 3));
    EXPECT_EQ(readAll(target), "new");
    for (const auto& leftover : leftovers)
        EXPECT_EQ(std::filesystem::exists(folder.file(leftover.name)), leftover.stays) << leftover.name;
}
