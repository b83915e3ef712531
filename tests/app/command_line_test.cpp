// A start's command line: an argument that begins with "-" is never a
// document but after "--"; the toolkit's options go to the toolkit whole, in
// both forms; --help and --version are answered; anything else beginning with
// "-", or a toolkit option without its value, is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commandLine.h"
#include "app/programVersion.h"

namespace {

using commandLine::Request;
using Arguments = std::vector<std::string>;

TEST(CommandLineTest, EachArgumentIsADocumentAToolkitOptionOrAnAnswer)
{
    const struct {
        const char* what;
        Arguments arguments;
        Request request;
        Arguments documents;
        Arguments toolkitOptions;
        std::string display;
    } cases[] = {
        {"nothing: a new document", {}, Request::RUN, {}, {}, ""},
        {"documents in order, as bytes", {"a.skmd", "/b c.skmd", "caf\xE9.skmd"}, Request::RUN,
         {"a.skmd", "/b c.skmd", "caf\xE9.skmd"}, {}, ""},
        {"a class as a desktop entry passes it", {"--class=Foo", "a.skmd"}, Request::RUN, {"a.skmd"},
         {"--class=Foo"}, ""},
        {"the value as the next argument", {"--name", "Bar", "a.skmd"}, Request::RUN, {"a.skmd"}, {"--name", "Bar"}, ""},
        {"the next argument is the value whatever it begins with", {"--class", "-x"}, Request::RUN, {}, {"--class", "-x"}, ""},
        {"an empty value", {"--class="}, Request::RUN, {}, {"--class="}, ""},
        {"the display, the last one counts", {"--display=:1", "--display", ":7.0"}, Request::RUN, {},
         {"--display=:1", "--display", ":7.0"}, ":7.0"},
        {"GTK's other options", {"--gtk-module=m", "--g-fatal-warnings", "--gdk-debug=events", "--gdk-no-debug", "x",
                                 "--gtk-debug=misc", "--gtk-no-debug=misc"},
         Request::RUN, {}, {"--gtk-module=m", "--g-fatal-warnings", "--gdk-debug=events", "--gdk-no-debug", "x",
                            "--gtk-debug=misc", "--gtk-no-debug=misc"}, ""},
        {"after -- every argument is a document", {"--", "-x.skmd", "--help", "--", "--class=Foo"}, Request::RUN,
         {"-x.skmd", "--help", "--", "--class=Foo"}, {}, ""},
        {"options and documents mixed", {"a.skmd", "--class=Foo", "b.skmd", "--", "-c.skmd"}, Request::RUN,
         {"a.skmd", "b.skmd", "-c.skmd"}, {"--class=Foo"}, ""},
        {"an empty argument is no option", {""}, Request::RUN, {""}, {}, ""},
        {"help", {"--help"}, Request::HELP, {}, {}, ""},
        {"help, short", {"-h"}, Request::HELP, {}, {}, ""},
        {"version", {"--version"}, Request::VERSION, {}, {}, ""},
        {"help among documents opens none", {"a.skmd", "--class=Foo", "--help", "b.skmd"}, Request::HELP, {}, {}, ""},
        {"the first answer decides", {"--version", "--help"}, Request::VERSION, {}, {}, ""},
        {"an option after help is not read", {"--help", "--bogus"}, Request::HELP, {}, {}, ""},
        {"help after -- is a document", {"--", "--help"}, Request::RUN, {"--help"}, {}, ""},
    };
    for (const auto& c : cases) {
        const commandLine::SCommandLine line = commandLine::read(c.arguments);
        EXPECT_EQ(line.request, c.request) << c.what << ": " << line.refusal;
        EXPECT_EQ(line.documents, c.documents) << c.what;
        EXPECT_EQ(line.toolkitOptions, c.toolkitOptions) << c.what;
        EXPECT_EQ(line.display, c.display) << c.what;
    }
}

TEST(CommandLineTest, AnOptionTheProgramDoesNotTakeIsRefusedAndNothingOpens)
{
    const struct {
        Arguments arguments;
        const char* refusal;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"a.skmd", "--bogus=1", "b.skmd"}, "unknown option '--bogus=1'"},
        {{"-x.skmd"}, "unknown option '-x.skmd'"},
        {{"-"}, "unknown option '-'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"--classy=Foo"}, "unknown option '--classy=Foo'"},
        {{"--CLASS=Foo"}, "unknown option '--CLASS=Foo'"},
        {{"--class"}, "option '--class' needs a value"},
        {{"a.skmd", "--display"}, "option '--display' needs a value"},
        {{"--help=me"}, "option '--help' takes no value"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"--g-fatal-warnings=yes"}, "option '--g-fatal-warnings' takes no value"},
        {{"--class=F\xFF"}, "the value of option '--class' is not UTF-8"},
        {{"--name", "\xC3"}, "the value of option '--name' is not UTF-8"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const commandLine::SCommandLine line = commandLine::read(c.arguments);
        EXPECT_EQ(line.request, Request::REFUSED) << c.refusal;
        EXPECT_EQ(line.refusal, c.refusal);
        EXPECT_TRUE(line.documents.empty()) << c.refusal;
        EXPECT_TRUE(line.toolkitOptions.empty()) << c.refusal;
    }
}

// The version is the build's (UpdateCheckAddress checks it against the project's).
TEST(CommandLineTest, TheAnswersNameTheProgramItsVersionAndItsOptions)
{
    EXPECT_EQ(commandLine::versionLine(), std::string("Skemio ") + getProgramVersion() + "\n");
    const std::string usage = commandLine::usage();
    EXPECT_EQ(usage.rfind("Usage: skemio ", 0), 0u);
    EXPECT_EQ(usage.back(), '\n');
    for (const char* option : {"--help", "--version", "--display", "--class", "--name", "--gtk-module", "--"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // A script learns from the status whether all it asked was done.
    EXPECT_NE(usage.find("Exit status: 0 "), std::string::npos);
    EXPECT_NE(usage.find("; 1 when a start handed its documents over but left out a\nname"), std::string::npos);
}

} // namespace
