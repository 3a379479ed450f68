// The test side of the lesson host: an aircraft whose state the test writes each frame, a voice
// channel with set lengths that logs what was played and when, and the generated airfield 0's
// zones and runway points, so that a flight phase can be stepped through a scripted sequence of
// aircraft states.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "tools/worldgen/world_check.h"
#include "tools/worldgen/world_layout.h"
#include "world/area.h"
#include "world/runway.h"

namespace phasetest {

constexpr double kPi = 3.14159265358979323846;
constexpr float kGround = 7.6f;  // elevation of airfield 0, metres
constexpr double kFeetPerMetre = 3.280839895013123;

struct PlaneState {
    float x = 0, y = kGround, z = 0;
    double ias = 0;   // knots
    double vs = 0;    // ft/min
    int air = 0;      // 0 ground, 1 airborne, 2 back on the ground
    double heading = 0, bank = 0;  // degrees
    float throttle = 0, gear = 1, flaps = 0, spoiler = 0, brake = 0;
    int flapLever = 0;
};

struct Voice {
    int frame;
    std::string name;
    bool operator==(const Voice& o) const { return frame == o.frame && name == o.name; }
};
inline std::ostream& operator<<(std::ostream& os, const Voice& v) { return os << v.frame << " " << v.name; }

class FakeHost : public CLessonHost {
public:
    PlaneState st;
    int frame = 0;
    std::vector<Voice> voices;
    std::map<std::string, int> voiceLength;  // frames, by name as played (with "W_")
    int defaultVoiceLength = 45;
    int voiceLeft = 0;
    int controlLock = 0, inputHold = 0, panelShown = 0;
    int engineCutMask = 0;
    int engineCutFrame = -1;  // frame of the first cut
    double engineCutSpeed = 0;  // airspeed then
    int engineCutAir = 0;       // air state then

    void GetPosition(float* x, float* y, float* z) override { *x = st.x, *y = st.y, *z = st.z; }
    double GetIndicatedAirspeed() override { return st.ias; }
    double GetVerticalSpeedFpm() override { return st.vs; }
    int HasFlightModel() override { return 1; }
    int GetAirState() override { return st.air; }
    double GetHeadingRad() override { return st.heading * kPi / 180.0; }
    double GetPitchRad() override { return 0.0; }
    double GetBankRad() override { return st.bank * kPi / 180.0; }
    float GetThrottle() override { return st.throttle; }
    float GetGearExtension() override { return st.gear; }
    float GetFlaps() override { return st.flaps; }
    int GetFlapLever() override { return st.flapLever; }
    float GetSpoiler() override { return st.spoiler; }
    int AreEnginesRunning() override { return 1; }
    float GetBrakeInput() override { return st.brake; }
    void SetEngineCut(int engine, int on) override {
        if (on && engine >= 1 && engine <= 4) {
            engineCutMask |= 1 << (engine - 1);
            if (engineCutFrame < 0) {
                engineCutFrame = frame;
                engineCutSpeed = st.ias;
                engineCutAir = st.air;
            }
        } else if (!on) {
            engineCutMask &= engine == 0 ? 1 : 0;
        }
    }
    void SetControlLock(int lock, int) override { controlLock = lock; }
    void SetInputHold(double) override { inputHold = 1; }
    void ClearInputHold() override { inputHold = 0; }
    void RecordVoiceName(const char*) override {}
    void RecordFreezeEvent(int) override {}
    void RecordHoldEvent(int) override {}
    void RecordCheckPointEvent(int) override {}
    void SetPanelShown(int shown) override { panelShown = shown; }
    int GetCheckPoint() override { return 0; }
    void SetCheckPoint(int) override {}
    void RequestRestart() override {}
    int GetBgmRequest() override { return 1; }
    void SetBgmRequest(int) override {}
    void PlayVoice(const char* path) override {
        std::string name(path);
        const size_t cut = name.find_last_of("\\/");
        if (cut != std::string::npos) name = name.substr(cut + 1);
        voices.push_back({frame, name});
        auto it = voiceLength.find(name);
        voiceLeft = it != voiceLength.end() ? it->second : defaultVoiceLength;
    }
    int IsVoicePlaying() override { return voiceLeft > 0 ? 1 : 0; }

    // The end of a game step.
    void Tick() {
        if (voiceLeft > 0) --voiceLeft;
        ++frame;
    }

    bool Heard(const std::string& name) const {
        for (const Voice& v : voices)
            if (v.name == name) return true;
        return false;
    }
    // Heard and finished: the pilot acts on an instruction once it has been spoken.
    bool Told(const std::string& name) const {
        for (size_t i = 0; i < voices.size(); ++i)
            if (voices[i].name == name) return i + 1 < voices.size() || !voiceLeft;
        return false;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Voice& v : voices) n += v.name == name;
        return n;
    }
    std::string LastVoice() const { return voices.empty() ? std::string() : voices.back().name; }
    std::vector<std::string> VoiceNames() const {
        std::vector<std::string> out;
        for (const Voice& v : voices) out.push_back(v.name);
        return out;
    }
};

// Airfield 0's runway frame: s along the runway towards heading 165.9, l across it (east).
inline void PlaceAt(PlaneState& st, double s, double l) {
    const worldgen::Vec2 w = worldgen::Airfields()[0].frame.World(s, l);
    st.x = static_cast<float>(w.x);
    st.z = static_cast<float>(w.z);
}
inline void LocalOf(const PlaneState& st, double* s, double* l) {
    worldgen::Airfields()[0].frame.Local(worldgen::Vec2{st.x, st.z}, s, l);
}
constexpr double kRunwayHeading = 165.9;

// Moves the aircraft for one step at its airspeed and heading, and climbs or sinks at its
// vertical speed; the air state follows the height above airfield 0.
inline void Fly(PlaneState& st) {
    const double d = st.ias * 1852.0 / 3600.0 / 30.0;
    st.x += static_cast<float>(std::sin(st.heading * kPi / 180.0) * d);
    st.z += static_cast<float>(std::cos(st.heading * kPi / 180.0) * d);
    st.y += static_cast<float>(st.vs / 60.0 / 30.0 / kFeetPerMetre);
    if (st.y <= kGround) {
        st.y = kGround;
        if (st.air == 1) st.air = 2;
        if (st.vs < 0) st.vs = 0;
    } else if (st.y > kGround + 1.0f) {
        st.air = 1;
    }
}

// Steers airspeed towards a target at a rate (knots per step).
inline void Approach(double& value, double target, double rate) {
    if (value < target) value = std::min(target, value + rate);
    else value = std::max(target, value - rate);
}

// The generated world's lesson tiles, loaded once for the whole test program.
class PhaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string dir =
            (std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA").string();
        std::vector<std::string> faults;
        worldgen::LoadWorldTables(dir, worldgen::TileSet::Lesson, &faults);
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
};

// Resets the shared scoring state and puts the fake host in place for one test.
class PhaseTest : public ::testing::Test {
protected:
    FakeHost host;

    void SetUp() override {
        host = FakeHost();
        SetLessonHost(&host);
        for (int i = 0; i < 20; ++i) g_CheckScore[i] = g_CheckEnable[i] = 0;
        for (auto& a : g_AdviceCount) a = 0;
        g_GameEnv.bScenarioAbort = 0;
    }
    void TearDown() override { SetLessonHost(nullptr); }

    // Steps the phase: each frame the pilot works the controls (and the test moves the
    // aircraft), then the phase runs, then the step ends. Returns the phase's first non-zero
    // answer, or 0 when it was still running after maxFrames (a stalled script).
    int Run(CScenario& phase, const std::function<void(FakeHost&)>& pilot, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            pilot(host);
            const int r = phase.Update();
            host.Tick();
            if (r != 0) return r;
        }
        return 0;
    }
};

}  // namespace phasetest
