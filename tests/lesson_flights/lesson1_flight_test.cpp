// Lesson 1 in the running flight scene, on the real flight model in the generated airfield 0: a
// pilot working only the controls taxis the whole route as told, and again too fast on the way
// home and rushing onto the runway. LESSON_TRACE=1 prints the lesson's steps and the voices with
// where the aircraft was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lessons/lesson_scores.h"
#include "lessons/scenario01.h"
#include "tests/flightscene/flight_fixture.h"
#include "tests/support/ground_pilot.h"
#include "tests/support/lesson1_route.h"
#include "tests/support/students_lesson1.h"
#include "world/area.h"
#include "tests/support/sanitizer.h"

namespace {

constexpr int kLightSingle = 0;

// A whole lesson flight takes some minutes in the sanitizer build: there the nominal flight runs
// and the faulted ones, which fly the same code, say they were skipped.
constexpr const char* kSkippedWhenSanitized = "a faulted lesson flight takes minutes in the sanitizer build";

// The route's zones in the order a correct taxi enters them.
const std::vector<std::string> kRoute = {"SHC01007", "SHC01107", "SHC07102", "SHC02002", "SHC00003", "SHC03005",
                                         "SHC00002", "SHC02005", "SHC07005", "SHC00001", "SHC01001"};

// The instructor's voices of a flight without a fault.
const std::vector<std::string> kNominalVoices = {
    "FL001_001.wav",   "FL001_002.wav",   "FL001_003.wav",   "FL001_004_1.wav", "FL001_004_2.wav",
    "FL001_004_3.wav", "FL001_004_4.wav", "FL001_004_5.wav", "FL001_005.wav",   "FL001_006.wav",
    "FL001_008.wav",   "FL001_009.wav",   "FL001_010_1.wav", "FL001_010_2.wav", "FL001_010_3.wav",
    "FL001_010_4.wav", "FL001_011.wav",   "FL001_012.wav",   "FL001_013.wav",   "FL001_014.wav",
    "FL001_015.wav",   "FL001_016_1.wav", "FL001_016_2.wav", "FL001_016_3.wav", "FL001_017.wav",
    "FL001_X01.wav",   "FL001_018.wav",   "FL001_019.wav",   "FL001_020_1.wav", "FL001_020_2.wav",
    "FL001_020_3.wav", "FL001_021.wav",   "FL001_022.wav",
};

struct Flight {
    std::vector<std::string> voices;
    std::vector<std::string> zones;  // route zones, each entered after the one before
    int steps = 0;
    bool ended = false;
    double seconds = 0.0;
};

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + " ";
    return out;
}

class LessonOneFlight : public FlightTest {
protected:
    Flight Fly(const testpilot::Lesson1Faults& faults) {
        Flight f;
        // As the briefing does before every lesson flight.
        ClearAdviceCounts();
        LessonSettings(kLightSingle, 1);
        g_GameEnv.FlightStat.iInstructor = 0;
        g_iPlaceholderSceneId = 0;
        Start(1);
        EXPECT_NE(dynamic_cast<CScenario01*>(g_pSceneFlight->m_pScenario), nullptr);
        // The student's hands are the player's command list; the test listens on its own.
        std::unique_ptr<testpilot::Student> student = testpilot::MakeLesson1Student(
            [this](int code, uint32_t value) {
                if (Ship() != nullptr) Ship()->m_pCommandList->Add(code, static_cast<int>(value));
            },
            faults);
        testpilot::Ears ear;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 30000 && g_pSceneFlight != nullptr; ++i) {
            student->Fly();
            Step();
            ++f.steps;
            student->Listen();
            const size_t heard = ear.Heard().size();
            ear.Listen();
            if (trace && ear.Heard().size() != heard && g_pMyPlane) {
                const lesson1::SL p = lesson1::ToFrame(g_pMyPlane->m_vPos.x, g_pMyPlane->m_vPos.z);
                std::printf("voice %s frame %d s %.1f l %.1f kt %.1f\n", ear.Heard().back().c_str(), f.steps, p.s, p.l,
                            g_pMyPlane->IndicatedAirspeed());
            }
            if (g_pMyPlane != nullptr && f.zones.size() < kRoute.size() &&
                IsInArea(kRoute[f.zones.size()].c_str(), g_pMyPlane->m_vPos))
                f.zones.push_back(kRoute[f.zones.size()]);
            if (g_pSceneFlight != nullptr && g_pSceneFlight->m_pScenario != nullptr && trace) {
                auto* s = dynamic_cast<CScenario*>(g_pSceneFlight->m_pScenario);
                if (s && s->m_iScenarioStatus != lastStep && g_pMyPlane) {
                    lastStep = s->m_iScenarioStatus;
                    const lesson1::SL p = lesson1::ToFrame(g_pMyPlane->m_vPos.x, g_pMyPlane->m_vPos.z);
                    std::printf("step %6d frame %6d s %7.1f l %6.1f kt %5.1f hdg %6.1f\n", lastStep, f.steps, p.s, p.l,
                                g_pMyPlane->IndicatedAirspeed(), pilot::Look(*g_pMyPlane).headingDeg);
                }
            }
        }
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.ended = g_pSceneFlight == nullptr;
        f.voices = ear.Heard();
        std::printf("lesson 1: %d game steps, %.0f steps/s, score %d\n", f.steps, f.steps / f.seconds, g_GameEnv.iScore);
        return f;
    }
    bool trace = std::getenv("LESSON_TRACE") != nullptr;
    int lastStep = -1;
};

TEST_F(LessonOneFlight, TheWholeRouteTaxiedAsToldScoresFullMarks) {
    const Flight f = Fly({});
    ASSERT_TRUE(f.ended) << "the lesson did not end: " << Joined(f.voices);
    EXPECT_EQ(f.voices, kNominalVoices) << Joined(f.voices);
    EXPECT_EQ(f.zones, kRoute);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    EXPECT_EQ(g_GameEnv.iScore, 100);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(g_CheckScore[n], 0) << "score entry " << n;
    for (int k = 0; k < kAdviceCount; ++k) EXPECT_EQ(g_AdviceCount[k], 0) << "advice " << k;
    EXPECT_EQ(g_iPlaceholderSceneId, 42);
}

TEST_F(LessonOneFlight, TaxiingHomeTooFastCostsAPointAtEveryMeasurement) {
    if (kSanitized) GTEST_SKIP() << kSkippedWhenSanitized;
    testpilot::Lesson1Faults faults;
    faults.homeKt = 23.0;
    const Flight f = Fly(faults);
    ASSERT_TRUE(f.ended) << "the lesson did not end: " << Joined(f.voices);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
    // Each measurement over 20 kt on the taxiway home is remarked on and costs a point.
    const int remarks = static_cast<int>(std::count(f.voices.begin(), f.voices.end(), "TAX_SPD_E.wav"));
    EXPECT_GE(remarks, 3) << Joined(f.voices);
    EXPECT_EQ(g_CheckScore[2], -remarks);
    EXPECT_EQ(g_AdviceCount[15], remarks);
    EXPECT_EQ(g_GameEnv.iScore, 100 - remarks);
    // Nothing else was remarked on: the other voices are the nominal ones.
    std::vector<std::string> rest;
    for (const std::string& v : f.voices)
        if (v != "TAX_SPD_E.wav") rest.push_back(v);
    EXPECT_EQ(rest, kNominalVoices) << Joined(rest);
}

TEST_F(LessonOneFlight, RushingOntoTheRunwayEndsTheLesson) {
    if (kSanitized) GTEST_SKIP() << kSkippedWhenSanitized;
    testpilot::Lesson1Faults faults;
    faults.rushOntoRunway = true;
    const Flight f = Fly(faults);
    ASSERT_TRUE(f.ended) << "the lesson did not end: " << Joined(f.voices);
    // Over 30 kt before the stop on the runway: the instructor names it and the lesson fails. On
    // the way, over 20 kt on the link may be remarked on first.
    ASSERT_FALSE(f.voices.empty());
    EXPECT_EQ(f.voices.back(), "TAX_SPD_H.wav") << Joined(f.voices);
    std::vector<std::string> told;
    for (size_t i = 0; i + 1 < f.voices.size(); ++i)
        if (f.voices[i] != "TAX_SPD_E.wav") told.push_back(f.voices[i]);
    EXPECT_EQ(told, std::vector<std::string>(kNominalVoices.begin(), kNominalVoices.begin() + 17)) << Joined(f.voices);
    EXPECT_EQ(g_GameEnv.bScenarioAbort, 1);
    EXPECT_EQ(g_AdviceCount[15], 255);
}

}  // namespace
