// Linked into every fuzz target: the leaks LeakSanitizer does not report even
// when a target runs without tests/lsan.supp (started by hand, or by a tool of
// its own). The system's font machinery keeps its caches for the life of the
// process, unreachable to the sanitizer; an input that first names a font would
// otherwise stop an exploration on them. Only frames of that library are
// matched: a leak of our own code is reported as ever.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
