// Real sound through OpenAL Soft, written to a file by its "wave" output: generated tones
// played through a bank cue and through the streams must come out at the right pitch and
// volume, and the streams must pause, resume and end as the game expects.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/sound/sound_man.h"
#include "platform/sys/debug_output.h"
#include "sound_fixtures.h"

namespace {

constexpr int kOutRate = 44100;

// OpenAL Soft reads its settings once per process, on first use: point it at a wave file.
const std::string& WaveOutputPath() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-alsoft-XXXXXX").string();
        const std::string dir = mkdtemp(tmpl.data());
        const std::string out = dir + "/out.wav";
        const std::string conf = dir + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n"
                               "frequency = "
                            << kOutRate
                            << "\nhrtf = false\noutput-limiter = false\ndither = false\n"
                               "[wave]\nfile = "
                            << out << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return out;
    }();
    return path;
}

struct Burst {
    double start = 0;     // seconds into the output
    double duration = 0;  // seconds
    double rms = 0;       // of full scale
    double hz = 0;
};

// Splits the output into stretches of sound separated by silence.
std::vector<Burst> FindBursts(const std::vector<int16_t>& s, int rate) {
    const size_t win = size_t(rate) / 200;  // 5 ms
    std::vector<Burst> out;
    size_t i = 0;
    auto loud = [&](size_t at) {
        double sum = 0;
        for (size_t k = at; k < at + win; ++k) sum += double(s[k]) * s[k];
        return std::sqrt(sum / double(win)) > 300.0;
    };
    while (i + win <= s.size()) {
        if (!loud(i)) {
            i += win;
            continue;
        }
        size_t end = i;
        while (end + win <= s.size() && loud(end)) end += win;
        // Measure the middle 80%, away from the edges.
        const size_t len = end - i, a = i + len / 10, b = end - len / 10;
        double sum = 0;
        int crossings = 0;
        for (size_t k = a; k < b; ++k) {
            sum += double(s[k]) * s[k];
            if (k > a && s[k - 1] < 0 && s[k] >= 0) ++crossings;
        }
        Burst burst;
        burst.start = double(i) / rate;
        burst.duration = double(len) / rate;
        burst.rms = std::sqrt(sum / double(b - a)) / 32768.0;
        burst.hz = crossings / (double(b - a) / rate);
        out.push_back(burst);
        i = end;
    }
    return out;
}

std::string Describe(const std::vector<Burst>& bursts) {
    std::string text;
    for (const Burst& b : bursts) {
        char line[160];
        std::snprintf(line, sizeof line, "  at %.3f s: %.3f s, rms %.4f, %.1f Hz\n", b.start, b.duration, b.rms, b.hz);
        text += line;
    }
    return text;
}

// Waits (in real time) until the query says it is no longer playing.
template <typename F>
bool WaitWhile(F playing, double limitSeconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (playing()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Gap() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

class OpenALOutput : public ::testing::Test {
protected:
    void SetUp() override {
        WaveOutputPath();
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::OpenAL);
        man = std::make_unique<CSoundMan>();
        man->Create(nullptr);
        ASSERT_NE(man->m_pAudioSystem, nullptr) << "OpenAL Soft's wave output did not open";
        ASSERT_NE(man->m_pVoicePlayer, nullptr);
        ASSERT_NE(man->m_pMusicPlayer, nullptr);
    }
    void TearDown() override {
        man.reset();
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
    }
    // Closes the output (the file is complete only then) and reads it back.
    std::vector<Burst> Finish() {
        Gap();
        man.reset();
        plat::audio::Shutdown();
        plat::audio::PcmSound pcm;
        std::string why;
        EXPECT_TRUE(plat::audio::DecodeSoundFile(WaveOutputPath(), pcm, &why)) << why;
        EXPECT_EQ(pcm.sampleRate, kOutRate);
        std::vector<int16_t> first(pcm.samples.size() / std::max(pcm.channels, 1));
        for (size_t i = 0; i < first.size(); ++i) first[i] = pcm.samples[i * size_t(pcm.channels)];
        std::vector<Burst> bursts = FindBursts(first, kOutRate);
        if (std::getenv("TORVANE_TEST_LOG")) std::fprintf(stderr, "%s", Describe(bursts).c_str());
        return bursts;
    }

    soundtest::TempProgramDir dir;
    std::unique_ptr<CSoundMan> man;
};

}  // namespace

TEST_F(OpenALOutput, BankCuePlaysAtItsPitchAndVolume) {
    plat::audio::WaveBank bank;
    bank.cues.push_back(soundtest::MakeCue(3, false, soundtest::Tone(440, 0.3, 22050, 0.5)));
    ASSERT_TRUE(soundtest::WriteBank("Media\\DATA\\tone.wb", bank));
    ASSERT_EQ(man->LoadSound(5, "media\\data\\TONE.WB"), 1);
    // Listener and bank at one place: no distance fading.
    const float pos[3] = {100, 20, -50}, front[3] = {0, 0, 1}, top[3] = {0, 1, 0};
    man->SetListener(0, pos, front, top);
    man->SetSound3D(5, pos, front, 0, 0);
    auto playing = [&] { return man->IsSoundPlaying(5, 3) == 1; };

    ASSERT_EQ(man->PlaySound(5, 3, 0), 1);
    EXPECT_TRUE(playing());
    ASSERT_TRUE(WaitWhile(playing));
    Gap();
    man->SetCuePitch(5, 3, 2.0f);
    man->PlaySound(5, 3, 0);
    ASSERT_TRUE(WaitWhile(playing));
    Gap();
    man->SetCuePitch(5, 3, 0.0f);  // silent, though it runs
    man->PlaySound(5, 3, 0);
    EXPECT_TRUE(playing());
    ASSERT_TRUE(WaitWhile(playing));
    Gap();
    man->SetCuePitch(5, 3, 1.0f);
    man->SetSoundVolume(5, 0, 0.5f);
    man->PlaySound(5, 3, 0);
    ASSERT_TRUE(WaitWhile(playing));

    const std::vector<Burst> b = Finish();
    ASSERT_EQ(b.size(), 3u) << Describe(b);
    EXPECT_NEAR(b[0].hz, 440.0, 440.0 * 0.02) << Describe(b);
    EXPECT_NEAR(b[0].duration, 0.3, 0.03) << Describe(b);
    EXPECT_NEAR(b[0].rms, 0.5 / std::sqrt(2.0), 0.05) << Describe(b);
    EXPECT_NEAR(b[1].hz, 880.0, 880.0 * 0.02) << Describe(b);
    EXPECT_NEAR(b[1].duration, 0.15, 0.03) << Describe(b);
    EXPECT_NEAR(b[1].rms / b[0].rms, 1.0, 0.05) << Describe(b);
    EXPECT_NEAR(b[2].hz, 440.0, 440.0 * 0.02) << Describe(b);
    EXPECT_NEAR(b[2].rms / b[0].rms, 0.5, 0.03) << Describe(b);
}

TEST_F(OpenALOutput, BankPlacedFarAwayIsQuieter) {
    plat::audio::WaveBank bank;
    bank.cues.push_back(soundtest::MakeCue(0, false, soundtest::Tone(300, 0.2, 22050, 0.5)));
    ASSERT_TRUE(soundtest::WriteBank("Media\\DATA\\far.wb", bank));
    ASSERT_EQ(man->LoadSound(0, "Media\\DATA\\far.wb"), 1);
    const float origin[3] = {0, 0, 0}, front[3] = {0, 0, 1}, top[3] = {0, 1, 0};
    const float near[3] = {0, 0, 40}, far[3] = {0, 0, 200};
    man->SetListener(0, origin, front, top);
    auto playing = [&] { return man->IsSoundPlaying(0, 0) == 1; };
    // Placed twice: standing still there, so no Doppler shift from the jump.
    man->SetSound3D(0, near, front, 0, 0);  // inside the 50-unit full-volume range
    man->SetSound3D(0, near, front, 0, 0);
    man->PlaySound(0, 0, 0);
    ASSERT_TRUE(WaitWhile(playing));
    Gap();
    man->SetSound3D(0, far, front, 0, 0);
    man->SetSound3D(0, far, front, 0, 0);
    man->PlaySound(0, 0, 0);
    ASSERT_TRUE(WaitWhile(playing));
    const std::vector<Burst> b = Finish();
    ASSERT_EQ(b.size(), 2u) << Describe(b);
    EXPECT_NEAR(b[1].rms / b[0].rms, 50.0 / 200.0, 0.03) << Describe(b);
    for (const Burst& x : b) EXPECT_NEAR(x.hz, 300.0, 6.0) << Describe(b);
}

TEST_F(OpenALOutput, StreamsPlayPauseResumeAndEnd) {
    ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\FL005_001.wav", 440, 0.4, 22050, 0.5));
    // Music: a WAV by content under the music name, long enough to be streamed in pieces.
    {
        plat::audio::PcmSound pcm;
        pcm.sampleRate = 44100;
        pcm.channels = 2;
        pcm.samples = soundtest::Tone(660, 1.5, 44100, 0.5, 2);
        ASSERT_TRUE(plat::audio::WriteWavFile("Media\\DATA\\001_BGM.sa", pcm));
    }
    auto voice = [&] { return man->IsVoiceEnd() == 1; };
    auto music = [&] { return man->IsMusicPlaying() == 1; };

    man->PlayVoice(".\\Media\\DATA\\FL005_001.wav", 0);
    EXPECT_TRUE(voice());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(man->m_pVoicePlayer->Pause(), 1);
    for (int i = 0; i < 30; ++i) {  // held for 300 ms: still "playing"
        ASSERT_TRUE(voice());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(man->m_pVoicePlayer->Resume(), 1);
    ASSERT_TRUE(WaitWhile(voice));
    Gap();
    man->SetVoiceVolume(0.5f);
    man->PlayVoice(".\\Media\\DATA\\FL005_001.wav", 0);
    ASSERT_TRUE(WaitWhile(voice));
    Gap();
    man->PlayMusic("Media\\DATA\\001_BGM.sa");
    EXPECT_TRUE(music());
    ASSERT_TRUE(WaitWhile(music));

    const std::vector<Burst> b = Finish();
    ASSERT_EQ(b.size(), 4u) << Describe(b);
    // Paused and resumed: two pieces that add up to the whole voice, with the held gap between.
    EXPECT_NEAR(b[0].duration + b[1].duration, 0.4, 0.04) << Describe(b);
    EXPECT_GT(b[1].start - (b[0].start + b[0].duration), 0.25) << Describe(b);
    for (int i : {0, 1, 2}) EXPECT_NEAR(b[i].hz, 440.0, 440.0 * 0.02) << Describe(b);
    EXPECT_NEAR(b[0].rms, 0.5 / std::sqrt(2.0), 0.05) << Describe(b);
    EXPECT_NEAR(b[2].rms / b[0].rms, 0.5, 0.03) << Describe(b);
    EXPECT_NEAR(b[2].duration, 0.4, 0.03) << Describe(b);
    // The music streamed without a break (its two channels add up in the one output channel).
    EXPECT_NEAR(b[3].hz, 660.0, 660.0 * 0.02) << Describe(b);
    EXPECT_NEAR(b[3].duration, 1.5, 0.05) << Describe(b);
}

TEST_F(OpenALOutput, FilesThatCannotPlayLeaveNothingToWaitFor) {
    ASSERT_TRUE(plat::WriteFileAtomic("Media\\DATA\\junk.wav", "RIFF\x10\0\0\0WAVEjunkjunk", 20));
    ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\ok.wav", 440, 1.0, 22050, 0.5));
    plat::DebugCapture log;
    man->PlayVoice("Media\\DATA\\ok.wav", 0);
    EXPECT_EQ(man->IsVoiceEnd(), 1);
    for (const char* bad : {"Media\\DATA\\missing.wav", "Media\\DATA\\junk.wav", "Media\\DATA\\", ""}) {
        man->PlayVoice(bad, 0);
        EXPECT_EQ(man->IsVoiceEnd(), 0) << bad;
        man->PlayMusic(bad);
        EXPECT_EQ(man->IsMusicEnd(), 0) << bad;
    }
    EXPECT_TRUE(log.Contains("Result = -1")) << log.All();
    EXPECT_TRUE(log.Contains("cannot play Media\\DATA\\missing.wav")) << log.All();
    EXPECT_EQ(man->LoadSound(1, "Media\\DATA\\junk.wav"), 0);
}
