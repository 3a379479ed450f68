// The one main of every test program: headless (no window, no sound device) and quiet logs.
// A fatal error (an escaped exception, std::terminate) prints what it can and aborts, so a
// test program never hangs or exits as if it had passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

// Sanitizer builds: leaks inside other libraries that a test cannot free are let pass by the
// library's name. Mesa keeps a few allocations for the life of the process (the GL tests keep
// its libraries loaded so that the leak checker can name them); fontconfig loses a little while
// it parses the system's configuration, once a process, inside its own code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libLLVM\nleak:libfontconfig.so\n";
}

// The leak checker does not follow the C library's dynamic thread-local blocks by watching
// __tls_get_addr: with this C library it can record a block at a bogus address and crash in
// its exit-time scan (a program that loaded Mesa, with the right environment). Unwatched,
// those blocks are not scanned; what the game keeps per thread lies in the program's own
// static block, which still is.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {

[[noreturn]] void FatalError() {
    std::fputs("test program: fatal error", stderr);
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, ": %s", ex.what());
        } catch (...) {
            std::fputs(": unknown exception", stderr);
        }
    }
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(&FatalError);
    setenv("TORVANE_HEADLESS", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::SetVideoMode(plat::VideoMode::Null);
    if (std::getenv("TORVANE_TEST_LOG") == nullptr) plat::SetDebugEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
