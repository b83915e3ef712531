// The message a second start sends the running program: what it encodes,
// and that the receiver refuses whole anything that is not exactly that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/handover/handoverMessage.h"

using handoverMessage::SHandover;

using namespace std::string_literals;

namespace {

std::string encoded(const SHandover& request)
{
    std::string out;
    EXPECT_TRUE(handoverMessage::encode(request, out));
    return out;
}

} // namespace

TEST(HandoverMessage, EncodesFieldsEndedByZeroBytesAndDecodesThemBack)
{
    const SHandover request{"launcher-12-host-_TIME345", {"/home/u/a.skmd", "/home/u/Gr\xC3\xBC\xC3\x9F\x65 b.skmt"}};
    const std::string message = encoded(request);
    EXPECT_EQ(message, "skemio-handover-1\0"
                       "2\0"
                       "launcher-12-host-_TIME345\0"
                       "/home/u/a.skmd\0/home/u/Gr\xC3\xBC\xC3\x9F\x65 b.skmt\0"s);
    SHandover decoded;
    ASSERT_TRUE(handoverMessage::decode(message, decoded));
    EXPECT_TRUE(decoded == request);

    // No documents and no id: only the window comes forward.
    ASSERT_TRUE(handoverMessage::decode(encoded(SHandover()), decoded));
    EXPECT_TRUE(decoded.paths.empty());
    EXPECT_TRUE(decoded.startupId.empty());
}

TEST(HandoverMessage, RefusesWholeWhatEncodeWouldNotWrite)
{
    const std::string longPath = "/" + std::string(handoverMessage::kMaxPathBytes, 'p');
    struct Case {
        const char* why;
        std::string message;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another kind", "skemio-handover-2\0"
                         "0\0\0"s},
        {"kind without its end", "skemio-handover-1"},
        {"no count", "skemio-handover-1\0"s},
        {"count not a number", "skemio-handover-1\0x\0\0"s},
        {"count with a leading zero", "skemio-handover-1\0"
                                      "01\0\0/a\0"s},
        {"count with a sign", "skemio-handover-1\0+1\0\0/a\0"s},
        {"count over the limit", "skemio-handover-1\0"
                                 "1025\0\0"s},
        {"count beyond the paths sent", "skemio-handover-1\0"
                                        "2\0\0/a\0"s},
        {"count far beyond the message", "skemio-handover-1\0"
                                         "999\0\0/a\0"s},
        {"fewer paths than counted, then the end", "skemio-handover-1\0"
                                                   "1\0\0"s},
        {"more after the last path", "skemio-handover-1\0"
                                     "1\0\0/a\0/b\0"s},
        {"last path without its end", "skemio-handover-1\0"
                                      "1\0\0/a"s},
        {"relative path", "skemio-handover-1\0"
                          "1\0\0a.skmd\0"s},
        {"empty path", "skemio-handover-1\0"
                       "1\0\0\0"s},
        {"path not UTF-8", "skemio-handover-1\0"
                           "1\0\0/a\xFF\0"s},
        {"path too long", "skemio-handover-1\0"
                          "1\0\0"s +
                              longPath + "\0"s},
        {"startup id with a blank", "skemio-handover-1\0"
                                    "0\0a b\0"s},
        {"startup id with a control byte", "skemio-handover-1\0"
                                           "0\0a\nb\0"s},
        {"startup id not ASCII", "skemio-handover-1\0"
                                 "0\0\xC3\xA9\0"s},
        {"startup id too long", "skemio-handover-1\0"
                                "0\0"s +
                                    std::string(handoverMessage::kMaxStartupIdBytes + 1, 'i') + "\0"s},
        {"over the size limit", "skemio-handover-1\0"
                                "0\0\0"s +
                                    std::string(handoverMessage::kMaxMessageBytes, '\0')},
    };
    for (const Case& c : cases) {
        SHandover decoded{"left", {"/over"}};
        EXPECT_FALSE(handoverMessage::decode(c.message, decoded)) << c.why;
        EXPECT_TRUE(decoded == SHandover()) << c.why << ": something of a refused message was kept";
    }
}

TEST(HandoverMessage, EncodeRefusesWhatTheReceiverWouldRefuse)
{
    std::string out = "old";
    EXPECT_FALSE(handoverMessage::encode(SHandover{"", {"relative.skmd"}}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(handoverMessage::encode(SHandover{"a b", {}}, out));
    EXPECT_FALSE(
        handoverMessage::encode(SHandover{"", std::vector<std::string>(handoverMessage::kMaxPaths + 1, "/a")}, out));
    // The most paths of the longest length: a message over the size limit.
    const std::string longest = "/" + std::string(handoverMessage::kMaxPathBytes - 1, 'p');
    EXPECT_FALSE(
        handoverMessage::encode(SHandover{"", std::vector<std::string>(handoverMessage::kMaxPaths, longest)}, out));
    EXPECT_TRUE(
        handoverMessage::encode(SHandover{"", std::vector<std::string>(handoverMessage::kMaxPaths, "/a")}, out));
}

TEST(HandoverMessage, CommandLineBecomesAbsolutePathsFromTheWorkingFolder)
{
    SHandover request;
    ASSERT_TRUE(handoverMessage::fromCommandLine({"b.skmd", "../up/c.skmd", "/abs/d.skmd", "sub/./e.skmt"},
                                                 "/home/u/docs", "token-1", request));
    // Nothing is resolved: a missing file keeps the name its load error shows.
    EXPECT_EQ(request.paths, (std::vector<std::string>{"/home/u/docs/b.skmd", "/home/u/docs/../up/c.skmd",
                                                       "/abs/d.skmd", "/home/u/docs/sub/./e.skmt"}));
    EXPECT_EQ(request.startupId, "token-1");

    ASSERT_TRUE(handoverMessage::fromCommandLine({"b.skmd"}, "/", "", request));
    EXPECT_EQ(request.paths, std::vector<std::string>{"/b.skmd"});
    // A start-up id that cannot travel is left out; the documents still go.
    ASSERT_TRUE(handoverMessage::fromCommandLine({"/a.skmd"}, "/", "has blank", request));
    EXPECT_TRUE(request.startupId.empty());

    // These starts run alone and open their documents themselves.
    EXPECT_FALSE(handoverMessage::fromCommandLine({"b.skmd"}, "", "", request)); // no working folder
    EXPECT_TRUE(request.paths.empty());
    EXPECT_FALSE(handoverMessage::fromCommandLine({"\xFF.skmd"}, "/home", "", request));
    EXPECT_FALSE(handoverMessage::fromCommandLine({""}, "/home", "", request));
    EXPECT_FALSE(
        handoverMessage::fromCommandLine({std::string(handoverMessage::kMaxPathBytes, 'n')}, "/home", "", request));
}
