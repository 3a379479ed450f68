// A recorded flight played back: frame by frame where it flew, round again when the recording
// runs out, and nothing counted into the pilot's record.
#include <vector>

#include "tests/flightscene/flight_fixture.h"

namespace {

struct Pose {
    float x, y, z;
    double heading, pitch, bank;
    bool operator==(const Pose&) const = default;
};

Pose CurrentPose() {
    const CObjPlane* p = g_pMyPlane;
    return {p->m_vPos.x, p->m_vPos.y, p->m_vPos.z, p->m_pFlightModel->m_dAtt[0], p->m_pFlightModel->m_dAtt[1],
            p->m_pFlightModel->m_dAtt[2]};
}

TEST_F(FlightTest, RecordedFlightReplaysFrameByFrameAndLoops) {
    // The recording: a take-off and a climb-out, then the pilot leaves from the pause menu.
    FreeFlightSettings(3, 0);
    Start(2);
    std::vector<Pose> flown{CurrentPose()};
    TakeoffPilot pilot;
    for (int i = 0; i < 1600; ++i) {
        if (g_pSceneFlight->m_iState == 10) pilot.Fly([&](int c, float v) { Control(c, v); });
        Step();
        flown.push_back(CurrentPose());
    }
    ASSERT_EQ(g_GameStat.iTotalTakeoffs, 1) << "the recording should hold a take-off";

    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    ASSERT_EQ(g_iPlaceholderSceneId, 44);

    // The replay, as the replay list starts it.
    const CGameStat before = g_GameStat;
    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 4);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 2);
    ASSERT_EQ(CurrentPose(), flown[0]);
    // Every frame but the last: the store never reads back the last record it holds.
    for (size_t i = 1; i + 1 < flown.size(); ++i) {
        Step();
        ASSERT_EQ(CurrentPose(), flown[i]) << "frame " << i;
        ASSERT_EQ(g_FlightEnd.bEndRequest, 0) << "frame " << i;
    }
    Step();
    EXPECT_EQ(g_FlightEnd.bEndRequest, 1);

    // The recording has run out: the scene goes round to its start instead of leaving.
    int steps = 0;
    while (g_pSceneFlight->m_iState != 92 && steps < 2000) {
        Step();
        ++steps;
    }
    ASSERT_EQ(g_pSceneFlight->m_iState, 92);
    // The aircraft serves the rewind in the step that asks for it, and flies the first frame again.
    Step();
    EXPECT_EQ(g_pSceneFlight->m_iState, 0);
    EXPECT_EQ(g_bShipResetReq, 0);
    EXPECT_EQ(g_bShipRewindReq, 0);
    EXPECT_EQ(CurrentPose(), flown[1]);
    for (size_t i = 2; i < 200; ++i) {
        Step();
        ASSERT_EQ(CurrentPose(), flown[i]) << "second round, frame " << i;
    }
    EXPECT_EQ(g_GameStat.iTotalTakeoffs, before.iTotalTakeoffs);
    EXPECT_EQ(g_GameStat.iTotalLandings, before.iTotalLandings);
    EXPECT_EQ(g_GameStat.iTotalCrashes, before.iTotalCrashes);
    EXPECT_EQ(g_GameStat.iTotalMinutes[0], before.iTotalMinutes[0]);

    // Leaving from the pause menu goes to the scene the replay came from.
    StepToState(10);
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 29);
    EXPECT_EQ(g_GameStat.iTotalMinutes[0], before.iTotalMinutes[0]);
}

}  // namespace
