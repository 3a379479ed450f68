// The turn lessons: 3 and 11 fly one turn phase from level flight at 2,000 ft; 10 and 15 fly a
// take-off, the turns after a restart at 2,000 ft and a landing after a restart at 1,000 ft.
#include "lessons/lesson_host.h"
#include "lessons/lesson_parts.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario_landing.h"
#include "lessons/scenario_level_turn.h"
#include "lessons/scenario_takeoff.h"
#include "lessons/scenario_turn.h"
#include "state/game_env.h"

using lessonpart::Point;

namespace {

// Level flight at 2,000 ft: the level-flight state with its engine records and count field.
void LevelFlightStart(float throttle, int engines, int countField) {
    lessonpart::AirStart(Point::Light, throttle, 0);
    // BuildLevelFlightState resets the whole start record before filling it, so it replaces
    // whatever StartState held after AirStart.
    BuildLevelFlightState(&g_GameEnv.FlightStat.StartState, engines, countField);
}

}  // namespace

// ---- lessons 3 and 11 ----

CTurnOnlyLesson::CTurnOnlyLesson(int lesson) : m_iLesson(lesson) { m_iScenarioStatus = 0; }

CTurnOnlyLesson::~CTurnOnlyLesson() {
    delete m_pLevelTurn;
    delete m_pTurn;
}

// Lesson 3 drives a ScenarioLevelTurn with voice set 3; any other lesson number drives a
// ScenarioTurn set to lesson 11.
int CTurnOnlyLesson::Start() {
    if (m_iLesson == 3) {
        m_pLevelTurn = new ScenarioLevelTurn();
        m_pLevelTurn->Start();
        m_pLevelTurn->SetVoiceSet(3);
    } else {
        m_pTurn = new ScenarioTurn();
        m_pTurn->Start();
        m_pTurn->SetLessonNo(11);
    }
    return 1;
}

int CTurnOnlyLesson::Init() {
    if (m_iLesson == 3) {
        // Checks 9 to 12 are written; lesson 3's tally reads 10, 11 and 12 in one 70-point
        // category.
        lessonpart::WriteCommon(*this, {3, 0.0f, 0.0f, 5, 1, 0, lessonpart::Checks({9, 10, 11, 12})});
        lessonpart::HeldPart(0);
        // One engine record with the count field at 4, unlike lesson 11 below.
        LevelFlightStart(0.65f, 1, 4);
    } else {
        lessonpart::WriteCommon(*this, {11, 0.0f, 0.0f, 10, 1, 1, lessonpart::Checks({0, 8, 10, 11, 14, 18})});
        lessonpart::HeldPart(0);
        // Lesson 11 writes an engine-record count of 2 with its two records.
        LevelFlightStart(0.81f, 2, 2);
    }
    return 1;
}

int CTurnOnlyLesson::Tally() { return LessonTally(m_iLesson); }

int CTurnOnlyLesson::Update() {
    const bool l3 = m_iLesson == 3;
    // Matches the choice made in Start, so Crew and StepPhase always get the phase that was
    // created for this lesson number.
    CScenario* phase = l3 ? static_cast<CScenario*>(m_pLevelTurn) : static_cast<CScenario*>(m_pTurn);
    lessonpart::Crew(*this, phase);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0:
        SetFreeze(1);
        SetHold(1);
        m_iFrameCount = 0;
        st = 10;
        break;
    case 10:
        if (!Wait(30)) st = 11;
        break;
    case 11:
        // Lesson 3 goes straight to step 20; lesson 11 spends one more frame at step 12, which
        // does the same reset.
        if (l3) {
            m_iRetryCount = 0;
            st = 20;
        } else {
            st = 12;
        }
        break;
    case 12:
        m_iRetryCount = 0;
        st = 20;
        break;
    case 20:
        if (!Wait(30)) st = 21;
        break;
    case 21:
        // Lesson 3 passes 33 and lesson 11 passes 44; 22 is the step that follows in this switch.
        lessonpart::StepPhase(*this, phase, l3 ? 33 : 44, 22);
        break;
    case 22:
        // Lesson 3 pauses 90 frames after the turn phase, lesson 11 only 30.
        if (!Wait(l3 ? 90 : 30)) st = 29;
        break;
    case 29:
        st = 130;
        break;
    case 130:
        // Then 60 more frames for lesson 3, or 30 for lesson 11, before completing.
        if (!Wait(l3 ? 60 : 30)) st = kStepCompleted;
        break;
    case kStepFailed:
    case kStepCompleted:
        if (const int r = lessonpart::StepEnd(*this, 150, 150, false)) return r;
        break;
    default:
        break;
    }
    return FinishLessonFrame();
}

// ---- lessons 10 and 15 ----

CThreePartLesson::CThreePartLesson(int lesson) : m_iLesson(lesson) { m_iScenarioStatus = 0; }

// Deletes all four phase pointers. Start creates three of them: the take-off, the landing and one
// of the two turn phases.
CThreePartLesson::~CThreePartLesson() {
    delete m_pTakeoff;
    delete m_pLanding;
    delete m_pLevelTurn;
    delete m_pTurn;
}

int CThreePartLesson::Start() {
    m_pTakeoff = new ScenarioTakeoff();
    m_pTakeoff->Start();
    m_pTakeoff->SetLessonNo(m_iLesson);
    m_pLanding = new ScenarioLanding();
    m_pLanding->Start();
    if (m_iLesson == 10) {
        m_pLevelTurn = new ScenarioLevelTurn();
        m_pLevelTurn->Start();
        m_pLevelTurn->SetVoiceSet(10);
    } else {
        m_pTurn = new ScenarioTurn();
        m_pTurn->Start();
        m_pTurn->SetLessonNo(15);
    }
    return 1;
}

int CThreePartLesson::Init() {
    const bool l10 = m_iLesson == 10;
    // Every check from 0 to 19 is written for both lessons.
    const unsigned all = lessonpart::Checks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    // Lesson 15 asks for no music: its restarts must not start the flight music again.
    lessonpart::WriteCommon(*this, {m_iLesson, 0.0f, 0.0f, l10 ? 5 : 8, l10 ? 1 : 0, l10 ? 0 : 1, all});
    // The HeldPart result picks the start: 0 on the ground, 1 in level flight, any other value the
    // airborne prop preset.
    switch (lessonpart::HeldPart(2)) {
    case 0:
        lessonpart::GroundStart(Point::Light);
        break;
    case 1:
        // The count field is 4 here for both lessons, whereas lesson 11 alone writes 2. Lesson 15
        // writes two engine records and lesson 10 one.
        LevelFlightStart(l10 ? 0.65f : 0.81f, l10 ? 1 : 2, 4);
        break;
    default:
        lessonpart::AirStart(Point::Light, l10 ? 0.48f : 0.5f, 2);
        SetAirStartProp(l10 ? 1 : 2);
        break;
    }
    return 1;
}

int CThreePartLesson::Tally() { return LessonTally(m_iLesson); }

int CThreePartLesson::Update() {
    const bool l10 = m_iLesson == 10;
    CScenario* turn = l10 ? static_cast<CScenario*>(m_pLevelTurn) : static_cast<CScenario*>(m_pTurn);
    lessonpart::Crew(*this, m_pTakeoff);
    lessonpart::Crew(*this, m_pLanding);
    // All three phases get lessonpart::Crew on every frame, whatever the current step.
    lessonpart::Crew(*this, turn);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0: case 10: case 11: case 12:
        lessonpart::StepOpening(*this, 60, l10 ? "FL010_001.wav" : "FL015_001.wav", false);
        break;
    case 20: case 21: case 22: case 23: case 24:
        lessonpart::StepFlapWait(*this, {20, 29, l10 ? lessonpart::kX010A : lessonpart::kX015A, false, true, false});
        break;
    case 29:
        m_iRetryCount = 0;
        st = 30;
        break;
    case 30:
        lessonpart::StepPhase(*this, m_pTakeoff, 35, 40);
        break;
    case 40:
        if (!Wait(150)) st = 50;
        break;
    case 50:
        SetFreeze(1);
        SetHold(1);
        st = 51;
        break;
    case 51:
        PlayVoice(l10 ? "FL010_002.wav" : "FL015_002.wav");
        st = 52;
        break;
    case 52:
        if (!IsVoicePlaying()) st = 60;
        break;
    case 60:
        if (!Wait(90)) st = 61;
        break;
    case 61:
        // This is the first of two restarts and comes before the turn phase at step 71; the
        // second, at step 82, comes before the landing.
        SetCheckPoint(1);
        st = 62;
        break;
    case 62:
        // The hold is set again on each frame of the 90-frame wait.
        SetHold(1);
        if (!Wait(90)) st = 63;
        break;
    case 63:
        st = 70;
        break;
    case 70:
        if (!Wait(90)) st = 71;
        break;
    case 71:
        // Drives the turn phase picked above; 72 is the step that follows in this switch.
        lessonpart::StepPhase(*this, turn, 33, 72);
        break;
    case 72:
        if (!Wait(90)) st = 79;
        break;
    case 79:
        st = 80;
        break;
    case 80:
        SetFreeze(1);
        SetHold(1);
        st = 81;
        break;
    case 81:
        if (!Wait(60)) st = 82;
        break;
    case 82:
        SetCheckPoint(1);
        st = 83;
        break;
    case 83:
        SetHold(1);
        // The same per-frame hold as step 62, here for 60 frames.
        if (!Wait(60)) st = 84;
        break;
    case 84:
        st = 90;
        break;
    case 90:
        PlayVoice(l10 ? "FL010_030.wav" : "FL015_030.wav");
        st = 91;
        break;
    case 91:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            SetHold(0);
            SetFreeze(0);
            st = 100;
        }
        break;
    case 100:
        // The landing phase is driven only after the second restart.
        lessonpart::StepPhase(*this, m_pLanding, -1, 110);
        break;
    case 110: case 120: case 121: case 122:
        lessonpart::StepLastWord(*this, l10 ? "FL010_031.wav" : "FL015_031.wav", false, 130);
        break;
    case 130:
        if (!Wait(60)) st = kStepCompleted;
        break;
    case kStepFailed:
    case kStepCompleted:
        // Lesson 15 releases the aircraft at the end; lesson 10 does not.
        if (const int r = lessonpart::StepEnd(*this, 150, 150, !l10)) return r;
        break;
    default:
        break;
    }
    return FinishLessonFrame();
}
