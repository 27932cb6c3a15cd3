// Test binaries built with sanitizers: every check on, leak checking included.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1";
}
