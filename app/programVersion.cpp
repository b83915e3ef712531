#include "app/programVersion.h"

// The build passes the project's version to this library; without it the program
// would send whatever a default said.
#ifndef SKEMIO_VERSION
#error "SKEMIO_VERSION must come from the build"
#endif

const char* getProgramVersion()
{
    return SKEMIO_VERSION;
}
