// The base of every lesson script and flight-phase sub-scenario: the step number and counters
// of the script, the per-object state of the twenty score checks, and the services the scripts
// call (waits, freeze and hold, checkpoints, the instructor's voice, aircraft queries, the
// airborne start states). The flight scene drives it through the lesson slots.
#pragma once
#include "flightscene/lesson_link.h"
#include "lessons/lesson_conditions.h"

struct CPlaneState;

class CScenario : public CLessonSlots {
public:
    static constexpr int kCheckCount = 20;
    // Step numbers of the lessons 2 to 25.
    static constexpr int kStepFailed = 250;
    static constexpr int kStepCompleted = 255;
    // Step numbers of lesson 1 and the sub-scenarios.
    static constexpr int kSubStepFailed = 900;
    static constexpr int kSubStepCompleted = 999;

    CScenario();
    ~CScenario() override;
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // The slots. Every lesson defines its own Init; the base has nothing to set.
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // ---- services ----
    // Frame countdown: 1 while it runs, 0 in the frame after n frames (n <= 0: 0 at once).
    int Wait(int n);
    void SetFreeze(int on);
    void SetHold(int on);
    void SetCheckPoint(int on);
    // ".\Media\DATA\<name>", always the male file. 0.
    int PlayVoice(const char* name);
    // The female instructor's "W_" file when m_iInstructor is set. 1.
    int PlayVoiceMW(const char* name);
    int PlayHeadingVoice(int n);
    void GetPlanePos(float* x, float* y, float* z);
    float GetHeading();
    float GetBank();
    float GetGearPos();
    double GetSpeed();
    float GetThrottle();
    int AreEnginesRunning();
    int IsAborted();
    void SetAborted();
    void NextStep();
    void DisarmCheck(int n);
    // 1 while the last voice started is playing.
    int IsVoicePlaying();

    // Airborne starts into FlightStat.StartState (engine count 1 or 2 / 4 or 2).
    void SetAirStartProp(int engines);
    void SetAirStartJet(int engines);

    // ---- score checks ----
    int ScoreCheckAll();
    int ScoreCheck01();
    int ScoreCheck02();
    int ScoreCheck03();
    int ScoreCheck04();
    int ScoreCheck05();
    int ScoreCheck06();
    int ScoreCheck07();
    int ScoreCheck08();
    int ScoreCheck09();
    int ScoreCheck10();
    int ScoreCheck11();
    int ScoreCheck12();
    int ScoreCheck13();
    int ScoreCheck14();
    int ScoreCheck15();
    int ScoreCheck16();
    int ScoreCheck17();
    int ScoreCheck18();

    // ---- tallies ----
    // The standard tally of lessons 5, 12, 13, 16, 19, 20, 24 and 25.
    int TallyStd();
    // Sub-scenarios: zeroes the category results. 0.
    int ClearTally();

    int m_iScenarioStatus = 0;
    int m_iFrameCount = 0;
    int m_iRetryCount = 0;
    int m_bCheckRun = 1;
    int m_iInstructor = 0;
    int m_iPlaneClass = 0;
    int m_iCheckPhase[kCheckCount] = {};
    int m_bCheckActive[kCheckCount] = {};
    int m_CheckStat[kCheckCount] = {};
    int m_iLastCheckStat[kCheckCount] = {};
    int m_iWaitCount = 0;

protected:
    // The lesson frame's ending: the check chain when m_bCheckRun is set (a failure sends the
    // script to its failure step), then -1 when the lesson is aborted, else the base Update
    // and 0. Lessons 2 to 25 end every running frame with it.
    int FinishLessonFrame();
    // The same for lesson 1 and the sub-scenarios: the chain runs every frame.
    int FinishSubFrame();

};

// The current lesson object, or null.
extern CScenario* g_pScenario;

// The target altitude (feet) of the altitude-hold check; the take-off and landing phases set it.
extern float g_fCheckAltitude;
constexpr float kCheckAltitudeStart = 2000.0f;

// The touchdown check's measurement.
extern int g_iLandSpeedPts;
extern int g_iLandDistPts;
extern int g_iLandAttitudePts;
extern int g_iLandTotalPts;
extern int g_bLandGearUp;

// The tally of a lesson with its own categories (1, 2, 3, 4, 10, 11, 15, 17, 18); any other
// lesson number gets the standard tally.
int LessonTally(int lesson);

// The level-flight airborne preset, written by the Init of the level-turn lessons themselves
// (engine records: 1 for lessons 3 and 10, 2 for 11 and 15; count field 4, lesson 11: 2).
void BuildLevelFlightState(CPlaneState* out, int engines, int countField);
