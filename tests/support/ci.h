// What a run under continuous integration (CI set in the environment) may neither skip nor
// change: there every pixel test must find its OpenGL device, and the golden pictures are what
// is checked, never what is written.
#pragma once
#include <cstdlib>
#include <string>

namespace testci {

inline bool OnCI() {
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
