// Byte-level encoding of the document stream: strings, values, chunks and
// attribute blocks, written and read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CMemoryReadFile.h"
#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/kelStringUtils.h"
#include "document/WebDeserializer.h"
#include "document/WebSerializer.h"
#include "docformat_test_nodes.h"

using namespace kel;

namespace {

using ByteVector = std::vector<unsigned char>;

// Runs fn on a serializer over a memory file and returns the bytes written.
template <typename F>
ByteVector written(F fn)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    WebSerializer* serializer = new WebSerializer(file);
    fn(serializer);
    EXPECT_FALSE(serializer->hasFailed());
    serializer->drop();
    ByteVector bytes = bytesOf(file);
    file->drop();
    return bytes;
}

// A deserializer over a copy of bytes; the caller drops it.
WebDeserializer* readerOver(const ByteVector& bytes)
{
    unsigned char* copy = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<long>(bytes.size()), "tmp", true);
    WebDeserializer* reader = new WebDeserializer(file);
    file->drop();
    return reader;
}

TEST(DocformatEncoding, StringsAreCountedUtf16Units)
{
    struct Case {
        const wchar_t* text;
        ByteVector bytes;
    } cases[] = {
        {L"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
        {L"abc", {3, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63, 0}},
        // U+1F600 is the surrogate pair D83D DE00 and counts 2.
        {L"\U0001F600", {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
        // A value UTF-16 cannot carry becomes U+FFFD.
        {L"\x110000", {1, 0, 0, 0, 0xFD, 0xFF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written([&](WebSerializer* s) { s->writeString(c.text); }), c.bytes)
            << (c.text ? core::wideToUTF8(c.text).c_str() : "(null)");
    }
    // Narrow text is widened byte by byte, not read as UTF-8.
    EXPECT_EQ(written([](WebSerializer* s) { s->writeString("\xE9"); }), (ByteVector{1, 0, 0, 0, 0xE9, 0}));

    WebDeserializer* reader = readerOver({2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE, 3, 0, 0, 0, 0x61, 0, 0x3D, 0xD8, 0x00,
                                          0xDE, 3, 0, 0, 0, 0x61, 0, 0, 0, 0x63, 0});
    core::string<wchar_t> pair, pairAfterText, cut;
    reader->readString(pair);
    reader->readString(pairAfterText);
    reader->readString(cut);
    EXPECT_TRUE(pair == L"\U0001F600");
    EXPECT_TRUE(pairAfterText == L"a\U0001F600");
    // The text ends at its first zero unit, but all three units are consumed.
    EXPECT_TRUE(cut == L"a");
    EXPECT_TRUE(reader->isAtEnd());
    EXPECT_FALSE(reader->isDamaged());
    reader->drop();
}

TEST(DocformatEncoding, ValuesAreLittleEndian)
{
    EXPECT_EQ(written([](WebSerializer* s) { s->writeBool(true); }), ByteVector{1});
    EXPECT_EQ(written([](WebSerializer* s) { s->writeInt(-2); }), (ByteVector{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([](WebSerializer* s) { s->writeFloat(1.0f); }), (ByteVector{0, 0, 0x80, 0x3F}));
    EXPECT_EQ(written([](WebSerializer* s) { s->writeHeader(); }),
              (ByteVector{'q', 'z', 'w', 'T', '0', '1', '2', '0', 0, 0, 0, 0}));
}

TEST(DocformatEncoding, ChunkLengthsArePatchedAndNest)
{
    const ByteVector bytes = written([](WebSerializer* s) {
        s->beginChunk(2);
        s->writeInt(7);
        s->beginChunk(4);
        s->writeBool(true);
        s->endChunk(4);
        s->endChunk(2);
        s->endChunk(2); // nothing open: no effect
    });
    EXPECT_EQ(bytes, (ByteVector{2, 0, 11, 0, 0, 0, 7, 0, 0, 0, 4, 0, 1, 0, 0, 0, 1}));
}

// One attribute of every type the format carries, plus one it does not.
io::IAttributes* everyType()
{
    io::IAttributes* a = io::createAttributes();
    a->addInt("Int", -123456);
    a->addFloat("Float", 2.5f);
    a->addStringW("String", L"Gr\u00fc\u00dfe \U0001F600");
    a->addBool("Bool", true);
    const wchar_t* const literals[] = {L"Left", L"Middle", L"Right", nullptr};
    a->addEnum("Enum", 2, literals);
    a->addColor("Color", video::SColor(0xFFFF0000));
    a->addColorf("Colorf", video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    a->addVector3d("Vector", core::vector3d<f32>(1.f, -2.f, 3.5f));
    a->addPosition("Position", core::position2d<s32>(-5, 7));
    a->addMatrix("Matrix", core::matrix4());
    a->addRect("Rect", core::rect<s32>(1, 2, 30, 40));
    const unsigned char blob[] = {0x00, 0xAB, 0x7F};
    a->addBinary("Binary", blob, 3);
    return a;
}

TEST(DocformatEncoding, EveryAttributeTypeRoundTrips)
{
    io::IAttributes* source = everyType();
    const ByteVector bytes = written([&](WebSerializer* s) { s->writeAttributes(source); });
    WebDeserializer* reader = readerOver(bytes);
    io::IAttributes* back = reader->readAttributes();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(reader->isDamaged());
    EXPECT_TRUE(reader->isAtEnd());

    // The matrix has no value bytes and is dropped without disturbing the rest.
    EXPECT_EQ(back->getAttributeCount(), source->getAttributeCount() - 1);
    EXPECT_FALSE(back->existsAttribute("Matrix"));
    EXPECT_EQ(back->getInt("Int"), -123456);
    EXPECT_EQ(back->getFloat("Float"), 2.5f);
    EXPECT_TRUE(back->getStringW("String") == L"Gr\u00fc\u00dfe \U0001F600");
    EXPECT_TRUE(back->getBool("Bool"));
    // The enumeration comes back as its value, without a literal list.
    EXPECT_EQ(back->getAttributeType("Enum"), io::EAT_ENUM);
    ASSERT_NE(back->getEnum("Enum"), nullptr);
    EXPECT_EQ(std::wstring(back->getEnum("Enum")), L"Right");
    const char* const narrowLiterals[] = {"Left", "Middle", "Right", nullptr};
    EXPECT_EQ(back->getEnumIndexAt(back->findAttribute("Enum"), narrowLiterals), 2);
    EXPECT_EQ(back->getColor("Color").color, 0xFFFF0000u);
    const video::SColorf cf = back->getColorf("Colorf");
    EXPECT_EQ(cf.r, 0.25f);
    EXPECT_EQ(cf.g, 0.5f);
    EXPECT_EQ(cf.b, 0.75f);
    EXPECT_EQ(cf.a, 1.0f);
    EXPECT_EQ(back->getVector3d("Vector").z, 3.5f);
    EXPECT_EQ(back->getPosition("Position").x, -5);
    EXPECT_EQ(back->getPosition("Position").y, 7);
    EXPECT_EQ(back->getRect("Rect").lowerRightCorner.y, 40);
    // Binary data comes back as a string holding the hexadecimal text.
    EXPECT_EQ(back->getAttributeType("Binary"), io::EAT_STRING);
    EXPECT_STREQ(back->getString("Binary").c_str(), "00ab7f");
    unsigned char blob[3] = {1, 1, 1};
    back->getBinary("Binary", blob, 3);
    EXPECT_EQ(blob[1], 0xAB);

    back->drop();
    source->drop();
    reader->drop();
}

TEST(DocformatEncoding, BoolAndColourGoldenBytes)
{
    io::IAttributes* a = io::createAttributes();
    a->addBool("B", true);
    a->addColor("C", video::SColor(0xFFFF0000));
    const ByteVector bytes = written([&](WebSerializer* s) { s->writeAttributes(a); });
    a->drop();
    Bytes expected;
    expected.s32(2).s32(3).str(L"B").u8(1).s32(5).str(L"C").u8(0).u8(0).u8(0xFF).u8(0xFF);
    EXPECT_EQ(bytes, expected.data);
}

TEST(DocformatEncoding, ReaderStaysInsideChunksAndFile)
{
    // Each stream is an attribute block inside a chunk, followed by a marker
    // chunk the reader must still find where it belongs.
    struct Case {
        const char* what;
        Bytes block;
        bool damaged;
    };
    std::vector<Case> cases;
    cases.push_back({"count far beyond the bytes", Bytes().s32(0x7FFFFFFF).s32(0).str(L"A").s32(5), true});
    cases.push_back({"negative count", Bytes().s32(-4), true});
    cases.push_back({"string longer than the chunk", Bytes().s32(1).s32(2).str(L"S").s32(1000).u16('x'), true});
    cases.push_back({"string refused for its length", Bytes().s32(1).s32(2).str(L"S").s32(0x7000000).u16('x'), true});
    cases.push_back({"value cut short", Bytes().s32(1).s32(10).str(L"R").s32(1), true});
    cases.push_back({"sound block", Bytes().s32(1).s32(0).str(L"A").s32(5), false});
    for (const Case& c : cases) {
        Bytes stream;
        stream.chunk(4, c.block).chunk(9, Bytes().s32(77));
        WebDeserializer* reader = readerOver(stream.data);
        EXPECT_EQ(reader->readChunkHeader(), 4) << c.what;
        reader->pushLimit(reader->getChunkEnd());
        io::IAttributes* a = reader->readAttributes();
        reader->seekForward(reader->getChunkEnd());
        reader->popLimit();
        if (a) {
            EXPECT_LE(a->getAttributeCount(), 1u) << c.what;
            a->drop();
        }
        EXPECT_EQ(reader->readChunkHeader(), 9) << c.what;
        EXPECT_EQ(reader->readInt(), 77) << c.what;
        EXPECT_EQ(reader->isDamaged(), c.damaged) << c.what;
        reader->drop();
    }
}

// The reader serves fields from a block of the file it keeps: every kind of
// field read across the block's end, a string longer than the block, and
// streams that end (or whose file shrank) anywhere near the block's end.
TEST(DocformatEncoding, FieldsAcrossTheReadersBlockEnd)
{
    const std::wstring longText(40000, L'x');
    const std::wstring pairText = L"ab\U0001F600c";
    const video::SColorf colour(0.25f, 0.5f, 0.75f, 1.0f);
    // A pad string, then the fields that slide across the block end as the pad grows.
    auto streamWith = [&](u32 padUnits, bool withBool) {
        io::IAttributes* a = io::createAttributes();
        a->addStringW("Pad", std::wstring(padUnits, L'p').c_str());
        if (withBool)
            a->addBool("Bool", true);
        a->addInt("Int", -123456);
        a->addStringW("Text", pairText.c_str());
        a->addColorf("Colorf", colour);
        a->addRect("Rect", core::rect<s32>(1, 2, 30, 40));
        a->addStringW("Long", longText.c_str());
        a->addInt("Last", 77);
        const ByteVector bytes = written([&](WebSerializer* s) { s->writeAttributes(a); });
        a->drop();
        return bytes;
    };
    // The pad's record: count, type, name "Pad", unit count.
    const u32 firstPad = (WebDeserializer::kBlockSize - 22) / 2 - 60;
    for (u32 pad = firstPad; pad < firstPad + 60; ++pad) {
        for (const bool withBool : {false, true}) {
            WebDeserializer* reader = readerOver(streamWith(pad, withBool));
            io::IAttributes* back = reader->readAttributes();
            ASSERT_NE(back, nullptr);
            EXPECT_FALSE(reader->isDamaged()) << pad << withBool;
            EXPECT_TRUE(reader->isAtEnd()) << pad << withBool;
            EXPECT_EQ(back->getBool("Bool"), withBool) << pad;
            EXPECT_EQ(back->getInt("Int"), -123456) << pad << withBool;
            EXPECT_TRUE(back->getStringW("Text") == pairText.c_str()) << pad << withBool;
            EXPECT_EQ(back->getColorf("Colorf").b, 0.75f) << pad << withBool;
            EXPECT_EQ(back->getRect("Rect").lowerRightCorner.x, 30) << pad << withBool;
            EXPECT_TRUE(back->getStringW("Long") == longText.c_str()) << pad << withBool;
            EXPECT_EQ(back->getInt("Last"), 77) << pad << withBool;
            back->drop();
            reader->drop();
        }
    }

    // Cut short: in memory (the file is shorter) and on disk (the file shrank
    // after it was opened, so reads come back short). The fields before the
    // cut read whole; the long string gives the units that are there.
    const ByteVector whole = streamWith(firstPad + 30, true);
    // Where the Int record ends and the long string's units start ("Last" takes 20 bytes).
    const std::size_t intEnd = 22 + 2 * (firstPad + 30) + 17 + 18;
    const std::size_t longUnits = whole.size() - 20 - 2 * longText.size();
    const std::string path = testing::TempDir() + "/skemio-cut-stream.bin";
    const std::size_t block = WebDeserializer::kBlockSize;
    for (const std::size_t cut : {block - 51, block - 33, block - 1, block, block + 1, block + 7, longUnits + 4,
                                  longUnits + 2 * 30000, whole.size() - 1}) {
        for (const bool onDisk : {false, true}) {
            WebDeserializer* reader = nullptr;
            if (onDisk) {
                writeWholeFile(path, std::string(whole.begin(), whole.end()));
                io::IReadFile* file = io::createReadFile(path.c_str());
                ASSERT_NE(file, nullptr);
                ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut)), 0);
                reader = new WebDeserializer(file);
                file->drop();
            } else {
                reader = readerOver(ByteVector(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
            }
            io::IAttributes* back = reader->readAttributes();
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(reader->isDamaged()) << cut << onDisk;
            EXPECT_EQ(back->getInt("Int"), cut >= intEnd ? -123456 : 0) << cut << onDisk;
            const std::size_t expectedLong = cut > longUnits ? std::min((cut - longUnits) / 2, longText.size()) : 0;
            EXPECT_EQ(back->getStringW("Long").size(), expectedLong) << cut << onDisk;
            // Its value 77 needs only its first byte.
            EXPECT_EQ(back->getInt("Last"), cut >= whole.size() - 3 ? 77 : 0) << cut << onDisk;
            back->drop();
            reader->drop();
        }
    }
    std::remove(path.c_str());
}

TEST(DocformatEncoding, BadChunkLengthsNeverGoBackOrBeyond)
{
    struct Case {
        const char* what;
        kel::s32 length;
    } cases[] = {{"negative", -6}, {"most negative", INT32_MIN}, {"beyond the file", 0x7FFFFFF0}};
    for (const Case& c : cases) {
        Bytes stream;
        stream.u16(3).s32(c.length).s32(1).s32(2);
        WebDeserializer* reader = readerOver(stream.data);
        reader->readChunkHeader();
        EXPECT_EQ(reader->getChunkEnd(), static_cast<kel::s64>(stream.data.size())) << c.what;
        reader->skipChunk();
        EXPECT_TRUE(reader->isAtEnd()) << c.what;
        EXPECT_TRUE(reader->isDamaged()) << c.what;
        reader->drop();
    }
    // A header cut short gives id 0 and ends the enclosing chunk.
    WebDeserializer* reader = readerOver({2, 0, 5});
    EXPECT_EQ(reader->readChunkHeader(), 0);
    reader->skipChunk();
    EXPECT_TRUE(reader->isAtEnd());
    reader->drop();
}

TEST(DocformatEncoding, EmbeddedFileRegistryKeepsFirstEntryAndWriterOrder)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    WebSerializer* s = new WebSerializer(file);
    s->addEmbeddedFile(L"/m", L"m", 1, nullptr);
    s->addEmbeddedFile(L"/c", L"c", 1, nullptr);
    s->addEmbeddedFile(L"/elsewhere/m", L"m", 1, nullptr);
    s->addEmbeddedFile(L"/a", L"a", 1, nullptr);
    // Readers find records by stored name: one record per name, the first kept, sorted
    // by stored name except the entry the last registration appended.
    const auto& files = s->getEmbeddedFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(files[0].storedName == L"c");
    EXPECT_TRUE(files[1].storedName == L"m");
    EXPECT_TRUE(files[1].sourcePath == L"/m");
    EXPECT_TRUE(files[2].storedName == L"a");
    // One file shown under two names is stored under both.
    s->addEmbeddedFile(L"/m", L"other", 1, nullptr);
    EXPECT_EQ(s->getEmbeddedFiles().size(), 4u);
    // A repeated registration leaves the list wholly sorted; shorter prefixes first.
    s->addEmbeddedFile(L"/ab", L"ab", 1, nullptr);
    s->addEmbeddedFile(L"/c", L"c", 1, nullptr);
    const auto& sorted = s->getEmbeddedFiles();
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_TRUE(sorted[0].storedName == L"a");
    EXPECT_TRUE(sorted[1].storedName == L"ab");
    EXPECT_TRUE(sorted[3].storedName == L"m");
    EXPECT_TRUE(sorted[4].storedName == L"other");
    s->drop();
    file->drop();
}

} // namespace
