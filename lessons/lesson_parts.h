// What the numbered lesson scripts share: writing the start of a lesson part into the flight
// settings, and the step patterns every script repeats (the opening briefing, the flap-setting
// wait with its three reminders, a phase's answer, the failure and completion steps).
#pragma once
#include <initializer_list>

class CScenario;
class ScenarioLanding;

namespace lessonpart {

// The two lesson start points of airfield 0.
enum class Point { Light, Jet };

// The part of the flight settings every lesson Init writes first: ground start cleared,
// airfield 0, the lesson's sky, the wind and weather, the music request, the instructor (held
// to 0 or 1: the settings may come from a replay file), the aircraft class and the checks the
// lesson uses.
struct Common {
    int lesson;
    float windDir;
    float windSpeed;
    int weatherSel;
    int bgmRequest;
    int planeClass;
    unsigned checks;  // bit n: check n is used
};
// The check mask of a list of check numbers.
constexpr unsigned Checks(std::initializer_list<int> numbers) {
    unsigned m = 0;
    for (int n : numbers) m |= 1u << n;
    return m;
}
void WriteCommon(CScenario& s, const Common& c);

// The part to start by the checkpoints passed, held to the parts the lesson has (0..last): a
// replay file can carry any number of checkpoint marks.
int HeldPart(int last);

// On the ground at a start point: engines running, throttle closed, gear down, flaps up.
void GroundStart(Point p);
// In the air at a start point (the airborne state itself is written by the caller): engines
// running, the given throttle and flap detent, gear up.
void AirStart(Point p, float throttle, int flapPos);

// The awaited flap setting: the lever out of the up detent towards flaps 1 (1 or 2), or, with
// anyFlaps, at any position from 1 to 6.
bool FlapsSet(bool anyFlaps);

// The flap-setting wait of a ground part, steps base to base + 4 (onSet once set): every
// 150 frames without the flaps set a reminder costs a point of entry 0 and feeds advice 7, and
// the third unanswered reminder fails the lesson. reminders: the three reminder voices in turn;
// pause: the 90-frame pause after a reminder (lesson 2 has none).
struct FlapWait {
    int base;
    int onSet;
    const char* const* reminders;
    bool anyFlaps;
    bool pause;
    bool femaleVoices;  // the reminders are played with PlayVoiceMW
};
void StepFlapWait(CScenario& s, const FlapWait& w);

// The flap reminders of each lesson.
using Reminders = const char* const[3];
extern Reminders kX002A;
extern Reminders kX004A;
extern Reminders kX005A;
extern Reminders kX010A;
extern Reminders kX015A;
extern Reminders kX016A;
extern Reminders kX017A;
extern Reminders kX018A;
extern Reminders kX024A;

// Plays a voice with PlayVoiceMW when mw is set, else with PlayVoice.
void Say(CScenario& s, const char* name, bool mw);

// Lets the aircraft go (control lock released) at the end of a lesson that does so.
void ReleaseAircraft();

// The owned phases speak with the lesson's instructor and grade by its aircraft class.
void Crew(const CScenario& lesson, CScenario* phase);

// The opening of a lesson, steps 0, 10, 11 and 12: the aircraft frozen, `wait` frames, the first
// voice, and at its end the retry count cleared and the aircraft let go, on to step 20.
void StepOpening(CScenario& s, int wait, const char* voice, bool mw);

// A phase's answer in a step: -1 fails the lesson (marking failAdvice when it is 0 or more), 1
// goes on to next with the lesson's own check chain back on. The lesson's chain is off while the
// phase runs.
void StepPhase(CScenario& s, CScenario* phase, int failAdvice, int next);

// The instructor's last word after the final phase, steps 110, 120, 121 and 122: 60 frames, the
// aircraft frozen, the voice, and at its end the aircraft let go, on to next.
void StepLastWord(CScenario& s, const char* voice, bool mw, int next);

// Before a graded full-stop circuit: the landing phase starts over, and so do the lesson's
// checks (the touchdown is measured once per check state).
void RestartLandingCircuit(CScenario& s, ScenarioLanding* landing);

// The failed and completed steps: after failWait frames of the failed step the lesson is
// aborted and -1 returned, after doneWait frames of the completed step 1 is returned, letting
// the aircraft go first when release is set; 0 while it waits.
int StepEnd(CScenario& s, int failWait, int doneWait, bool release);

}  // namespace lessonpart
