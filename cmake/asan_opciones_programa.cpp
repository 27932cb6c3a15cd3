// The installed programs built with sanitizers, as the tests start them: Qt's platform plugins
// keep process-lifetime caches that the leak checker would report at every exit, so leak
// checking is off for them; every other check stays on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
