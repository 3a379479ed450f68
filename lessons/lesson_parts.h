// What the numbered lesson scripts share: writing the start of a lesson part into the flight
// settings, and the step patterns every script repeats (the flap-setting wait with its three
// reminders, the failure and completion steps).
#pragma once
#include <initializer_list>

class CScenario;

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

}  // namespace lessonpart
