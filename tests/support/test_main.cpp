// The one main of every test program: headless (no window, no sound device) and quiet logs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sys/debug_output.h"
#include "platform/sys/window.h"

int main(int argc, char** argv) {
    setenv("TORVANE_HEADLESS", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::SetVideoMode(plat::VideoMode::Null);
    if (std::getenv("TORVANE_TEST_LOG") == nullptr) plat::SetDebugEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
