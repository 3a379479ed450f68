/*
 * Turns a finished lesson flight into changes to the progress record in memory. ApplyFlightResults
 * first decides the pass: a score of 80 or more, and never after an abort. Only for a passed
 * career flight that is not a replay does it then open planes, places, times and music, set the
 * free-flight limit and stamp the licence flags with the career date. Completing the career opens
 * everything. Last it appends a logbook line, updates the lesson row and raises game over on the
 * tenth failure. LessonMark and LessonTitleUV are plain lookups used to draw lesson labels.
 */
#include "career/flight_results.h"

#include "career/career_date.h"
#include "engine/util/debug.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"
#include "state/game_stat.h"

int g_CareerComplete = 0;

// The mark counts again from 1 within each course, so lesson 17 shows 2 and lesson 24 shows 6. Any
// lesson not listed, such as 14, falls to the default and shows its own number.
int LessonMark(int lesson) {
    switch (lesson) {
    case 10: return 6;
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 15: return 4;
    case 16: return 1;
    case 17: return 2;
    case 18: return 3;
    case 19: return 4;
    case 20: return 5;
    case 24: return 6;
    case 25: return 7;
    default: return lesson;
    }
}

// Titles sit two to a 24-texel row: odd lessons in the left half at u 0, even ones at u 256.
// Lesson 5 gives u 0, v 98 + 24 * 2 = 146, and lesson 6 gives u 256, v 146.
void LessonTitleUV(int lesson, int* u, int* v) {
    *u = (lesson % 2 != 0) ? 0 : 256;
    *v = 98 + 24 * ((lesson - 1) / 2);
}

namespace {

// This only ever sets the flag, so passing an earlier lesson again leaves the unlocks earned by
// later lessons in place.
void OpenAtLeast(int lesson, int threshold, int& flag) {
    if (lesson >= threshold) flag = 1;
}

// Every career lesson but the last flown without a failure and with full marks.
bool PerfectCareer(const CGameStat& stat) {
    // Only lessons 1 to 24 that IsCareerLessonNo accepts are checked; lesson 25 is outside the
    // loop, so its failures and score do not count.
    for (int n = 1; n <= 24; ++n) {
        if (IsCareerLessonNo(n) == 0) continue;
        if (stat.LessonTable[n].iFailCount != 0 || stat.LessonTable[n].iBestScore < 100) return false;
    }
    return true;
}

}  // namespace

FlightResult ApplyFlightResults(CGameStat& stat, CGameEnv& env) {
    FlightResult r;
    const CFlightStat& fs = env.FlightStat;
    const int L = fs.iLessonNo;
    const bool replay = fs.IsReplay() != 0;
    // A replay of a career lesson is not a career flight. It unlocks nothing, writes no logbook
    // line and leaves the row's pass flag and fail count alone.
    const bool careerFlight = fs.IsCareerLesson() != 0 && !replay;

    // This is cleared first so that an abort or a failing score leaves the last flight marked as
    // not passed.
    stat.bLastPassed = 0;
    if (env.bScenarioAbort != 0) {
        DebugTrace("****************************************\n");
        DebugTrace("***  Scenario Aborted. \n");
        DebugTrace("****************************************\n");
        r.bPassed = 0;
        // An abort blanks all five tallies with -1 and zeroes the score, so the logbook and the
        // lesson row record 0.
        for (int k = 0; k < 5; ++k) g_TallyScore[k] = -1;
        env.iScore = 0;
    } else {
        DebugTrace("***  Score = %d \n", env.iScore);
        // The pass mark is 80: a score of 80 passes and 79 fails.
        if (env.iScore >= 80) {
            r.bPassed = 1;
            stat.bLastPassed = 1;
        }
    }

    if (r.bPassed != 0 && careerFlight) {
        // Lesson 24 above 90 earns the bonus and leaves the career open for lesson 25, while 90 or
        // less ends the career there. Lesson 25 always ends it.
        if (L == 24) {
            stat.bBonusEarned = env.iScore > 90 ? 1 : 0;
            if (env.iScore <= 90) r.bCareerComplete = 1;
        }
        if (L == 25) r.bCareerComplete = 1;
        if (r.bCareerComplete != 0) g_CareerComplete = 1;

        if (L >= 11) stat.bPlaneOpen[1] = 1;
        if (L == 16) stat.bPlaneOpen[2] = 1;
        if (L == 10) stat.bPlaneOpen[3] = 1;
        if (L == 15) stat.bPlaneOpen[4] = 1;
        if (L == 25) stat.bPlaneOpen[5] = 1;

        // This is skipped when the career completes, because the completion block below opens
        // every location, time and music flag anyway.
        if (r.bCareerComplete == 0) {
            OpenAtLeast(L, 10, stat.bLocationOpen[1]);
            OpenAtLeast(L, 15, stat.bLocationOpen[2]);
            OpenAtLeast(L, 15, stat.bTimeOpen[0]);
            OpenAtLeast(L, 15, stat.bBgmOpen[4]);
            OpenAtLeast(L, 18, stat.bBgmOpen[5]);
            OpenAtLeast(L, 19, stat.bLocationOpen[3]);
            OpenAtLeast(L, 20, stat.bTimeOpen[3]);
            OpenAtLeast(L, 24, stat.bLocationOpen[4]);
            OpenAtLeast(L, 24, stat.bTimeOpen[2]);
        }

        // After the game is cleared, the limit stays at the 60 minutes set on completion. Before
        // that it steps up with the lesson passed; for example, lesson 16 gives 30.
        if (stat.bGameCleared == 0) {
            if (L >= 19) stat.iFreeFlightMin = 45;
            else if (L >= 15) stat.iFreeFlightMin = 30;
            else if (L >= 10) stat.iFreeFlightMin = 20;
            else if (L >= 5) stat.iFreeFlightMin = 15;
        }

        // The same day the certificates print, so a record book and its card agree.
        SYSTEMTIME now{};
        CareerLocalDate(&now);
        // Each licence flag and its date are written only once, so passing the same lesson again
        // keeps the first date.
        if (L == 10 && stat.bAchieved[0] == 0) {
            stat.bAchieved[0] = 1;
            stat.RecordDates[2] = now;
        }
        if (L == 15 && stat.bAchieved[1] == 0) {
            stat.bAchieved[1] = 1;
            stat.RecordDates[3] = now;
        }
        if (L == 24 && stat.bAchieved[2] == 0) {
            stat.bAchieved[2] = 1;
            stat.bAchieved[3] = 1;
            stat.RecordDates[4] = now;
            stat.RecordDates[5] = now;
        }
        if (L == 25 && stat.bAchieved[4] == 0) {
            stat.bAchieved[4] = 1;
            stat.RecordDates[6] = now;
        }
        // This flag is tied to no lesson. It follows plane 4, which lesson 15 opens, so it is
        // stamped by the first passed career flight that finds that plane open.
        if (stat.bAchieved[5] == 0 && stat.bPlaneOpen[4] != 0) {
            stat.bAchieved[5] = 1;
            stat.RecordDates[7] = now;
        }

        if (L >= 1) stat.bMenuOpen1 = 1;
        if (L >= 3) stat.bMenuOpen2 = 1;
    }

    // This runs for the completing flight only. On the first clear, a record PerfectCareer accepts
    // also opens planes 1 to 14.
    if (r.bCareerComplete != 0) {
        if (stat.bGameCleared == 0) {
            stat.bGameCleared = 1;
            if (PerfectCareer(stat))
                for (int k = 1; k <= 14; ++k) stat.bPlaneOpen[k] = 1;
        }
        for (int& f : stat.bLocationOpen) f = 1;
        for (int& f : stat.bBgmOpen) f = 1;
        for (int& f : stat.bTimeOpen) f = 1;
        stat.iFreeFlightMin = 60;
    }

    // The bounds check means that once the logbook reaches kLogCapacity, further career flights
    // add no line.
    if (careerFlight && stat.iLogCount >= 0 && stat.iLogCount < CGameStat::kLogCapacity) {
        SYSTEMTIME now{};
        CareerLocalDate(&now);
        CLogEntry& e = stat.Logbook[stat.iLogCount];
        e.iMonth = now.wMonth;
        e.iDay = now.wDay;
        e.iLessonNo = L;
        e.iScore = env.iScore;
        e.bPassed = r.bPassed;
        stat.iLogCount += 1;
    }

    // A lesson number from outside (a replay header) must not reach past the table.
    if (IsLessonIndex(L) != 0) {
        // The best score only rises, and only for flights that are not replays. For example, 85
        // over a best of 80 replaces it, while 75 leaves 80.
        CLessonRow& row = stat.LessonTable[L];
        // A replay repeats a recorded flight: it earns no best score of its own.
        if (!replay && static_cast<unsigned>(env.iScore) > static_cast<unsigned>(row.iBestScore))
            row.iBestScore = env.iScore;
        if (careerFlight) {
            row.bPassed = r.bPassed;
            if (r.bPassed == 0) row.iFailCount += 1;
        }
        if (r.bPassed != 0 && careerFlight) stat.iLastPassedLesson = L;
        // The tenth failure of a lesson resets its count to 0 and ends the game.
        if (row.iFailCount >= 10) {
            row.iFailCount = 0;
            r.bGameOver = 1;
        }
    }
    return r;
}
