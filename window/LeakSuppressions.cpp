// Built into the program only under the leak checker: SDL opens a D-Bus
// connection that libdbus keeps for the life of the process by design, so
// the checker must not call it a leak of ours, nor say that it did not.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
