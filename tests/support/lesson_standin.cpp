/*
 * `CScenarioStandIn` sets the flight's start in `g_GameEnv.FlightStat`, taking it from airfield
 * 0's free-flight point or from the `s_Parts` entry picked by `g_iCheckPoint`. `Update` releases
 * the freeze on its first call and counts steps towards `s_iEndAfterSteps`, and `Tally` gives full
 * marks. The two statics are shared by every instance and stay set between tests.
 */
#include "tests/support/lesson_standin.h"

#include "flightscene/scene_flight.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"

int CScenarioStandIn::s_iEndAfterSteps = 0;
std::vector<StandInPart> CScenarioStandIn::s_Parts;

int CScenarioStandIn::Start() { return 1; }

int CScenarioStandIn::Init() {
    // Every `Init` restarts the step count, so a restarted part releases the freeze and counts its
    // steps again.
    ++m_iInitCount;
    CFlightStat& fs = g_GameEnv.FlightStat;
    const FreeFlightStart s = GetFreeFlightStart(0, fs.iPlaneType);
    fs.vStartPos = s.vPos;
    fs.vStartDir.Set(s.fHeading, 0.0f, 0.0f);
    fs.fGroundLevel = s.fGroundLevel;
    fs.fThrottle = 0.0f;
    fs.bAirStart = 0;
    if (!s_Parts.empty()) {
        // A negative checkpoint uses part 0, and one past the end uses the last part. For example,
        // with 3 parts, checkpoint 5 picks part 2.
        const size_t i = g_iCheckPoint < 0 ? 0 : static_cast<size_t>(g_iCheckPoint);
        const StandInPart& part = s_Parts[i < s_Parts.size() ? i : s_Parts.size() - 1];
        fs.vStartPos = part.vStartPos;
        fs.vStartDir.Set(part.fHeading, 0.0f, 0.0f);
        fs.fGroundLevel = part.fGroundLevel;
        fs.fThrottle = part.fThrottle;
        fs.bAirStart = part.bAirStart;
        // `StartState` is written only from a part; without parts it keeps whatever it held.
        fs.StartState = part.StartState;
    }
    fs.iCloudLevel = 0;
    fs.iBgmNo = 7;
    fs.SetWind(0.0f, 0.0f);
    fs.bInitControls = 1;
    fs.bEngineOn = 1;
    // The gear starts up only for an air start.
    fs.bGearUp = fs.bAirStart;
    fs.iFlapPos = 0;
    g_bBgmRequest = 1;
    m_iSteps = 0;
    return 1;
}

int CScenarioStandIn::Update() {
    // Every part begins with the aircraft held; a lesson lets it go once it has started.
    if (m_iSteps == 0) SetFreeze(0);
    ++m_iSteps;
    // With a value of 3, the third call and every call after it return 1.
    return (s_iEndAfterSteps > 0 && m_iSteps >= s_iEndAfterSteps) ? 1 : 0;
}

int CScenarioStandIn::Tally() {
    // Only category 0 is scored, 100 out of 100; the other five get -1 for both score and maximum.
    for (int i = 0; i < 6; ++i) {
        g_TallyScore[i] = i == 0 ? 100 : -1;
        g_TallyMax[i] = i == 0 ? 100 : -1;
    }
    return 100;
}
