// The lesson test harness: a lesson host that answers from a table of aircraft states instead of
// a flying aircraft, keeps its own voice channel (each voice plays a set number of frames) and
// records everything a lesson does to the aircraft and the flight scene; and runners that step
// a score check or a whole script frame by frame.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "lessons/lesson_host.h"
#include "lessons/scenario.h"

namespace lessontest {

// One row of an aircraft-state table. Angles in degrees, speeds in knots, vertical speed in
// ft/min, position in world metres (y the height).
struct AircraftState {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    double speed = 0.0;
    double vs = 0.0;
    double heading = 0.0, pitch = 0.0, bank = 0.0;
    float gear = 1.0f;
    float flaps = 0.0f;
    int flapLever = 0;
    float throttle = 0.0f;
    float spoiler = 0.0f;
    float brake = 0.0f;
    int airState = 0;
    int hasFlightModel = 1;
    int enginesRunning = 1;
};

struct VoiceEvent {
    int frame;
    std::string path;
};

class CTableHost final : public CLessonHost {
public:
    // Puts itself in place as the lessons' host and clears the shared lesson state (abort flag,
    // score entries, enables, advice counters, target altitude); the destructor takes it out.
    CTableHost();
    ~CTableHost() override;
    CTableHost(const CTableHost&) = delete;
    CTableHost& operator=(const CTableHost&) = delete;

    AircraftState state;
    int frame = 0;
    // Voice lengths in frames: by file name (without folder), else the default.
    int defaultVoiceFrames = 30;
    std::map<std::string, int> voiceFrames;

    // What the lesson did.
    std::vector<VoiceEvent> voices;  // every voice started, with its game path
    std::vector<std::string> recordedVoiceNames;
    int controlLock = 0, controlLockValue = 0;
    int inputHold = 0;
    double holdThrottle = 0.0;
    int panelShown = 0;
    int checkPoint = 0;
    int restartRequests = 0;
    int bgmRequest = 0;
    int engineCut[5] = {};  // index 1..4
    int freezeEvent = -1, holdEvent = -1, checkPointEvent = -1;  // last value written, -1 none

    // One game step passes.
    void NextFrame() { ++frame; }
    // The name of the last voice started (the file name without its folder), or "".
    std::string LastVoice() const;
    // Voices started since frame f (file names without folder).
    std::vector<std::string> VoicesSince(int f) const;

    // ---- CLessonHost ----
    void GetPosition(float* x, float* y, float* z) override;
    double GetIndicatedAirspeed() override { return state.speed; }
    double GetVerticalSpeedFpm() override { return state.vs; }
    int HasFlightModel() override { return state.hasFlightModel; }
    int GetAirState() override { return state.airState; }
    double GetHeadingRad() override;
    double GetPitchRad() override;
    double GetBankRad() override;
    float GetThrottle() override { return state.throttle; }
    float GetGearExtension() override { return state.gear; }
    float GetFlaps() override { return state.flaps; }
    int GetFlapLever() override { return state.flapLever; }
    float GetSpoiler() override { return state.spoiler; }
    int AreEnginesRunning() override { return state.enginesRunning; }
    float GetBrakeInput() override { return state.brake; }
    void SetEngineCut(int engine, int on) override;
    void SetControlLock(int lock, int value) override;
    void SetInputHold(double throttle) override;
    void ClearInputHold() override;
    void RecordVoiceName(const char* name) override;
    void RecordFreezeEvent(int on) override { freezeEvent = on; }
    void RecordHoldEvent(int on) override { holdEvent = on; }
    void RecordCheckPointEvent(int on) override { checkPointEvent = on; }
    void SetPanelShown(int shown) override { panelShown = shown; }
    int GetCheckPoint() override { return checkPoint; }
    void SetCheckPoint(int count) override { checkPoint = count; }
    void RequestRestart() override { ++restartRequests; }
    int GetBgmRequest() override { return bgmRequest; }
    void SetBgmRequest(int on) override { bgmRequest = on; }
    void PlayVoice(const char* path) override;
    int IsVoicePlaying() override;

private:
    int m_iVoiceEndFrame = -1;  // the current voice plays in frames before this one
};

// The file name of a game path (after its last backslash or slash).
std::string FileOf(const std::string& path);

// What one measurement of a score check did.
struct Measurement {
    int result = 1;       // 0 when the check failed the lesson
    int grade = 0;        // m_CheckStat of the check afterwards
    std::string voice;    // the voice it started, or ""
    int frames = 0;       // frames it took to come to the measurement
};

// Steps check n of s one frame at a time with the host's present state until the check has
// measured once (its phase left 1) or failed; at most maxFrames frames.
Measurement MeasureOnce(CTableHost& host, CScenario& s, int n, int maxFrames = 400);
// Calls check n once in a new frame; its result.
int StepCheck(CTableHost& host, CScenario& s, int n);
int CallCheck(CScenario& s, int n);

// The outcome of running a script frame by frame.
struct ScriptRun {
    int result = 0;       // the last Update result (0: still running when stopped)
    int frames = 0;       // frames run
    bool stalled = false;  // the step number did not change for stallFrames frames
    int stalledStep = -1;
};

// Runs s.Update() once a frame until it returns non-zero, maxFrames have passed, or the step
// number stayed the same for stallFrames frames (a script waiting for something that never
// comes). onFrame, when given, runs before each Update (a scripted pilot working the controls).
template <class OnFrame>
ScriptRun RunScript(CTableHost& host, CScenario& s, int maxFrames, int stallFrames, OnFrame onFrame) {
    ScriptRun run;
    int lastStep = s.m_iScenarioStatus;
    int sameFor = 0;
    for (int i = 0; i < maxFrames; ++i) {
        host.NextFrame();
        onFrame(host, s);
        run.result = s.Update();
        ++run.frames;
        if (run.result != 0) return run;
        if (s.m_iScenarioStatus == lastStep) {
            if (++sameFor >= stallFrames) {
                run.stalled = true;
                run.stalledStep = lastStep;
                return run;
            }
        } else {
            lastStep = s.m_iScenarioStatus;
            sameFor = 0;
        }
    }
    return run;
}

inline ScriptRun RunScript(CTableHost& host, CScenario& s, int maxFrames, int stallFrames) {
    return RunScript(host, s, maxFrames, stallFrames, [](CTableHost&, CScenario&) {});
}

}  // namespace lessontest
