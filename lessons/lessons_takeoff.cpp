// The take-off lessons 2, 4, 5, 16, 17 and 18.
#include <new>

#include "lessons/lesson_parts.h"
#include "lessons/lesson_scores.h"
#include "lessons/lesson_scripts.h"
#include "lessons/scenario_landing.h"
#include "lessons/scenario_takeoff.h"

using lessonpart::Point;

// ---- lesson 2 ----

CScenario02::CScenario02() { m_iScenarioStatus = 0; }
// Deletes the take-off phase that Start created.
CScenario02::~CScenario02() { delete m_pTakeoff; }

int CScenario02::Start() {
    m_pTakeoff = new ScenarioTakeoff();
    m_pTakeoff->Start();
    // The take-off phase gets its lesson number only after its own Start has run.
    m_pTakeoff->SetLessonNo(2);
    return 1;
}

int CScenario02::Init() {
    lessonpart::WriteCommon(*this, {2, 0.0f, 0.0f, 10, 1, 0, lessonpart::Checks({0, 4, 5, 6, 7, 8, 9, 12})});
    // One ground part, whatever the checkpoints say.
    lessonpart::HeldPart(0);
    lessonpart::GroundStart(Point::Light);
    return 1;
}

// LessonTally's row for lesson 2 has three categories worth 30, 50 and 20; the unused ones report
// -1.
int CScenario02::Tally() { return LessonTally(2); }

int CScenario02::Update() {
    lessonpart::Crew(*this, m_pTakeoff);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0: case 10: case 11: case 12:
        // Steps 0 to 12 are all handled by lessonpart::StepOpening, with the plain voice rather
        // than the instructor variant.
        lessonpart::StepOpening(*this, 30, "FL002_001.wav", false);
        break;
    case 20: case 21: case 22: case 23:
        // Lesson 2 passes 30 where the later take-off lessons pass 29, and false where they pass
        // true, with the kX002A reminders.
        lessonpart::StepFlapWait(*this, {20, 30, lessonpart::kX002A, false, false, false});
        break;
    case 30:
        lessonpart::StepPhase(*this, m_pTakeoff, 35, 40);
        break;
    case 40:
        // Once the take-off phase hands on, a wait of 150 frames comes before the next voice.
        if (!Wait(150)) st = 50;
        break;
    case 50:
        // PlayVoice is called directly, so the instructor W_ variant is never chosen for lesson 2.
        PlayVoice("FL002_002.wav");
        st = 52;
        break;
    case 52:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            st = 60;
        }
        break;
    case 60:
        if (!Wait(300)) st = 70;
        break;
    case 70:
        PlayVoice("FL002_003.wav");
        st = 72;
        break;
    case 72:
        if (!IsVoicePlaying()) {
            m_iRetryCount = 0;
            // Lesson 2 ends after the take-off alone; it creates no landing phase.
            st = kStepCompleted;
        }
        break;
    case kStepFailed:
    case kStepCompleted:
        // Lesson 2 passes 60 to StepEnd where the other take-off lessons pass 150, and false for
        // release.
        if (const int r = lessonpart::StepEnd(*this, 60, 60, false)) return r;
        break;
    default:
        break;
    }
    return FinishLessonFrame();
}

// ---- lessons 4, 5 and 16 ----

struct TakeoffLandingSpec {
    int lesson;
    Point point;
    bool mw;             // every voice through PlayVoiceMW (lesson 16)
    bool anyFlaps;       // any flap lever position 1..6 answers (lesson 5)
    float windDir, windSpeed;
    int weatherSel;
    int planeClass;
    // A bit set built by lessonpart::Checks and passed to WriteCommon unchanged.
    unsigned checks;
    float airThrottle;
    int airEngines;      // engine records of the airborne start
    const char* voices[4];
    // The reminder list handed to StepFlapWait, one lessonpart::kX array per lesson.
    const char* const* reminders;
    int holdWait;        // step 80's wait
    bool releaseAtEnd;   // lesson 16 lets the aircraft go when it ends
};

namespace {

// Lessons 4 and 5 share the light airborne point and one engine record. They differ in wind,
// weather, flap handling and step 80's wait.
const TakeoffLandingSpec kLesson04 = {
    4, Point::Light, false, false, 0.0f, 0.0f, 8, 0, lessonpart::Checks({0, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19}),
    0.48f, 1, {"FL004_001.wav", "FL004_002.wav", "FL004_003.wav", "FL004_004.wav"}, lessonpart::kX004A, 60, false};
const TakeoffLandingSpec kLesson05 = {
    5, Point::Light, false, true, 140.0f, 10.288889f, 6, 0, lessonpart::Checks({0, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19}),
    0.48f, 1, {"FL005_001.wav", "FL005_002.wav", "FL005_003.wav", "FL005_004.wav"}, lessonpart::kX005A, 90, false};
// Lesson 16 is the only jet lesson here: aircraft class 2, four engine records, checks 1 and 2
// added, instructor voices and release at the end.
const TakeoffLandingSpec kLesson16 = {
    16, Point::Jet, true, false, 0.0f, 0.0f, 5, 2, lessonpart::Checks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19}),
    0.35f, 4, {"FL016_001.wav", "FL016_002.wav", "FL016_003.wav", "FL016_004.wav"}, lessonpart::kX016A, 90, true};

}  // namespace

CScenario04::CScenario04() : CTakeoffLandingLesson(kLesson04) {}
CScenario05::CScenario05() : CTakeoffLandingLesson(kLesson05) {}
CScenario16::CScenario16() : CTakeoffLandingLesson(kLesson16) {}

CTakeoffLandingLesson::CTakeoffLandingLesson(const TakeoffLandingSpec& spec) : m_Spec(spec) { m_iScenarioStatus = 0; }

CTakeoffLandingLesson::~CTakeoffLandingLesson() {
    delete m_pTakeoff;
    delete m_pLanding;
}

// Both phases are created up front; only the take-off phase gets the lesson number.
int CTakeoffLandingLesson::Start() {
    m_pTakeoff = new ScenarioTakeoff();
    m_pTakeoff->Start();
    m_pTakeoff->SetLessonNo(m_Spec.lesson);
    m_pLanding = new ScenarioLanding();
    m_pLanding->Start();
    return 1;
}

int CTakeoffLandingLesson::Init() {
    const TakeoffLandingSpec& sp = m_Spec;
    lessonpart::WriteCommon(*this, {sp.lesson, sp.windDir, sp.windSpeed, sp.weatherSel, 1, sp.planeClass, sp.checks});
    // A result of 0 starts the take-off on the ground; any other result starts airborne with the
    // lesson's throttle and engine-record count.
    if (lessonpart::HeldPart(1) == 0) {
        lessonpart::GroundStart(sp.point);
    } else {
        lessonpart::AirStart(sp.point, sp.airThrottle, 2);
        if (sp.point == Point::Jet) SetAirStartJet(sp.airEngines);
        else SetAirStartProp(sp.airEngines);
    }
    return 1;
}

// Lessons 5 and 16 have no LessonTally row, so LessonTally would fall back to this same standard
// table anyway.
int CTakeoffLandingLesson::Tally() { return m_Spec.lesson == 4 ? LessonTally(4) : TallyStd(); }

int CTakeoffLandingLesson::Update() {
    const TakeoffLandingSpec& sp = m_Spec;
    lessonpart::Crew(*this, m_pTakeoff);
    // lessonpart::Crew runs for both phases on every frame, whichever phase the current step is
    // driving.
    lessonpart::Crew(*this, m_pLanding);
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0: case 10: case 11: case 12:
        lessonpart::StepOpening(*this, 60, sp.voices[0], sp.mw);
        break;
    case 20: case 21: case 22: case 23: case 24:
        // Steps 20 to 24 go to StepFlapWait with 29, the step below that clears the retry count
        // before the take-off phase. anyFlaps lets lesson 5 accept any lever position from 1 to 6.
        lessonpart::StepFlapWait(*this, {20, 29, sp.reminders, sp.anyFlaps, true, sp.mw});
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
        // Lesson 5 lets a call-out of the climb finish first.
        if (sp.lesson == 5 && IsVoicePlaying()) break;
        // Freeze and hold start here and last through the checkpoint restart until step 91 lifts
        // them.
        SetFreeze(1);
        SetHold(1);
        st = 51;
        break;
    case 51:
        // Lesson 16 speaks at step 51 and waits for the voice at 52. The others wait 60 frames at
        // 51, speak at 52 and wait at 53.
        if (sp.lesson == 16) {
            lessonpart::Say(*this, sp.voices[1], sp.mw);
            st = 52;
        } else if (!Wait(60)) {
            st = 52;
        }
        break;
    case 52:
        if (sp.lesson == 16) {
            if (!IsVoicePlaying()) st = 60;
        } else {
            lessonpart::Say(*this, sp.voices[1], sp.mw);
            st = 53;
        }
        break;
    case 53:
        if (!IsVoicePlaying()) {
            // Only lesson 5 clears the retry count at this point.
            if (sp.lesson == 5) m_iRetryCount = 0;
            st = 60;
        }
        break;
    case 60:
        if (!Wait(90)) st = 70;
        break;
    case 70:
        // Requests the restart and raises the checkpoint counter by one.
        SetCheckPoint(1);
        st = 80;
        break;
    case 80:
        // The hold is set again on each frame of the wait: 60 frames for lesson 4, 90 for lessons
        // 5 and 16.
        SetHold(1);
        if (!Wait(sp.holdWait)) st = 81;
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
            SetHold(0);
            SetFreeze(0);
            st = 100;
        }
        break;
    case 100:
        lessonpart::StepPhase(*this, m_pLanding, -1, 110);
        break;
    case 110: case 120: case 121: case 122:
        // Only lesson 16 passes through the 60-frame pause at step 130; lessons 4 and 5 complete
        // straight after the last word.
        lessonpart::StepLastWord(*this, sp.voices[3], sp.mw, sp.lesson == 16 ? 130 : kStepCompleted);
        break;
    case 130:
        if (!Wait(60)) st = kStepCompleted;
        break;
    case kStepFailed:
    case kStepCompleted:
        // Lesson 16 passes 150 and releases the aircraft; lessons 4 and 5 pass 30 and do not
        // release it.
        if (const int r = lessonpart::StepEnd(*this, 150, sp.lesson == 16 ? 150 : 30, sp.releaseAtEnd)) return r;
        break;
    default:
        break;
    }
    return FinishLessonFrame();
}

// ---- lessons 17 and 18 ----

CJetExerciseLesson::CJetExerciseLesson(int lesson) : m_iLesson(lesson) { m_iScenarioStatus = 0; }
CJetExerciseLesson::~CJetExerciseLesson() { delete m_pTakeoff; }

int CJetExerciseLesson::Start() {
    m_pTakeoff = new ScenarioTakeoff();
    m_pTakeoff->Start();
    m_pTakeoff->SetLessonNo(m_iLesson);
    // Lesson 17 sets m_bRejectedTakeoff on the take-off phase; any other lesson number sets
    // m_bEngineFailLiftoff.
    if (m_iLesson == 17) m_pTakeoff->m_bRejectedTakeoff = 1;
    else m_pTakeoff->m_bEngineFailLiftoff = 1;
    return 1;
}

int CJetExerciseLesson::Init() {
    // Lesson 17 writes only checks 0, 3 and 5, the same entries its tally row reads; lesson 18
    // writes nine checks.
    if (m_iLesson == 17)
        lessonpart::WriteCommon(*this, {17, 0.0f, 0.0f, 5, 1, 2, lessonpart::Checks({0, 3, 5})});
    else
        lessonpart::WriteCommon(*this, {18, 0.0f, 0.0f, 5, 1, 2, lessonpart::Checks({0, 3, 4, 5, 6, 7, 8, 9, 12})});
    lessonpart::HeldPart(0);
    lessonpart::GroundStart(Point::Jet);
    return 1;
}

int CJetExerciseLesson::Tally() { return LessonTally(m_iLesson); }

int CJetExerciseLesson::Update() {
    lessonpart::Crew(*this, m_pTakeoff);
    const bool l17 = m_iLesson == 17;
    int& st = m_iScenarioStatus;
    switch (st) {
    case 0: case 10: case 11: case 12:
        lessonpart::StepOpening(*this, 60, l17 ? "FL017_001.wav" : "FL018_001.wav", false);
        break;
    case 20: case 21: case 22: case 23: case 24:
        lessonpart::StepFlapWait(*this, {20, 29, l17 ? lessonpart::kX017A : lessonpart::kX018A, false, true, false});
        break;
    case 29:
        m_iRetryCount = 0;
        st = 30;
        break;
    case 30:
        lessonpart::StepPhase(*this, m_pTakeoff, 35, 40);
        break;
    case 40:
        // Lesson 17 completes as soon as the take-off phase hands on; lesson 18 waits 150 frames,
        // freezes and plays its last voice.
        if (l17) st = kStepCompleted;
        else if (!Wait(150)) st = 120;
        break;
    case 120:
        SetFreeze(1);
        st = 121;
        break;
    case 121:
        PlayVoice("FL018_004.wav");
        st = 122;
        break;
    case 122:
        if (!IsVoicePlaying()) st = 130;
        break;
    case 130:
        if (!Wait(60)) st = kStepCompleted;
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
