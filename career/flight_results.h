// What a finished lesson flight does to the career: the pass test and, for a career flight,
// everything the progress record remembers of it (unlocks, licence flags and their dates, the
// logbook line, the lesson row, the last passed lesson, completion and game over). Only the
// record in memory changes; the save screen writes it.
#pragma once

class CGameStat;
class CGameEnv;

// Raised by the flight that completes the career; the save screen resets the career and clears it.
extern int g_CareerComplete;

struct FlightResult {
    int bPassed = 0;
    int bCareerComplete = 0;
    int bGameOver = 0;
};

// The lesson mark: a lesson's place in its course's list (any other lesson shows its number).
int LessonMark(int lesson);
// The texel origin of a lesson's title strip in "09-01.dds".
void LessonTitleUV(int lesson, int* u, int* v);
// Whether a lesson number from a record or a replay may index the lesson table.
inline int IsLessonIndex(int lesson) { return lesson >= 0 && lesson <= 25 ? 1 : 0; }

// Applies the result of the flight in env (score, abort flag, flight settings) to the record.
FlightResult ApplyFlightResults(CGameStat& stat, CGameEnv& env);
