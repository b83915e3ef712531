// The program's entry: the toolkit creates the application object and runs
// it. The command line is kept first, as bytes: the toolkit decodes it by the
// locale, and a file name is UTF-8 whatever the locale says.
#include "app/wx/KelEditApp.h"

wxIMPLEMENT_APP_NO_MAIN(KelEditApp);

int main(int argc, char** argv)
{
    KelEditApp::KeepCommandLine(argc, argv);
    return wxEntry(argc, argv);
}
