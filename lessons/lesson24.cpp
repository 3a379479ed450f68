// Lesson 24: a rejected take-off, a second take-off in which an engine fails after lift-off,
// and an approach and full-stop landing, separated by two checkpoints.
#include "lessons/lesson_host.h"
#include "lessons/lesson_parts.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario_landing.h"
#include "lessons/scenario_takeoff.h"

using lessonpart::Point;

namespace {

// Makes a started take-off phase for lesson 24. The flag picks its mode: a rejected take-off or an
// engine failure after lift-off. The caller owns the result.
ScenarioTakeoff* NewTakeoff(bool rejected) {
    ScenarioTakeoff* t = new ScenarioTakeoff();
    t->Start();
    t->SetLessonNo(24);
    if (rejected) t->m_bRejectedTakeoff = 1;
    else t->m_bEngineFailLiftoff = 1;
    return t;
}

}  // namespace

// Status 0 makes the first Update enter the opening briefing of StepOpening.
CScenario24::CScenario24() { m_iScenarioStatus = 0; }

// Both phase pointers start null in the class, and delete of null does nothing, so a lesson that
// never reached Start is destroyed without touching a phase.
CScenario24::~CScenario24() {
    delete m_pTakeoff;
    delete m_pLanding;
}

// The first take-off phase is in rejected mode. Step 60 replaces it with an engine-failure phase,
// while the landing phase lasts the whole lesson.
int CScenario24::Start() {
    m_pTakeoff = NewTakeoff(true);
    m_pLanding = new ScenarioLanding();
    m_pLanding->Start();
    return 1;
}

int CScenario24::Init() {
    // Lesson 24 with wind direction and speed 0, weather selection 10, music request 1 and
    // aircraft class 2. The mask enables checks 0, 3 to 9 and 12 to 19 in g_CheckEnable.
    lessonpart::WriteCommon(*this, {24, 0.0f, 0.0f, 10, 1, 2,
                                    lessonpart::Checks({0, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19})});
    // HeldPart clamps the passed checkpoints to 0..2. Parts 0 and 1 start on the ground at the jet
    // start point, and part 2 starts in the air there with throttle 0.4 and flap detent 2.
    if (lessonpart::HeldPart(2) < 2) {
        lessonpart::GroundStart(Point::Jet);
    } else {
        lessonpart::AirStart(Point::Jet, 0.4f, 2);
        SetAirStartJet(4);
    }
    return 1;
}

int CScenario24::Tally() { return TallyStd(); }

int CScenario24::Update() {
    // Copied every frame, so both phases carry the lesson's instructor and aircraft class whenever
    // they are updated.
    lessonpart::Crew(*this, m_pTakeoff);
    lessonpart::Crew(*this, m_pLanding);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0: case 10: case 11: case 12:
        lessonpart::StepOpening(*this, 60, "FL024_001.wav", true);
        break;
    case 20: case 21: case 22: case 23: case 24:
        // First flap wait, steps 20 to 24. It goes on to 29 once the lever is at 1 or 2. It uses
        // the lesson 24 reminders, pauses 90 frames after each reminder and plays them with
        // PlayVoiceMW.
        lessonpart::StepFlapWait(*this, {20, 29, lessonpart::kX024A, false, true, true});
        break;
    case 29:
        m_iRetryCount = 0;
        st = 30;
        break;
    case 30:
    case 100:
        // Both take-offs share this call. From 30 (rejected) a success goes to 40, and from 100
        // (engine failure) it goes to 110. A phase failure marks advice 35 and fails the lesson.
        lessonpart::StepPhase(*this, m_pTakeoff, 35, st == 30 ? 40 : 110);
        break;
    case 40:
        SetFreeze(1);
        st = 60;
        break;
    case 60:
        if (!Wait(90)) {
            // The second take-off is a fresh phase in its engine-failure mode.
            delete m_pTakeoff;
            m_pTakeoff = NewTakeoff(false);
            // The replacement phase gets the crew settings at once, not only on the next frame's
            // copy.
            lessonpart::Crew(*this, m_pTakeoff);
            st = 61;
        }
        break;
    case 61:
        // First checkpoint, passed after the rejected take-off.
        SetCheckPoint(1);
        st = 62;
        break;
    case 62:
        // The engines cut in the rejected take-off run again before the second take-off.
        LessonHost().SetEngineCut(0, 0);
        if (!Wait(90)) st = 63;
        break;
    case 63:
        st = 70;
        break;
    case 70:
        m_iFrameCount = 0;
        st = 80;
        break;
    case 80:
        if (!Wait(60)) st = 81;
        break;
    case 81:
        PlayVoiceMW("FL024_003.wav");
        st = 82;
        break;
    case 82:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            // The aircraft is let go, and the second flap wait begins with the retry count
            // cleared.
            SetFreeze(0);
            st = 90;
        }
        break;
    case 90: case 91: case 92: case 93: case 94:
        // Second flap wait, steps 90 to 94 and then 99, with the same settings as the first.
        lessonpart::StepFlapWait(*this, {90, 99, lessonpart::kX024A, false, true, true});
        break;
    case 99:
        m_iRetryCount = 0;
        st = 100;
        break;
    case 110:
        if (!Wait(90)) st = 120;
        break;
    case 120:
        SetFreeze(1);
        st = 121;
        break;
    case 121:
        PlayVoiceMW("FL024_004.wav");
        st = 122;
        break;
    case 122:
        if (!IsVoicePlaying()) st = 130;
        break;
    case 130:
        if (!Wait(60)) st = 140;
        break;
    case 140:
        if (!Wait(90)) st = 141;
        break;
    case 141:
        // Second checkpoint, passed after the second take-off, before the landing briefing.
        SetCheckPoint(1);
        st = 142;
        break;
    case 142:
        // The hold stays on through the wait and the briefing voice. Step 151 clears it together
        // with the freeze.
        SetHold(1);
        if (!Wait(90)) st = 143;
        break;
    case 143:
        st = 150;
        break;
    case 150:
        PlayVoiceMW("FL024_010.wav");
        st = 151;
        break;
    case 151:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            SetHold(0);
            SetFreeze(0);
            st = 160;
        }
        break;
    case 160:
        // The landing is graded afresh, its own checks included.
        lessonpart::RestartLandingCircuit(*this, m_pLanding);
        st = 161;
        break;
    case 161:
        // A failed landing fails the lesson without marking any advice (-1). A completed landing
        // goes on to 170.
        lessonpart::StepPhase(*this, m_pLanding, -1, 170);
        break;
    case 170:
        SetFreeze(1);
        st = 180;
        break;
    case 180:
        if (!Wait(90)) st = 181;
        break;
    case 181:
        PlayVoiceMW("FL024_011.wav");
        st = 182;
        break;
    case 182:
        if (!IsVoicePlaying()) st = 190;
        break;
    case 190:
        if (!Wait(60)) st = kStepCompleted;
        break;
    case kStepFailed:
    case kStepCompleted:
        // Both the failed and completed steps wait 150 frames and do not release the aircraft. The
        // lesson's result (-1 or 1) is returned directly, and 0 falls through to the normal frame
        // end.
        if (const int r = lessonpart::StepEnd(*this, 150, 150, false)) return r;
        break;
    default:
        break;
    }
    return FinishLessonFrame();
}
