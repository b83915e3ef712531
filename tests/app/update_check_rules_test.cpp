#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/programVersion.h"
#include "app/update/UpdateCheckRequest.h"
#include "app/update/updateCheckRules.h"
#include "tests/support/TempFolder.h"
#include "texts/preferences.h"

using kel::core::stringc;
using kel::core::stringw;

TEST(UpdateCheckSchedule, DueRuleOverStoredDateTodayAndInterval)
{
    const SCalendarDate june10{10, 6, 2024};
    struct Case {
        const wchar_t* stored;
        SCalendarDate today;
        int interval;
        bool due;
        bool storeToday;
    };
    const Case cases[] = {
        {L"", june10, 3, false, true},              // first start: the schedule begins
        {L"8 6 2024", june10, 3, false, false},     // two days old
        {L"7 6 2024", june10, 3, false, false},     // as old as the interval
        {L"6 6 2024", june10, 3, true, true},       // one day more
        {L"5 6 2024", june10, 3, true, true},       // five days old
        {L"10 6 2024", june10, 3, false, false},    // checked today
        {L"31 1 2021", {1, 2, 2021}, 3, false, false}, // every month has 31 days: age 1
        {L"28 2 2021", {1, 3, 2021}, 3, true, true},   // and so age 4 here
        {L"20 6 2024", june10, 3, true, true},      // a date in the future
        {L"x y z", june10, 3, false, false},        // unreadable: counts as today, nothing stored
        {L"7 3", june10, 3, false, false},          // no year
        {L"99999999999 6 2000", june10, 3, false, false}, // out of range: the fields after it stay 0 too
        {L"1 1 99999999999", june10, 3, false, false},
        {L" 5\t6\n2024 ", june10, 3, true, true},   // blanks around numbers as "%d %d %d" reads them
        {L"5 6 2024 trailing", june10, 3, true, true},
        {L"1 1 -2147483648", june10, 3, true, true}, // the smallest int: no overflow in the day number
        {L"10 6 2024", june10, 0, true, true},      // an interval outside 1..10 checks every start
        {L"10 6 2024", june10, 11, true, true},
    };
    for (const Case& c : cases) {
        const SUpdateCheckDecision decision = isUpdateCheckDue(stringw(c.stored), c.today, c.interval);
        EXPECT_EQ(decision.due, c.due) << "stored \"" << stringc(c.stored).c_str() << "\"";
        EXPECT_EQ(decision.storeToday, c.storeToday) << "stored \"" << stringc(c.stored).c_str() << "\"";
    }
}

TEST(UpdateCheckSchedule, DayNumbersAndTheStoredForm)
{
    EXPECT_EQ(updateCheckDayNumber({7, 3, 2021}), 7 + 31 * 3 + 372 * 2021);
    EXPECT_EQ(updateCheckDayNumber({INT_MAX, INT_MAX, INT_MAX}), 404LL * INT_MAX);
    EXPECT_TRUE(formatUpdateCheckDate({7, 3, 2021}) == stringw(L"7 3 2021"));
    // What is stored reads back as the same day.
    const SCalendarDate today = localDateToday();
    EXPECT_FALSE(isUpdateCheckDue(formatUpdateCheckDate(today), today, 3).due);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
}

TEST(UpdateCheckAddress, HttpsEndpointsOnlyWithTheEscapedVersion)
{
    struct Case {
        const wchar_t* endpoint;
        const char* version;
        const char* url; // empty: no check
    };
    const Case cases[] = {
        {L"https://www.orvanta.com", "2.0.2", "https://www.orvanta.com/skemio/updatecheck.php?version=2.0.2linux"},
        {L"HTTPS://updates.example.org//", "2.0.2",
         "HTTPS://updates.example.org/skemio/updatecheck.php?version=2.0.2linux"},
        {L"https://h.example:8443", "2.1 beta&x=1#", "https://h.example:8443/skemio/updatecheck.php?version=2.1%20beta%26x%3D1%23linux"},
        {L"https://h.example", "\xC3\xBC", "https://h.example/skemio/updatecheck.php?version=%C3%BClinux"},
        {L"", "2.0.2", ""},
        {L"http://www.orvanta.com", "2.0.2", ""},
        {L"ftp://www.orvanta.com", "2.0.2", ""},
        {L"https://", "2.0.2", ""},
        {L"https:///path", "2.0.2", ""},
        {L"www.orvanta.com", "2.0.2", ""},
        {L" https://www.orvanta.com", "2.0.2", ""},
        {L"https://www.orvanta.com\n", "2.0.2", ""},
        {L"https://www.orv anta.com", "2.0.2", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(makeUpdateCheckUrl(stringw(c.endpoint), c.version).c_str(), c.url)
            << stringc(c.endpoint).c_str();
        EXPECT_EQ(isUsableUpdateEndpoint(stringw(c.endpoint)), c.url[0] != 0) << stringc(c.endpoint).c_str();
    }
    EXPECT_STREQ(escapeUrlQueryValue(stringc("aZ09-._~ /?%+")).c_str(), "aZ09-._~%20%2F%3F%25%2B");
}

TEST(UpdateCheckAddress, FromThePreferenceOursWhenAbsentNoneWhenEmpty)
{
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
    ScopedEnv home("HOME", folder.path().c_str());
    const std::string ours = std::string("https://www.orvanta.com/skemio/updatecheck.php?version=") +
                             getProgramVersion() + "linux";
    EXPECT_EQ(std::string(updateCheckUrlFromPreferences().c_str()), ours);
    setUpdateCheckEndpoint(stringw());
    EXPECT_TRUE(updateCheckUrlFromPreferences().empty());
    setUpdateCheckEndpoint(stringw(L"http://www.orvanta.com"));
    EXPECT_TRUE(updateCheckUrlFromPreferences().empty());
    setUpdateCheckEndpoint(stringw(L"https://mirror.example.net"));
    EXPECT_EQ(std::string(updateCheckUrlFromPreferences().c_str()),
              std::string("https://mirror.example.net/skemio/updatecheck.php?version=") + getProgramVersion() +
                  "linux");
}

TEST(UpdateCheckAddress, VersionIsTheBuildsDottedNumber)
{
    const std::string version = getProgramVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    // The project's own version, as its build file declares it.
    std::ifstream build(SKEMIO_SOURCE_DIR "/CMakeLists.txt");
    const std::string text((std::istreambuf_iterator<char>(build)), std::istreambuf_iterator<char>());
    std::smatch declared;
    ASSERT_TRUE(std::regex_search(text, declared, std::regex(R"(project\(Skemio VERSION ([0-9.]+))")));
    EXPECT_EQ(version, declared[1].str());
}

TEST(UpdateCheckReply, FlagsAndMessageFromTheBody)
{
    struct Case {
        std::string body;
        int flags;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"3\nHello\r\n", 3, L"Hello"},
        {"0\n   ", 0, L""},
        {"2 no line feed", 0, L""},
        {"", 0, L""},
        {"\n Hi \n", 0, L"Hi"},
        {"99999999999\nHi", 0, L"Hi"},
        {"-99999999999\nHi", 0, L"Hi"},
        {"2147483647\nx", INT_MAX, L"x"},
        {"-2147483648\nx", INT_MIN, L"x"},
        {" \t+2abc\nx", 2, L"x"},  // read like atoi: blanks, a sign, digits up to the first other byte
        {"abc\nx", 0, L"x"},
        {"1\n\t line one\nline two \r\n", 1, L"line one\nline two"},
        {std::string("1\nab\0cd", 7), 1, L"ab"}, // a zero byte ends the body
        {std::string("\0" "3\nHi", 5), 0, L""},
        {"1\nGr\xC3\xBC\xC3\x9F" "e", 1, L"Gr\u00FC\u00DFe"}, // UTF-8
        {"1\n\xFC", 1, L"\u00FC"},                          // not UTF-8: one character per byte
        {"1\nGr\xC3\xBC\xFC", 1, L"Gr\u00C3\u00BC\u00FC"},   // one bad byte makes the whole text bytes
        {"1\n\xED\xA0\x80", 1, L"\u00ED\u00A0\u0080"},       // an encoded surrogate is no UTF-8
    };
    for (const Case& c : cases) {
        const UpdateCheckRequest::SReply reply = UpdateCheckRequest::parseResponse(c.body.c_str());
        EXPECT_EQ(reply.flags, c.flags) << c.body;
        EXPECT_TRUE(decodeUpdateMessage(reply.message) == stringw(c.message)) << c.body;
    }
    const UpdateCheckRequest::SReply none = UpdateCheckRequest::parseResponse(nullptr);
    EXPECT_EQ(none.flags, 0);
    EXPECT_TRUE(none.message.empty());
}
