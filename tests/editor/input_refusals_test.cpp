// What the user hears about files a drop could not place and a picture Paste
// cannot take: each reason made real with a file that has it, in English and in
// German, one message for a whole drop and none when nothing was refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "editor/inputRefusals.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedChild.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"

namespace {

using kel::core::stringw;

stringw wide(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class InputRefusals : public ::testing::Test {
protected:
    InputRefusals()
    {
        writeBytes(folder.file("huge.png"), pictureheaders::pngHeader(30000, 30000));
        writeBytes(folder.file("bomb.webp"), pictureheaders::webpHeader(16000, 16000));
        std::ofstream(folder.file("notes.txt")) << "text";
        std::ofstream(folder.file("broken.png")) << "not a picture at all";
        std::ofstream(folder.file("broken.svg")) << "<svg";
        EXPECT_EQ(::mkfifo(folder.file("pipe.png").c_str(), 0600), 0);
        EXPECT_EQ(::mkdir(folder.file("folder.jpg").c_str(), 0700), 0);
        // A picture that reads: refused all the same, only the reader's limits say why.
        writeBytes(folder.file("fine.png"), pictureheaders::pngHeader(2, 2));
    }

    std::wstring reason(const char* name)
    {
        return inputRefusals::describeRefusedDrop(wide(folder.file(name))).c_str();
    }

    TempFolder folder;
};

} // namespace

TEST_F(InputRefusals, EachRefusedDropSaysWhy)
{
    struct Case {
        const char* file;
        const wchar_t* english;
    };
    const Case cases[] = {
        {"notes.txt", L"Only pictures can be placed: PNG, JPEG, WebP, BMP, GIF or SVG files."},
        {"missing.png", L"The file does not exist."},
        {"pipe.png", L"It is not a file but a folder, a pipe or a device."},
        {"folder.jpg", L"It is not a file but a folder, a pipe or a device."},
        {"broken.png", L"It is damaged or not a picture this program can read."},
        {"broken.svg", L"It is damaged or not a picture this program can read."},
        {"huge.png",
         L"The picture is too large: 30000 \u00d7 30000 pixels, more than the 67 million a picture may have."},
        {"bomb.webp",
         L"The picture is too large: 16000 \u00d7 16000 pixels, more than the 67 million a picture may have."},
        {"fine.png", L"The picture could not be read; it may be damaged, or too large for the memory left."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reason(c.file), c.english) << c.file;

    // A file only its owner may read, dropped by someone else (root reads anything).
    std::ofstream(folder.file("private.png")) << "x";
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(folder.file("private.png").c_str(), 0600);
    EXPECT_EQ(runUnprivileged([&] { return reason("private.png") == L"You have no permission to read it." ? 0 : 1; }),
              0);

    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    LanguageLoader().load("de");
    EXPECT_EQ(reason("pipe.png"), L"Das ist keine Datei, sondern ein Ordner, eine Pipe oder ein Ger\u00e4t.");
    EXPECT_EQ(
        reason("bomb.webp"),
        L"Das Bild ist zu gro\u00df: 16000 \u00d7 16000 Pixel, mehr als die 67 Millionen, die ein Bild haben darf.");
    unloadTranslation();
}

// A drop is told about once, naming every file it could not place; a drop that
// placed everything says nothing. So is a picture offered to Paste.
TEST_F(InputRefusals, ADropOrAPasteIsToldAboutOnce)
{
    ScriptedPrompt prompt;
    inputRefusals::tellRefusedDrops({});
    EXPECT_TRUE(prompt.asked().empty());

    prompt.acknowledgeMessage();
    inputRefusals::tellRefusedDrops({wide(folder.file("pipe.png")), wide(folder.file("notes.txt"))});
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message, L"Not placed on the page:\n\n" +
                                             std::wstring(wide(folder.file("pipe.png")).c_str()) +
                                             L": It is not a file but a folder, a pipe or a device.\n" +
                                             std::wstring(wide(folder.file("notes.txt")).c_str()) +
                                             L": Only pictures can be placed: PNG, JPEG, WebP, BMP, GIF or SVG files.");
    EXPECT_EQ(prompt.asked()[0].caption, L"Skemio");
    EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Warning);

    prompt.forget();
    prompt.acknowledgeMessage();
    inputRefusals::tellPictureNotPasted();
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message, L"Pictures cannot be pasted from the clipboard. To place a picture, drop "
                                         L"its file onto the page or choose Insert > Image.");
}

// A file of a name too long to show whole is named by its start and its end,
// so that the message fits the screen; its reason still follows.
TEST_F(InputRefusals, ALongNameIsCutInItsMiddle)
{
    const std::wstring name = L"/tmp/" + std::wstring(4096, L'n') + L"-last.png";
    const std::wstring message = inputRefusals::makeRefusedDropMessage({name.c_str()}).c_str();
    const std::wstring line = message.substr(message.rfind(L'\n') + 1);
    const std::wstring shown = line.substr(0, line.find(L": "));
    EXPECT_EQ(shown.size(), kel::io::kMostShownPathCharacters);
    EXPECT_EQ(shown.substr(0, 5), L"/tmp/");
    EXPECT_EQ(shown.substr(shown.size() - 9), L"-last.png");
    EXPECT_NE(shown.find(L'\u2026'), std::wstring::npos);
    EXPECT_GT(line.size(), shown.size() + 2) << "the reason follows the name";
}
