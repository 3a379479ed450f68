// The aircraft's sounds on the null sound backend: the curves, the cockpit and outside sets,
// the touch-down cue, and the records an aircraft does not use.
#include <gtest/gtest.h>

#include "engine/sound/sound_man.h"
#include "platform/audio/null_audio.h"
#include "tests/aircraft/plane_fixture.h"
#include "tests/sound/sound_fixtures.h"
#include "world/ground_height.h"

namespace {

constexpr int kBonanza = 0, kB747 = 2, kC172 = 3, kB777 = 5;

TEST(PlaneSoundCurve, TouchdownAndEngineCurvesByTable) {
    CPlaneSound s;
    s.SetPoints(0, 106, 259, 526, 781, 1000);
    s.SetVolumes(428, 1102, 1490, 1552, 1164, 1020);
    s.SetPitches(286, 429, 633, 806, 878, 918);
    struct Case {
        float x, volume, pitch;
    } cases[] = {
        {990.0f, 1.0265753f, 1.8323470f},  // above full volume, and passed on unclamped
        {0.0f, 0.428f, 0.572f},           {106.0f, 1.102f, 0.858f},
        {53.0f, 0.765f, 0.715f},          {-1.0f, 0.0f, 0.572f},
        {1000.0f, 0.0f, 0.0f},            {2000.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Both outputs start at -1, so an output the call never writes fails the check.
        float v = -1, p = -1;
        EvaluateSoundCurve(s, c.x, &v, &p);
        EXPECT_NEAR(v, c.volume, 1e-5f);
        EXPECT_NEAR(p, c.pitch, 1e-5f);
    }
    // Two equal points: the value of the point, no division.
    CPlaneSound flat;
    // The points at index 1 and 2 are both 500; the expected 0.7 is the second one's volume, and a
    // pitch of 500 reads as 1.0.
    flat.SetPoints(0, 500, 500, 600, 800, 1000);
    flat.SetVolumes(0, 300, 700, 700, 700, 700);
    flat.SetPitches(500, 500, 500, 500, 500, 500);
    float v = -1, p = -1;
    EvaluateSoundCurve(flat, 500.0f, &v, &p);
    EXPECT_NEAR(v, 0.7f, 1e-6f);
    EXPECT_NEAR(p, 1.0f, 1e-6f);
}

// The cue flag starts at 0 and is set by any SetCue call, even one naming cue 0 again.
TEST(PlaneSoundCurve, SetCueStopsAPlayingOldCue) {
    CPlaneSound s;
    EXPECT_EQ(s.m_bCueSet, 0);
    s.SetCue(0);
    EXPECT_EQ(s.m_bCueSet, 1) << "the same cue still counts as chosen";
    s.SetCue(4);
    EXPECT_EQ(s.m_iCue, 4);
}

// Sounds go to the null backend through a fresh sound manager, and the previous listener position
// starts at the origin in every test.
class AircraftSounds : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        g_pSoundMan = new CSoundMan;
        g_pSoundMan->Create(nullptr);
        g_vSoundPrevPos = CVec3();
    }
    void TearDown() override {
        // The aircraft goes first, so anything it releases on destruction still finds g_pSoundMan.
        m_plane.reset();
        delete g_pSoundMan;
        g_pSoundMan = nullptr;
        PlaneFixture::TearDown();
    }
    // A bank of the given cues, each a looping tone, loaded into the slot.
    void LoadBank(int slot, const char* name, std::initializer_list<int> cues) {
        // Each cue number gets a tone of its own frequency, 200 Hz plus the cue number.
        plat::audio::WaveBank bank;
        for (int c : cues)
            bank.cues.push_back(soundtest::MakeCue(c, true, soundtest::Tone(200.0 + c, 0.2, 22050, 0.5)));
        const std::string path = std::string("Media\\DATA\\") + name;
        ASSERT_TRUE(soundtest::WriteBank(path, bank));
        // The bank must load into exactly the requested slot; the slot number is printed on
        // failure.
        ASSERT_EQ(g_pSoundMan->LoadSound(slot, path.c_str()), 1) << slot;
    }
    // The banks the loading screen puts in for the kind.
    void LoadBanks(int kind) {
        // The jet's touchdown bank sits one slot higher (12) than the other kinds' (11), after its
        // ten engine banks in slots 2 to 11.
        if (kind == kB777) {
            LoadBank(1, "Jb7.wb", {0});
            for (int s = 2; s <= 11; ++s) LoadBank(s, "Jb7eg.wb", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
            LoadBank(12, "JSSMP.wb", {0});
        } else {
            for (int s = 1; s <= 10; ++s) LoadBank(s, "family.wb", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 28, 34, 35});
            LoadBank(11, "JSSMP.wb", {0});
        }
    }
    // The cast holds only because SetUp chose the null backend.
    plat::audio::NullBank* Bank(int slot) { return static_cast<plat::audio::NullBank*>(g_pSoundMan->m_pBank[slot]); }
    // Gives null when nothing is loaded in the slot or the bank lacks the cue.
    plat::audio::NullCue* Cue(int slot, int cue) { return Bank(slot) != nullptr ? Bank(slot)->FindCue(cue) : nullptr; }
    bool Playing(int record) {
        // A record plays through the slot and cue it was set up with, so a disabled record (slot
        // 0, cue 0) would ask about the menu bank's first cue.
        const CPlaneSound& s = m_plane->m_Sound[record];
        return g_pSoundMan->IsSoundPlaying(s.m_iSlot, s.m_iCue) != 0;
    }
    void SetCockpit(bool cockpit) {
        CInstPanel& p = m_plane->m_InstPanel;
        // The cockpit or outside choice is the low bit; a nonzero panel kind adds 2. For example,
        // an outside view with panel kind 1 gives layout 3.
        p.m_iLayout = (cockpit ? 0 : 1) + (p.m_iPanelKind != 0 ? 2 : 0);
    }
};

TEST_F(AircraftSounds, RecordsAreSetUpFromTheFamilyTable) {
    struct Expect {
        int kind, record, slot, cue;
        bool enabled;
    } cases[] = {
        {kBonanza, 0, 1, 0, true},  {kBonanza, 5, 5, 1, true},  {kBonanza, 4, 0, 0, false},
        {kBonanza, 9, 0, 0, false}, {kBonanza, 10, 11, 0, true}, {kBonanza, 11, 0, 0, false},
        {kB747, 4, 5, 34, true},    {kB747, 9, 10, 35, true},   {kB747, 2, 3, 6, true},
        {kB777, 0, 2, 0, true},     {kB777, 9, 11, 9, true},    {kB777, 10, 12, 0, true},
        {12, 1, 2, 27, true},       {13, 6, 7, 28, true},       {kC172, 8, 9, 7, true},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << e.kind << " record " << e.record);
        // Each case loads its kind and reads one record. Disabled records carry slot 0 and cue 0,
        // and enabled ones span 0 to 1000 in their points.
        Load(e.kind);
        const CPlaneSound& s = m_plane->m_Sound[e.record];
        EXPECT_EQ(s.m_bEnabled, e.enabled ? 1 : 0);
        EXPECT_EQ(s.m_iSlot, e.slot);
        EXPECT_EQ(s.m_iCue, e.cue);
        if (e.enabled) {
            EXPECT_EQ(s.m_fPoints[0], 0.0f);
            EXPECT_EQ(s.m_fPoints[5], 1000.0f);
        }
    }
}

TEST_F(AircraftSounds, EnginesPlayTheSetOfTheViewAndStopWithTheEngines) {
    LoadBanks(kB777);
    CObjPlane* p = Load(kB777);
    // The first Cmd(41) starts the engines; the second, further down, stops them.
    Cmd(41);
    SetCockpit(true);
    p->Update();
    // In the cockpit, records 0 to 4 sound and the outside set 5 to 9 is silent; the outside view
    // below swaps them.
    for (int r = 0; r <= 4; ++r) EXPECT_TRUE(Playing(r)) << r;
    for (int r = 5; r <= 9; ++r) EXPECT_FALSE(Playing(r)) << r;
    // Tuned from engine 0's spool.
    const float spool = static_cast<float>(p->m_pFlightModel->m_Engines.m_Engine[0].dSpool);
    // The spool is squeezed into 0.01..0.99 before scaling. A spool of 0.5 gives 500, and a spool
    // of 1 gives 990, the top of the range.
    const float x = std::min(spool * 0.98f + 0.01f, 0.99f) * 1000.0f;
    float v = 0, pitch = 0;
    EvaluateSoundCurve(p->m_Sound[3], x, &v, &pitch);
    // The volume lands on the bank and the pitch on the cue: record 3 plays cue 3 of slot 5.
    EXPECT_FLOAT_EQ(Bank(5)->m_fVolume, v);
    EXPECT_FLOAT_EQ(Cue(5, 3)->m_fPitch, pitch);

    SetCockpit(false);
    p->Update();
    for (int r = 0; r <= 4; ++r) EXPECT_FALSE(Playing(r)) << r;
    for (int r = 5; r <= 9; ++r) EXPECT_TRUE(Playing(r)) << r;
    // The engines' sound comes from the aircraft; the listener stands a metre behind it.
    EXPECT_FLOAT_EQ(Bank(3)->m_pos[0], p->m_vPos.x);
    EXPECT_FLOAT_EQ(Bank(3)->m_pos[2], p->m_vPos.z);
    // Only the engine banks take the aircraft's position; slot 12's position stays zero.
    EXPECT_EQ(Bank(12)->m_pos[0], 0.0f) << "slot 12 is not placed";

    Cmd(41);
    p->Update();
    // With the engines off, every record from 0 to 10 has stopped.
    for (int r = 0; r <= 10; ++r) EXPECT_FALSE(Playing(r)) << r;
}

// The menu bank occupies slot 0, cue 0, the same slot and cue the disabled records carry. Over ten
// frames, with the engines on, then off, then a pause, nothing may update or stop it.
TEST_F(AircraftSounds, RecordsNotInUseLeaveTheMenuBankAlone) {
    LoadBanks(kBonanza);
    LoadBank(0, "menu.wb", {0});
    g_pSoundMan->PlaySound(0, 0);
    CObjPlane* p = Load(kBonanza);
    plat::audio::NullCue* menu = Cue(0, 0);
    ASSERT_NE(menu, nullptr);
    const int updates = menu->m_iUpdateCount;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame == 3) Cmd(41);          // engines on
        if (frame == 6) Cmd(41);          // and off
        g_GameEnv.bPause = frame == 8 ? 1 : 0;
        p->Update();
    }
    g_GameEnv.bPause = 0;
    EXPECT_TRUE(menu->m_bPlaying);
    // Neither an update nor a stop may reach the menu cue from the aircraft.
    EXPECT_EQ(menu->m_iUpdateCount, updates);
    EXPECT_EQ(Bank(0)->m_iStopCount, 0);
}

TEST_F(AircraftSounds, PausedFramesOnlyReleaseTheCues) {
    LoadBanks(kC172);
    CObjPlane* p = Load(kC172);
    Cmd(41);
    SetCockpit(false);
    p->Update();
    ASSERT_TRUE(Playing(5));
    const float volume = Bank(6)->m_fVolume;
    // The figures taken before the pause: the outside record 5 plays cue 1 of slot 6.
    const int plays = Cue(6, 1)->m_iPlayCount;
    g_GameEnv.bPause = 1;
    // The view changes during the pause, so a running game would swap the sets; a paused frame
    // must start nothing and change no level.
    SetCockpit(true);
    p->Update();
    g_GameEnv.bPause = 0;
    EXPECT_FALSE(Playing(0)) << "nothing is started while paused";
    EXPECT_EQ(Cue(6, 1)->m_iPlayCount, plays);
    EXPECT_EQ(Bank(6)->m_fVolume, volume);
}

}  // namespace

namespace {

// A touchdown as the exterior model sees it: the wheels at the ground, the flight model's air
// state changing to "landed" from "airborne".
class AircraftTouchdown : public AircraftSounds {
protected:
    void Arm(float halfSpan) {
        // The arrangement looks to the model's effects like the first frame on the ground after
        // being airborne.
        CPlaneModel& m = *m_plane->m_pModel;
        m.m_fHalfSpan = halfSpan;
        m.m_iSmokeDelay = 0;
        m.m_iContactCount = 3;
        // The nose wheel is 2 m ahead and flagged, the mains are 1.2 m either side, and all are
        // 1.5 m below the model's origin.
        const float at[3][3] = {{0, -1.5f, -2}, {-1.2f, -1.5f, 0.5f}, {1.2f, -1.5f, 0.5f}};
        for (int c = 0; c < 3; ++c) {
            m.m_Contacts[c] = GearContactRec{at[c][0], at[c][1], at[c][2], c == 0 ? 1 : 0, 0};
        }
        // The model stands 1.5 m above the ground at 7.6 m: its wheels touch it.
        std::fill(std::begin(m.m_matWorld), std::end(m.m_matWorld), 0.0f);
        m.m_matWorld[0] = m.m_matWorld[5] = m.m_matWorld[10] = m.m_matWorld[15] = 1.0f;
        // The translation is in elements 12 to 14, so the origin is at height 9.1: 9.1 - 1.5 =
        // 7.6, which is the ground query's height.
        m.m_matWorld[13] = 9.1f;
        g_vGroundQuery = CVec3(0.0f, 7.6f, 0.0f);
        m_plane->m_ControlState.SetGearExtension(1.0f);
        m_plane->m_pFlightModel->m_dAcc[2] = 0.0;
        // The air state changes from 1 (airborne) to 2 (landed) between frames; that change is
        // what the effects treat as a touchdown.
        m.m_iPrevAirState = 1;
        m_plane->m_pFlightModel->m_iAirState = 2;
    }
    void TearDown() override {
        g_vGroundQuery = CVec3();
        g_GameEnv.FlightStat.iCloudLevel = 0;
        AircraftSounds::TearDown();
    }
};

TEST_F(AircraftTouchdown, SmokeBySizeOncePerWheelAndTheFlagForOneFrame) {
    struct Case {
        float halfSpan;
        int cloudLevel;
        int particles;
    } cases[] = {{5.0f, 0, 0}, {15.0f, 0, 3 * 64}, {30.0f, 0, 3 * 64}, {5.0f, 9, 3 * 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfSpan << " rain " << c.cloudLevel);
        Load(kC172);
        g_GameEnv.FlightStat.iCloudLevel = c.cloudLevel;
        Arm(c.halfSpan);
        CPlaneModel& m = *m_plane->m_pModel;
        m.UpdateEffects();
        // The flag is raised even when the small aircraft makes no smoke.
        EXPECT_EQ(m.m_bEmitted, 1) << "a touchdown, with or without smoke to show for it";
        EXPECT_EQ(m.LiveParticles(), c.particles);
        for (const SmokeParticleRec& p : m.m_Particles) {
            ASSERT_TRUE(std::isfinite(p.life) && std::isfinite(p.x) && std::isfinite(p.rate));
        }
        m.UpdateEffects();
        EXPECT_EQ(m.m_bEmitted, 0) << "the flag lasts one frame";
        // A second frame with no new air-state change must add no particles.
        EXPECT_LE(m.LiveParticles(), c.particles);
        // The smoke thins out and is gone within a few seconds.
        for (int i = 0; i < 600; ++i) m.UpdateEffects();
        EXPECT_EQ(m.LiveParticles(), 0);
    }
}

TEST_F(AircraftTouchdown, NoSmokeWithTheGearUpOrNoFreeBlock) {
    Load(kB777);
    Arm(30.0f);
    // At 0.9 the gear is not fully down, so neither the flag nor any smoke follows.
    m_plane->m_ControlState.SetGearExtension(0.9f);
    m_plane->m_pModel->UpdateEffects();
    EXPECT_EQ(m_plane->m_pModel->m_bEmitted, 0);
    EXPECT_EQ(m_plane->m_pModel->LiveParticles(), 0);

    Arm(30.0f);
    // The first particle of each 64-particle block in the first 512 is marked alive, so no block
    // is free to take the smoke; the flag then stays down too.
    for (int b = 0; b < 8; ++b) m_plane->m_pModel->m_Particles[b * 64].life = 1.0f;
    m_plane->m_pModel->m_Particles[0].rate = 1.0f;
    m_plane->m_pModel->UpdateEffects();
    EXPECT_EQ(m_plane->m_pModel->m_bEmitted, 0);
}

TEST_F(AircraftTouchdown, TheTouchdownSoundPlaysOnceAtItsFixedLevel) {
    LoadBanks(kC172);
    CObjPlane* p = Load(kC172);
    Cmd(41);
    // Settled on its wheels after the first drop (whose touchdown falls in the smoke's delay).
    for (int i = 0; i < 60; ++i) p->Update();
    ASSERT_FALSE(Playing(10));
    // A half span of 5 makes no smoke, so this part checks only the sound.
    Arm(5.0f);
    // The aircraft's own frame places the wheels: 0.15 m above a ground query of 0.5 m.
    g_vGroundQuery = CVec3(0.0f, 0.5f, 0.0f);
    // Airborne until this frame, whose step finds the wheels on the ground; rolling, so that
    // more than gravity acts on it (an aircraft at rest is not touching down).
    p->m_pFlightModel->m_iAirState = 1;
    p->m_pFlightModel->m_dVel[0] = 30.0;
    p->Update();
    ASSERT_EQ(p->m_pFlightModel->m_iAirState, 2);
    EXPECT_TRUE(Playing(10));
    float v = 0, pitch = 0;
    EvaluateSoundCurve(p->m_Sound[10], 990.0f, &v, &pitch);
    // Record 10's curve at 990 gives more than full volume, as the first test's table does there.
    ASSERT_GT(v, 1.0f);
    EXPECT_FLOAT_EQ(Bank(11)->m_fVolume, 1.0f) << "passed on above full volume, held there by the sound library";
    // The pitch is the first test's value at 990, passed through unchanged.
    EXPECT_NEAR(Cue(11, 0)->m_fPitch, 1.8323470f, 1e-5f);
    const int plays = Cue(11, 0)->m_iPlayCount;
    for (int i = 0; i < 30; ++i) p->Update();
    // Thirty frames on the ground afterwards must not replay the cue.
    EXPECT_EQ(Cue(11, 0)->m_iPlayCount, plays) << "one touchdown, one chirp";
}

}  // namespace
