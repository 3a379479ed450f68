// A lesson object in the running game: the lesson reaches the player's aircraft, the flight
// scene and the voice channel through the game's own host. It freezes the aircraft while the
// instructor speaks, waits the voice's real length, passes a checkpoint (the flight restarts
// there) and completes; the flight then hands its tally to the debriefing.
#include <gtest/gtest.h>

#include "flightscene/flight_start.h"
#include "flightscene/lesson_link.h"
#include "lessons/lesson_scores.h"
#include "lessons/scenario.h"
#include "platform/audio/audiolib.h"
#include "platform/audio/sound_file.h"
#include "tests/flightscene/flight_fixture.h"

namespace {

constexpr int kLightSingle = 0;

class ProbeLesson : public CScenario {
public:
    int Init() override {
        ++s_iInits;
        CFlightStat& fs = g_GameEnv.FlightStat;
        const FreeFlightStart s = GetFreeFlightStart(0, fs.iPlaneType);
        fs.vStartPos = s.vPos;
        fs.vStartDir.Set(s.fHeading, 0.0f, 0.0f);
        fs.fGroundLevel = s.fGroundLevel;
        fs.bInitControls = 1;
        fs.bEngineOn = 1;
        fs.iBgmNo = 7;
        m_iInstructor = fs.iInstructor;
        m_iPlaneClass = 0;
        g_CheckEnable[0] = 1;
        return 1;
    }
    int Update() override {
        ++m_iFrames;
        switch (m_iScenarioStatus) {
        case 0: SetFreeze(1); m_iScenarioStatus = 10; break;
        case 10: if (!Wait(10)) m_iScenarioStatus = 11; break;
        case 11:
            PlayVoiceMW("LD_A.wav");
            s_iVoiceStart = m_iFrames;
            m_iScenarioStatus = 12;
            break;
        case 12:
            s_bFrozenWhileSpeaking = s_bFrozenWhileSpeaking && g_pSceneFlight->m_bFrozen == 1 &&
                                     g_pMyPlane->m_bControlLock == 1;
            if (!IsVoicePlaying()) {
                s_iVoiceFrames = m_iFrames - s_iVoiceStart;
                SetFreeze(0);
                m_iScenarioStatus = 20;
            }
            break;
        case 20: if (!Wait(30)) m_iScenarioStatus = 30; break;
        case 30: SetCheckPoint(1); m_iScenarioStatus = 40; break;
        case 40: if (!Wait(30)) m_iScenarioStatus = 255; break;
        case 255: return 1;
        default: break;
        }
        return FinishLessonFrame();
    }
    int Tally() override { return TallyStd(); }

    int m_iFrames = 0;
    static inline int s_iInits = 0;
    static inline int s_iVoiceStart = 0;
    static inline int s_iVoiceFrames = 0;
    static inline bool s_bFrozenWhileSpeaking = true;
};

CLessonSlots* MakeProbe(int) { return new ProbeLesson; }

class LessonFlight : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        m_saved = GetLessonLink();
        LessonLink link = m_saved;
        link.pfnMakeLesson = MakeProbe;
        SetLessonLink(link);
        ProbeLesson::s_iInits = 0;
        ProbeLesson::s_iVoiceFrames = 0;
        ProbeLesson::s_bFrozenWhileSpeaking = true;
    }
    void TearDown() override {
        SetLessonLink(m_saved);
        FlightTest::TearDown();
    }
    void Fly(int instructor) {
        LessonSettings(kLightSingle, 5);
        g_GameEnv.FlightStat.iInstructor = instructor;
        g_iPlaceholderSceneId = 0;
        // A target altitude left over from an earlier flight does not reach the new lesson.
        g_fCheckAltitude = 1000.0f;
        Start(1);
        EXPECT_EQ(g_fCheckAltitude, kCheckAltitudeStart);
        const int64_t expected = FileSteps(instructor ? "W_LD_A.wav" : "LD_A.wav");
        ASSERT_GT(expected, 10);
        StepToEnd(3000);
        EXPECT_EQ(g_pSceneFlight, nullptr) << "the lesson did not end the flight";
        EXPECT_TRUE(ProbeLesson::s_bFrozenWhileSpeaking);
        EXPECT_EQ(ProbeLesson::s_iVoiceFrames, expected);
        EXPECT_EQ(ProbeLesson::s_iInits, 2);  // the first part and the part after the checkpoint
        EXPECT_EQ(g_iCheckPoint, 1);
        EXPECT_EQ(g_GameEnv.bScenarioAbort, 0);
        EXPECT_EQ(g_GameEnv.iScore, 100);
        EXPECT_EQ(g_iPlaceholderSceneId, 42);
    }
    static int64_t FileSteps(const char* name);
    LessonLink m_saved;
};

int64_t LessonFlight::FileSteps(const char* name) {
    auto reader = plat::audio::SoundFileReader::Open(std::string("Media\\DATA\\") + name);
    if (!reader) return -1;
    return plat::audio::StepsForFrames(reader->FrameCount(), reader->SampleRate());
}

}  // namespace

TEST_F(LessonFlight, ALessonFreezesSpeaksRestartsAtItsCheckpointAndCompletes) { Fly(0); }

TEST_F(LessonFlight, TheFemaleInstructorSpeaksHerOwnFileForItsOwnLength) { Fly(1); }
