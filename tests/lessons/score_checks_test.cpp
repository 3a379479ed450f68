// The score checks 02 to 18 driven by tables of aircraft states: for each row the grade, the
// penalty on the score entry, the voice, the advice counter and whether the lesson is aborted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "state/game_env.h"
#include "tests/support/lesson_harness.h"

using lessontest::AircraftState;
using lessontest::CTableHost;
using lessontest::MeasureOnce;
using lessontest::Measurement;

namespace {

// The advice counter each check feeds.
int AdviceOf(int n) {
    // Checks that share a counter feed the same index: 5 and 6 both feed 10, 7 and 8 feed 17, 10
    // and 11 feed 19, and 14 and 15 feed 22. Check 3 and any other number fall through to -1, and
    // ExpectRow never indexes with that value because no row table uses check 3.
    switch (n) {
    case 2: return 15;
    case 4: return 16;
    case 5: case 6: return 10;
    case 7: case 8: return 17;
    case 9: return 18;
    case 10: case 11: return 19;
    case 12: return 20;
    case 13: return 21;
    case 14: case 15: return 22;
    case 16: return 23;
    case 17: return 24;
    case 18: return 25;
    default: return -1;
    }
}

// Selects the one AircraftState field a table row or a sequence step overwrites. Every other field
// keeps the value the harness gave it.
enum class Quantity { Speed, Throttle, Bank, AltitudeFt };

// One table entry is one measurement from a fresh host. The columns are check, plane class,
// quantity, value, expected grade, expected penalty and expected voice, and vs may be added as an
// optional eighth.
struct Row {
    int check;
    int planeClass;
    Quantity what;
    double value;
    int grade;          // expected m_CheckStat (0 for the checks that keep none)
    int penalty;        // expected deduction; -1 the failure band
    const char* voice;  // expected voice, "" none
    double vs = -300.0; // vertical speed for the row (descending unless said)
};

// Builds the SCOPED_TRACE label, so a failing expectation names its row. std::to_string prints six
// decimals, so 35.9 shows as "35.900000".
std::string Describe(const Row& r) {
    return "check " + std::to_string(r.check) + " class " + std::to_string(r.planeClass) + " value " +
           std::to_string(r.value);
}

// Throttle and altitude are stored as float. AltitudeFt divides by the feet per metre, so 2000 ft
// is stored in y as about 609.6.
void Apply(AircraftState& st, Quantity what, double value) {
    switch (what) {
    case Quantity::Speed: st.speed = value; break;
    case Quantity::Throttle: st.throttle = static_cast<float>(value); break;
    case Quantity::Bank: st.bank = value; break;
    case Quantity::AltitudeFt: st.y = static_cast<float>(value / 3.280839895013123); break;
    }
}

// Each row gets a new CTableHost and CScenario, and expects exactly one measurement. The score and
// advice expectations read as deltas from zero.
void ExpectRow(const Row& r) {
    SCOPED_TRACE(Describe(r));
    CTableHost host;
    CScenario s;
    s.m_iPlaneClass = r.planeClass;
    host.state.vs = r.vs;
    Apply(host.state, r.what, r.value);
    // Check 4 waits for lift-off before it measures, so a climbing vs of 500 replaces the row's
    // descending default.
    if (r.check == 4) host.state.vs = 500.0;  // lifted off
    const Measurement m = MeasureOnce(host, s, r.check);
    const int advice = AdviceOf(r.check);
    // In a failure band the check returns 0 and raises the abort flag. It sets the advice counter
    // to 255 and leaves the score entry at 0, so a failure deducts nothing itself.
    if (r.penalty < 0) {
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
        EXPECT_EQ(g_AdviceCount[advice], 255);
        EXPECT_EQ(g_CheckScore[r.check], 0);
    } else {
        // A passing measurement deducts the penalty from the score entry and adds the same amount
        // to the advice counter. A penalty of 0 leaves both at 0.
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
        EXPECT_EQ(g_CheckScore[r.check], -r.penalty);
        EXPECT_EQ(g_AdviceCount[advice], r.penalty);
    }
    // Grade and voice are compared in both branches, because failure bands also carry a grade and
    // a voice.
    EXPECT_EQ(m.grade, r.grade);
    EXPECT_EQ(m.voice, std::string(r.voice));
}

// Short aliases keep each table row on one line.
const Quantity S = Quantity::Speed;
const Quantity T = Quantity::Throttle;
const Quantity B = Quantity::Bank;
const Quantity A = Quantity::AltitudeFt;

}  // namespace

// Adjacent rows pin each band edge for class 0. From 36 and up is a failure, 31 to 35.9 costs 5,
// 26 to 30.9 costs 3, 20 to 25.9 costs 1, 10 to 19.9 is free and silent, 5 to 9.9 costs 1, 2 to
// 4.9 costs 2, and below 2 is a failure. Class 1 at 31 grades like class 0, and class 2 always
// gets grade 0 with no penalty.
TEST(ScoreCheckBands, TaxiSpeed02) {
    const Row rows[] = {
        {2, 0, S, 36.0, 8, -1, "TAX_SPD_H.wav"}, {2, 0, S, 35.9, 7, 5, "TAX_SPD_G.wav"},
        {2, 1, S, 31.0, 7, 5, "TAX_SPD_G.wav"},  {2, 0, S, 30.9, 6, 3, "TAX_SPD_F.wav"},
        {2, 0, S, 26.0, 6, 3, "TAX_SPD_F.wav"},  {2, 0, S, 25.9, 5, 1, "TAX_SPD_E.wav"},
        {2, 0, S, 20.0, 5, 1, "TAX_SPD_E.wav"},  {2, 0, S, 19.9, 4, 0, ""},
        {2, 0, S, 10.0, 4, 0, ""},               {2, 0, S, 9.9, 3, 1, "TAX_SPD_C.wav"},
        {2, 0, S, 5.0, 3, 1, "TAX_SPD_C.wav"},   {2, 0, S, 4.9, 2, 2, "TAX_SPD_B.wav"},
        {2, 0, S, 2.0, 2, 2, "TAX_SPD_B.wav"},   {2, 0, S, 1.9, 1, -1, "TAX_SPD_A.wav"},
        // Jets are not graded on the taxi speed at all.
        {2, 2, S, 50.0, 0, 0, ""},               {2, 2, S, 0.0, 0, 0, ""},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// Grade rises with speed from 1 to 9, and both ends fail: 64.9 and 105.5 for classes 0 and 1,
// 134.9 and 200.5 for class 2. Class 2 puts 165 and 170 in the same 1-point grade 6.
TEST(ScoreCheckBands, LiftOffSpeed04) {
    const Row rows[] = {
        {4, 0, S, 64.9, 1, -1, "TO_SP_L1.wav"}, {4, 0, S, 65.0, 2, 6, "TO_SP_L2.wav"},
        {4, 0, S, 70.0, 3, 4, "TO_SP_L3.wav"},  {4, 0, S, 75.0, 4, 2, "TO_SP_L4.wav"},
        {4, 0, S, 80.0, 5, 0, "TO_SP_01.wav"},  {4, 1, S, 90.0, 5, 0, "TO_SP_01.wav"},
        {4, 0, S, 95.0, 6, 1, "TO_SP_02.wav"},  {4, 0, S, 100.0, 7, 2, "TO_SP_03.wav"},
        {4, 0, S, 105.0, 8, 3, "TO_SP_04.wav"}, {4, 0, S, 105.5, 9, -1, "TO_SP_05.wav"},
        {4, 2, S, 134.9, 1, -1, "TO_SP_L1.wav"}, {4, 2, S, 145.0, 4, 2, "TO_SP_L4.wav"},
        {4, 2, S, 165.0, 6, 1, "TO_SP_02.wav"}, {4, 2, S, 170.0, 6, 1, "TO_SP_02.wav"},
        {4, 2, S, 185.0, 7, 2, "TO_SP_03.wav"}, {4, 2, S, 200.0, 8, 3, "TO_SP_04.wav"},
        {4, 2, S, 200.5, 9, -1, "TO_SP_05.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

TEST(ScoreCheckBands, Throttle05And06) {
    const Row rows[] = {
        {5, 0, T, 0.8, 0, 0, ""},               {5, 0, T, 0.79, 0, 1, "EPW_TO_B.wav"},
        {5, 0, T, 0.6, 0, 1, "EPW_TO_B.wav"},   {5, 0, T, 0.59, 0, 2, "EPW_TO_C.wav"},
        {5, 0, T, 0.4, 0, 2, "EPW_TO_C.wav"},   {5, 0, T, 0.39, 0, 5, "EPW_TO_D.wav"},
        {5, 2, T, 0.2, 0, 5, "EPW_TO_D.wav"},   {5, 0, T, 0.19, 0, -1, "EPW_TO_E.wav"},
        {6, 0, T, 1.0, 0, 0, ""},               {6, 0, T, 0.8, 0, 0, ""},
        {6, 0, T, 0.75, 0, 2, "EPW_CLM_B.wav"}, {6, 0, T, 0.7, 0, 2, "EPW_CLM_B.wav"},
        {6, 2, T, 0.65, 0, 6, "EPW_CLM_C.wav"}, {6, 0, T, 0.6, 0, 6, "EPW_CLM_C.wav"},
        {6, 0, T, 0.59, 0, -1, "EPW_CLM_D.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// On check 7 the fastest band (grade 7) costs 2 points. On check 8 the same grade is a failure
// spoken with FL001_T321.wav. Grades 4 and 5 cost nothing, but only grade 5 speaks.
TEST(ScoreCheckBands, ClimbSpeed07And08) {
    const Row rows[] = {
        {7, 0, S, 65.0, 1, -1, "CLM_FLP1_A.wav"},  {7, 0, S, 70.0, 2, 4, "CLM_FLP1_B.wav"},
        {7, 0, S, 75.0, 2, 4, "CLM_FLP1_B.wav"},   {7, 0, S, 90.0, 3, 2, "CLM_FLP1_C.wav"},
        {7, 0, S, 100.0, 4, 0, ""},                {7, 0, S, 120.0, 5, 0, "CLM_FLP1_E.wav"},
        {7, 1, S, 125.0, 6, 1, "CLM_FLP1_F.wav"},  {7, 0, S, 130.5, 7, 2, "CLM_FLP1_G.wav"},
        {7, 2, S, 140.0, 1, -1, "CLM_FLP1_A.wav"}, {7, 2, S, 145.0, 2, 4, "CLM_FLP1_B.wav"},
        {7, 2, S, 150.0, 3, 2, "CLM_FLP1_C.wav"},  {7, 2, S, 200.0, 4, 0, ""},
        {7, 2, S, 210.0, 5, 0, "CLM_FLP1_E.wav"},  {7, 2, S, 220.0, 6, 1, "CLM_FLP1_F.wav"},
        {7, 2, S, 231.0, 7, 2, "CLM_FLP1_G.wav"},
        {8, 0, S, 65.0, 1, -1, "CLM_FLP0_A.wav"},  {8, 0, S, 75.0, 2, 4, "CLM_FLP0_B.wav"},
        {8, 0, S, 90.0, 3, 2, "CLM_FLP0_C.wav"},   {8, 0, S, 115.0, 4, 0, ""},
        {8, 0, S, 120.0, 5, 0, "CLM_FLP0_E.wav"},  {8, 0, S, 140.0, 6, 1, "CLM_FLP0_F.wav"},
        {8, 0, S, 140.5, 7, -1, "FL001_T321.wav"}, {8, 2, S, 150.0, 1, -1, "CLM_FLP0_A.wav"},
        {8, 2, S, 165.0, 2, 4, "CLM_FLP0_B.wav"},  {8, 2, S, 180.0, 3, 2, "CLM_FLP0_C.wav"},
        {8, 2, S, 215.0, 4, 0, ""},                {8, 2, S, 230.0, 5, 0, "CLM_FLP0_E.wav"},
        {8, 2, S, 240.0, 6, 1, "CLM_FLP0_F.wav"},  {8, 2, S, 241.0, 7, -1, "FL001_T321.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// The bank is judged by its distance from level: 7 and -7 grade alike. 350 grades with 12, as ten
// degrees off level. Grade 1 is free and silent, and 20.5 or -25 fail.
TEST(ScoreCheckBands, LevelBank09) {
    const Row rows[] = {
        {9, 0, B, 7.0, 1, 0, ""},              {9, 0, B, -7.0, 1, 0, ""},
        {9, 0, B, 350.0, 2, 2, "BK_LVL_B.wav"}, {9, 0, B, 12.0, 2, 2, "BK_LVL_B.wav"},
        {9, 2, B, 16.0, 3, 4, "BK_LVL_C.wav"},  {9, 0, B, -16.0, 3, 4, "BK_LVL_C.wav"},
        {9, 0, B, 20.0, 4, 6, "BK_LVL_D.wav"},  {9, 0, B, 20.5, 5, -1, "BK_LVL_E.wav"},
        {9, 0, B, -25.0, 5, -1, "BK_LVL_E.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// Check 11 mirrors check 10 for negative bank. A bank on the other side fails: -1 on check 10, +1
// on check 11. 380 and 340 wrap to 20 and -20 and grade 1.
TEST(ScoreCheckBands, TurnBank10And11) {
    const Row rows[] = {
        {10, 0, B, 10.0, 1, 0, ""},             {10, 0, B, 30.0, 1, 0, ""},
        {10, 0, B, 6.0, 2, 2, "BK_20_B.wav"},   {10, 0, B, 9.9, 2, 2, "BK_20_B.wav"},
        {10, 0, B, 35.0, 2, 2, "BK_20_B.wav"},  {10, 0, B, 3.0, 3, 4, "BK_20_C.wav"},
        {10, 0, B, 40.0, 3, 4, "BK_20_C.wav"},  {10, 0, B, 0.0, 4, 6, "BK_20_D.wav"},
        {10, 2, B, 45.0, 4, 6, "BK_20_D.wav"},  {10, 0, B, -1.0, 5, -1, "BK_20_E.wav"},
        {10, 0, B, 45.5, 5, -1, "BK_20_E.wav"}, {10, 0, B, 380.0, 1, 0, ""},
        {11, 0, B, -10.0, 1, 0, ""},            {11, 0, B, -30.0, 1, 0, ""},
        {11, 0, B, -6.0, 2, 2, "BK_20_B.wav"},  {11, 0, B, -35.0, 2, 2, "BK_20_B.wav"},
        {11, 0, B, -3.0, 3, 4, "BK_20_C.wav"},  {11, 0, B, -40.0, 3, 4, "BK_20_C.wav"},
        {11, 0, B, 0.0, 4, 6, "BK_20_D.wav"},   {11, 2, B, -45.0, 4, 6, "BK_20_D.wav"},
        {11, 0, B, 1.0, 5, -1, "BK_20_E.wav"},  {11, 0, B, -45.5, 5, -1, "BK_20_E.wav"},
        {11, 0, B, 340.0, 1, 0, ""},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// Worked offsets from 2000 ft: 150 off is grade 1, 250 grade 2, 350 grade 3 and 450 grade 4. Both
// 510 and 550 off fail. Class 2 speaks the LVL_B_ voices, while class 1 at 2450 still gets
// LVL_A_D. Unlike check 9, grade 1 speaks here.
TEST(ScoreCheckBands, Altitude12) {
    // Target 2000 ft, the value a new lesson starts from.
    const Row rows[] = {
        {12, 0, A, 2000.0, 1, 0, "LVL_A_A.wav"}, {12, 0, A, 1850.0, 1, 0, "LVL_A_A.wav"},
        {12, 0, A, 2250.0, 2, 2, "LVL_A_B.wav"}, {12, 2, A, 2250.0, 2, 2, "LVL_B_B.wav"},
        {12, 0, A, 1650.0, 3, 4, "LVL_A_C.wav"}, {12, 2, A, 2350.0, 3, 4, "LVL_B_C.wav"},
        {12, 1, A, 2450.0, 4, 6, "LVL_A_D.wav"}, {12, 2, A, 1550.0, 4, 6, "LVL_B_D.wav"},
        {12, 0, A, 2550.0, 5, -1, "LVL_A_E.wav"}, {12, 2, A, 1490.0, 5, -1, "LVL_B_E.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// Grades 4 and 5 cost nothing but speak. On check 15 not every speed in grade 4 speaks: 65 is
// silent where 75 speaks, and 75 is silent with vs at +100. For class 2, 125 and 150 are silent
// where 140 speaks.
TEST(ScoreCheckBands, ApproachSpeeds14And15And18) {
    const Row rows[] = {
        {14, 0, S, 80.0, 1, -1, "SPD140_A.wav"},  {14, 0, S, 90.0, 2, 4, "SPD140_B.wav"},
        {14, 0, S, 110.0, 3, 2, "SPD140_C.wav"},  {14, 0, S, 150.0, 4, 0, "SPD140_D.wav"},
        {14, 0, S, 170.0, 5, 0, "SPD140_E.wav"},  {14, 0, S, 190.0, 6, 1, "SPD140_F.wav"},
        {14, 0, S, 200.0, 7, 2, "SPD140_G.wav"},  {14, 0, S, 205.0, 7, 2, "SPD140_G.wav"},
        {14, 2, S, 130.0, 1, -1, "SPD140_A.wav"}, {14, 2, S, 135.0, 2, 4, "SPD140_B.wav"},
        {14, 2, S, 150.0, 3, 2, "SPD140_C.wav"},  {14, 2, S, 155.0, 4, 0, "SPD140_D.wav"},
        {14, 2, S, 160.0, 5, 0, "SPD140_E.wav"},  {14, 2, S, 168.0, 6, 1, "SPD140_F.wav"},
        {14, 2, S, 170.0, 7, 2, "SPD140_G.wav"},
        {15, 0, S, 40.0, 1, -1, "APP_FLP3_A.wav"}, {15, 0, S, 45.0, 2, 4, "APP_FLP3_B.wav"},
        {15, 0, S, 55.0, 3, 2, "APP_FLP3_C.wav"},  {15, 0, S, 75.0, 4, 0, "APP_FLP3_D.wav"},
        {15, 0, S, 65.0, 4, 0, ""},                {15, 0, S, 75.0, 4, 0, "", 100.0},
        {15, 0, S, 100.0, 5, 0, "APP_FLP3_E.wav"}, {15, 0, S, 120.0, 6, 1, "APP_FLP3_F.wav"},
        {15, 0, S, 125.0, 7, 2, "APP_FLP3_G.wav"}, {15, 2, S, 90.0, 1, -1, "APP_FLP3_A.wav"},
        {15, 2, S, 95.0, 2, 4, "APP_FLP3_B.wav"},  {15, 2, S, 110.0, 3, 2, "APP_FLP3_C.wav"},
        {15, 2, S, 140.0, 4, 0, "APP_FLP3_D.wav"}, {15, 2, S, 125.0, 4, 0, ""},
        {15, 2, S, 150.0, 4, 0, ""},               {15, 2, S, 160.0, 5, 0, "APP_FLP3_E.wav"},
        {15, 2, S, 175.0, 6, 1, "APP_FLP3_F.wav"}, {15, 2, S, 180.0, 7, 2, "APP_FLP3_G.wav"},
        {18, 0, S, 90.0, 1, -1, "SPD120_A.wav"},   {18, 0, S, 95.0, 2, 4, "SPD120_B.wav"},
        {18, 0, S, 105.0, 3, 2, "SPD120_C.wav"},   {18, 0, S, 120.0, 4, 0, "SPD120_D.wav"},
        {18, 0, S, 135.0, 5, 0, "SPD120_E.wav"},   {18, 0, S, 145.0, 6, 1, "SPD120_F.wav"},
        {18, 0, S, 151.0, 7, 2, "SPD120_G.wav"},   {18, 2, S, 110.0, 1, -1, "SPD120_A.wav"},
        {18, 2, S, 115.0, 2, 4, "SPD120_B.wav"},   {18, 2, S, 125.0, 3, 2, "SPD120_C.wav"},
        {18, 2, S, 150.0, 4, 0, "SPD120_D.wav"},   {18, 2, S, 155.0, 5, 0, "SPD120_E.wav"},
        {18, 2, S, 165.0, 6, 1, "SPD120_F.wav"},   {18, 2, S, 171.0, 7, 2, "SPD120_G.wav"},
    };
    for (const Row& r : rows) ExpectRow(r);
}

// ---- sequences: grades that speak only on entering, repeated measurements ----

namespace {

// One measurement in a sequence. scoreAfter is the running total of the score entry, not this
// step's deduction.
struct Step {
    double value;
    int grade;
    const char* voice;
    int scoreAfter;  // the score entry after this measurement
};

// One host and one scenario serve every step, so the last grade and the score entry carry over
// between measurements. Every step must pass with result 1.
void RunSequence(int check, int planeClass, Quantity what, const std::vector<Step>& steps) {
    CTableHost host;
    CScenario s;
    s.m_iPlaneClass = planeClass;
    host.state.vs = -300.0;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(check) + " measurement " + std::to_string(i));
        Apply(host.state, what, steps[i].value);
        const Measurement m = MeasureOnce(host, s, check);
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(m.grade, steps[i].grade);
        EXPECT_EQ(m.voice, std::string(steps[i].voice));
        EXPECT_EQ(g_CheckScore[check], steps[i].scoreAfter);
    }
}

}  // namespace

// Grade 4 on checks 14, 15 and 18 and grade 1 on check 12 speak only when the grade is entered, as
// in 150 then 150 silent. Grade 5 and the penalty grades speak on every measurement, and penalties
// stack: 2250 twice makes -2 then -4. Returning to 1900 leaves -4.
TEST(ScoreCheckSequences, TargetBandCommentsOnlyOnEntering) {
    RunSequence(14, 0, S, {{150, 4, "SPD140_D.wav", 0}, {150, 4, "", 0}, {170, 5, "SPD140_E.wav", 0},
                           {170, 5, "SPD140_E.wav", 0}, {150, 4, "SPD140_D.wav", 0}});
    RunSequence(18, 2, S, {{150, 4, "SPD120_D.wav", 0}, {140, 4, "", 0}, {151, 5, "SPD120_E.wav", 0},
                           {150, 4, "SPD120_D.wav", 0}});
    RunSequence(12, 0, A, {{2000, 1, "LVL_A_A.wav", 0}, {2100, 1, "", 0}, {2250, 2, "LVL_A_B.wav", -2},
                           {2250, 2, "LVL_A_B.wav", -4}, {1900, 1, "LVL_A_A.wav", -4}});
    RunSequence(15, 0, S, {{75, 4, "APP_FLP3_D.wav", 0}, {80, 4, "", 0}, {45, 2, "APP_FLP3_B.wav", -4},
                           {75, 4, "APP_FLP3_D.wav", -4}});
}

// Speed 28 falls in the 26 to 30.9 band, which costs 3 points per measurement.
TEST(ScoreCheckSequences, PenaltiesAccumulateAndAFailureMarksTheAdvice) {
    // Two 3-point taxi-speed penalties leave advice 15 at 6; a failure afterwards sets 255.
    CTableHost host;
    CScenario s;
    host.state.speed = 28.0;
    EXPECT_EQ(MeasureOnce(host, s, 2).result, 1);
    EXPECT_EQ(MeasureOnce(host, s, 2).result, 1);
    EXPECT_EQ(g_CheckScore[2], -6);
    EXPECT_EQ(g_AdviceCount[15], 6);
    host.state.speed = 40.0;
    EXPECT_EQ(MeasureOnce(host, s, 2).result, 0);
    EXPECT_EQ(g_AdviceCount[15], 255);
    EXPECT_EQ(g_CheckScore[2], -6);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    // The failed check stays in its measuring phase.
    EXPECT_EQ(s.m_iCheckPhase[2], 1);
}

// Speed 125 on check 7 costs 1 point per measurement, so the final score equals minus the number
// of measurements. The first measurement waits until frame 50, when the 50-frame instruction ends.
TEST(ScoreCheckTiming, FamilyWaitsForTheVoiceAndMeasuresEvery121Frames) {
    CTableHost host;
    CScenario s;
    host.state.speed = 125.0;  // 1 point on check 07
    host.voiceFrames["CLM_FLP1_F.wav"] = 40;
    host.voiceFrames["INSTRUCTION.wav"] = 50;
    s.PlayVoice("INSTRUCTION.wav");  // the instructor is speaking in frame 0
    std::vector<int> measuredAt;
    for (int i = 0; i < 500; ++i) {
        const int before = s.m_iCheckPhase[7];
        lessontest::StepCheck(host, s, 7);
        // A phase change from 1 to 2 marks the frame a measurement happened.
        if (before == 1 && s.m_iCheckPhase[7] == 2) measuredAt.push_back(host.frame);
    }
    ASSERT_GE(measuredAt.size(), 3u);
    EXPECT_EQ(measuredAt[0], 50);  // the first frame the instruction is over
    // Then the 40-frame comment is waited out before the 121-frame cycle counts on.
    EXPECT_EQ(measuredAt[1] - measuredAt[0], 40 + 120);
    EXPECT_EQ(measuredAt[2] - measuredAt[1], 40 + 120);
    EXPECT_EQ(g_CheckScore[7], -static_cast<int>(measuredAt.size()));
}

TEST(ScoreCheckTiming, LevelBankMeasuresWithoutWaitingEvery91Frames) {
    CTableHost host;
    CScenario s;
    host.state.bank = 0.0;
    host.voiceFrames["LONG.wav"] = 400;
    s.PlayVoice("LONG.wav");
    std::vector<int> measuredAt;
    for (int i = 0; i < 400; ++i) {
        const int before = s.m_iCheckPhase[9];
        lessontest::StepCheck(host, s, 9);
        if (before == 1 && s.m_iCheckPhase[9] == 2) measuredAt.push_back(host.frame);
    }
    ASSERT_GE(measuredAt.size(), 1u);
    EXPECT_EQ(measuredAt[0], 2);  // measures at once, though the voice plays
    // The comment phase waits for the long voice; after it the cycle is 91 frames.
    host.voices.clear();
    CScenario quiet;
    measuredAt.clear();
    for (int i = 0; i < 300; ++i) {
        const int before = quiet.m_iCheckPhase[9];
        lessontest::StepCheck(host, quiet, 9);
        if (before == 1 && quiet.m_iCheckPhase[9] == 2) measuredAt.push_back(host.frame);
    }
    ASSERT_GE(measuredAt.size(), 3u);
    EXPECT_EQ(measuredAt[1] - measuredAt[0], 91);
    EXPECT_EQ(measuredAt[2] - measuredAt[1], 91);
}

// A NaN or infinite reading makes no measurement for 300 frames. It deducts nothing, aborts
// nothing and speaks nothing, and the phase stays 1. The next finite reading measures on the very
// next step.
TEST(ScoreCheckTiming, NonFiniteReadingsAreNoMeasurement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int check;
        Quantity what;
        double bad;
        double good;
    };
    const Case cases[] = {
        {2, S, nan, 15.0}, {7, S, nan, 100.0}, {7, S, -inf, 100.0}, {9, B, nan, 0.0}, {10, B, inf, 20.0},
        {11, B, nan, -20.0}, {14, S, nan, 150.0}, {18, S, inf, 120.0}, {12, A, nan, 2000.0}, {5, T, nan, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("check " + std::to_string(c.check));
        CTableHost host;
        CScenario s;
        Apply(host.state, c.what, c.bad);
        // ASSERT_EQ ends the current test at the first frame that does not return 1.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, c.check), 1);
        EXPECT_EQ(s.m_iCheckPhase[c.check], 1);
        EXPECT_EQ(g_CheckScore[c.check], 0);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
        EXPECT_TRUE(host.voices.empty());
        Apply(host.state, c.what, c.good);
        EXPECT_EQ(lessontest::StepCheck(host, s, c.check), 1);
        EXPECT_EQ(s.m_iCheckPhase[c.check], 2);
    }
}

// Check 3 fails with result 0 but neither aborts the lesson nor touches any advice counter.
TEST(ScoreCheck03, SpoilersLeftOutFailWithoutAbortingTheLesson) {
    CTableHost host;
    CScenario s;
    host.state.spoiler = 0.6f;
    int frames = 0, result = 1;
    // The frame count includes the frame that returned 0. The cap of 400 keeps a check that never
    // fails from looping forever.
    while (result == 1 && frames < 400) {
        result = lessontest::StepCheck(host, s, 3);
        ++frames;
    }
    EXPECT_EQ(result, 0);
    // 0 -> 10, spoken in the next frame, 151 frames counted, judged in the frame after.
    EXPECT_EQ(frames, 1 + 1 + 151 + 1);
    EXPECT_EQ(host.VoicesSince(0), (std::vector<std::string>{"SPL.wav", "FL001_T321.wav"}));
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << k;
    // Phase 31 is where a failed check 3 rests, returning 1 silently afterwards.
    EXPECT_EQ(s.m_iCheckPhase[3], 31);
    EXPECT_EQ(lessontest::StepCheck(host, s, 3), 1);  // stays quiet afterwards
}

// Retracting after 50 frames, well before the 154th frame when the check would fail, ends at phase
// 10. Only the first warning is spoken.
TEST(ScoreCheck03, SpoilersRetractedInTimePass) {
    CTableHost host;
    CScenario s;
    host.state.spoiler = 0.6f;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, 3), 1);
    host.state.spoiler = 0.0f;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, 3), 1);
    EXPECT_EQ(s.m_iCheckPhase[3], 10);
    EXPECT_EQ(host.VoicesSince(0), (std::vector<std::string>{"SPL.wav"}));
}

// A vs of 0.1 keeps check 4 in phase 0 with no music request. Once climbing at 300, speed 95 is
// measured once (grade 6, 1 point), the phase ends at 3, and over 400 frames only one voice is
// spoken.
TEST(ScoreCheck04, WaitsForLiftOffMeasuresOnceAndAsksForTheMusic) {
    CTableHost host;
    CScenario s;
    host.state.speed = 95.0;
    host.state.vs = 0.1;  // not yet climbing
    for (int i = 0; i < 100; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, 4), 1);
    EXPECT_EQ(s.m_iCheckPhase[4], 0);
    EXPECT_EQ(host.bgmRequest, 0);
    host.state.vs = 300.0;
    for (int i = 0; i < 400; ++i) ASSERT_EQ(lessontest::StepCheck(host, s, 4), 1);
    EXPECT_EQ(host.bgmRequest, 1);
    EXPECT_EQ(s.m_iCheckPhase[4], 3);
    EXPECT_EQ(g_CheckScore[4], -1);
    EXPECT_EQ(host.VoicesSince(0), (std::vector<std::string>{"TO_SP_02.wav"}));
}
