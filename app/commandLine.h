#pragma once
// What a start's command line asks for, read before the toolkit starts and
// before a running program is handed anything: the documents to open, the
// toolkit's own options, or a question (--help, --version) answered at once.
//
// An argument that begins with "-" is an option, never a document: the
// program's own (-h, --help, --version), the toolkit's (GTK's and GDK's:
// --class, --name, --display, --gtk-module, --g-fatal-warnings and the debug
// flags, each as "--opt=value" or "--opt value"), or one the program does not
// take, which is refused. After "--" every argument is a document, so a file
// named "-x.skmd" opens as "-- -x.skmd" (or "./-x.skmd"). The documents are
// kept as the system gave them, as bytes, UTF-8 or not: the toolkit never
// sees them (it would decode them by the locale and drop what it cannot).
//
// Window-free: main reads the command line with it, then starts the toolkit
// with the program's name and the toolkit's options alone.
#include <string>
#include <vector>

namespace commandLine {

enum class Request {
    RUN,     // open documents (none: a new one), with the toolkit's options
    HELP,    // print the usage on standard output and end, status 0
    VERSION, // print the program's version on standard output and end, status 0
    REFUSED  // an option the program does not take, or one without its value
};

struct SCommandLine {
    Request request = Request::RUN;
    // The documents' names, in order, as given.
    std::vector<std::string> documents;
    // The toolkit's options, in order, each as it was given: "--class=Foo",
    // or "--class" and "Foo" as two arguments.
    std::vector<std::string> toolkitOptions;
    // The display the toolkit is told to use (the last --display), empty when
    // none: the program of that display is the one a start hands over to.
    std::string display;
    // REFUSED: what was wrong, one line without the program's name.
    std::string refusal;
};

// Reads the arguments after the program's own name. Left to right, the first
// of --help, --version or an option refused decides; what follows it is not
// read.
SCommandLine read(const std::vector<std::string>& arguments);

// The usage --help prints, ending in a newline.
std::string usage();

// What --version prints: "Skemio <version>" and a newline.
std::string versionLine();

// The exit status of a start refused for its command line.
constexpr int kRefusedStatus = 2;

// The exit status of a start that handed its documents to the program already
// running but left some of its names out (each told on standard error): what
// was asked was not all done, which a script must be able to see.
constexpr int kLeftOutStatus = 1;

} // namespace commandLine
