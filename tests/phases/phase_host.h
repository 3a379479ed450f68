// Flying a flight phase through the lesson test harness: the harness host answers from the
// aircraft state the test writes each frame and plays voices for a set number of frames; here
// are the generated airfield 0 those states are flown over, a simple kinematic step for them,
// and what a scripted pilot listens for.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "tests/support/lesson_harness.h"
#include "tools/worldgen/world_check.h"
#include "tools/worldgen/world_layout.h"
#include "world/area.h"
#include "world/runway.h"

namespace phasetest {

using lessontest::AircraftState;
using lessontest::CTableHost;
using lessontest::FileOf;

constexpr double kPi = 3.14159265358979323846;
constexpr float kGround = 7.6f;  // elevation of airfield 0, metres
constexpr double kFeetPerMetre = 3.280839895013123;
constexpr double kRunwayHeading = 165.9;  // runway 17 of airfield 0

struct Voice {
    int frame;
    std::string name;
    bool operator==(const Voice& o) const { return frame == o.frame && name == o.name; }
};
inline std::ostream& operator<<(std::ostream& os, const Voice& v) { return os << v.frame << " " << v.name; }

inline std::vector<Voice> Voices(const CTableHost& h) {
    std::vector<Voice> out;
    for (const auto& v : h.voices) out.push_back({v.frame, FileOf(v.path)});
    return out;
}
inline std::vector<std::string> VoiceNames(const CTableHost& h) {
    std::vector<std::string> out;
    for (const auto& v : h.voices) out.push_back(FileOf(v.path));
    return out;
}
inline bool Heard(const CTableHost& h, const std::string& name) {
    for (const auto& v : h.voices)
        if (FileOf(v.path) == name) return true;
    return false;
}
// Heard and finished: a pilot acts on an instruction once it has been spoken.
inline bool Told(CTableHost& h, const std::string& name) {
    for (size_t i = 0; i < h.voices.size(); ++i)
        if (FileOf(h.voices[i].path) == name) return i + 1 < h.voices.size() || !h.IsVoicePlaying();
    return false;
}

// Airfield 0's runway frame: s along the runway towards heading 165.9, l across it (east).
inline void PlaceAt(AircraftState& st, double s, double l) {
    const worldgen::Vec2 w = worldgen::Airfields()[0].frame.World(s, l);
    st.x = static_cast<float>(w.x);
    st.z = static_cast<float>(w.z);
}
inline void LocalOf(const AircraftState& st, double* s, double* l) {
    worldgen::Airfields()[0].frame.Local(worldgen::Vec2{st.x, st.z}, s, l);
}
inline double AltitudeFeet(const AircraftState& st) { return st.y * kFeetPerMetre; }

// Moves the aircraft for one step at its airspeed and heading, and climbs or sinks at its
// vertical speed; the air state follows the height above airfield 0.
inline void Fly(AircraftState& st) {
    const double d = st.speed * 1852.0 / 3600.0 / 30.0;
    st.x += static_cast<float>(std::sin(st.heading * kPi / 180.0) * d);
    st.z += static_cast<float>(std::cos(st.heading * kPi / 180.0) * d);
    st.y += static_cast<float>(st.vs / 60.0 / 30.0 / kFeetPerMetre);
    if (st.y <= kGround) {
        st.y = kGround;
        if (st.airState == 1) st.airState = 2;
        if (st.vs < 0) st.vs = 0;
    } else if (st.y > kGround + 1.0f) {
        st.airState = 1;
    }
}

// Moves a value towards a target by at most rate.
inline void Approach(double& value, double target, double rate) {
    if (value < target) value = std::min(target, value + rate);
    else value = std::max(target, value - rate);
}

// The generated world's lesson tiles, loaded once for the whole test program.
class PhaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string dir = (std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA").string();
        std::vector<std::string> faults;
        worldgen::LoadWorldTables(dir, worldgen::TileSet::Lesson, &faults);
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
};

using Pilot = std::function<void(CTableHost&)>;

class PhaseTest : public ::testing::Test {
protected:
    std::unique_ptr<CTableHost> host;
    // The aircraft's state when engine 3 was cut, and the frame.
    int cutFrame = -1;
    AircraftState atCut;

    void SetUp() override { NewHost(); }
    // A fresh harness host: the shared lesson state is cleared with it.
    void NewHost() {
        host.reset();
        host = std::make_unique<CTableHost>();
        host->defaultVoiceFrames = 45;
        cutFrame = -1;
    }

    // Steps the phase: each frame the pilot works the controls (and the test moves the
    // aircraft), then the phase runs. Returns the phase's first non-zero answer, or 0 when it
    // was still running after maxFrames.
    int Run(CScenario& phase, const Pilot& pilot, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            host->NextFrame();
            pilot(*host);
            const AircraftState before = host->state;
            const int r = phase.Update();
            if (cutFrame < 0 && host->engineCut[3]) {
                cutFrame = host->frame;
                atCut = before;
            }
            if (r != 0) return r;
        }
        return 0;
    }
};

}  // namespace phasetest
