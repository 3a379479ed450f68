// The numbered score checks and their chain. Each check grades one quantity of the flight
// against the bands of the aircraft class, has the instructor comment, deducts from its score
// entry and feeds its advice counter; the outermost bands fail the lesson.
#include <cmath>

#include "engine/util/debug.h"
#include "engine/util/vec.h"
#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "world/area.h"
#include "world/runway.h"

// Touchdown results of check 17. Phase 0 clears them, phase 20 fills them in, and phase 30 grades
// on the total.
int g_iLandSpeedPts = 0;
int g_iLandDistPts = 0;
int g_iLandAttitudePts = 0;
int g_iLandTotalPts = 0;
int g_bLandGearUp = 0;

namespace {

// A penalty of kFailure marks the failure band. Act then fails the advice and aborts the lesson
// instead of deducting points.
constexpr int kFailure = -1;
// Feet per metre. Check 12 uses it to bring the plane's height, read in metres, into the feet of
// g_fCheckAltitude.
constexpr double kMetresToFeet = 3.280839895013123;

// Check 03's frame counter, one for every object that runs the check.
int s_iSpoilerCounter = 0;

// Every class-dependent band in this file picks its jet column when m_iPlaneClass is 2. Any other
// value is graded as a light aircraft.
bool IsJet(const CScenario& s) { return s.m_iPlaneClass == 2; }

// What a grade does: a penalty (0 none, kFailure the failure band) and a voice (null: silent).
struct GradeAct {
    int penalty;
    const char* voice;
};

// Carries out a grade's act on score entry `entry` and advice `advice`. 0 after a failure (the
// failure voice spoken and the lesson aborted), else 1. `speak` false keeps a comment silent.
int Act(CScenario& s, int entry, int advice, const GradeAct& act, bool speak = true) {
    // A failure calls no Penalize. It marks the advice failed and always speaks its voice, even
    // when speak is false, because SetAborted ends the lesson.
    if (act.penalty == kFailure) {
        MarkAdviceFailed(advice);
        if (act.voice) s.PlayVoiceMW(act.voice);
        s.SetAborted();
        return 0;
    }
    // A zero penalty deducts nothing. A positive one is deducted from score entry `entry` and
    // counted against advice `advice`. The voice still plays unless speak is false.
    if (act.penalty > 0) Penalize(entry, advice, act.penalty);
    if (act.voice && speak) s.PlayVoiceMW(act.voice);
    return 1;
}

// One call of the family cycle of check n: phase 0 starts a measurement, phase 1 measures
// (after the voice has finished when waitVoice is set), phase 2 waits for the comment, then the
// phases count up to lastPhase, which starts over. measure() returns 1 when it graded, 0 when
// it failed the lesson, -1 when there was nothing to measure (the check stays in phase 1).
template <class Measure>
int FamilyCycle(CScenario& s, int n, int lastPhase, bool waitVoice, Measure measure) {
    // The phase is held in m_iCheckPhase, so it survives between frames. The cycle advances one
    // step per call.
    int& phase = s.m_iCheckPhase[n];
    if (phase == 0) {
        phase = 1;
        return 1;
    }
    if (phase == 1) {
        if (waitVoice && s.IsVoicePlaying()) return 1;
        const int r = measure();
        if (r == 0) return 0;
        if (r < 0) return 1;
        // The grade is copied only after a successful measurement. Lambdas that read
        // m_iLastCheckStat during measure() therefore see the previous measurement's grade, which
        // is how the "spoken only on entry" rules work.
        s.m_iLastCheckStat[n] = s.m_CheckStat[n];
        phase = 2;
        return 1;
    }
    if (phase == 2) {
        if (!s.IsVoicePlaying()) phase = 3;
        return 1;
    }
    // A phase outside the known range also restarts the cycle. With lastPhase 120, one cycle after
    // the voice ends is phases 3..119 (117 calls), then 120 resets to 0, then 0 goes to 1, so a
    // check re-measures about every 120 calls.
    if (phase >= lastPhase || phase < 0) {
        phase = 0;
        return 1;
    }
    ++phase;
    return 1;
}

// Last phase of the normal family cycle. Check 09 passes 90 instead.
constexpr int kFamilyLast = 120;

// Airspeed as the checks compare it (read as a double, compared as a float).
float Speed(CScenario& s) { return static_cast<float>(s.GetSpeed()); }

// A bank angle brought into the checks' range: an angle above 180 is taken from 360.
float BankDegrees(CScenario& s) {
    // For example, a reported bank of 350 becomes -10. Values up to 180 are kept as they are.
    float b = s.GetBank();
    if (b > 180.0f) b -= 360.0f;
    return b;
}

// Seven speed grades A..G: grade i (1..6) when s is within limit i (<= or <), else grade 7.
struct SpeedBands {
    // Six upper limits in ascending order, one row per class. Row 1 is used when IsJet holds.
    float limits[2][6];  // light aircraft, jets
    // Chosen per limit, so a check can grade a speed equal to a limit into the lower or the upper
    // band.
    bool strict[6];      // true: s < limit; false: s <= limit
    // The act for grades 1..7. Index grade-1 is used.
    GradeAct acts[7];
};

// The limits are tried in order and the first one that holds gives the grade. Example: check 07,
// light aircraft, speed 100 is not <= 90 but is <= 115, so grade 4, no penalty, silent. Speed 131
// passes every limit and gets grade 7.
int GradeSpeed(const SpeedBands& b, int jet, float s) {
    for (int i = 0; i < 6; ++i) {
        const float lim = b.limits[jet][i];
        if (b.strict[i] ? (s < lim) : (s <= lim)) return i + 1;
    }
    return 7;
}

// The family cycle of a seven-grade speed check. speakAlways(grade) false: the comment of that
// grade is up to onlyOnEntry (spoken only when the grade was different last time).
int SpeedCheck(CScenario& s, int n, int advice, const SpeedBands& bands, const char* name, int quietGrade,
               bool (*extraCondition)(CScenario&, float)) {
    // Grades outside quietGrade always follow their act. Grade quietGrade is spoken only when the
    // previous measurement had a different grade and extraCondition, if given, agrees. A
    // quietGrade of 0 never matches, since grades run 1..7.
    return FamilyCycle(s, n, kFamilyLast, true, [&]() {
        const float v = Speed(s);
        if (!std::isfinite(v)) return -1;
        const int grade = GradeSpeed(bands, IsJet(s) ? 1 : 0, v);
        s.m_CheckStat[n] = grade;
        DebugTrace("%s : speed = %f, grade = %d\n", name, static_cast<double>(v), grade);
        bool speak = true;
        if (grade == quietGrade) {
            speak = s.m_iLastCheckStat[n] != quietGrade;
            if (speak && extraCondition) speak = extraCondition(s, v);
        }
        // When the entry comment is skipped, m_iLastCheckStat still becomes quietGrade. A later
        // measurement in the same grade therefore stays silent even once extraCondition would
        // allow it.
        return Act(s, n, advice, bands.acts[grade - 1], speak);
    });
}

}  // namespace

// ---- the chain ----

int CScenario::ScoreCheckAll() {
    // Checks run in ascending number. A check is skipped when either the global enable or this
    // object's active flag is off. The first check that returns 0 stops the chain for this frame,
    // so the later checks are not run.
    for (int n = 1; n < kCheckCount; ++n) {
        if (!g_CheckEnable[n] || !m_bCheckActive[n]) continue;
        int r = 1;
        switch (n) {
        case 1: r = ScoreCheck01(); break;
        case 2: r = ScoreCheck02(); break;
        case 3: r = ScoreCheck03(); break;
        case 4: r = ScoreCheck04(); break;
        case 5: r = ScoreCheck05(); break;
        case 6: r = ScoreCheck06(); break;
        case 7: r = ScoreCheck07(); break;
        case 8: r = ScoreCheck08(); break;
        case 9: r = ScoreCheck09(); break;
        case 10: r = ScoreCheck10(); break;
        case 11: r = ScoreCheck11(); break;
        case 12: r = ScoreCheck12(); break;
        case 13: r = ScoreCheck13(); break;
        case 14: r = ScoreCheck14(); break;
        case 15: r = ScoreCheck15(); break;
        case 16: r = ScoreCheck16(); break;
        case 17: r = ScoreCheck17(); break;
        case 18: r = ScoreCheck18(); break;
        default: break;  // slot 19 holds no check
        }
        if (r == 0) {
            DebugTrace("CScenario::ScoreCheckAll : check %d failed\n", n);
            return 0;
        }
    }
    return 1;
}

// Check 01 always passes and grades nothing.
int CScenario::ScoreCheck01() { return 1; }

// ---- 02: taxi speed ----

int CScenario::ScoreCheck02() {
    // Check 02 waits for the voice and repeats on the 120-phase family cycle. A jet returns 1
    // without storing a grade.
    return FamilyCycle(*this, 2, kFamilyLast, true, [&]() {
        // Jets are not graded on the taxi speed.
        if (IsJet(*this)) return 1;
        const float v = Speed(*this);
        if (!std::isfinite(v)) return -1;
        // Indexed by grade-1. Grade 4 (10 to under 20 kt) deducts nothing and is silent at every
        // measurement. Both ends fail the lesson.
        static const GradeAct kActs[8] = {
            {kFailure, "TAX_SPD_A.wav"}, {2, "TAX_SPD_B.wav"}, {1, "TAX_SPD_C.wav"}, {0, nullptr},
            {1, "TAX_SPD_E.wav"},        {3, "TAX_SPD_F.wav"}, {5, "TAX_SPD_G.wav"}, {kFailure, "TAX_SPD_H.wav"},
        };
        int grade;
        // The thresholds go from the top down. Example: 27 kt falls in [26, 31), so grade 6,
        // deducting 3 from entry 2. 1 kt gives grade 1 and fails.
        if (v >= 36.0f) grade = 8;
        else if (v >= 31.0f) grade = 7;
        else if (v >= 26.0f) grade = 6;
        else if (v >= 20.0f) grade = 5;
        else if (v >= 10.0f) grade = 4;
        else if (v >= 5.0f) grade = 3;
        else if (v >= 2.0f) grade = 2;
        else grade = 1;
        m_CheckStat[2] = grade;
        DebugTrace("ScoreCheck02 : speed = %f, grade = %d\n", static_cast<double>(v), grade);
        return Act(*this, 2, 15, kActs[grade - 1]);
    });
}

// ---- 03: spoilers left extended ----

int CScenario::ScoreCheck03() {
    // Check 03 steps through its own phases. 0 resets the counter, 10 watches for spoilers above
    // 0.5, 20 waits 150 calls after the warning, 30 re-tests, and 31 is the end state that default
    // leaves alone.
    int& phase = m_iCheckPhase[3];
    const float spoiler = LessonHost().GetSpoiler();
    switch (phase) {
    case 0:
        s_iSpoilerCounter = 0;
        phase = 10;
        return 1;
    case 10:
        if (spoiler > 0.5f) {
            PlayVoiceMW("SPL.wav");
            s_iSpoilerCounter = 0;
            phase = 20;
        }
        return 1;
    case 20:
        // The counter is shared by all objects, so two objects in phase 20 at once would each
        // advance it.
        if (++s_iSpoilerCounter > 150) phase = 30;
        return 1;
    case 30:
        if (spoiler > 0.5f) {
            phase = 31;
            PlayVoiceMW("FL001_T321.wav");
            // The script's failure step sets the abort flag after its wait.
            return 0;
        }
        // Spoilers retracted within the wait: back to watching, so a later extension is warned
        // about again.
        phase = 10;
        return 1;
    default:
        return 1;
    }
}

// ---- 04: take-off speed at lift-off ----

int CScenario::ScoreCheck04() {
    // Check 04 grades once. Phase 0 waits for lift-off, phase 1 grades, phase 2 waits for the
    // comment, and phase 3 onward does nothing until the phase is reset.
    int& phase = m_iCheckPhase[4];
    switch (phase) {
    case 0: {
        const double vs = LessonHost().GetVerticalSpeedFpm();
        // A vertical speed above 0.1 fpm is taken as lift-off. Background music request 1 is set
        // only when no request is pending.
        if (vs > 0.1) {
            phase = 1;
            CLessonHost& host = LessonHost();
            if (host.GetBgmRequest() == 0) host.SetBgmRequest(1);
        }
        return 1;
    }
    case 1: {
        const float v = Speed(*this);
        // A non-finite speed keeps phase 1, so the grade is taken on a later frame.
        if (!std::isfinite(v)) return 1;
        const bool jet = IsJet(*this);
        // The error is taken against 155 kt for jets and 85 kt for light aircraft. Example: a
        // light aircraft at 97 kt has e = 12, which is over 10 and up to 15, so grade 7 and a
        // deduction of 2.
        const float e = v - (jet ? 155.0f : 85.0f);
        static const GradeAct kActs[9] = {
            {kFailure, "TO_SP_L1.wav"}, {6, "TO_SP_L2.wav"}, {4, "TO_SP_L3.wav"},
            {2, "TO_SP_L4.wav"},        {0, "TO_SP_01.wav"}, {1, "TO_SP_02.wav"},
            {2, "TO_SP_03.wav"},        {3, "TO_SP_04.wav"}, {kFailure, "TO_SP_05.wav"},
        };
        // Upper bounds of grades 6, 7 and 8 by class.
        const float up6 = jet ? 15.0f : 10.0f, up7 = jet ? 30.0f : 15.0f, up8 = jet ? 45.0f : 20.0f;
        // The slow side has the same bands for both classes. Only grades 6 to 8 on the fast side
        // widen for jets; for example, a jet at 170 kt gives e = 15, which is grade 6.
        int grade;
        if (e < -20.0f) grade = 1;
        else if (e < -15.0f) grade = 2;
        else if (e < -10.0f) grade = 3;
        else if (e < -5.0f) grade = 4;
        else if (e <= 5.0f) grade = 5;
        else if (e <= up6) grade = 6;
        else if (e <= up7) grade = 7;
        else if (e <= up8) grade = 8;
        else grade = 9;
        m_CheckStat[4] = grade;
        DebugTrace("ScoreCheck04 : speed = %f, error = %f, grade = %d\n", static_cast<double>(v),
                   static_cast<double>(e), grade);
        if (Act(*this, 4, 16, kActs[grade - 1]) == 0) return 0;
        // Set here because check 04 does not use FamilyCycle, which would otherwise copy it.
        m_iLastCheckStat[4] = grade;
        phase = 2;
        return 1;
    }
    case 2:
        if (!IsVoicePlaying()) phase = 3;
        return 1;
    default:
        return 1;
    }
}

// ---- 05 and 06: throttle ----

int CScenario::ScoreCheck05() {
    // The throttle is graded as a fraction, 0.8 and up being the target. Checks 05 and 06 share
    // advice counter 10 but deduct from their own entries.
    return FamilyCycle(*this, 5, kFamilyLast, true, [&]() {
        const float t = GetThrottle();
        if (!std::isfinite(t)) return -1;
        GradeAct act{0, nullptr};
        if (t >= 0.8f) act = {0, nullptr};
        else if (t >= 0.6f) act = {1, "EPW_TO_B.wav"};
        else if (t >= 0.4f) act = {2, "EPW_TO_C.wav"};
        else if (t >= 0.2f) act = {5, "EPW_TO_D.wav"};
        else act = {kFailure, "EPW_TO_E.wav"};
        DebugTrace("ScoreCheck05 : throttle = %f\n", static_cast<double>(t));
        return Act(*this, 5, 10, act);
    });
}

// Check 06 uses the same cycle as check 05 with narrower bands. Anything under 0.6 fails.
int CScenario::ScoreCheck06() {
    return FamilyCycle(*this, 6, kFamilyLast, true, [&]() {
        const float t = GetThrottle();
        if (!std::isfinite(t)) return -1;
        // The target band stays silent: the check keeps no grade to notice a return to it by.
        GradeAct act{0, nullptr};
        if (t >= 0.8f) act = {0, nullptr};
        else if (t >= 0.7f) act = {2, "EPW_CLM_B.wav"};
        else if (t >= 0.6f) act = {6, "EPW_CLM_C.wav"};
        else act = {kFailure, "EPW_CLM_D.wav"};
        DebugTrace("ScoreCheck06 : throttle = %f\n", static_cast<double>(t));
        return Act(*this, 6, 10, act);
    });
}

// ---- 07 and 08: climb speed ----

int CScenario::ScoreCheck07() {
    // All limits are inclusive. Example: a jet at 150 kt is not <= 145 but is <= 160, so grade 3,
    // deducting 2. Grade 5 deducts nothing but still speaks.
    static const SpeedBands kBands = {
        {{65, 75, 90, 115, 120, 130}, {140, 145, 160, 200, 210, 230}},
        {false, false, false, false, false, false},
        {{kFailure, "CLM_FLP1_A.wav"},
         {4, "CLM_FLP1_B.wav"},
         {2, "CLM_FLP1_C.wav"},
         {0, nullptr},
         {0, "CLM_FLP1_E.wav"},
         {1, "CLM_FLP1_F.wav"},
         {2, "CLM_FLP1_G.wav"}},
    };
    // quietGrade 0 matches no grade, so every measurement speaks its grade's voice. Grade 4 has
    // none.
    return SpeedCheck(*this, 7, 17, kBands, "ScoreCheck07", 0, nullptr);
}

int CScenario::ScoreCheck08() {
    // Grade 7 here fails the lesson, with the same voice that check 03 uses for its failure.
    static const SpeedBands kBands = {
        {{65, 75, 90, 115, 120, 140}, {150, 165, 180, 215, 230, 240}},
        {false, false, false, false, false, false},
        {{kFailure, "CLM_FLP0_A.wav"},
         {4, "CLM_FLP0_B.wav"},
         {2, "CLM_FLP0_C.wav"},
         {0, nullptr},
         {0, "CLM_FLP0_E.wav"},
         {1, "CLM_FLP0_F.wav"},
         {kFailure, "FL001_T321.wav"}},
    };
    return SpeedCheck(*this, 8, 17, kBands, "ScoreCheck08", 0, nullptr);
}

// ---- 09: bank in level flight ----

int CScenario::ScoreCheck09() {
    // With waitVoice false, the bank is measured even while a comment is still playing. The
    // shorter lastPhase of 90 brings the measurements closer together.
    return FamilyCycle(*this, 9, 90, false, [&]() {
        const float b = BankDegrees(*this);
        if (!std::isfinite(b)) return -1;
        static const GradeAct kActs[5] = {
            {0, nullptr}, {2, "BK_LVL_B.wav"}, {4, "BK_LVL_C.wav"}, {6, "BK_LVL_D.wav"}, {kFailure, "BK_LVL_E.wav"},
        };
        // Left and right bank are graded alike. Example: a reported bank of 350 becomes -10, and
        // |-10| = 10, so grade 2 with a deduction of 2.
        const float a = std::fabs(b);
        int grade;
        if (a <= 7.0f) grade = 1;
        else if (a <= 12.0f) grade = 2;
        else if (a <= 16.0f) grade = 3;
        else if (a <= 20.0f) grade = 4;
        else grade = 5;
        m_CheckStat[9] = grade;
        DebugTrace("ScoreCheck09 : bank = %f, grade = %d\n", static_cast<double>(b), grade);
        return Act(*this, 9, 18, kActs[grade - 1]);
    });
}

// ---- 10 and 11: bank in a 20-degree turn ----

namespace {

// The grade of a turn to the right at b degrees; the left turn is graded on -b.
int GradeTurnBank(float b) {
    // The target is 10..30 degrees, with bands widening on both sides. Example: 33 is over 30 and
    // within 35, so grade 2.
    if (b >= 10.0f && b <= 30.0f) return 1;
    if ((b >= 6.0f && b < 10.0f) || (b > 30.0f && b <= 35.0f)) return 2;
    if ((b >= 3.0f && b < 6.0f) || (b > 35.0f && b <= 40.0f)) return 3;
    // Any negative bank (turning the wrong way) or any bank above 45 falls through to grade 5, the
    // failure.
    if ((b >= 0.0f && b < 3.0f) || (b > 40.0f && b <= 45.0f)) return 4;
    return 5;
}

int TurnBankCheck(CScenario& s, int n, bool left) {
    return FamilyCycle(s, n, kFamilyLast, true, [&]() {
        const float b = BankDegrees(s);
        if (!std::isfinite(b)) return -1;
        static const GradeAct kActs[5] = {
            {0, nullptr}, {2, "BK_20_B.wav"}, {4, "BK_20_C.wav"}, {6, "BK_20_D.wav"}, {kFailure, "BK_20_E.wav"},
        };
        // Negating the bank lets a left turn at -25 be graded as 25, which is grade 1.
        const int grade = GradeTurnBank(left ? -b : b);
        s.m_CheckStat[n] = grade;
        DebugTrace("ScoreCheck%02d : bank = %f, grade = %d\n", n, static_cast<double>(b), grade);
        return Act(s, n, 19, kActs[grade - 1]);
    });
}

}  // namespace

int CScenario::ScoreCheck10() { return TurnBankCheck(*this, 10, false); }
int CScenario::ScoreCheck11() { return TurnBankCheck(*this, 11, true); }

// ---- 12: altitude hold ----

int CScenario::ScoreCheck12() {
    return FamilyCycle(*this, 12, kFamilyLast, true, [&]() {
        float x, y, z;
        GetPlanePos(&x, &y, &z);
        // Example: y = 1000 m is 3280.8 ft. Against a target of 3000 ft the deviation is 280.8, so
        // grade 2.
        const double d = std::fabs(y * kMetresToFeet - g_fCheckAltitude);
        if (!std::isfinite(d)) return -1;
        // Rows are light aircraft and jets, columns grades 1..5. The penalties below do not depend
        // on the class.
        static const char* const kVoices[2][5] = {
            {"LVL_A_A.wav", "LVL_A_B.wav", "LVL_A_C.wav", "LVL_A_D.wav", "LVL_A_E.wav"},
            {"LVL_B_A.wav", "LVL_B_B.wav", "LVL_B_C.wav", "LVL_B_D.wav", "LVL_B_E.wav"},
        };
        static const int kPenalty[5] = {0, 2, 4, 6, kFailure};
        int grade;
        if (d <= 200.0) grade = 1;
        else if (d <= 300.0) grade = 2;
        else if (d <= 400.0) grade = 3;
        else if (d <= 500.0) grade = 4;
        else grade = 5;
        m_CheckStat[12] = grade;
        DebugTrace("ScoreCheck12 : deviation = %f ft, target = %f ft, grade = %d\n", d,
                   static_cast<double>(g_fCheckAltitude), grade);
        // The in-band comment is spoken only on returning to grade 1. Every other grade speaks at
        // each measurement.
        const bool speak = grade != 1 || m_iLastCheckStat[12] != 1;
        return Act(*this, 12, 20, {kPenalty[grade - 1], kVoices[IsJet(*this) ? 1 : 0][grade - 1]}, speak);
    });
}

// ---- 13: alignment with the runway course ----

int CScenario::ScoreCheck13() {
    // The angle and vertical speed are read on every call but used only when the family cycle
    // reaches phase 1.
    float x, y, z;
    GetPlanePos(&x, &y, &z);
    const CVec3 pos(x, y, z);
    const int runway = FindNearestIlsRunway(&pos);
    // No runway in coverage: the angle is off every band but the failing one.
    const float a = runway < 0 ? 180.0f : GetCourseAngle(runway, &pos);
    const double vs = LessonHost().GetVerticalSpeedFpm();
    return FamilyCycle(*this, 13, kFamilyLast, true, [&]() {
        if (!std::isfinite(a) || !std::isfinite(vs)) return -1;
        // Descending faster than 200 fpm silences the penalty-free grades 1, 2, 3, 7 and 8. Grades
        // that deduct or fail still speak.
        const bool fastDescent = vs < -200.0;
        int grade = m_CheckStat[13];  // between 0.5 and 1 degrees the last grade stands
        // The centre band is asymmetric (-1 to 0.5). Positive angles give grades 2–6 and negative
        // angles grades 7–11. Example: a = -4 is over -5 but at most -3, so grade 8, no deduction.
        if (a >= -1.0f && a <= 0.5f) grade = 1;
        else if (a >= 10.0f) grade = 6;
        else if (a >= 8.0f) grade = 5;
        else if (a >= 5.0f) grade = 4;
        else if (a >= 3.0f) grade = 3;
        else if (a >= 1.0f) grade = 2;
        else if (a <= -10.0f) grade = 11;
        else if (a <= -8.0f) grade = 10;
        else if (a <= -5.0f) grade = 9;
        else if (a <= -3.0f) grade = 8;
        else if (a < -1.0f) grade = 7;
        m_CheckStat[13] = grade;
        DebugTrace("ScoreCheck13 : runway = %d, angle = %f, vs = %f, grade = %d\n", runway, static_cast<double>(a),
                   vs, grade);
        switch (grade) {
        // Grade 1 also speaks only on entry, judged by m_iLastCheckStat.
        case 1: return Act(*this, 13, 21, {0, "RWY_POS_L1.wav"}, m_iLastCheckStat[13] != 1 && !fastDescent);
        case 2: return Act(*this, 13, 21, {0, "RWY_POS_L2.wav"}, !fastDescent);
        case 3: return Act(*this, 13, 21, {0, "RWY_POS_L3.wav"}, !fastDescent);
        case 4: return Act(*this, 13, 21, {1, "RWY_POS_L4.wav"});
        case 5: return Act(*this, 13, 21, {2, "RWY_POS_L5.wav"});
        case 6: return Act(*this, 13, 21, {kFailure, "RWY_POS_L6.wav"});
        case 7: return Act(*this, 13, 21, {0, "RWY_POS_R2.wav"}, !fastDescent);
        case 8: return Act(*this, 13, 21, {0, "RWY_POS_R3.wav"}, !fastDescent);
        case 9: return Act(*this, 13, 21, {1, "RWY_POS_R4.wav"});
        case 10: return Act(*this, 13, 21, {2, "RWY_POS_R5.wav"});
        case 11: return Act(*this, 13, 21, {kFailure, "RWY_POS_R6.wav"});
        default: return 1;  // first measurement in the gap: nothing to repeat
        }
    });
}

// ---- 14, 15 and 18: approach speeds and the 120-kt hold ----

int CScenario::ScoreCheck14() {
    // The three upper limits are strict. Example: a light aircraft at exactly 160 kt is not under
    // 160 but is under 180, so grade 5, which deducts nothing.
    static const SpeedBands kBands = {
        {{80, 100, 120, 160, 180, 200}, {130, 140, 150, 160, 165, 170}},
        {false, false, false, true, true, true},
        {{kFailure, "SPD140_A.wav"},
         {4, "SPD140_B.wav"},
         {2, "SPD140_C.wav"},
         {0, "SPD140_D.wav"},
         {0, "SPD140_E.wav"},
         {1, "SPD140_F.wav"},
         {2, "SPD140_G.wav"}},
    };
    // Grade 4 speaks only on entering it. The other grades speak at each measurement.
    return SpeedCheck(*this, 14, 22, kBands, "ScoreCheck14", 4, nullptr);
}

namespace {

// The target-band comment of the flaps-3 approach speeds: not climbing, and inside the inner
// window of the class.
bool ApproachCommentWindow(CScenario& s, float v) {
    // A positive vertical speed means climbing, and then no comment is given. Each window lies
    // inside its class's grade-4 band of check 15 (jets 120–155, light aircraft 60–85).
    if (LessonHost().GetVerticalSpeedFpm() > 0.0) return false;
    if (IsJet(s)) return v >= 130.0f && v < 150.0f;
    return v >= 70.0f && v < 85.0f;
}

}  // namespace

int CScenario::ScoreCheck15() {
    static const SpeedBands kBands = {
        {{40, 50, 60, 85, 110, 125}, {90, 100, 120, 155, 170, 180}},
        {false, false, false, true, true, true},
        {{kFailure, "APP_FLP3_A.wav"},
         {4, "APP_FLP3_B.wav"},
         {2, "APP_FLP3_C.wav"},
         {0, "APP_FLP3_D.wav"},
         {0, "APP_FLP3_E.wav"},
         {1, "APP_FLP3_F.wav"},
         {2, "APP_FLP3_G.wav"}},
    };
    // The grade-4 comment of check 15 needs both entry into grade 4 and the approach window at
    // that moment.
    return SpeedCheck(*this, 15, 22, kBands, "ScoreCheck15", 4, ApproachCommentWindow);
}

int CScenario::ScoreCheck18() {
    // All limits are inclusive. Example: a light aircraft at 125 kt is over 110 and at most 130,
    // so grade 4.
    static const SpeedBands kBands = {
        {{90, 100, 110, 130, 140, 150}, {110, 120, 130, 150, 160, 170}},
        {false, false, false, false, false, false},
        {{kFailure, "SPD120_A.wav"},
         {4, "SPD120_B.wav"},
         {2, "SPD120_C.wav"},
         {0, "SPD120_D.wav"},
         {0, "SPD120_E.wav"},
         {1, "SPD120_F.wav"},
         {2, "SPD120_G.wav"}},
    };
    return SpeedCheck(*this, 18, 25, kBands, "ScoreCheck18", 4, nullptr);
}

// ---- 16: glide path ----

int CScenario::ScoreCheck16() {
    float x, y, z;
    GetPlanePos(&x, &y, &z);
    const CVec3 pos(x, y, z);
    const int runway = FindApproachRunway(&pos);
    // With no approach runway the error is 180, which grades as 1 and fails the lesson.
    const float e = runway < 0 ? 180.0f : GetGlidePathError(runway, &pos);
    return FamilyCycle(*this, 16, kFamilyLast, true, [&]() {
        if (!std::isfinite(e)) return -1;
        // Grade 0 covers errors between -0.5 and 0 and on-path errors off the course line. Such a
        // measurement is not graded.
        int grade = 0;
        if (e >= 0.0f && e <= 0.5f) {
            // On the path, and on the course line of a runway in coverage.
            const int ils = FindNearestIlsRunway(&pos);
            if (ils >= 0) {
                const float course = GetCourseAngle(ils, &pos);
                // The on-path grade needs the plane within half a degree of a covered runway's
                // course. Otherwise the grade stays 0.
                if (course >= -0.5f && course <= 0.5f) grade = 4;
            }
        } else if (e >= -1.0f && e <= -0.5f) {
            grade = 5;
        } else if (e >= -1.5f && e < -1.0f) {
            grade = 6;
        } else if (e < -1.5f) {
            grade = 7;
        } else if (e > 0.5f && e <= 1.0f) {
            grade = 3;
        } else if (e > 1.0f && e <= 1.5f) {
            grade = 2;
        } else if (e > 1.5f) {
            grade = 1;
        }
        DebugTrace("ScoreCheck16 : runway = %d, error = %f, grade = %d\n", runway, static_cast<double>(e), grade);
        if (grade == 0) return 1;  // not stored: the last grade stays
        // The previous m_CheckStat is kept for the entry test of grade 4. This check does not read
        // m_iLastCheckStat.
        const int stored = m_CheckStat[16];
        m_CheckStat[16] = grade;
        // Example: e = -1.2 is at least -1.5 and under -1, so grade 6, deducting 4. Negative
        // errors use grades 5–7 and positive ones grades 1–3.
        switch (grade) {
        case 4: {
            const float v = Speed(*this);
            const bool speak = stored != 4 && std::isfinite(v) && ApproachCommentWindow(*this, v);
            return Act(*this, 16, 23, {0, "PTH_NUT.wav"}, speak);
        }
        case 5: return Act(*this, 16, 23, {2, "PTH_L_A.wav"});
        case 6: return Act(*this, 16, 23, {4, "PTH_L_B.wav"});
        case 7: return Act(*this, 16, 23, {kFailure, "PTH_L_C.wav"});
        case 3: return Act(*this, 16, 23, {1, "PTH_H_C.wav"});
        case 2: return Act(*this, 16, 23, {2, "PTH_H_B.wav"});
        // The default case is grade 1 (an error above 1.5), which fails the lesson.
        default: return Act(*this, 16, 23, {kFailure, "PTH_H_A.wav"});
        }
    });
}

// ---- 17: touchdown ----

namespace {

// Points rise on both sides of a target band: 120–145 kt for jets, 55–80 kt for light aircraft.
// Example: a jet at 150 kt scores 1, one at 100 kt scores 6.
int LandingSpeedPoints(bool jet, float s) {
    if (jet) {
        if (s <= 110.0f) return 6;
        if (s <= 115.0f) return 4;
        if (s <= 120.0f) return 2;
        if (s <= 145.0f) return 0;
        if (s <= 155.0f) return 1;
        if (s <= 160.0f) return 2;
        return 5;
    }
    if (s <= 45.0f) return 5;
    if (s <= 50.0f) return 3;
    if (s <= 55.0f) return 1;
    if (s <= 80.0f) return 0;
    if (s <= 90.0f) return 1;
    if (s <= 95.0f) return 2;
    return 5;
}

// t is the distance along the runway plus 1180. Points are 0 for t from -75 to 200. Example: along
// = -1500 gives t = -320, which scores 18.
int TouchdownDistancePoints(float t) {
    if (t <= -250.0f) return 18;
    if (t <= -200.0f) return 12;
    if (t <= -150.0f) return 8;
    if (t <= -75.0f) return 4;
    if (t <= 200.0f) return 0;
    if (t <= 300.0f) return 1;
    if (t <= 500.0f) return 2;
    return 4;
}

// The attitude at touchdown: the worst condition that holds counts.
int AttitudePoints(float p, float b) {
    int points = 0;
    auto worst = [&points](int v) {
        if (v > points) points = v;
    };
    if (p < -5.0f || p > 25.0f || b < -8.0f || b > 8.0f) worst(100);
    if (p < -2.0f || p > 20.0f || b < -5.0f || b > 5.0f) worst(10);
    if (p < -1.0f) worst(8);
    if (b < -8.0f || b > 8.0f) worst(10);
    if (b < -5.0f || b > 5.0f) worst(8);
    return points;
}

}  // namespace

int CScenario::ScoreCheck17() {
    // Check 17 is a one-shot sequence. Phase 0 clears the results, 1 waits for touchdown, 2..19
    // wait 18 calls, 20 measures, 21..29 wait 9 calls, 30 grades, and 31 and 99 are end states.
    int& phase = m_iCheckPhase[17];
    CLessonHost& host = LessonHost();
    if (phase == 0) {
        g_iLandSpeedPts = g_iLandDistPts = g_iLandAttitudePts = g_iLandTotalPts = 0;
        g_bLandGearUp = 0;
        phase = 1;
        return 1;
    }
    if (phase == 1) {
        // The sequence moves on when the host has no flight model or reports air state 2.
        if (!host.HasFlightModel() || host.GetAirState() == 2) phase = 2;
        return 1;
    }
    if (phase >= 2 && phase <= 19) {
        ++phase;
        return 1;
    }
    if (phase == 20) {
        const float v = Speed(*this);
        // Multiplying by 180 and by 1/π turns the host's radians into degrees. Only the bank is
        // folded into ±180.
        const float pitch = static_cast<float>(host.GetPitchRad() * 180.0 * 0.3183098861837907);
        float bank = static_cast<float>(host.GetBankRad() * 180.0 * 0.3183098861837907);
        if (bank > 180.0f) bank -= 360.0f;
        float x, y, z;
        GetPlanePos(&x, &y, &z);
        const CVec3 pos(x, y, z);
        const float along = GetDistanceAlongRunway(&pos);
        // A non-finite reading keeps phase 20, so the touchdown is measured on a later call.
        if (!std::isfinite(v) || !std::isfinite(pitch) || !std::isfinite(bank) || !std::isfinite(along)) return 1;
        g_iLandSpeedPts = LandingSpeedPoints(IsJet(*this), v);
        // Gear below 0.9, or a touchdown outside the area, scores 100 distance points. A total of
        // 100 or more ends in LAND_MISS.
        if (GetGearPos() < 0.9f) {
            g_iLandDistPts = 100;
            g_bLandGearUp = 1;
        } else if (!IsInArea("SHC00003", pos)) {
            g_iLandDistPts = 100;
        } else {
            g_iLandDistPts = TouchdownDistancePoints(along + 1180.0f);
        }
        g_iLandAttitudePts = AttitudePoints(pitch, bank);
        // Example: speed 0 + distance 1 + attitude 8 gives 9, so phase 30 picks LD_C with a
        // deduction of 2.
        g_iLandTotalPts = g_iLandSpeedPts + g_iLandDistPts + g_iLandAttitudePts;
        m_CheckStat[17] = g_iLandTotalPts;
        DebugTrace("ScoreCheck17 : speed = %f (%d), distance = %f (%d), pitch = %f, bank = %f (%d), total = %d\n",
                   static_cast<double>(v), g_iLandSpeedPts, static_cast<double>(along + 1180.0f), g_iLandDistPts,
                   static_cast<double>(pitch), static_cast<double>(bank), g_iLandAttitudePts, g_iLandTotalPts);
        phase = 21;
        return 1;
    }
    if (phase >= 21 && phase <= 29) {
        ++phase;
        return 1;
    }
    if (phase == 30) {
        const int t = g_iLandTotalPts;
        GradeAct act;
        // Totals from 26 to 99 fail with LD_G. From 100 up they fail with LAND_MISS.
        if (t <= 0) act = {0, "LD_A.wav"};
        else if (t <= 5) act = {0, "LD_B.wav"};
        else if (t <= 10) act = {2, "LD_C.wav"};
        else if (t <= 15) act = {4, "LD_D.wav"};
        else if (t <= 20) act = {6, "LD_E.wav"};
        else if (t <= 25) act = {8, "LD_F.wav"};
        else if (t < 100) act = {kFailure, "LD_G.wav"};
        else act = {kFailure, "LAND_MISS.wav"};
        if (act.penalty == kFailure) {
            // Only a missed landing with the gear up cuts all four engines before the failure
            // voice.
            if (t >= 100 && g_bLandGearUp)
                for (int engine = 1; engine <= 4; ++engine) host.SetEngineCut(engine, 1);
            Act(*this, 17, 24, act);
            // Phase 99 matches no branch, so later calls return 1 without acting.
            phase = 99;
            return 0;
        }
        Act(*this, 17, 24, act);
        phase = 31;
        return 1;
    }
    return 1;
}
