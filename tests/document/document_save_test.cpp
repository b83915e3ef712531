// Saving and loading through files: the path rules of the save entry points,
// and that a save which fails part-way reports it and keeps the old file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <cerrno>
#include <signal.h>
#include <sys/resource.h>

#include "core/CMemoryWriteFile.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"
#include "docformat_test_nodes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedChild.h"

using namespace kel;

namespace {

// A memory write file that holds at most limit bytes, like a full disk.
class FailingWriteFile : public CMemoryWriteFile {
public:
    explicit FailingWriteFile(long limit) : limit(limit) {}
    s32 write(const void* buffer, u32 count) override
    {
        if (getPos() + static_cast<long>(count) > limit) {
            failed = true;
            return 0;
        }
        return CMemoryWriteFile::write(buffer, count);
    }
    bool hasError() const override { return failed; }
    long limit;
    bool failed = false;
};

// A write file whose positions start just below 2 GiB: the serializer must
// refuse to cross the format's limit without 2 GiB being written.
class HighOffsetWriteFile : public CMemoryWriteFile {
public:
    static constexpr long kBase = 0x7FFFFFFFL - 100000;
    bool seek(long offset, bool relative) override
    {
        return CMemoryWriteFile::seek(relative ? offset : offset - kBase, relative);
    }
    long getPos() const override { return CMemoryWriteFile::getPos() + kBase; }
};

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

WebDocument* documentWithText(const wchar_t* text)
{
    WebDocument* d = new WebDocument();
    Diagram* page = d->createPage(nullptr);
    TestElement* node = static_cast<TestElement*>(createElement(ETI_TEXT, page, nullptr));
    node->writeValues = true;
    node->text = text;
    node->drop();
    return d;
}

class DocumentSave : public ::testing::Test {
protected:
    void SetUp() override { registerTestNodeTypes(); }
    TempFolder folder;
};

TEST_F(DocumentSave, PathRulesOfTheEntryPoints)
{
    WebDocument* d = documentWithText(L"first");
    // No file and no path.
    EXPECT_FALSE(d->save(nullptr, DOCUMENT_WRITE_EMBEDDED_FILES));
    EXPECT_FALSE(d->saveToFile(L"", 3));
    EXPECT_FALSE(d->saveToFile(static_cast<const wchar_t*>(nullptr), 3));
    int error = 0;
    EXPECT_FALSE(d->saveToFile(folder.file("missing/folder/x.skmd").c_str(), 3, &error));
    EXPECT_EQ(error, ENOENT) << "the reason of the failed save";
    EXPECT_FALSE(d->saveToFile(folder.path().c_str(), 3, &error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_TRUE(d->getFilePath().empty());

    // Save As with flags 3 takes the new path; the narrow form is UTF-8.
    const std::string path = folder.file("Pl\xC3\xA4ne.skmd");
    ASSERT_TRUE(d->saveToFile(path.c_str(), 3));
    EXPECT_TRUE(d->getFilePath() == core::UTF8ToWide(core::string<char>(path.c_str())));
    // Save with flags 2 keeps it, and writes to it.
    d->setActivePageId(77);
    ASSERT_TRUE(d->save(nullptr, DOCUMENT_WRITE_EMBEDDED_FILES));
    const std::string other = folder.file("copy.skmd");
    ASSERT_TRUE(d->saveToFile(other.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES));
    EXPECT_TRUE(d->getFilePath() == core::UTF8ToWide(core::string<char>(path.c_str())));
    EXPECT_EQ(readWholeFile(path), readWholeFile(other));

    WebDocument* back = new WebDocument();
    EXPECT_EQ(back->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(back->getActivePageId(), 77);
    EXPECT_TRUE(back->getFilePath() == core::UTF8ToWide(core::string<char>(path.c_str())));
    EXPECT_EQ(back->getChildren().size(), 1u);
    back->drop();

    WebDocument* none = new WebDocument();
    EXPECT_EQ(none->loadFromFile(folder.file("nothing.skmd").c_str()), DOCUMENT_LOAD_NO_FILE);
    EXPECT_EQ(none->loadFromFile(static_cast<const char*>(nullptr)), DOCUMENT_LOAD_NO_FILE);
    // A folder is not a document file.
    EXPECT_EQ(none->loadFromFile(folder.path().c_str()), DOCUMENT_LOAD_NO_FILE);
    none->drop();
    d->drop();
}

TEST_F(DocumentSave, WriteFailingPartWayIsReported)
{
    WebDocument* d = documentWithText(L"some text to write");
    const std::vector<unsigned char> whole = saveToBytes(d, 0);
    // Fail at every length short of the whole stream.
    for (long limit = 0; limit < static_cast<long>(whole.size()); limit += 7) {
        FailingWriteFile* file = new FailingWriteFile(limit);
        EXPECT_FALSE(d->save(file, DOCUMENT_WRITE_REMEMBER_PATH)) << limit;
        file->drop();
    }
    EXPECT_TRUE(d->getFilePath().empty());
    FailingWriteFile* file = new FailingWriteFile(static_cast<long>(whole.size()));
    EXPECT_TRUE(d->save(file, 0));
    file->drop();
    d->drop();
}

TEST_F(DocumentSave, StreamReachingTwoGiBIsRefused)
{
    WebDocument* d = documentWithText(std::wstring(60000, L'x').c_str());
    HighOffsetWriteFile* file = new HighOffsetWriteFile();
    int error = 0;
    EXPECT_FALSE(d->save(file, 0, &error));
    EXPECT_EQ(error, EFBIG) << "too large for the format";
    file->drop();

    // Just below the limit the same file takes a small document.
    WebDocument* small = documentWithText(L"small");
    file = new HighOffsetWriteFile();
    EXPECT_TRUE(small->save(file, 0));
    file->drop();
    small->drop();
    d->drop();
}

TEST_F(DocumentSave, FullDiskKeepsThePreviousFile)
{
    const std::string path = folder.file("plan.skmd");
    WebDocument* old = documentWithText(L"the previous content");
    ASSERT_TRUE(old->saveToFile(path.c_str(), 3));
    const std::string before = readWholeFile(path);
    old->drop();

    // A document far larger than the file size the process may write.
    WebDocument* d = documentWithText(std::wstring(200000, L'y').c_str());
    d->setFilePath(path.c_str());

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int error1 = 0, error2 = 0;
    const bool saved1 = d->save(nullptr, DOCUMENT_WRITE_EMBEDDED_FILES, &error1);
    const bool saved2 = d->saveToFile(path.c_str(), 3, &error2);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(error1, EFBIG) << "the system's reason";
    EXPECT_EQ(error2, EFBIG);
    EXPECT_EQ(readWholeFile(path), before);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"plan.skmd"});

    // With room again the same save goes through.
    EXPECT_TRUE(d->save(nullptr, DOCUMENT_WRITE_EMBEDDED_FILES));
    EXPECT_NE(readWholeFile(path), before);
    d->drop();
}

} // namespace

TEST_F(DocumentSave, AWriteProtectedDocumentIsNotReplaced)
{
    // A folder the saver may write, holding a document it may only read.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    WebDocument* d = documentWithText(L"first");
    const std::string path = folder.file("protected.skmd");
    ASSERT_TRUE(d->saveToFile(path.c_str(), 0));
    const std::string before = readWholeFile(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    d->setActivePageId(77);

    const int status = runUnprivileged([&]() {
        errno = 0;
        int error = 0;
        if (d->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES, &error))
            return 1;
        return errno == EACCES && error == EACCES ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << (status == 1 ? "the save replaced a read-only file" : "the refusal gave no EACCES");
    EXPECT_EQ(readWholeFile(path), before);
    d->drop();
}
