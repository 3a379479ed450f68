// The one main of every test program: headless (no window, no sound device) and quiet logs.
// A fatal error (an escaped exception, std::terminate) prints what it can and aborts, so a
// test program never hangs or exits as if it had passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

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
