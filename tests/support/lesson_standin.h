// A lesson object for tests of the flight scene's side of a lesson: it starts each part where
// the test says (by default on the ground at airfield 0), lets the aircraft go on its first
// update, ends when the test says, and scores full marks.
#pragma once
#include <vector>

#include "lessons/scenario.h"
#include "records/plane_state.h"
#include "engine/util/vec.h"

// The start of one lesson part, as a lesson's table gives it.
struct StandInPart {
    CVec3 vStartPos;
    float fHeading = 0.0f;
    float fGroundLevel = 0.0f;
    int bAirStart = 0;
    CPlaneState StartState;
    float fThrottle = 0.0f;
};

class CScenarioStandIn : public CScenario {
public:
    explicit CScenarioStandIn(int iLessonNo = 0) : m_iLessonNo(iLessonNo) {}
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    int m_iLessonNo = 0;
    int m_iSteps = 0;
    int m_iInitCount = 0;
    // Steps after which the stand-in reports the lesson completed; 0 never.
    static int s_iEndAfterSteps;
    // The parts, by g_iCheckPoint (the last one serves every later part); empty: every part
    // starts at airfield 0's free-flight point of the aircraft.
    static std::vector<StandInPart> s_Parts;
};
