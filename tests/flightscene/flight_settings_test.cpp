// What a flight takes from outside and gives back: the sound banks of its aircraft, replay
// settings from a file, the music, the pilot's input of one step, the flight clock and the score.
#include <cstring>
#include <string>

#include "engine/graph/graph_man.h"
#include "engine/sound/sound_man.h"
#include "tests/flightscene/flight_fixture.h"

namespace {

TEST(FlightSoundBanks, SlotsByAircraftKind) {
    struct Case {
        int kind, slot;
        const char* bank;
    } cases[] = {
        {5, 1, "Jb7.wb"},   {5, 2, "Jb7eg.wb"}, {11, 11, "Jb7eg.wb"}, {5, 12, "JSSMP.wb"}, {11, 0, nullptr},
        {3, 1, "Ac.wb"},    {9, 10, "Ac.wb"},   {3, 11, "JSSMP.wb"},  {3, 12, nullptr},     {0, 5, "Ab.wb"},
        {6, 1, "Ab.wb"},    {15, 1, "Ab.wb"},   {-1, 10, "Ab.wb"},    {1, 3, "As.wb"},      {7, 3, "As.wb"},
        {2, 4, "Jb4.wb"},   {8, 4, "Jb4.wb"},   {14, 4, "Jb4.wb"},    {4, 6, "Ay.wb"},      {10, 6, "Ay.wb"},
        {12, 6, "Ay.wb"},   {13, 6, "Ay.wb"},   {13, 11, "JSSMP.wb"}, {13, 13, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " slot " << c.slot);
        const char* bank = FlightSoundBank(c.kind, c.slot);
        if (c.bank == nullptr) {
            EXPECT_EQ(bank, nullptr);
        } else {
            ASSERT_NE(bank, nullptr);
            EXPECT_EQ(std::string(bank), std::string("Media\\DATA\\") + c.bank);
        }
    }
}

TEST_F(FlightTest, StartFlightLoadsTheAircraftsBanks) {
    FreeFlightSettings(5, 0);
    Start(2);
    for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(g_pSoundMan->IsSoundLoaded(slot), 1) << slot;
}

TEST_F(FlightTest, ReplaySettingsOutOfRangeFallBackToDefaults) {
    FreeFlightSettings(3, 0);
    Start(2);
    // The scene reads its messages from the running flight on; the flight must be gone before
    // the next one starts.
    StepToState(10);
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    ASSERT_EQ(g_pSceneFlight, nullptr);
    // A replay file whose settings would index past the tables.
    CFlightStat& header = g_ReplayData.FlightStat;
    header.iPlaneType = 40;
    header.iCloudLevel = 12;
    header.iTimeOfDay = -1;
    header.iBgmNo = 13;
    header.iLocation = 9;
    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    const CFlightStat& fs = g_GameEnv.FlightStat;
    EXPECT_EQ(fs.iPlaneType, 3);
    EXPECT_EQ(fs.iCloudLevel, 0);
    EXPECT_EQ(fs.iTimeOfDay, 1);
    EXPECT_EQ(fs.iBgmNo, 0);
    EXPECT_EQ(fs.iLocation, 0);
    EXPECT_STREQ(g_FlightEnd.szBgmName, "Media\\DATA\\001_BGM.sa");
    EXPECT_EQ(g_pMyPlane->m_iPlaneType, 3);
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NE(g_pSceneFlight, nullptr);
}

TEST_F(FlightTest, MusicStartsOnceAndHoldsWhilePaused) {
    FreeFlightSettings(3, 0);
    g_GameEnv.FlightStat.iBgmNo = 4;
    Start(2);
    auto* music = static_cast<plat::audio::NullStream*>(g_pSoundMan->m_pMusicPlayer);
    const int before = music->m_iPlayCount;
    StepToState(1);
    // The request of the free flight and the start of the first state: no restart in each step.
    EXPECT_LE(music->m_iPlayCount - before, 2);
    EXPECT_EQ(music->m_file, "Media\\DATA\\005_BGM.sa");
    StepToState(10);
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    EXPECT_TRUE(music->m_bPaused);
    ScriptedSceneFlight::s_Messages.push_back(1);
    Step();
    EXPECT_FALSE(music->m_bPaused);
}

TEST_F(FlightTest, EveryCommandOfAStepReachesTheAircraft) {
    FreeFlightSettings(3, 0);
    Start(2);
    StepToState(10);
    Control(89);
    Step();
    ASSERT_EQ(Ship()->m_iCameraMode, 4);
    // A hundred zoom-out presses in one step: each moves the camera 0.2 m.
    for (int i = 0; i < 100; ++i) Control(16, 1.0f);
    Step();
    EXPECT_NEAR(Ship()->m_fCamDist, 40.0f, 0.01f);
}

TEST_F(FlightTest, FlightTimeIsNeverNegativeWhenTheClockGoesBack) {
    // Two and a half minutes of flight, then a clock that jumps back (the game's clock is
    // monotonic; this one is made to): a minute, and the flight keeps the time left; an hour,
    // past the flight's start, and nothing is booked. The steps after the jump run at once,
    // without waiting for the clock to catch up, so the flight reads the clock gone back.
    struct Case {
        double back;
        int minutes;
    } cases[] = {{60.0, 1}, {3600.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "back " << c.back << " s");
        FreeFlightSettings(3, 0);
        const int total = g_GameStat.iTotalMinutes[0];
        Start(2);
        StepToState(10);
        for (int i = 0; i < 150 * 30; ++i) Step();
        m_h.Clock().SetSleepAdvances(false);
        g_pGraphMan->m_bFrameLimit = 0;
        m_h.Clock().AdvanceSeconds(-c.back);
        ScriptedSceneFlight::s_Messages.push_back(1);
        ScriptedSceneFlight::s_Messages.push_back(2);
        StepToEnd();
        g_pGraphMan->m_bFrameLimit = 1;
        m_h.Clock().SetSleepAdvances(true);
        ASSERT_EQ(g_pSceneFlight, nullptr);
        EXPECT_EQ(g_GameEnv.iFlightMinutes, c.minutes);
        EXPECT_GE(g_GameEnv.iFlightSeconds, c.minutes * 60);
        EXPECT_LT(g_GameEnv.iFlightSeconds, c.minutes * 60 + 60);
        EXPECT_EQ(g_GameStat.iTotalMinutes[0], total + c.minutes);
    }
}

TEST_F(FlightTest, ALessonQuitKeepsItsScoreAndItsReplayScoresNothing) {
    LessonSettings(3, 10);
    Start(1);
    StepToState(10);
    for (int i = 0; i < 30; ++i) Step();
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 44);
    EXPECT_EQ(g_GameEnv.iScore, 100);

    g_GameEnv.FlightStat.iPlayMode = 4;
    Start(4, 29);
    ASSERT_NE(g_pSceneFlight->m_pScenario, nullptr);
    ASSERT_NE(g_pSceneFlight->m_pScenarioReplay, nullptr);
    StepToState(10);
    ScriptedSceneFlight::s_Messages.push_back(1);
    ScriptedSceneFlight::s_Messages.push_back(2);
    StepToEnd();
    EXPECT_EQ(g_iPlaceholderSceneId, 29);
    EXPECT_EQ(g_GameEnv.iScore, 0);
}

}  // namespace
