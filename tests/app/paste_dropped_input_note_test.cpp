// The word a paste adds to its message when some of what the user did while
// it waited was dropped: with the paste's own message when there is one,
// alone when there is none, and never when nothing was dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/paste/PasteDroppedInputNote.h"
#include "tests/support/ScriptedPrompt.h"
#include "texts/uiTexts.h"

TEST(PasteDroppedInputNote, TheDroppedInputIsToldOnceWithThePastesMessageOrAlone)
{
    const std::wstring note = sPasteInputDropped;
    struct Case {
        const char* name;
        // Whether input was dropped before the paste's message, and by its end.
        bool droppedBeforeMessage;
        bool droppedAtEnd;
        // The paste's own message (none when empty).
        std::wstring message;
        std::vector<std::wstring> told;
    };
    const Case cases[] = {
        {"dropped, with a message", true, true, L"Nothing was pasted.", {L"Nothing was pasted.\n\n" + note}},
        {"dropped, no message", true, true, L"", {note}},
        {"dropped after the message", false, true, L"Nothing was pasted.", {L"Nothing was pasted.", note}},
        {"nothing dropped, a message", false, false, L"Nothing was pasted.", {L"Nothing was pasted."}},
        {"nothing dropped, no message", false, false, L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        for (std::size_t i = 0; i < c.told.size(); ++i)
            prompt.acknowledgeMessage();
        bool dropped = c.droppedBeforeMessage;
        {
            PasteDroppedInputNote noting([&dropped] { return dropped; });
            if (!c.message.empty())
                getUserPrompt().tell(c.message.c_str(), sAppTitleShort, PromptMessageKind::Warning);
            dropped = c.droppedAtEnd;
            noting.finish();
        }
        EXPECT_EQ(&getUserPrompt(), &prompt) << "the prompt is given back";
        ASSERT_EQ(prompt.asked().size(), c.told.size());
        for (std::size_t i = 0; i < c.told.size(); ++i)
            EXPECT_EQ(prompt.asked()[i].message, c.told[i]);
    }
}
