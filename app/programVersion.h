#pragma once
// The program's version as the build gives it ("2.0.2"), never a translatable
// text: a translation file must not change what the program tells a server.

// The version of the project being built, in dotted digits.
const char* getProgramVersion();
