// The sound manager on the null backend: streams, slots and cues, volumes, 3-D placement.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sound/sound_man.h"
#include "platform/audio/null_audio.h"
#include "platform/sys/debug_output.h"
#include "sound_fixtures.h"

using plat::audio::NullBank;
using plat::audio::NullStream;
using plat::audio::NullSystem;

namespace {

// How many status queries a started stream or one-shot cue answers as playing on the null backend
// before it reports done; the tests below count their queries against this number.
constexpr int kSteps = 5;

// Each test gets a fresh temporary program folder, the null backend set to kSteps, two banks
// written under Media\DATA, and a created manager.
class SoundManTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any system left by an earlier test is shut down first, and the backend and options are
        // set before man.Create below so the system it reaches uses them.
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::audio::NullOptions options;
        options.playSteps = kSteps;
        plat::audio::SetNullOptions(options);
        // Bank "a": cue 0 one-shot, cue 1 looping. Bank "b": cue 5.
        plat::audio::WaveBank a, b;
        // 0.01 s at 22050 Hz gives size_t(220.5) = 220 mono samples per tone.
        a.cues.push_back(soundtest::MakeCue(0, false, soundtest::Tone(440, 0.01, 22050, 0.5)));
        a.cues.push_back(soundtest::MakeCue(1, true, soundtest::Tone(220, 0.01, 22050, 0.5)));
        // Cue 5 exists only in bank "b", which lets the cue tests tell a lookup in the slot's own
        // bank from a lookup across banks.
        b.cues.push_back(soundtest::MakeCue(5, false, {1, 2, 3}));
        ASSERT_TRUE(soundtest::WriteBank("Media\\DATA\\a.wb", a));
        ASSERT_TRUE(soundtest::WriteBank("Media\\DATA\\b.wb", b));
        // SetUp stops at the first failed ASSERT, and the test body then does not run.
        ASSERT_EQ(man.Create(nullptr), 1);
        // The system is kept so tests can inspect its streams, banks and listener directly.
        system = plat::audio::CurrentNullSystem();
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override {
        pMan.reset();  // the manager lets its players go before the system goes
        plat::audio::Shutdown();
        // Resets the null options so tests without this fixture do not inherit playSteps from it.
        plat::audio::SetNullOptions({});
    }

    // Reads the manager's slot array directly; the cast holds only on the null backend, and an
    // empty slot gives a null pointer.
    NullBank* BankIn(int slot) { return static_cast<NullBank*>(man.m_pBank[slot]); }

    // Declared before pMan, so the program folder exists before SetUp writes banks and is removed
    // after the manager.
    soundtest::TempProgramDir dir;
    std::unique_ptr<CSoundMan> pMan = std::make_unique<CSoundMan>();
    // Valid only until TearDown resets pMan.
    CSoundMan& man = *pMan;
    NullSystem* system = nullptr;
};

// The two streams behave alike; each is reached through its own calls.
int PlayVoiceOnly(CSoundMan& m, const char* f) { return m.PlayVoice(f, 0); }

// One row per stream, so a single test body can drive music and voice through a plain function
// pointer, member-function pointers and a pointer to the player member.
struct StreamCase {
    const char* name;
    // PlayVoice takes an extra argument, so voice goes through PlayVoiceOnly, and music's
    // captureless lambda converts to this pointer type.
    int (*play)(CSoundMan&, const char*);
    int (CSoundMan::*stop)();
    // Holds IsMusicEnd or IsVoiceEnd, which the tests expect to return 1 while the stream still
    // plays.
    int (CSoundMan::*isPlaying)();
    int (CSoundMan::*isPlayingAlias)();
    AudioStream* CSoundMan::*player;
};
const StreamCase kStreams[] = {
    {"music", [](CSoundMan& m, const char* f) { return m.PlayMusic(f); }, &CSoundMan::StopMusic,
     &CSoundMan::IsMusicEnd, &CSoundMan::IsMusicPlaying, &CSoundMan::m_pMusicPlayer},
    {"voice", PlayVoiceOnly, &CSoundMan::StopVoice, &CSoundMan::IsVoiceEnd, &CSoundMan::IsVoicePlaying,
     &CSoundMan::m_pVoicePlayer},
};

}  // namespace

// A second manager logs its start and end, shares the first manager's audio system, gets two
// players of its own and starts every volume at 1.
TEST_F(SoundManTest, CreateMakesBothPlayersAndLogs) {
    plat::DebugCapture log;
    CSoundMan other;
    EXPECT_EQ(other.Create(nullptr), 1);
    EXPECT_TRUE(log.Contains("**** CSoundMan::Create() : Started. \n"));
    EXPECT_TRUE(log.Contains("**** CSoundMan::Create() : Completed. \n"));
    EXPECT_EQ(other.m_pAudioSystem, man.m_pAudioSystem) << "one sound system per program";
    EXPECT_NE(other.m_pMusicPlayer, nullptr);
    EXPECT_NE(other.m_pVoicePlayer, nullptr);
    EXPECT_NE(other.m_pMusicPlayer, other.m_pVoicePlayer);
    EXPECT_EQ(other.GetMusicVolume(), 1.0f);
    EXPECT_EQ(other.GetVoiceVolume(), 1.0f);
    EXPECT_EQ(other.GetSeVolume(), 1.0f);
}

// The same player object is reused by every play call, so its pause state, step count and file
// name can be read through one pointer.
TEST_F(SoundManTest, StreamStatusThroughPlayPauseResumeStop) {
    for (const StreamCase& s : kStreams) {
        SCOPED_TRACE(s.name);
        AudioStream* player = man.*s.player;
        EXPECT_EQ((man.*s.isPlaying)(), 0) << "nothing started yet";
        EXPECT_EQ(s.play(man, ".\\Media\\DATA\\FL005_001.wav"), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 1);
        EXPECT_EQ((man.*s.isPlayingAlias)(), 1);
        // Held: every query while paused still says playing and the time left is kept.
        ASSERT_EQ(player->Pause(), 1);
        // Fifteen paused queries, three times kSteps, would run the stream out if pausing did not
        // hold the count.
        for (int i = 0; i < 3 * kSteps; ++i) ASSERT_EQ((man.*s.isPlaying)(), 1);
        ASSERT_EQ(player->Resume(), 1);
        // kSteps queries in all answer playing (two were used before the pause).
        EXPECT_EQ((man.*s.isPlaying)(), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 0) << "played out";
        EXPECT_EQ((man.*s.isPlaying)(), 0);
        // Stop ends it at once, also while paused.
        s.play(man, ".\\Media\\DATA\\x.wav");
        player->Pause();
        EXPECT_EQ((man.*s.stop)(), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 0);
        EXPECT_EQ(player->Resume(), 0) << "nothing held to resume";
        EXPECT_EQ((man.*s.isPlaying)(), 0);
        // Playing again replaces what played and starts the count afresh.
        s.play(man, "a.wav");
        (man.*s.isPlaying)();
        // a.wav has used one step when b.wav replaces it, yet b.wav still answers playing for all
        // kSteps queries.
        s.play(man, "b.wav");
        for (int i = 0; i < kSteps; ++i) EXPECT_EQ((man.*s.isPlaying)(), 1);
        EXPECT_EQ((man.*s.isPlaying)(), 0);
        EXPECT_EQ(static_cast<NullStream*>(player)->m_file, "b.wav");
    }
}

// With requireFiles set, play succeeds only for a file that exists under the program folder.
TEST_F(SoundManTest, FailedPlayIsNotPlaying) {
    plat::audio::NullOptions options;
    options.playSteps = kSteps;
    options.requireFiles = true;
    plat::audio::SetNullOptions(options);
    ASSERT_TRUE(soundtest::WriteTone("Media\\DATA\\FL005_001.wav", 440, 0.01, 22050, 0.5));
    for (const StreamCase& s : kStreams) {
        SCOPED_TRACE(s.name);
        // The file was written as FL005_001.wav, so this play finds it even though the name and
        // the extension differ in case.
        s.play(man, "Media\\DATA\\fl005_001.WAV");
        EXPECT_EQ((man.*s.isPlaying)(), 1);
        // A file that is not there replaces the playing one and leaves nothing to wait for.
        s.play(man, "Media\\DATA\\missing.wav");
        EXPECT_EQ((man.*s.isPlaying)(), 0);
        s.play(man, "");
        EXPECT_EQ((man.*s.isPlaying)(), 0);
    }
}

// PlayMusic logs the file name before playing and again with the result; for voice only the first
// line is checked.
TEST_F(SoundManTest, PlayMusicLogsTheFileAndTheResult) {
    plat::DebugCapture log;
    man.PlayMusic("Media\\DATA\\004_BGM.sa");
    EXPECT_TRUE(log.Contains("**** CSoundMan::PlayMusic() : Filename = Media\\DATA\\004_BGM.sa \n"));
    EXPECT_TRUE(log.Contains("**** CSoundMan::PlayMusic() : Filename = Media\\DATA\\004_BGM.sa, Result = 1 \n"));
    man.PlayVoice("Media\\DATA\\v.wav", 7);
    EXPECT_TRUE(log.Contains("**** CSoundMan::PlayVoice() : Filename = Media\\DATA\\v.wav \n"));
}

// Each setter returns the stored value and passes it straight to its player.
TEST_F(SoundManTest, StreamVolumesAreStoredAndApplied) {
    EXPECT_EQ(man.SetMusicVolume(0.25f), 0.25f);
    EXPECT_EQ(man.SetVoiceVolume(0.75f), 0.75f);
    EXPECT_EQ(man.GetMusicVolume(), 0.25f);
    EXPECT_EQ(man.GetVoiceVolume(), 0.75f);
    EXPECT_EQ(static_cast<NullStream*>(man.m_pMusicPlayer)->m_fVolume, 0.25f);
    EXPECT_EQ(static_cast<NullStream*>(man.m_pVoicePlayer)->m_fVolume, 0.75f);
}

// Slot 3 is loaded so the manager holds a bank, but 0 and 63, though in range, are empty, and -1,
// 64 and 1000 lie outside.
TEST_F(SoundManTest, SlotCallsOutsideTheRangeOrOnAnEmptySlotReturnZero) {
    const float p[3] = {1, 2, 3};
    ASSERT_EQ(man.LoadSound(3, "Media\\DATA\\a.wb"), 1);
    for (int slot : {-1, 64, 1000, 0, 63}) {  // 0 and 63 are in range but empty
        SCOPED_TRACE(slot);
        EXPECT_EQ(man.IsSoundLoaded(slot), 0);
        EXPECT_EQ(man.PlaySound(slot, 0, 0), 0);
        EXPECT_EQ(man.StopSound(slot, 0), 0);
        EXPECT_EQ(man.IsSoundPlaying(slot, 0), 0);
        EXPECT_EQ(man.ReleaseCue(slot, 0), 0);
        EXPECT_EQ(man.UpdateSound(slot, 0), 0);
        EXPECT_EQ(man.SetCuePitch(slot, 0, 1.0f), 0);
        EXPECT_EQ(man.SetSoundVolume(slot, 0, 0.5f), 0);
        EXPECT_EQ(man.SetSound3D(slot, p, p, 0, 0), 0);
        EXPECT_EQ(man.ReleaseSound(slot), 0);
    }
    // Refused loads create no bank: only slot 3's bank remains in the system.
    EXPECT_EQ(man.LoadSound(-1, "Media\\DATA\\a.wb"), 0);
    EXPECT_EQ(man.LoadSound(64, "Media\\DATA\\a.wb"), 0);
    EXPECT_EQ(system->m_banks.size(), 1u);
}

// Cues 2 and -1 are not in bank "a", and cue 5 belongs to bank "b", so a cue is looked up only in
// its slot's bank.
TEST_F(SoundManTest, CueCallsOnACueTheBankLacksReturnZero) {
    ASSERT_EQ(man.LoadSound(0, "Media\\DATA\\a.wb"), 1);
    for (int cue : {2, -1, 5}) {
        SCOPED_TRACE(cue);
        EXPECT_EQ(man.PlaySound(0, cue, 0), 0);
        EXPECT_EQ(man.StopSound(0, cue), 0);
        EXPECT_EQ(man.IsSoundPlaying(0, cue), 0);
        EXPECT_EQ(man.ReleaseCue(0, cue), 0);
        EXPECT_EQ(man.UpdateSound(0, cue), 0);
        EXPECT_EQ(man.SetCuePitch(0, cue, 2.0f), 0);
    }
    // The same slot does play cue 0, so the zeros above come from the cue, not from the slot.
    EXPECT_EQ(man.PlaySound(0, 0, 0), 1);
}

TEST_F(SoundManTest, OneShotCueFinishesLoopingCueRunsUntilStopped) {
    ASSERT_EQ(man.LoadSound(2, "Media\\DATA\\a.wb"), 1);
    EXPECT_EQ(man.IsSoundPlaying(2, 0), 0);
    EXPECT_EQ(man.PlaySound(2, 0, 0), 1);
    EXPECT_EQ(man.PlaySound(2, 1, 0), 1);
    // Each pass makes one query of cue 0 and one update of looping cue 1, so after the loop cue 0
    // is played out and cue 1 has 5 updates.
    for (int i = 0; i < kSteps; ++i) {
        EXPECT_EQ(man.IsSoundPlaying(2, 0), 1);
        EXPECT_EQ(man.UpdateSound(2, 1), 1);
    }
    EXPECT_EQ(man.IsSoundPlaying(2, 0), 0);
    // A looping cue never runs out, however many times it is queried.
    for (int i = 0; i < 3 * kSteps; ++i) ASSERT_EQ(man.IsSoundPlaying(2, 1), 1);
    EXPECT_EQ(man.StopSound(2, 1), 1);
    EXPECT_EQ(man.IsSoundPlaying(2, 1), 0);
    EXPECT_EQ(BankIn(2)->FindCue(1)->m_iUpdateCount, kSteps);
}

// Pitch is stored as given; zero or negative makes the cue inaudible, yet it keeps running, and a
// tiny positive pitch still counts as audible.
TEST_F(SoundManTest, CuePitchAndReleaseRules) {
    ASSERT_EQ(man.LoadSound(1, "Media\\DATA\\a.wb"), 1);
    // The NullCue pointer is held across the release and the replay below, and the test expects it
    // to stay the same object.
    plat::audio::NullCue* engine = BankIn(1)->FindCue(1);
    man.PlaySound(1, 1, 0);
    struct PitchCase {
        float pitch;
        bool audible;
    };
    for (const PitchCase& c : {PitchCase{1.0f, true}, PitchCase{0.5f, true}, PitchCase{2.5f, true},
                               PitchCase{0.0f, false}, PitchCase{-1.0f, false}, PitchCase{1.0e-3f, true}}) {
        EXPECT_EQ(man.SetCuePitch(1, 1, c.pitch), 1);
        EXPECT_EQ(engine->m_fPitch, c.pitch);
        EXPECT_EQ(engine->Audible(), c.audible) << "pitch " << c.pitch;
        EXPECT_EQ(man.IsSoundPlaying(1, 1), 1) << "a silent cue still runs";
    }
    // Released every paused step: stopped, harmless when repeated, and still usable.
    for (int step = 0; step < 10; ++step) EXPECT_EQ(man.ReleaseCue(1, 1), 1);
    EXPECT_EQ(man.IsSoundPlaying(1, 1), 0);
    EXPECT_EQ(man.IsSoundLoaded(1), 1);
    EXPECT_EQ(man.PlaySound(1, 1, 0), 1);
    EXPECT_EQ(man.IsSoundPlaying(1, 1), 1);
    EXPECT_EQ(engine->m_fPitch, 1.0e-3f) << "the pitch set before the release is kept";
    EXPECT_EQ(man.SetCuePitch(1, 1, 1.0f), 1);
    EXPECT_TRUE(engine->Audible());
}

// Loading over a filled slot, even with a cue playing, frees the old bank, so only b.wb's cues can
// be played from slot 4 afterwards.
TEST_F(SoundManTest, LoadIntoAFullSlotReleasesTheOldBank) {
    ASSERT_EQ(man.LoadSound(4, "Media\\DATA\\a.wb"), 1);
    man.PlaySound(4, 1, 0);
    ASSERT_EQ(man.LoadSound(4, "Media\\DATA\\b.wb"), 1);
    ASSERT_EQ(system->m_banks.size(), 1u) << "the old bank is freed, not leaked";
    EXPECT_EQ(BankIn(4)->m_path, "Media\\DATA\\b.wb");
    EXPECT_EQ(man.PlaySound(4, 1, 0), 0);
    EXPECT_EQ(man.PlaySound(4, 5, 0), 1);
    // A reload that fails leaves the slot empty.
    EXPECT_EQ(man.LoadSound(4, "Media\\DATA\\missing.wb"), 0);
    EXPECT_EQ(man.IsSoundLoaded(4), 0);
    // The failed load also freed b.wb, leaving the system with no banks.
    EXPECT_TRUE(system->m_banks.empty());
}

TEST_F(SoundManTest, BadBankFilesAreRefusedWithALogLine) {
    std::vector<uint8_t> bytes;
    plat::audio::WaveBank bank;
    bank.cues.push_back(soundtest::MakeCue(0, false, soundtest::Tone(440, 0.01, 22050, 0.5)));
    ASSERT_TRUE(plat::audio::BuildWaveBank(bank, bytes));
    // A valid bank written one byte short, so its last cue's data runs past the end.
    ASSERT_TRUE(plat::WriteFileAtomic("Media\\DATA\\cut.wb", bytes.data(), bytes.size() - 1));
    // Sixteen bytes of a RIFF/WAVE header, which is not a bank; nothing.wb is never written.
    ASSERT_TRUE(plat::WriteFileAtomic("Media\\DATA\\junk.wb", "RIFF....WAVEfmt ", 16));
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c : {Case{"Media\\DATA\\cut.wb", "cue data outside the file"},
                          Case{"Media\\DATA\\junk.wb", "not a sound bank"},
                          Case{"Media\\DATA\\nothing.wb", "sound bank not found"}}) {
        // A new capture for each case, so lines from an earlier case cannot satisfy the checks.
        plat::DebugCapture log;
        EXPECT_EQ(man.LoadSound(9, c.path), 0) << c.path;
        EXPECT_EQ(man.IsSoundLoaded(9), 0);
        EXPECT_EQ(man.PlaySound(9, 0, 0), 0);
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        EXPECT_TRUE(log.Contains(std::string("**** CSoundMan::LoadSound() : Started.  File = ") + c.path));
        EXPECT_FALSE(log.Contains("**** CSoundMan::LoadSound() : Completed."));
    }
}

// Slot 63, the highest valid slot, is released while a cue plays; a second release finds nothing
// and logs Failed.
TEST_F(SoundManTest, ReleaseSoundStopsAndFreesOnce) {
    ASSERT_EQ(man.LoadSound(63, "Media\\DATA\\a.wb"), 1);
    man.PlaySound(63, 1, 0);
    plat::DebugCapture log;
    EXPECT_EQ(man.ReleaseSound(63), 1);
    EXPECT_TRUE(log.Contains("**** CSoundMan::ReleaseSound() : Completed.\n"));
    EXPECT_TRUE(system->m_banks.empty());
    EXPECT_EQ(man.IsSoundLoaded(63), 0);
    log.Clear();
    EXPECT_EQ(man.ReleaseSound(63), 0);
    EXPECT_TRUE(log.Contains("**** CSoundMan::ReleaseSound() : Failed.\n"));
}

// SetSeVolume reaches only banks loaded at the time of the call, while SetSoundVolume changes just
// the bank in its slot.
TEST_F(SoundManTest, SeVolumeReachesLoadedBanksOnly) {
    ASSERT_EQ(man.LoadSound(0, "Media\\DATA\\a.wb"), 1);
    ASSERT_EQ(man.LoadSound(7, "Media\\DATA\\b.wb"), 1);
    EXPECT_EQ(man.SetSeVolume(0.5f), 0.5f);
    EXPECT_EQ(man.GetSeVolume(), 0.5f);
    EXPECT_EQ(BankIn(0)->m_fVolume, 0.5f);
    EXPECT_EQ(BankIn(7)->m_fVolume, 0.5f);
    ASSERT_EQ(man.LoadSound(8, "Media\\DATA\\a.wb"), 1);
    EXPECT_EQ(BankIn(8)->m_fVolume, 1.0f) << "a later bank keeps the default until the next SetSeVolume";
    EXPECT_EQ(man.SetSoundVolume(8, 0, 0.2f), 1);
    EXPECT_EQ(BankIn(8)->m_fVolume, 0.2f);
    EXPECT_EQ(BankIn(0)->m_fVolume, 0.5f);
}

// Velocity is the position minus the slot's last position, which starts at zero: slot 2's first
// call at (10,20,30) gives velocity (10,20,30), and slot 1 moving from (0,0,0) to (1,0,2) gives
// (1,0,2).
TEST_F(SoundManTest, Sound3DVelocityIsTheDisplacementSinceTheLastCall) {
    ASSERT_EQ(man.LoadSound(1, "Media\\DATA\\a.wb"), 1);
    ASSERT_EQ(man.LoadSound(2, "Media\\DATA\\b.wb"), 1);
    const float dir[3] = {0, 0, 1};
    const float p0[3] = {0, 0, 0}, p1[3] = {1, 0, 2}, q[3] = {10, 20, 30};
    NullBank* b1 = BankIn(1);
    EXPECT_EQ(man.SetSound3D(1, p0, dir, 0, 0), 1);
    EXPECT_EQ(b1->m_vel[0], 0.0f);
    EXPECT_EQ(b1->m_vel[2], 0.0f);
    // Another slot keeps its own last position.
    EXPECT_EQ(man.SetSound3D(2, q, dir, 0, 0), 1);
    EXPECT_EQ(BankIn(2)->m_vel[0], 10.0f) << "the first call's velocity is the position itself";
    EXPECT_EQ(BankIn(2)->m_vel[1], 20.0f);
    EXPECT_EQ(BankIn(2)->m_vel[2], 30.0f);
    EXPECT_EQ(man.SetSound3D(1, p1, dir, 0, 0), 1);
    EXPECT_EQ(b1->m_vel[0], 1.0f);
    EXPECT_EQ(b1->m_vel[1], 0.0f);
    EXPECT_EQ(b1->m_vel[2], 2.0f);
    EXPECT_EQ(b1->m_pos[2], 2.0f);
    EXPECT_EQ(b1->m_dir[2], 1.0f);
    // With the trailing arguments 0, 0 the bank gets these cone and distance values.
    EXPECT_EQ(b1->m_iConeInner, 90);
    EXPECT_EQ(b1->m_iConeOuter, 120);
    EXPECT_EQ(b1->m_fConeOuterVolume, 1.0f);
    EXPECT_EQ(b1->m_fMinDistance, 50.0f);
    EXPECT_EQ(b1->m_fMaxDistance, 500.0f);
    // Standing still: no velocity.
    EXPECT_EQ(man.SetSound3D(1, p1, dir, 0, 0), 1);
    EXPECT_EQ(b1->m_vel[0], 0.0f);
    EXPECT_EQ(b1->m_vel[2], 0.0f);
}

// Every SetListener commits once; velocity is b minus a, (6,1,0) minus (5,1,-2) = (1,0,2).
TEST_F(SoundManTest, ListenerGetsVelocityOrientationAndScaleOnCommit) {
    const float front[3] = {0, 0, 1}, top[3] = {0, 1, 0};
    const float a[3] = {5, 1, -2}, b[3] = {6, 1, 0};
    EXPECT_EQ(man.SetListener(0, a, front, top), 1);
    EXPECT_EQ(man.SetListener(0, b, front, top), 1);
    const auto& l = system->m_listener;
    EXPECT_EQ(l.m_iCommitCount, 2);
    EXPECT_EQ(l.m_committed.vel[0], 1.0f);
    EXPECT_EQ(l.m_committed.vel[1], 0.0f);
    EXPECT_EQ(l.m_committed.vel[2], 2.0f);
    EXPECT_EQ(l.m_committed.pos[0], 6.0f);
    EXPECT_EQ(l.m_committed.front[2], 1.0f);
    EXPECT_EQ(l.m_committed.top[1], 1.0f);
    EXPECT_EQ(l.m_committed.scale, 4.0f);
}

TEST_F(SoundManTest, DestructionFreesPlayersAndBanksButKeepsTheSystem) {
    {
        CSoundMan other;
        other.Create(nullptr);
        other.LoadSound(0, "Media\\DATA\\a.wb");
        other.LoadSound(40, "Media\\DATA\\b.wb");
        // The fixture's two players plus other's two make four streams.
        EXPECT_EQ(system->m_streams.size(), 4u);
        EXPECT_EQ(system->m_banks.size(), 2u);
    }
    EXPECT_EQ(system->m_streams.size(), 2u) << "only this fixture's players are left";
    EXPECT_TRUE(system->m_banks.empty());
    EXPECT_EQ(plat::audio::CurrentNullSystem(), system);
}

// With no sound system, Create still returns 1 but logs an error and makes no players; stream
// calls succeed and report nothing playing, volumes are still stored, and banks cannot load.
TEST(SoundManSilent, WithoutASoundSystemEverythingIsQuiet) {
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::None);
    soundtest::TempProgramDir dir;
    plat::audio::WaveBank a;
    a.cues.push_back(soundtest::MakeCue(0, false, {1, 2}));
    ASSERT_TRUE(soundtest::WriteBank("Media\\DATA\\a.wb", a));
    plat::DebugCapture log;
    CSoundMan man;
    EXPECT_EQ(man.Create(nullptr), 1);
    EXPECT_TRUE(log.Contains("**** CSoundMan::Create() : ERROR!! #0. \n"));
    EXPECT_FALSE(log.Contains("Completed"));
    EXPECT_EQ(man.m_pMusicPlayer, nullptr);
    EXPECT_EQ(man.m_pVoicePlayer, nullptr);
    EXPECT_EQ(man.PlayVoice("Media\\DATA\\FL005_001.wav", 0), 1);
    EXPECT_EQ(man.IsVoiceEnd(), 0) << "a lesson waiting on its instructor goes on at once";
    EXPECT_EQ(man.PlayMusic("Media\\DATA\\001_BGM.sa"), 1);
    EXPECT_EQ(man.IsMusicEnd(), 0);
    EXPECT_EQ(man.StopMusic(), 1);
    EXPECT_EQ(man.StopVoice(), 1);
    EXPECT_EQ(man.SetMusicVolume(0.3f), 0.3f);
    EXPECT_EQ(man.GetMusicVolume(), 0.3f);
    EXPECT_EQ(man.SetSeVolume(0.4f), 0.4f);
    EXPECT_EQ(man.LoadSound(0, "Media\\DATA\\a.wb"), 0);
    EXPECT_EQ(man.PlaySound(0, 0, 0), 0);
    const float p[3] = {1, 2, 3};
    EXPECT_EQ(man.SetListener(0, p, p, p), 1);
    // Restores the null backend for the tests that follow.
    plat::audio::SetBackend(plat::audio::Backend::Null);
}

// CVoiceMan::PlayMusic returns 1 whether or not g_pSoundMan is set, and forwards the file only
// when it is.
TEST(VoiceMan, PlayMusicForwardsToTheSoundManager) {
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::Null);
    ASSERT_NE(CVoiceMan::s_pInstance, nullptr) << "made at program start";
    plat::DebugCapture log;
    ASSERT_EQ(g_pSoundMan, nullptr);
    EXPECT_EQ(CVoiceMan::s_pInstance->PlayMusic("Media\\DATA\\002_BGM.sa"), 1) << "no manager: nothing happens";
    CSoundMan man;
    man.Create(nullptr);
    g_pSoundMan = &man;
    EXPECT_EQ(CVoiceMan::s_pInstance->PlayMusic("Media\\DATA\\003_BGM.sa"), 1);
    EXPECT_TRUE(log.Contains(">>> CVoiceMan::PlayMusic() : file = Media\\DATA\\003_BGM.sa \n"));
    EXPECT_EQ(man.IsMusicPlaying(), 1);
    EXPECT_EQ(static_cast<NullStream*>(man.m_pMusicPlayer)->m_file, "Media\\DATA\\003_BGM.sa");
    // man is a local, so the global is cleared before man goes out of scope and leaves it
    // dangling.
    g_pSoundMan = nullptr;
}
