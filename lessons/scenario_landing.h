// The landing phase of the lessons: circuit altitude, four approach legs gated by heading and
// distance to the glide point, gear and full flaps, the approach speed, the final and the flare,
// then a full-stop landing (roll-out, leaving the runway, taxiing, stopping) or a touch-and-go
// whose take-off is flown by the phase's own go-around take-off.
#pragma once
#include "lessons/scenario.h"

class ScenarioTakeoff;

// Shared by every landing object: the timer of the taxi-speed and power prompts and the power
// prompts given in a touch-and-go.
extern int g_iLandTaxiTimer;
extern int g_iLandPowerPrompts;

class ScenarioLanding : public CScenario {
public:
    ScenarioLanding();
    ~ScenarioLanding() override;

    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // Flies the phase again from its first step as a touch-and-go or a full stop. The checks
    // armed on this object start afresh too: the touchdown is measured once per check state,
    // and the full-stop landing after a touch-and-go must be graded like the first.
    void RestartCircuit(int touchAndGo);

    ScenarioTakeoff* m_pGoAround = nullptr;
    int m_bTouchAndGo = 0;
    int m_iLastStatus = -1;

private:
    void Step();
    bool VoiceDone() { return !IsVoicePlaying(); }
    // Distance to the glide point of the runway being approached; false while none is found.
    bool GlideDistance(float* d);
    // A penalised reminder; letterDigit: the XLDnnn_L1/L2 names, else XLDnnn_L.
    void Reminder(int number, int advice, bool letterDigit);
    void ReminderVerdict(int advice, int next);
    void HeadingPrompt(int next);
    void HeadingVerdict(int next);
    void TaxiSpeedRule();
};
