// What a run under continuous integration may neither skip nor change. CI installs every tool
// the tests use (the OpenGL device on Mesa, espeak-ng, the Japanese font, Xvfb, SDL's dummy
// video driver), so there a test whose tool is missing fails instead of skipping; and the golden
// pictures are what is checked there, never what is written.
//
// A run is under CI when TORVANE_CI is set to anything but 0 (./test.sh and .ci/run set it to
// 1), or when CI is set, as CI services do.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testci {

inline bool OnCI() {
    const char* own = std::getenv("TORVANE_CI");
    if (own != nullptr && *own != '\0') return std::strcmp(own, "0") != 0;
    const char* v = std::getenv("CI");
    return v != nullptr && *v != '\0';
}

// Whether TORVANE_UPDATE_GOLDEN=1 asks for the golden pictures to be written anew. Under CI the
// request is refused: the answer is false and *refusal says why (empty otherwise).
inline bool UpdateGoldens(std::string* refusal) {
    refusal->clear();
    const char* v = std::getenv("TORVANE_UPDATE_GOLDEN");
    if (v == nullptr || std::string(v) != "1") return false;
    if (OnCI()) {
        *refusal = "TORVANE_UPDATE_GOLDEN=1 is refused under CI: the golden pictures are checked there, not written";
        return false;
    }
    return true;
}

}  // namespace testci

// Leaves a test whose tool is missing (available false), saying why (streamed into the message,
// so `"no window system: " << SDL_GetError()` reads): skipped on a developer's machine, failed
// under CI. Used in a test's body or SetUp (it returns from the function).
#define TORVANE_REQUIRE_TOOL(available, why)                                                  \
    do {                                                                                      \
        if (!(available)) {                                                                   \
            if (::testci::OnCI())                                                             \
                FAIL() << why << " (a missing tool fails under CI, which installs them all)"; \
            else                                                                              \
                GTEST_SKIP() << why;                                                          \
        }                                                                                     \
    } while (0)
