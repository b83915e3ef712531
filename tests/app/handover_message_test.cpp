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
    std::vector<handoverMessage::SLeftOut> leftOut;
    ASSERT_TRUE(handoverMessage::fromCommandLine({"b.skmd", "../up/c.skmd", "/abs/d.skmd", "sub/./e.skmt"},
                                                 "/home/u/docs", "token-1", request, leftOut));
    // Nothing is resolved: a missing file keeps the name its load error shows.
    EXPECT_EQ(request.paths, (std::vector<std::string>{"/home/u/docs/b.skmd", "/home/u/docs/../up/c.skmd",
                                                       "/abs/d.skmd", "/home/u/docs/sub/./e.skmt"}));
    EXPECT_EQ(request.startupId, "token-1");
    EXPECT_TRUE(leftOut.empty());

    ASSERT_TRUE(handoverMessage::fromCommandLine({"b.skmd"}, "/", "", request, leftOut));
    EXPECT_EQ(request.paths, std::vector<std::string>{"/b.skmd"});
    // A start-up id that cannot travel is left out; the documents still go.
    ASSERT_TRUE(handoverMessage::fromCommandLine({"/a.skmd"}, "/", "has blank", request, leftOut));
    EXPECT_TRUE(request.startupId.empty());

    // These starts run alone and open their documents themselves.
    leftOut.push_back({"", handoverMessage::LeftOutWhy::EMPTY});
    EXPECT_FALSE(handoverMessage::fromCommandLine({"b.skmd"}, "", "", request, leftOut)); // no working folder
    EXPECT_TRUE(request.paths.empty());
    EXPECT_TRUE(leftOut.empty());
    EXPECT_FALSE(handoverMessage::fromCommandLine({"\xFF.skmd"}, "/home", "", request, leftOut));
    EXPECT_FALSE(handoverMessage::fromCommandLine({"", "\xFF.skmd"}, "/home", "", request, leftOut));
    EXPECT_TRUE(leftOut.empty());
}

// A name no program could open (empty, longer than a file's name, or past
// what one message holds) is left out, to be told by the start, and the
// names around it are handed over as usual.
TEST(HandoverMessage, ANameNoProgramCouldOpenIsLeftOutAndTheRestGo)
{
    using handoverMessage::LeftOutWhy;
    const std::string tooLong(handoverMessage::kMaxPathBytes, 'n');
    // Short enough alone, too long from the working folder.
    const std::string tooLongHere(handoverMessage::kMaxPathBytes - 4, 'r');
    // Names of 4,000 bytes: 262 fill a message.
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i)
        many.push_back("/" + std::to_string(1000 + i) + std::string(3995, 'm'));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::size_t handed;
        std::vector<std::pair<std::size_t, LeftOutWhy>> left; // index of the argument, why
    } rows[] = {
        {"an empty name among others", {"a.skmd", "", "/b.skmd"}, 2, {{1, LeftOutWhy::EMPTY}}},
        {"only an empty name", {""}, 0, {{0, LeftOutWhy::EMPTY}}},
        {"a name of 4,095 bytes made absolute", {"/a.skmd", "/" + tooLong, "c.skmd"}, 2, {{1, LeftOutWhy::TOO_LONG}}},
        {"a relative name too long once absolute", {tooLongHere, "c.skmd"}, 1, {{0, LeftOutWhy::TOO_LONG}}},
        {"names past a full message", many, 262, {}},
    };
    for (const auto& row : rows) {
        SHandover request;
        std::vector<handoverMessage::SLeftOut> leftOut;
        ASSERT_TRUE(handoverMessage::fromCommandLine(row.arguments, "/home/u", "id-1", request, leftOut)) << row.what;
        std::vector<std::pair<std::size_t, LeftOutWhy>> expected = row.left;
        for (std::size_t i = row.handed + row.left.size(); i < row.arguments.size(); ++i)
            expected.push_back({i, LeftOutWhy::MESSAGE_FULL});
        ASSERT_EQ(leftOut.size(), expected.size()) << row.what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(leftOut[i].name, row.arguments[expected[i].first]) << row.what;
            EXPECT_EQ(leftOut[i].why, expected[i].second) << row.what;
        }
        EXPECT_EQ(request.paths.size(), row.handed) << row.what;
        EXPECT_EQ(request.startupId, "id-1") << row.what;
        // What goes is a message the running program takes.
        std::string message;
        SHandover decoded;
        ASSERT_TRUE(handoverMessage::encode(request, message)) << row.what;
        ASSERT_TRUE(handoverMessage::decode(message, decoded)) << row.what;
        EXPECT_EQ(decoded, request) << row.what;
    }
}

// The start's line for a name it left out says which name and why, on one
// line however the name is made.
TEST(HandoverMessage, ALeftOutNameIsToldWithWhyOnOneLine)
{
    using handoverMessage::LeftOutWhy;
    using handoverMessage::leftOutLine;
    EXPECT_EQ(leftOutLine({"", LeftOutWhy::EMPTY}),
              "skemio: an empty document name (\"\") names no file: it is left out of what goes to the Skemio already "
              "running");
    const std::string longLine = leftOutLine({"/" + std::string(5000, 'n') + "\xC3\xA9", LeftOutWhy::TOO_LONG});
    EXPECT_EQ(longLine.find("skemio: the document name '/nnnn"), 0u);
    EXPECT_NE(longLine.find("...' is longer than a file's name can be (4095 bytes at most)"), std::string::npos);
    EXPECT_LT(longLine.size(), 300u) << "the name is cut, not printed whole";
    const std::string full = leftOutLine({"/two\nlines.skmd", LeftOutWhy::MESSAGE_FULL});
    EXPECT_EQ(full.find('\n'), std::string::npos);
    EXPECT_NE(full.find("'/two?lines.skmd' does not fit after the others into the 1048576 bytes one start may hand "
                        "over"),
              std::string::npos);
    // A long name is cut where a character begins: "\xC3\xA9" is not split.
    const std::string cut = leftOutLine({"/" + std::string(57, 'a') + "\xC3\xA9\xC3\xA9", LeftOutWhy::TOO_LONG});
    EXPECT_NE(cut.find("a\xC3\xA9...'"), std::string::npos);
}
