// A pilot for lesson 1 in the running flight scene. It listens to the instructor (a voice counts
// as heard once it has been spoken to its end), watches the aircraft from the cockpit (position,
// heading, airspeed, whether the instructor has the controls) and works the engine switch, the
// throttle, the brake, the flap lever and the rudder. The route is the one the lesson harness's
// pilot taxis through airfield 0, in the runway frame (s along runway 17, l across to the east).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "platform/audio/null_audio.h"
#include "tests/lessons/lesson1_pilot.h"
#include "tests/support/ground_pilot.h"

namespace lesson1 {

// What the pilot does differently from the instructor's wishes.
struct SceneFaults {
    double homeKt = 14.0;  // taxi speed along the taxiway back to the stand
    bool rushOntoRunway = false;  // from the stop line onto the runway at full power, and on
};

// The voices heard on the voice channel, step by step.
class VoiceEar {
public:
    void Listen() {
        auto* v = g_pSoundMan ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
        if (v == nullptr) return;
        if (v->m_iPlayCount != m_iPlays) {
            m_iPlays = v->m_iPlayCount;
            m_Heard.push_back(lessontest::FileOf(v->m_file));
        }
        m_bPlaying = g_pSoundMan->IsVoicePlaying() != 0;
    }
    bool Heard(const std::string& name) const {
        for (size_t i = 0; i < m_Heard.size(); ++i)
            if (m_Heard[i] == name) return i + 1 < m_Heard.size() || !m_bPlaying;
        return false;
    }
    const std::vector<std::string>& Voices() const { return m_Heard; }

private:
    int m_iPlays = 0;
    bool m_bPlaying = false;
    std::vector<std::string> m_Heard;
};

class ScenePilot {
public:
    explicit ScenePilot(SceneFaults f = {}) : m_F(f) {}

    // One step's controls; the ear has listened to this step's voices.
    void Fly(const CObjPlane& plane, const VoiceEar& ear, const pilot::ControlFn& control) {
        const pilot::GroundView v = pilot::Look(plane);
        const SL here = ToFrame(v.x, v.z);
        // The instructor has the controls while he talks: nothing the pilot does counts.
        if (plane.m_bControlLock == 0) Decide(plane, ear, here, v, control);
        m_Ground.Fly(plane, control);
    }

    pilot::GroundPilot m_Ground;

private:
    enum Phase { kAtStand, kEngineOn, kTaxiOut, kAtStopLine, kToRunway, kRun, kRollOut, kHome, kStopped, kShutDown };

    static std::vector<pilot::GroundPoint> Path(std::initializer_list<SL> pts) {
        std::vector<pilot::GroundPoint> out;
        for (const SL& p : pts) {
            pilot::GroundPoint g;
            ToWorld(p, &g.x, &g.z);
            out.push_back(g);
        }
        return out;
    }

    void Decide(const CObjPlane& plane, const VoiceEar& ear, SL here, const pilot::GroundView& v,
                const pilot::ControlFn& control) {
        const int running = plane.m_ControlState.AreEnginesRunning();
        switch (m_Phase) {
        case kAtStand:
            if (ear.Heard("FL001_002.wav")) {
                if (running == 0) control(pilot::kCtlEngines, 0.0f);
                m_Phase = kEngineOn;
            }
            break;
        case kEngineOn:
            if (ear.Heard("FL001_005.wav")) {
                m_Ground.Follow(Path({{1017, 250}, {1017, 200}, {1017, 137}, {1024, 127}, {1040, 125}, {1340, 125},
                                      {1350, 112}, {1350, 75}}),
                                8.0, true);
                m_Phase = kTaxiOut;
            }
            break;
        case kTaxiOut:
            if (m_Ground.Waypoint() >= 4) m_Ground.SetSpeed(12.0);
            if (ear.Heard("FL001_008.wav")) m_Ground.SetSpeed(20.0);
            if (ear.Heard("FL001_009.wav")) {
                control(pilot::kCtlFlapsDown, 0.0f);
                m_Phase = kAtStopLine;
            }
            break;
        case kAtStopLine:
            if (ear.Heard("FL001_011.wav") && m_F.rushOntoRunway) {
                m_Ground.m_dThrottleHold = 1.0;
                m_Ground.Follow(Path({{1350, 40}, {1346, 10}, {1330, 0}, {1000, 0}}), 40.0, false);
                m_Phase = kToRunway;
            } else if (ear.Heard("FL001_011.wav")) {
                m_Ground.Follow(Path({{1350, 40}, {1346, 10}, {1330, 0}, {1300, 0}}), 8.0, true);
                m_Phase = kToRunway;
            }
            break;
        case kToRunway:
            if (ear.Heard("FL001_012.wav")) {
                m_Ground.m_dThrottleHold = 1.0;
                m_Ground.m_dNoseDown = 0.3;
                m_Ground.Follow(Path({{1200, 0}, {-1000, 0}}), 200.0, false);
                m_Phase = kRun;
            }
            break;
        case kRun:
            if (ear.Heard("FL001_015.wav")) {
                m_Ground.m_dThrottleHold = -1.0;
                m_Ground.SetSpeed(14.0);
                m_Phase = kRollOut;
            }
            break;
        case kRollOut:
            if (v.knots < 40.0) m_Ground.m_dNoseDown = 0.0;
            // Off at the exit once the instructor has called it; a slow roll until then.
            if (ear.Heard("FL001_016_3.wav")) {
                if (here.s < 445.0) {
                    m_Ground.Follow(Path({{418, 8}, {400, 30}, {400, 112}, {412, 125}, {924, 125}, {930, 132}, {930, 285}}),
                                    14.0, true);
                    m_Phase = kHome;
                }
            } else if (here.s < 470.0) {
                m_Ground.SetSpeed(3.0);
            }
            break;
        case kHome:
            if (m_Ground.Waypoint() >= 4) m_Ground.SetSpeed(m_F.homeKt);
            if (ear.Heard("FL001_019.wav")) m_Phase = kStopped;
            break;
        case kStopped:
            if (ear.Heard("FL001_021.wav")) {
                if (running != 0) control(pilot::kCtlEngines, 0.0f);
                m_Phase = kShutDown;
            }
            break;
        case kShutDown: break;
        }
    }

    SceneFaults m_F;
    Phase m_Phase = kAtStand;
};

}  // namespace lesson1
