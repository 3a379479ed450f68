// The landing lessons 12, 13, 19, 20 and 25: two circuits from the same airborne start, a
// touch-and-go and then, after a checkpoint restart, a full-stop landing.
#include "lessons/lesson_parts.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario_landing.h"

using lessonpart::Point;

// One row of kSpecs holds everything the shared landing script varies by lesson; CLandingLesson
// reads it through m_Spec in Init and Update.
struct LandingLessonSpec {
    int lesson;
    bool mw;             // voices through PlayVoiceMW
    Point point;
    int planeClass;
    float windDir, windSpeed;
    int weatherSel;
    // The throttle goes to lessonpart::AirStart. The engine count is the number of records that
    // SetAirStartJet or SetAirStartProp writes, clamped there to 0..4.
    float airThrottle;
    int airEngines;
    // Played in order: index 0 at step 11, 1 at step 51, 2 at step 90, and 3 is handed to
    // StepLastWord.
    const char* voices[4];
    bool holdBeforeRestart;  // step 40 holds the aircraft as well as freezing it
    bool holdAfterRestart;   // steps 80 to 91 hold it
    bool shortEnd;           // 122 goes straight to 255, which waits 30 frames (else 130, 150)
    bool releaseAtEnd;       // lets the aircraft go when it ends, passed or failed
};

namespace {

const LandingLessonSpec kSpecs[] = {
    {12, true, Point::Light, 1, 90.0f, 15.0f, 7, 0.5f, 2,
     {"FL012_001.wav", "FL012_002.wav", "FL012_003.wav", "FL012_004.wav"}, false, false, true, false},
    {13, false, Point::Light, 1, 180.0f, 10.288889f, 6, 0.5f, 2,
     {"FL013_001.wav", "FL013_002.wav", "FL013_003.wav", "FL013_004.wav"}, true, true, true, false},
    {19, true, Point::Jet, 2, 225.0f, 7.716667f, 6, 0.35f, 4,
     {"FL019_001.wav", "FL019_002.wav", "FL019_003.wav", "FL019_004.wav"}, true, true, false, true},
    {20, true, Point::Jet, 2, 0.0f, 0.0f, 9, 0.35f, 4,
     {"FL020_001.wav", "FL020_002.wav", "FL020_003.wav", "FL020_004.wav"}, false, true, false, false},
    {25, false, Point::Jet, 2, 0.0f, 0.0f, 8, 0.35f, 2,
     {"FL025_001.wav", "FL025_002.wav", "FL025_003.wav", "FL025_004.wav"}, true, true, false, false},
};

// Linear search by lesson number; an unknown number gets the first row, lesson 12, rather than
// failing.
const LandingLessonSpec& SpecOf(int lesson) {
    for (const LandingLessonSpec& s : kSpecs)
        if (s.lesson == lesson) return s;
    return kSpecs[0];
}

}  // namespace

CScenario12::CScenario12() : CLandingLesson(SpecOf(12)) {}
CScenario13::CScenario13() : CLandingLesson(SpecOf(13)) {}
CScenario19::CScenario19() : CLandingLesson(SpecOf(19)) {}
CScenario20::CScenario20() : CLandingLesson(SpecOf(20)) {}
CScenario25::CScenario25() : CLandingLesson(SpecOf(25)) {}

CLandingLesson::CLandingLesson(const LandingLessonSpec& spec) : m_Spec(spec) { m_iScenarioStatus = 0; }
CLandingLesson::~CLandingLesson() { delete m_pLanding; }

int CLandingLesson::Start() {
    m_pLanding = new ScenarioLanding();
    m_pLanding->Start();
    return 1;
}

int CLandingLesson::Init() {
    const LandingLessonSpec& sp = m_Spec;
    lessonpart::WriteCommon(*this, {sp.lesson, sp.windDir, sp.windSpeed, sp.weatherSel, 1, sp.planeClass,
                                    lessonpart::Checks({0, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19})});
    // Both circuits start from the same place in the air.
    lessonpart::HeldPart(1);
    lessonpart::AirStart(sp.point, sp.airThrottle, 2);
    // Only Jet points (lessons 19, 20 and 25) use the jet preset; lessons 12 and 13 get the prop
    // preset with two engine records.
    if (sp.point == Point::Jet) SetAirStartJet(sp.airEngines);
    else SetAirStartProp(sp.airEngines);
    return 1;
}

// Landing lessons call the standard table directly and never go through LessonTally.
int CLandingLesson::Tally() { return TallyStd(); }

int CLandingLesson::Update() {
    const LandingLessonSpec& sp = m_Spec;
    lessonpart::Crew(*this, m_pLanding);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0:
        SetFreeze(1);
        SetHold(1);
        m_iFrameCount = 0;
        st = 10;
        break;
    case 10:
        // Wait(60) returns 1 on sixty calls and 0 on the sixty-first, so the step moves on after
        // about one second of frames.
        if (!Wait(60)) st = 11;
        break;
    case 11:
        lessonpart::Say(*this, sp.voices[0], sp.mw);
        st = 12;
        break;
    case 12:
        // Lesson 20 waits a further second after the night briefing has begun.
        if (sp.lesson == 20) {
            if (!Wait(60)) st = 13;
            break;
        }
        [[fallthrough]];
    case 13:
        // Hold and freeze are released only once the briefing voice has stopped, so the aircraft
        // stays parked until then.
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            SetHold(0);
            SetFreeze(0);
            st = 20;
        }
        break;
    case 20:
        // Resets the landing phase to its first step and flags the first circuit as a touch-and-go
        // before the phase is driven.
        m_pLanding->m_iScenarioStatus = 0;
        m_pLanding->m_bTouchAndGo = 1;
        st = 21;
        break;
    case 21:
        // Stays on this step until lessonpart::StepPhase moves it; 30 is the step that follows it
        // in this switch.
        lessonpart::StepPhase(*this, m_pLanding, -1, 30);
        break;
    case 30:
        if (!Wait(60)) st = 40;
        break;
    case 40:
        SetFreeze(1);
        // Lessons 13, 19 and 25 also hold the aircraft here; 12 and 20 only freeze it.
        if (sp.holdBeforeRestart) SetHold(1);
        m_iFrameCount = 0;
        st = 50;
        break;
    case 50:
        if (!Wait(60)) st = 51;
        break;
    case 51:
        lessonpart::Say(*this, sp.voices[1], sp.mw);
        st = 52;
        break;
    case 52:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            st = 60;
        }
        break;
    case 60:
        if (!Wait(90)) st = 70;
        break;
    case 70:
        // Requests the restart and raises the checkpoint counter by one, ahead of the second,
        // full-stop circuit.
        SetCheckPoint(1);
        st = 80;
        break;
    case 80:
        // For every lesson but 12, the hold is set again on every frame of the 90-frame wait.
        if (sp.holdAfterRestart) SetHold(1);
        if (!Wait(90)) st = 81;
        break;
    case 81:
        st = 90;
        break;
    case 90:
        lessonpart::Say(*this, sp.voices[2], sp.mw);
        st = 91;
        break;
    case 91:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            if (sp.holdAfterRestart) SetHold(0);
            SetFreeze(0);
            st = 100;
        }
        break;
    case 100:
        // The full-stop circuit is graded afresh: the landing's own checks start over too (the
        // touchdown is measured once per check state).
        lessonpart::RestartLandingCircuit(*this, m_pLanding);
        st = 101;
        break;
    case 101:
        lessonpart::StepPhase(*this, m_pLanding, -1, 110);
        break;
    case 110: case 120: case 121: case 122:
        // Lessons 12 and 13 complete straight after the last word; the others pass through the
        // 60-frame pause at step 130.
        lessonpart::StepLastWord(*this, sp.voices[3], sp.mw, sp.shortEnd ? kStepCompleted : 130);
        break;
    case 130:
        if (!Wait(60)) st = kStepCompleted;
        break;
    case kStepFailed:
    case kStepCompleted:
        // A non-zero result from StepEnd is returned at once and skips FinishLessonFrame; only
        // lesson 19 releases the aircraft here.
        if (const int r = lessonpart::StepEnd(*this, 150, sp.shortEnd ? 30 : 150, sp.releaseAtEnd)) return r;
        break;
    default:
        break;
    }
    // This call can still turn the frame into kStepFailed if the checks fail, and it returns -1
    // once the scenario is aborted.
    return FinishLessonFrame();
}
