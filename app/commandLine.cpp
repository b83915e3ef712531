/*
 * Turns the program's arguments into one SCommandLine: what to do, which documents to open and
 * which toolkit options were given. read walks the arguments once, left to right, and the first
 * one that settles the matter ends the walk: help, version or a refusal. Toolkit options are
 * checked against a table but kept in their original spelling and order. usage and versionLine
 * only build text; nothing here prints or exits.
 */
#include "app/commandLine.h"

#include "app/programVersion.h"
#include "core/filePathText.h"

namespace commandLine {

namespace {

// The toolkit's options, as GTK 3 and GDK read them from a program's command
// line (the debug flags only where GTK was built with them; elsewhere GTK
// leaves them be). All but one take a value.
struct SToolkitOption {
    const char* name;
    bool takesValue;
};

constexpr SToolkitOption kToolkitOptions[] = {
    {"--class", true},        {"--name", true},         {"--display", true},
    {"--gtk-module", true},   {"--g-fatal-warnings", false}, {"--gdk-debug", true},
    {"--gdk-no-debug", true}, {"--gtk-debug", true},    {"--gtk-no-debug", true},
};

const SToolkitOption* toolkitOption(const std::string& name)
{
    // The whole name has to match: an abbreviation such as --disp is unknown, and read refuses it.
    for (const SToolkitOption& option : kToolkitOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// The toolkit reads its options as UTF-8 text, and the toolkit's start drops
// an argument it cannot decode, whose value would then be lost or taken from
// the next argument.
bool isText(const std::string& value)
{
    kel::core::stringw wide;
    // An embedded NUL has to be looked for first, since c_str would end the text there and the
    // rest would go unchecked.
    return value.empty() ||
           (value.find('\0') == std::string::npos && kel::io::utf8PathToWide(value.c_str(), wide));
}

SCommandLine refused(const std::string& why)
{
    SCommandLine refusal;
    refusal.request = Request::REFUSED;
    refusal.refusal = why;
    return refusal;
}

} // namespace

SCommandLine read(const std::vector<std::string>& arguments)
{
    SCommandLine line;
    bool documentsOnly = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a document, while a lone "-" does not: it goes on to the
        // option table and is refused as unknown.
        if (documentsOnly || argument.empty() || argument[0] != '-') {
            line.documents.push_back(argument);
            continue;
        }
        // A second "--" is itself a document: "-- -- a" yields the documents "--" and "a".
        if (argument == "--") {
            documentsOnly = true;
            continue;
        }
        // Only arguments beginning with "--" are split, and at the first "=": "--name=a=b" gives
        // the name "--name" and the value "a=b", while "-h=1" stays whole and is unknown.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const bool hasValue = equals != std::string::npos;
        if (name == "-h" || name == "--help" || name == "--version") {
            if (hasValue)
                return refused("option '" + name + "' takes no value");
            line.request = name == "--version" ? Request::VERSION : Request::HELP;
            // What came before is thrown away and what follows goes unread: "a --help --bogus"
            // asks for help, but "--bogus --help" is refused.
            line.documents.clear();
            line.toolkitOptions.clear();
            line.display.clear();
            return line;
        }
        const SToolkitOption* option = toolkitOption(name);
        if (!option)
            return refused("unknown option '" + argument + "'");
        if (!option->takesValue) {
            if (hasValue)
                return refused("option '" + name + "' takes no value");
            line.toolkitOptions.push_back(argument);
            continue;
        }
        // As the toolkit reads it: the value after "=", else the next
        // argument, whatever it is.
        if (!hasValue && i + 1 == arguments.size())
            return refused("option '" + name + "' needs a value");
        // Even one that looks like an option: "--name --help" takes "--help" as the value and asks
        // for no help.
        const std::string value = hasValue ? argument.substr(equals + 1) : arguments[i + 1];
        if (!isText(value))
            return refused("the value of option '" + name + "' is not UTF-8");
        line.toolkitOptions.push_back(argument);
        // The step of i keeps a separate value from being read again as a document or an option.
        if (!hasValue)
            line.toolkitOptions.push_back(arguments[++i]);
        if (name == "--display")
            line.display = value;
    }
    return line;
}

std::string usage()
{
    // Nothing ties this text to kToolkitOptions or read: a change there needs one here too.
    return "Usage: skemio [OPTION]... [--] [DOCUMENT]...\n"
           "Edits diagrams and mind maps. Of the documents named, the first that can be read opens;\n"
           "with none, a new document. While Skemio runs on the same display, a start hands its\n"
           "documents to the running program and ends.\n"
           "\n"
           "  -h, --help            print this help and end\n"
           "      --version         print the program's version and end\n"
           "  --                    every argument after it is a document, even one beginning with '-'\n"
           "\n"
           "The toolkit's (GTK's) options, as --opt=VALUE or --opt VALUE:\n"
           "      --display=DISPLAY     the X display to use\n"
           "      --class=CLASS         the program's class, as the window manager sees it\n"
           "      --name=NAME           the program's name, as the window manager sees it\n"
           "      --gtk-module=MODULES  further GTK modules to load\n"
           "      --g-fatal-warnings    every warning ends the program\n"
           "      --gdk-debug=FLAGS, --gdk-no-debug=FLAGS, --gtk-debug=FLAGS, --gtk-no-debug=FLAGS\n"
           "                            GTK's debug flags, where GTK was built with them\n"
           "\n"
           "Any other argument beginning with '-' is refused, with exit status 2.\n"
           "\n"
           "Exit status: 0 when the documents were opened, or handed to the running program, which\n"
           "tells of any it cannot read; 1 when a start handed its documents over but left out a\n"
           "name no program could open (each is told on standard error); 2 for an option refused.\n";
}

std::string versionLine()
{
    return std::string("Skemio ") + getProgramVersion() + "\n";
}

} // namespace commandLine
