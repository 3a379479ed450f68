// Small pieces the four flight-phase scripts share: the readings they take from the aircraft
// and the world, the aircraft-class voice names and the reminder bookkeeping.
#pragma once
#include <cstddef>

class CScenario;

namespace phase {

// Feet per world metre, as the altitude readings of the scripts convert it.
constexpr double kFeetPerMetre = 3.280839895013123;

// The letter of an aircraft-class voice (_A, _B, _C) or 0 for a class without voices.
char ClassLetter(int planeClass);

// Formats fmt with the class letter in place of its one "%c"; false (and nothing written)
// for a class without voices.
bool ClassVoiceName(char* out, size_t size, const char* fmt, int planeClass);

// Plays the class variant of fmt through PlayVoiceMW; nothing for a class without voices.
void PlayClassVoice(CScenario& sc, const char* fmt);

// Airborne means air state 1; no flight model counts as on the ground.
bool IsAirborne();
double VerticalSpeedFpm();
double AltitudeFeet(CScenario& sc);
float Flaps();
int FlapLever();
float BrakeInput();
void CutEngine(int engine);

// The aircraft's position (x, z) inside a ground zone of airfield 0.
bool InZone(const char* zone, const float pos[3]);
bool PlaneInZone(CScenario& sc, const char* zone);

// Distance between the aircraft and a marked position (three-dimensional, metres).
float DistanceFrom(CScenario& sc, const float mark[3]);

// A penalty of p points on entry 0 with the advice counter of the awaited action.
void RemindPenalty(int advice);
// Raises an advice counter by p (the counter saturates below the failure mark).
void AdviceAdd(int advice, int p);
// Marks the advice counter as the cause of a failure.
void AdviceFail(int advice);

// Writes the step line of a script to the trace when the step changed since the last one.
void TraceStep(const char* script, int status, int* lastStatus);

}  // namespace phase
