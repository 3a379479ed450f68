// On the null backend a voice whose file can be read plays for the file's own length in game
// steps, however many times a step its status is asked for; one that cannot be read falls back
// to a count of status queries.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sound/sound_man.h"
#include "platform/audio/audiolib.h"
#include "sound_fixtures.h"

namespace {

class NullVoiceTiming : public ::testing::Test {
protected:
    // Each test starts from a shut-down library on the null backend with default options, so a
    // playSteps set by another test does not carry over; Create must answer 1.
    void SetUp() override {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::audio::SetNullOptions({});
        ASSERT_EQ(man->Create(nullptr), 1);
    }
    void TearDown() override {
        // The manager is destroyed before the library is shut down.
        man.reset();
        plat::audio::Shutdown();
    }

    // Steps until the voice reports finished, asking `queries` times a step; -1 past `limit`.
    int StepsPlaying(int queries, int limit = 1000) {
        // Queries come before each AdvanceStep, so a voice already finished returns 0; repeated
        // queries within one step must not move its clock.
        for (int step = 0; step < limit; ++step) {
            for (int q = 0; q < queries; ++q)
                if (man->IsVoicePlaying() == 0) return step;
            plat::audio::AdvanceStep();
        }
        return -1;
    }

    // Declared before man, so the temporary directory is made before the manager and destroyed
    // after it.
    soundtest::TempProgramDir dir;
    std::unique_ptr<CSoundMan> man = std::make_unique<CSoundMan>();
};

}  // namespace

TEST(NullVoiceSteps, StepsFollowTheFrameCount) {
    struct Case {
        int64_t frames;
        int rate;
        int64_t steps;
    };
    // Thirty steps a second, rounded up: 33075 frames at 22050 Hz is 1.5 s, 45 steps; one frame
    // more gives 46; a single frame gives 1; no frames or a zero rate give 0; 8000 at 16000 is 0.5
    // s, 15 steps.
    const Case cases[] = {
        {22050, 22050, 30}, {33075, 22050, 45}, {33076, 22050, 46}, {1, 22050, 1},
        {0, 22050, 0},      {44100, 44100, 30}, {8000, 16000, 15},  {100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::audio::StepsForFrames(c.frames, c.rate), c.steps) << c.frames << " at " << c.rate;
}

TEST_F(NullVoiceTiming, AVoiceFileLastsItsOwnLengthWhateverThePolling) {
    struct Case {
        double seconds;
        int rate;
        int steps;
    };
    // 0.01 s is a fraction of a step and still lasts 1.
    const Case cases[] = {{1.5, 22050, 45}, {0.5, 22050, 15}, {2.0, 16000, 60}, {0.01, 22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\VOICE.wav", 440.0, c.seconds, c.rate, 0.3));
        for (int queries : {1, 7, 50}) {
            man->PlayVoice(".\\Media\\DATA\\VOICE.wav", 0);
            EXPECT_EQ(StepsPlaying(queries), c.steps) << queries << " queries a step";
        }
    }
}

TEST_F(NullVoiceTiming, ANewVoiceReplacesTheOldOneAndPauseStopsTheClock) {
    ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\LONG.wav", 440.0, 3.0, 22050, 0.3));
    ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\SHORT.wav", 440.0, 0.5, 22050, 0.3));
    man->PlayVoice(".\\Media\\DATA\\LONG.wav", 0);
    for (int i = 0; i < 10; ++i) plat::audio::AdvanceStep();
    man->PlayVoice(".\\Media\\DATA\\SHORT.wav", 0);
    // SHORT counts its own 15 steps from its start, not what was left of LONG after 10.
    EXPECT_EQ(StepsPlaying(3), 15);

    man->PlayVoice(".\\Media\\DATA\\SHORT.wav", 0);
    // 5 of SHORT's 15 steps pass; the 100 paused steps do not count, leaving 10 after Resume.
    for (int i = 0; i < 5; ++i) plat::audio::AdvanceStep();
    man->m_pVoicePlayer->Pause();
    for (int i = 0; i < 100; ++i) plat::audio::AdvanceStep();
    EXPECT_EQ(man->IsVoicePlaying(), 1);
    man->m_pVoicePlayer->Resume();
    EXPECT_EQ(StepsPlaying(2), 10);

    man->PlayVoice(".\\Media\\DATA\\LONG.wav", 0);
    man->StopVoice();
    EXPECT_EQ(man->IsVoicePlaying(), 0);
}

TEST_F(NullVoiceTiming, AMissingFileFallsBackToCountingQueries) {
    plat::audio::NullOptions options;
    // With an unreadable file the voice reports playing for 4 status queries, with no step
    // advanced; the loop's limit of 100 keeps it from running for ever.
    options.playSteps = 4;
    plat::audio::SetNullOptions(options);
    man->PlayVoice(".\\Media\\DATA\\NOT_THERE.wav", 0);
    int answers = 0;
    while (man->IsVoicePlaying() && answers < 100) ++answers;
    EXPECT_EQ(answers, 4);
}
