// The ec reader keeps a few temporary lists it never frees; they are not the
// interpreter's, and its own tests report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:ec_parse\n"; }
// Death tests match the standard error stream exactly.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
