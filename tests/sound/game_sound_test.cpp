// The sound manager inside the running game: made with the graphics manager at start-up on
// the null backend, its players freed at shutdown.
#include <gtest/gtest.h>

#include "engine/sound/sound_man.h"
#include "platform/audio/null_audio.h"
#include "sound_fixtures.h"
#include "tests/support/game_harness.h"

TEST(GameSound, ManagerLivesFromStartUpToShutdown) {
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::Null);
    soundtest::TempProgramDir dir;
    {
        GameHarness h;
        h.Start();
        ASSERT_NE(g_pSoundMan, nullptr);
        ASSERT_NE(g_pSoundMan->m_pVoicePlayer, nullptr);
        plat::audio::NullSystem* system = plat::audio::CurrentNullSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->m_streams.size(), 2u);
        g_pSoundMan->PlayVoice(".\\Media\\DATA\\FL005_001.wav", 0);
        h.Step();
        EXPECT_EQ(g_pSoundMan->IsVoicePlaying(), 1);
        h.Close();
        EXPECT_EQ(g_pSoundMan, nullptr);
        EXPECT_TRUE(system->m_streams.empty());
    }
    plat::audio::Shutdown();
}
