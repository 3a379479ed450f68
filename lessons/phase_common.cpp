/*
 * Thin readers and helpers for the flight-phase scripts. They take positions, flight-model
 * readings and controls from LessonHost and the scenario, and test zones through IsInArea. They
 * also build class-lettered voice names and pass reminder and advice bookkeeping on to the score
 * functions. Only TraceStep remembers anything between calls, and its caller owns that last-step
 * value.
 */
#include "lessons/phase_common.h"

#include <cmath>
#include <cstdio>

#include "engine/util/debug.h"
#include "engine/util/vec.h"
#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "world/area.h"

namespace phase {

// Classes 0, 1 and 2 map to A, B and C; any other class yields 0, which ClassVoiceName treats as
// having no voice.
char ClassLetter(int planeClass) {
    switch (planeClass) {
    case 0: return 'A';
    case 1: return 'B';
    case 2: return 'C';
    default: return 0;
    }
}

bool ClassVoiceName(char* out, size_t size, const char* fmt, int planeClass) {
    const char letter = ClassLetter(planeClass);
    if (!letter) return false;
    std::snprintf(out, size, fmt, letter);
    return true;
}

void PlayClassVoice(CScenario& sc, const char* fmt) {
    char name[64];
    // The name is formatted into 64 bytes, so snprintf truncates longer results.
    if (ClassVoiceName(name, sizeof name, fmt, sc.m_iPlaneClass)) sc.PlayVoiceMW(name);
}

bool IsAirborne() {
    CLessonHost& host = LessonHost();
    return host.HasFlightModel() && host.GetAirState() == 1;
}

double VerticalSpeedFpm() { return LessonHost().GetVerticalSpeedFpm(); }

double AltitudeFeet(CScenario& sc) {
    float x, y, z;
    sc.GetPlanePos(&x, &y, &z);
    // For example, a y of 609.6 gives 2,000 ft.
    return y * kFeetPerMetre;
}

float Flaps() { return LessonHost().GetFlaps(); }
int FlapLever() { return LessonHost().GetFlapLever(); }
float BrakeInput() { return LessonHost().GetBrakeInput(); }
void CutEngine(int engine) { LessonHost().SetEngineCut(engine, 1); }

bool InZone(const char* zone, const float pos[3]) {
    return IsInArea(zone, CVec3(pos[0], pos[1], pos[2])) != 0;
}

bool PlaneInZone(CScenario& sc, const char* zone) {
    float p[3];
    sc.GetPlanePos(&p[0], &p[1], &p[2]);
    return InZone(zone, p);
}

float DistanceFrom(CScenario& sc, const float mark[3]) {
    float p[3];
    sc.GetPlanePos(&p[0], &p[1], &p[2]);
    const float dx = p[0] - mark[0], dy = p[1] - mark[1], dz = p[2] - mark[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void AdviceAdd(int advice, int p) { AddAdvice(advice, p); }

void AdviceFail(int advice) { MarkAdviceFailed(advice); }

void RemindPenalty(int advice) { Penalize(0, advice, 1); }

void TraceStep(const char* script, int status, int* lastStatus) {
    // Unchanged steps print nothing, so the trace shows each step once per change.
    if (status == *lastStatus) return;
    DebugTrace("################ %s::m_iScenarioStatus = %d ################ \n", script, status);
    *lastStatus = status;
}

}  // namespace phase
