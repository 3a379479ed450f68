/*
 * Implements the table-driven lesson host and the runners that step score checks. The constructor
 * installs the object as the lessons' host and resets the shared lesson globals before any lesson
 * runs. The getters answer from `state`, and the setters only record what a lesson asked for.
 * Voices are simulated by frame counts: each `PlayVoice` sets an end frame, and `IsVoicePlaying`
 * compares it with `frame`. `StepCheck` and `MeasureOnce` advance `frame` before each call into a
 * numbered score check.
 */
#include "tests/support/lesson_harness.h"

#include "lessons/lesson_scores.h"
#include "state/game_env.h"

namespace lessontest {

namespace {
constexpr double kDegToRad = 0.017453292519943295;
}

// The host is registered first, so the clears below and any lesson code they reach find this
// object.
CTableHost::CTableHost() {
    SetLessonHost(this);
    g_GameEnv.bScenarioAbort = 0;
    ClearLessonChecks();
    ClearAdviceCounts();
    for (int& t : g_TallyScore) t = 0;
    for (int& t : g_TallyMax) t = 0;
}

// Clears the registration so lessons are left with no pointer to the destroyed host.
CTableHost::~CTableHost() { SetLessonHost(nullptr); }

// Either separator counts, so "voice\\FL002_001.wav" gives "FL002_001.wav". A path with neither is
// returned whole, and one ending in a separator gives "".
std::string FileOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string CTableHost::LastVoice() const { return voices.empty() ? std::string() : FileOf(voices.back().path); }

// The bound is inclusive: a voice started in frame f is listed.
std::vector<std::string> CTableHost::VoicesSince(int f) const {
    std::vector<std::string> out;
    for (const VoiceEvent& v : voices)
        if (v.frame >= f) out.push_back(FileOf(v.path));
    return out;
}

void CTableHost::GetPosition(float* x, float* y, float* z) {
    *x = state.x;
    *y = state.y;
    *z = state.z;
}

// `state` holds degrees; for example, a heading of 90 gives about 1.5708.
double CTableHost::GetHeadingRad() { return state.heading * kDegToRad; }
double CTableHost::GetPitchRad() { return state.pitch * kDegToRad; }
double CTableHost::GetBankRad() { return state.bank * kDegToRad; }

void CTableHost::SetEngineCut(int engine, int on) {
    // Engines outside 1..4 are ignored and index 0 stays unused; any non-zero `on` is stored as 1.
    if (engine >= 1 && engine <= 4) engineCut[engine] = on ? 1 : 0;
}

void CTableHost::SetControlLock(int lock, int value) {
    controlLock = lock;
    controlLockValue = value;
}

void CTableHost::SetInputHold(double throttle) {
    inputHold = 1;
    holdThrottle = throttle;
}

// Only the flag is cleared; `holdThrottle` keeps its last value.
void CTableHost::ClearInputHold() { inputHold = 0; }

void CTableHost::RecordVoiceName(const char* name) {
    // The replay frame keeps at most 12 characters, up to the first ".".
    std::string n = name ? name : "";
    // The cut at the first dot comes before the length limit, so "FL002_001.wav" is kept as
    // "FL002_001". A null name is recorded as "".
    const size_t dot = n.find('.');
    if (dot != std::string::npos) n.resize(dot);
    if (n.size() > 12) n.resize(12);
    recordedVoiceNames.push_back(n);
}

// A null path is recorded as an empty path. Starting a voice replaces the end frame, so a new
// voice cuts short or extends the one already playing. For example, at frame 10 with the default
// 30 frames, the voice plays until frame 40.
void CTableHost::PlayVoice(const char* path) {
    const std::string p = path ? path : "";
    voices.push_back({frame, p});
    const auto it = voiceFrames.find(FileOf(p));
    const int length = it != voiceFrames.end() ? it->second : defaultVoiceFrames;
    m_iVoiceEndFrame = frame + length;
}

// The end frame starts at -1, so nothing plays before the first voice, even at frame 0.
int CTableHost::IsVoicePlaying() { return frame < m_iVoiceEndFrame ? 1 : 0; }

// Numbers outside 1..18 call nothing and report 1, which a caller reads as not failed.
int CallCheck(CScenario& s, int n) {
    switch (n) {
    case 1: return s.ScoreCheck01();
    case 2: return s.ScoreCheck02();
    case 3: return s.ScoreCheck03();
    case 4: return s.ScoreCheck04();
    case 5: return s.ScoreCheck05();
    case 6: return s.ScoreCheck06();
    case 7: return s.ScoreCheck07();
    case 8: return s.ScoreCheck08();
    case 9: return s.ScoreCheck09();
    case 10: return s.ScoreCheck10();
    case 11: return s.ScoreCheck11();
    case 12: return s.ScoreCheck12();
    case 13: return s.ScoreCheck13();
    case 14: return s.ScoreCheck14();
    case 15: return s.ScoreCheck15();
    case 16: return s.ScoreCheck16();
    case 17: return s.ScoreCheck17();
    case 18: return s.ScoreCheck18();
    default: return 1;
    }
}

int StepCheck(CTableHost& host, CScenario& s, int n) {
    // The frame advances before the check, so each call sees a new game step.
    host.NextFrame();
    return CallCheck(s, n);
}

Measurement MeasureOnce(CTableHost& host, CScenario& s, int n, int maxFrames) {
    Measurement m;
    const size_t voicesBefore = host.voices.size();
    for (int i = 0; i < maxFrames; ++i) {
        // The phase is read around each step. A check that stays in phase 1 keeps stepping, and
        // leaving phase 1 ends the measurement.
        const int phaseBefore = s.m_iCheckPhase[n];
        m.result = StepCheck(host, s, n);
        ++m.frames;
        const int phaseAfter = s.m_iCheckPhase[n];
        if (m.result == 0 || (phaseBefore == 1 && phaseAfter != 1)) break;
    }
    // The grade is read after the loop even when maxFrames ran out. When maxFrames is 0 or less,
    // nothing is stepped: the result stays 1 and frames stays 0.
    m.grade = s.m_CheckStat[n];
    // Only a voice started during this measurement counts, and the latest one wins.
    if (host.voices.size() > voicesBefore) m.voice = FileOf(host.voices.back().path);
    return m;
}

}  // namespace lessontest
