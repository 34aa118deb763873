// Part of every test program's runner (test_runner in tests/CMakeLists.txt).
#include <QtGlobal>

#include <cstdlib>

// The sanitizer pass preloads the sanitizers' runtime into each test program
// (tests/support/run-test). It must start before any library's constructor runs, as it does in a
// program linked with it: started later, from inside another library's first allocation, it left
// glibc's message catalogue lock held (the secret store then hung in its first D-Bus call).
extern "C" void __asan_init() __attribute__((weak)); // NOLINT(bugprone-reserved-identifier)

namespace {

void startSanitizers()
{
    if (__asan_init != nullptr) {
        __asan_init();
    }
}

__attribute__((section(".preinit_array"), used)) void (*const preinitSanitizers)() = startSanitizers;

// The programs a test starts (the demo academy, D-Bus, GStreamer's plugin scanner) are not checked
// and must not inherit the preloaded runtime; the program under test is started sanitized by its
// own path (ORVANA_SANITIZED_PROGRAM).
const bool sanitizerPreloadCleared = [] {
    if (qEnvironmentVariableIsSet("ORVANA_SANITIZER_PRELOAD")) {
        unsetenv("LD_PRELOAD");
    }
    return true;
}();

} // namespace
