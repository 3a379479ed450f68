// Lesson 1 in the running flight scene: the student listens to the instructor (a voice counts as
// heard once it has been spoken to its end), watches the aircraft from the cockpit (position,
// heading, airspeed, whether the instructor has the controls) and works the engine switch, the
// throttle, the brake, the flap lever and the rudder, taxiing the lesson's route through
// airfield 0 on the ground pilot.
#include "tests/support/students_lesson1.h"

#include <bit>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/null_audio.h"
#include "tests/support/ground_pilot.h"
#include "tests/support/lesson1_route.h"

namespace testpilot {
namespace {

using lesson1::SL;

// The voices heard on the voice channel, step by step, by file name.
class VoiceEar {
public:
    void Listen() {
        auto* v = g_pSoundMan ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
        if (v == nullptr) return;
        if (v->m_iPlayCount != m_iPlays) {
            m_iPlays = v->m_iPlayCount;
            std::string f = v->m_file;
            const size_t cut = f.find_last_of("\\/");
            if (cut != std::string::npos) f = f.substr(cut + 1);
            m_Heard.push_back(f);
        }
        m_bPlaying = g_pSoundMan->IsVoicePlaying() != 0;
    }
    bool Heard(const std::string& name) const {
        for (size_t i = 0; i < m_Heard.size(); ++i)
            if (m_Heard[i] == name) return i + 1 < m_Heard.size() || !m_bPlaying;
        return false;
    }

private:
    int m_iPlays = 0;
    bool m_bPlaying = false;
    std::vector<std::string> m_Heard;
};

class Lesson1Student : public Student {
public:
    Lesson1Student(Controls hands, Lesson1Faults faults) : m_Hands(std::move(hands)), m_F(faults) {}

    void Fly() override {
        // Only in flight, with the aircraft there: the briefing's fade and a restart are waited out.
        if (g_pSceneFlight == nullptr || g_pSceneFlight->m_iState != 10 || g_pMyPlane == nullptr) return;
        const CObjPlane& plane = *g_pMyPlane;
        const pilot::ControlFn control = [this](int code, float value) { m_Hands(code, std::bit_cast<uint32_t>(value)); };
        const pilot::GroundView v = pilot::Look(plane);
        const SL here = lesson1::ToFrame(v.x, v.z);
        // The instructor has the controls while he talks: nothing the pilot does counts.
        if (plane.m_bControlLock == 0) Decide(plane, here, v, control);
        m_Ground.Fly(plane, control);
    }
    void Listen() override { m_Ear.Listen(); }

private:
    enum Phase { kAtStand, kEngineOn, kTaxiOut, kAtStopLine, kToRunway, kRun, kRollOut, kHome, kStopped, kShutDown };

    static std::vector<pilot::GroundPoint> Path(std::initializer_list<SL> pts) {
        std::vector<pilot::GroundPoint> out;
        for (const SL& p : pts) {
            pilot::GroundPoint g;
            lesson1::ToWorld(p, &g.x, &g.z);
            out.push_back(g);
        }
        return out;
    }

    void Decide(const CObjPlane& plane, SL here, const pilot::GroundView& v, const pilot::ControlFn& control) {
        const int running = plane.m_ControlState.AreEnginesRunning();
        const VoiceEar& ear = m_Ear;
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

    Controls m_Hands;
    Lesson1Faults m_F;
    VoiceEar m_Ear;
    pilot::GroundPilot m_Ground;
    Phase m_Phase = kAtStand;
};

}  // namespace

std::unique_ptr<Student> MakeLesson1Student(Controls hands, const Lesson1Faults& faults) {
    return std::make_unique<Lesson1Student>(std::move(hands), faults);
}

std::unique_ptr<Student> MakeLesson1Student(Controls hands) {
    return MakeLesson1Student(std::move(hands), Lesson1Faults{});
}

}  // namespace testpilot
