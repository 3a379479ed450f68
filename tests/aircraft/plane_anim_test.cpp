// Part animations from the controls, the rotors, and the animation lists as loaded.
#include <gtest/gtest.h>

#include "tests/aircraft/plane_fixture.h"

namespace {

// Plane kinds passed to Load. They also index the expected list lengths in the first test, so kind
// 3 expects 10 loaded animations and kind 5 expects 42.
constexpr int kBonanza = 0, kB747 = 2, kC172 = 3, kYS11 = 4, kB777 = 5;

// Each test loads one kind through the fixture and then reads animation times by part name after
// posing the controls.
class AircraftParts : public PlaneFixture {
protected:
    // The model's controls as the flight model hands them back, then one paused frame: the
    // animation step runs while paused, and the model is not stepped over what was set.
    void Pose(float flaps, float rudder, float elevator, float aileron) {
        // The values are written into the copy that the flight model hands back. Update reads the
        // surface positions from there, so the pose takes effect without stepping the model.
        double* c = m_plane->m_pFlightModel->m_dCtlCopy;
        c[CTL_FLAPS] = flaps;
        c[CTL_RUDDER] = rudder;
        c[CTL_ELEVATOR] = elevator;
        c[CTL_AILERON] = aileron;
        g_GameEnv.bPause = 1;
        m_plane->Update();
        // The pause is cleared again so that any later Update in the test steps the model
        // normally.
        g_GameEnv.bPause = 0;
    }
};

TEST_F(AircraftParts, EveryListIsLoadedInOrder) {
    // Expected list lengths indexed by plane kind. A loaded kind must have slot i holding
    // animation i below its length and -1 above it. For example, kind 3 gives 0..9 and then -1.
    const int expected[15] = {15, 15, 49, 10, 18, 42, 15, 15, 49, 10, 18, 42, 18, 18, 49};
    int total = 0;
    for (int family = 0; family < 6; ++family) {
        int n = 0;
        GetPartAnimList(family, &n);
        total += n;
    }
    // GetPartAnimList reports each family's length through n. The lengths of families 0 to 5 must
    // sum to 149.
    EXPECT_EQ(total, 149);
    for (int kind : {kBonanza, kB747, kC172, kB777}) {
        SCOPED_TRACE(kind);
        CObjPlane* p = Load(kind);
        // Slot i holds animation i only because every file of the list is written, so none of the
        // later slots shift.
        for (int i = 0; i < kPlaneAnimSlots; ++i) EXPECT_EQ(p->m_iAnim[i], i < expected[kind] ? i : -1) << i;
    }
}

TEST_F(AircraftParts, LightAircraftSurfacesFollowTheControls) {
    CObjPlane* p = Load(kC172);
    struct Case {
        float f, r, e, a;
    } cases[] = {{0, 0, 0, 0}, {0.5f, 1, 0.5f, -1}, {1, -1, -1, 1}, {0.25f, 0.3f, -0.2f, 0.6f}};
    // Full deflections in degrees over 90. A control of 1 moves a surface by half that fraction
    // from the 0.5 centre. For example, rudder 1 gives 0.5 - 0.5*22/90 ≈ 0.378.
    const float kR = 22.0f / 90, kE = 25.0f / 90, kA = 25.0f / 90, kS = 50.0f / 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.r << " " << c.e << " " << c.a);
        Pose(c.f, c.r, c.e, c.a);
        // Flaps map straight to the animation time, with no scaling.
        EXPECT_FLOAT_EQ(AnimTime("FLAP_L"), c.f);
        EXPECT_FLOAT_EQ(AnimTime("FLAP_R"), c.f);
        // Rudder and elevator move against their input. The left aileron moves with it and the
        // right against it, so the two ailerons are mirrored about 0.5.
        EXPECT_FLOAT_EQ(AnimTime("RUDDR"), 0.5f - 0.5f * kR * c.r);
        EXPECT_FLOAT_EQ(AnimTime("ELVTR_L"), 0.5f - 0.5f * kE * c.e);
        EXPECT_FLOAT_EQ(AnimTime("ELVTR_R"), 0.5f - 0.5f * kE * c.e);
        EXPECT_FLOAT_EQ(AnimTime("ELRN_L"), 0.5f + 0.5f * kA * c.a);
        EXPECT_FLOAT_EQ(AnimTime("ELRN_R"), 0.5f - 0.5f * kA * c.a);
        EXPECT_FLOAT_EQ(AnimTime("STEAR"), 0.5f + 0.5f * kS * c.r);
        // The suspension stays centred in every one of these poses.
        EXPECT_FLOAT_EQ(AnimTime("SUS"), 0.5f);
    }
    // In the air the nose wheel is centred.
    p->m_pFlightModel->m_iAirState = 1;
    // Air state 1 counts as airborne here: full rudder no longer steers the nose wheel.
    Pose(0, 1, 0, 0);
    EXPECT_FLOAT_EQ(AnimTime("STEAR"), 0.5f);
    // The rudder itself still takes its full deflection in the air.
    EXPECT_FLOAT_EQ(AnimTime("RUDDR"), 0.5f - 0.5f * kR);
}

TEST_F(AircraftParts, ElevatorScaleDependsOnItsSign) {
    Load(kYS11);
    Pose(0, 0, 1, 0);
    // Positive elevator uses 27 degrees: 0.5 - 0.5*0.3 = 0.35.
    EXPECT_FLOAT_EQ(AnimTime("ELVTR_R"), 0.5f - 0.5f * (27.0f / 90));
    Pose(0, 0, -1, 0);
    // Negative elevator uses only 13 degrees: 0.5 + 0.5*13/90 ≈ 0.572.
    EXPECT_FLOAT_EQ(AnimTime("ELVTR_R"), 0.5f + 0.5f * (13.0f / 90));
}

TEST_F(AircraftParts, JetAileronsShareTheRollByAirspeed) {
    for (int kind : {kB747, kB777}) {
        Load(kind);
        // The two jets name their left ailerons differently in their lists.
        const char* outer = kind == kB747 ? "ELRN_O_L" : "O_ERLN_L";
        const char* inner = kind == kB747 ? "ELRN_I_L" : "I_ELRN_L";
        const float kA = kind == kB747 ? 30.0f / 90 : 33.0f / 90;
        const float full = 0.5f * kA;  // deflection of a = 1 from the centre
        struct Case {
            double kt;
            float outerShare, innerShare;
        } cases[] = {{120.0, 1, 0}, {150.0, 1, 0}, {165.0, 0.5f, 0.5f}, {180.0, 0, 1}, {200.0, 0, 1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " at " << c.kt);
            SetAirspeed(c.kt);
            Pose(0, 0, 0, 1);
            // Both values are measured as offsets from the 0.5 centre, so a positive roll raises
            // both left ailerons.
            EXPECT_NEAR(AnimTime(outer) - 0.5f, full * c.outerShare, 1e-6f);
            EXPECT_NEAR(AnimTime(inner) - 0.5f, full * c.innerShare, 1e-6f);
        }
    }
}

TEST_F(AircraftParts, SpoilersReversersAndLeadingEdges) {
    CObjPlane* p = Load(kB777);
    p->m_ControlState.SetSpoiler(1.0f);
    p->m_ControlState.SetReverse(1.0f);
    p->m_ControlState.SetFlapAux(1.0f);
    Pose(0, 0, 0, 0);
    // On the B777, spoiler 1 drives outer spoiler 5 and inner spoiler 1 to 2/3, while outer
    // spoiler 2 stays centred. Reverse 1 and auxiliary flap 1 drive the reverser and slat times to
    // 1.
    EXPECT_FLOAT_EQ(AnimTime("O_SPL5_R"), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(AnimTime("O_SPL2_L"), 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("I_SPL1_L"), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(AnimTime("ENG_REV_L"), 1.0f);
    EXPECT_FLOAT_EQ(AnimTime("SLAT_I_R"), 1.0f);
    CObjPlane* q = Load(kB747);
    q->m_ControlState.SetSpoiler(1.0f);
    q->m_ControlState.SetReverse(1.0f);
    q->m_ControlState.SetFlapAux(1.0f);
    Pose(0, 0, 0, 0);
    // On the B747 both of these spoilers stay at 0.5 under full spoiler. The engine reverser and
    // leading-edge flap still go to 1.
    EXPECT_FLOAT_EQ(AnimTime("O_SPL4_R"), 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("I_SPL1_L"), 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("ENG1_REV"), 1.0f);
    EXPECT_FLOAT_EQ(AnimTime("LEF_M_L"), 1.0f);
}

TEST_F(AircraftParts, BogiesTiltInTheAirAndComeBackOnTheGround) {
    // B747: 0.5 to 1.0 by 0.025 a frame in the air, back by 0.05 on the ground.
    CObjPlane* p = Load(kB747);
    p->m_pFlightModel->m_iAirState = 1;
    // Nineteen airborne frames at +0.025 give 0.5 + 0.475 = 0.975. The twentieth frame reaches
    // 1.0.
    for (int i = 0; i < 19; ++i) Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt747, 0.975f, 1e-6f);
    Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt747, 1.0f, 1e-6f);
    EXPECT_NEAR(AnimTime("W_TILT_R"), 1.0f, 1e-6f);
    // With the bogie fully tilted, the wheel suspension time is 0.
    EXPECT_NEAR(AnimTime("W_SUS_L"), 0.0f, 1e-6f);
    p->m_pFlightModel->m_iAirState = 2;
    // Air state 2 returns the tilt at 0.05 a frame. Nine frames give 1.0 - 0.45 = 0.55.
    for (int i = 0; i < 9; ++i) Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt747, 0.55f, 1e-6f);
    Pose(0, 0, 0, 0);
    // The tenth frame is compared exactly, so the return must end on 0.5 itself.
    EXPECT_EQ(g_fBogieTilt747, 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("W_SUS_R"), 0.5f);

    // B777: 0.5 to 0 in the air, the nose suspension at 0; back on the ground in 10 frames.
    CObjPlane* q = Load(kB777);
    q->m_pFlightModel->m_iAirState = 1;
    // The B777 tilts the other way: 0.5 - 19*0.025 = 0.025, and then 0 on the twentieth frame.
    for (int i = 0; i < 19; ++i) Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt777, 0.025f, 1e-6f);
    Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt777, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(AnimTime("N_SUS"), 0.0f);
    q->m_pFlightModel->m_iAirState = 2;
    // Back on the ground it rises 0.05 a frame: 9 frames give 0.45, and the tenth gives exactly
    // 0.5.
    for (int i = 0; i < 9; ++i) Pose(0, 0, 0, 0);
    EXPECT_NEAR(g_fBogieTilt777, 0.45f, 1e-6f);
    Pose(0, 0, 0, 0);
    EXPECT_EQ(g_fBogieTilt777, 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("W_TILT_L"), 0.5f);
    EXPECT_FLOAT_EQ(AnimTime("N_SUS"), 0.0f) << "keeps its time once on the ground";
}

TEST_F(AircraftParts, GearLegsFollowTheRetractionAndSteeringOnlyWithTheLeverDown) {
    CObjPlane* p = Load(kBonanza);
    p->Update();  // the lever is down: the gear extends
    p->m_pFlightModel->m_iAirState = 0;
    // With the lever down and air state 0, full right rudder steers to 0.5 + 0.5*50/90 ≈ 0.778.
    // The main gear leg is at time 0, extended.
    Pose(0, 1, 0, 0);
    const float steer = AnimTime("STEAR");
    EXPECT_FLOAT_EQ(steer, 0.5f + 0.5f * (50.0f / 90));
    EXPECT_FLOAT_EQ(AnimTime("W_GEAR_L"), 0.0f);
    Cmd(65);  // up
    // After a hundred frames of retraction the nose leg is near halfway. Every gear leg shares the
    // single retraction value, and that value is m_fGearRetract itself.
    for (int i = 0; i < 100; ++i) p->Update();
    p->m_pFlightModel->m_iAirState = 0;
    Pose(0, -1, 0, 0);
    EXPECT_FLOAT_EQ(AnimTime("STEAR"), steer) << "not updated while the lever is not down";
    EXPECT_NEAR(AnimTime("N_GEAR"), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(AnimTime("W_GEAR_R"), AnimTime("N_GEAR"));
    EXPECT_FLOAT_EQ(p->m_fGearRetract, AnimTime("W_GEAR_L"));
}

TEST_F(AircraftParts, DrawPartsPutsTheFirstSevenAnimationsBackToZeroUnlessPaused) {
    CObjPlane* p = Load(kC172);
    Pose(0.5f, 1, 1, 1);
    g_GameEnv.bPause = 1;
    // While paused, DrawParts leaves the times exactly as the pose set them.
    p->DrawParts();
    EXPECT_FLOAT_EQ(AnimTime("FLAP_L"), 0.5f);
    g_GameEnv.bPause = 0;
    // Unpaused, slots 0 to 6 go back to time 0. Slot 7 keeps its pose value, which for elevator 1
    // is 0.5 - 0.5*25/90.
    p->DrawParts();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Geom()->GetAnimation(p->m_iAnim[i])->fTime, 0.0f) << i;
    EXPECT_FLOAT_EQ(AnimTime("ELVTR_L"), 0.5f - 0.5f * (25.0f / 90)) << "entry 7 is left";
}

TEST_F(AircraftParts, MissingFileLeavesItsPartStillAndRotorsTurnWhatTheyName) {
    // Leaving out the first file of the YS11 list leaves entry 0 at -1. Every later entry shifts
    // down by one loaded animation: entry 1 becomes 0, and entry 17 becomes 16.
    CObjPlane* p = Load(kYS11, "05W_SUS_R.SCN");
    EXPECT_EQ(p->m_iAnim[0], -1);
    EXPECT_EQ(p->m_iAnim[1], 0);
    EXPECT_EQ(p->m_iAnim[17], 16);
    // A -1 slot has no animation, so AnimTime returns NaN for it.
    EXPECT_TRUE(std::isnan(AnimTime("W_SUS_R")));
    // Code 41 starts the engines, so this Update fills the rotor parts from the list.
    Cmd(41);
    p->Update();
    // The propellers are entries 6 and 5 of the list: loaded as animations 5 and 4.
    ASSERT_NE(p->m_pModel, nullptr);
    EXPECT_EQ(p->m_pModel->m_iPartCount, 2);
    EXPECT_EQ(p->m_pModel->m_iPartAnim[0], 5);
    EXPECT_EQ(p->m_pModel->m_iPartAnim[1], 4);
    // The props flag is set once the propeller entries are found.
    EXPECT_EQ(p->m_pModel->m_bHasProps, 1);

    // A missing model: no animation at all, and nothing turns.
    m_plane.reset();
    // The B777 files are written again and only its model is deleted. LoadModel then finds no
    // model, every slot stays -1, and the rotor parts get -1 after the engines start.
    WriteKind(kB777);
    std::filesystem::remove(m_dir / "Media" / "DATA" / "B777.BSO");
    m_plane = std::make_unique<CObjPlane>();
    m_plane->LoadModel(kB777);
    for (int i = 0; i < kPlaneAnimSlots; ++i) EXPECT_EQ(m_plane->m_iAnim[i], -1) << i;
    Cmd(41);
    m_plane->Update();
    EXPECT_EQ(m_plane->m_pModel->m_iPartAnim[0], -1);
    EXPECT_EQ(m_plane->m_pModel->m_iPartAnim[1], -1);
}

// ---------------------------------------------------------------------------------------------

TEST(PlaneModelRotors, SpeedsEaseTowardTheirTargetsByTheSpan) {
    // Expected divisor for each half-span: 200 at 15, and 50 for every other case here. Each call
    // moves a speed by (target - speed)/divisor, so a target of 1 from 0 at divisor 50 gives 0.02.
    struct Case {
        float halfSpan;
        float divisor;
    } cases[] = {{5.0f, 50.0f}, {10.0f, 50.0f}, {15.0f, 200.0f}, {20.0f, 50.0f}, {30.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfSpan);
        CPlaneModel m;
        m.m_fHalfSpan = c.halfSpan;
        // Rotor i takes anim[i] and target[i]. Rotor 2 starts at 0.4 and eases toward 0: 0.4 -
        // 0.4/50 = 0.392.
        const int anim[4] = {3, 1, 7, 9};
        const float target[4] = {1.0f, 0.5f, 0.0f, 0.1f};
        m.m_fPartSpeed[2] = 0.4f;
        m.SmoothSurfaces(3, 0, anim, target);
        EXPECT_EQ(m.m_iPartCount, 3);
        EXPECT_FLOAT_EQ(m.m_fPartSpeed[0], 1.0f / c.divisor);
        EXPECT_FLOAT_EQ(m.m_fPartSpeed[1], 0.5f / c.divisor);
        EXPECT_FLOAT_EQ(m.m_fPartSpeed[2], 0.4f - 0.4f / c.divisor);
        EXPECT_EQ(m.m_fPartSpeed[3], 0.0f) << "a rotor beyond the count is left";
        EXPECT_EQ(m.m_iPartAnim[2], 7);
    }
    // Many frames at one target: the speed settles there.
    CPlaneModel m;
    m.m_fHalfSpan = 30.0f;
    const int anim[4] = {0, 0, 0, 0};
    const float target[4] = {0.82f, 0.82f, 0.82f, 0.82f};
    // Asked for 9 rotors, the model still stores only 4. With divisor 50 the gap left after 2000
    // calls is 0.82*(49/50)^2000, far below 1e-4.
    for (int i = 0; i < 2000; ++i) m.SmoothSurfaces(9, 1, anim, target);
    EXPECT_EQ(m.m_iPartCount, 4) << "at most four rotors";
    EXPECT_NEAR(m.m_fPartSpeed[3], 0.82f, 1e-4f);
}

TEST(PlaneModelRotors, PhaseAdvancesByTheFractionOfTheTurn) {
    struct Case {
        float speed;
        float step;
    } cases[] = {{0.0f, 0.0f}, {0.1f, 0.199f}, {0.5f, 0.995f}, {0.6f, 0.194f}, {1.0f, 0.99f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CPlaneModel m;
        m.m_iPartCount = 1;
        m.m_fPartSpeed[0] = c.speed;
        m.AnimateTextures();
        EXPECT_NEAR(m.m_fPartPhase[0], c.step, 1e-5f);
        m.AnimateTextures();
        const float two = 2.0f * c.step;
        // A second call adds the step again and wraps past 1. For speed 0.5 that is 1.99 - 1 =
        // 0.99.
        EXPECT_NEAR(m.m_fPartPhase[0], two > 1.0f ? two - 1.0f : two, 1e-5f);
    }
}

}  // namespace
