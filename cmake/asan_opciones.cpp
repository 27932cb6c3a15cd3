// Test binaries built with sanitizers: Qt's platform plugins keep process-lifetime caches that
// the leak checker reports at exit, so leak checking is off; every other check stays on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
