// The take-off phase of the lessons: pre-taxi holds in the start area, the taxi onto the runway,
// lining up, full power, the roll with its call-outs, lift-off, gear and flaps up, the climb to
// 2,000 ft and two heading holds. Two jet exercises branch off it: the rejected take-off (an
// engine fails at 110 kt and the pilot stops on the runway) and the engine failure right after
// lift-off. The landing phase runs its own copy, entered at the power-up, for a touch-and-go.
#pragma once
#include "lessons/scenario.h"

// Shared by every take-off object: the deceleration sample of the rejected take-off, the timer
// of the taxi-speed prompts and the line-up heading reminders given.
extern float g_fTakeoffPrevSpeed;
extern int g_iTakeoffTaxiTimer;
extern int iJudgeCounter2;

class ScenarioTakeoff : public CScenario {
public:
    // The power-up step where the landing's touch-and-go take-off starts.
    static constexpr int kStepPowerUp = 110;

    ScenarioTakeoff();
    ~ScenarioTakeoff() override;

    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // The lesson whose voices the rejected take-off speaks (17 or 24; others stay silent).
    // Owners give their class's own number, whatever lesson number the settings hold.
    void SetLessonNo(int lesson) { m_iLessonNo = lesson; }

    float m_fMarkPos[3] = {};
    int m_bGoAround = 0;
    int m_bRejectedTakeoff = 0;
    int m_bEngineFailLiftoff = 0;
    int m_iLastStatus = -1;
    int m_iLessonNo = 0;

private:
    void Step();
    void StepRejected();
    void Mark();
    bool VoiceDone() { return !IsVoicePlaying(); }
    void Reminder(const char* set, int advice);
    void HoldStill(int next, int reminder);
    void HeadingCheck(int good, int reminder);
    void HeadingReminder(int next);
    void HeadingVerdict(int next);
    void TaxiSpeedRule();
    bool MarkedOnRunway();
    // +1 above the upper bound, 0 inside (lower, upper], -1 below the lower bound, 2 exactly at
    // the lower bound. Phases 0..2 are the roll (airborne counts as above), 3 the initial climb.
    int SpeedBand(int phase);
    void ThrottleReminder();
    // The lesson's own voice: fmt holds the lesson number's "%03d".
    void PlayLessonVoice(const char* fmt);
    void PlayLessonReminder(char set, int n);
};
