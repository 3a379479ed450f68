/*
 * A silent audio backend that plays nothing and keeps every setting so tests can read back what
 * the game asked for. NullSystem owns the banks and streams it hands out through raw pointers in
 * its lists, and each object's Release takes itself out of that list and deletes itself. LoadBank
 * parses a wave bank file and makes one NullCue per parsed cue, each pointing back to its bank.
 * Cues and streams report finished through a countdown of status queries, or for readable stream
 * files through the step clock. Listener setters fill a pending copy that only Commit puts in
 * force.
 */
#include "platform/audio/null_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_file.h"
#include "platform/audio/wave_bank.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace plat::audio {

namespace {

// NaN fails the comparison and becomes 0, so 1.5 gives 1 and -0.2 gives 0.
float Clamp01(float v) { return (v > 0.0f) ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

void Copy3(float dst[3], const float src[3]) {
    // A null source leaves the destination untouched, so passing null keeps the earlier setting.
    if (src == nullptr) return;
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
}

// One status query of something playing for a set number of steps.
int CountDown(bool& playing, int& remaining) {
    // Returns 0 while busy and 1 once finished. With remaining 2, the queries return 0 (remaining
    // 1), then 0 (remaining 0), then 1 and clear playing. So N steps give N busy answers before
    // the finished one.
    if (!playing) return 1;
    if (remaining <= 0) {
        playing = false;
        return 1;
    }
    --remaining;
    return 0;
}

}  // namespace

// ---- cues ----

int NullCue::Play() {
    m_bPlaying = true;
    // Each Play restarts the countdown from the configured step count, even if the cue is already
    // playing.
    m_iRemaining = GetNullOptions().playSteps;
    ++m_iPlayCount;
    return 1;
}

int NullCue::Stop() {
    m_bPlaying = false;
    return 1;
}

// Unlike Stop, this also clears the countdown. The cue stays owned by its bank and is not deleted.
int NullCue::Release() {
    m_bPlaying = false;
    m_iRemaining = 0;
    return 1;
}

int NullCue::Update() {
    ++m_iUpdateCount;
    return 1;
}

int NullCue::GetStatus() {
    // A looping cue never counts down: it reports busy until Stop or Release clears playing.
    if (m_bLoop) return m_bPlaying ? 0 : 1;
    return CountDown(m_bPlaying, m_iRemaining);
}

int NullCue::SetPitch(float pitch) {
    m_fPitch = pitch;
    return 1;
}

bool NullCue::Audible() const {
    // NaN or non-positive pitch, a cue with no bank, or a bank volume of 0 all count as silent.
    return m_bPlaying && m_fPitch > 0.0f && m_pBank != nullptr && m_pBank->m_fVolume > 0.0f;
}

// ---- banks ----

int NullBank::Release() {
    auto& banks = m_pSystem->m_banks;
    // The bank removes itself from the system's list before deleting itself, so the system
    // destructor will not delete it a second time.
    banks.erase(std::remove(banks.begin(), banks.end(), this), banks.end());
    delete this;
    return 1;
}

NullCue* NullBank::FindCue(int number) {
    // If two cues share a number, the first in load order wins.
    for (auto& c : m_cues)
        if (c->m_iNumber == number) return c.get();
    return nullptr;
}

int NullBank::GetCue(AudioCue** ppCue, int cueNumber) {
    NullCue* cue = FindCue(cueNumber);
    // The out pointer is set to null when no cue matches, and the result is 0.
    if (ppCue) *ppCue = cue;
    return cue ? 1 : 0;
}

int NullBank::Stop() {
    for (auto& c : m_cues) c->Stop();
    ++m_iStopCount;
    return 1;
}

int NullBank::SetVolume(float volume) {
    m_fVolume = Clamp01(volume);
    return 1;
}

int NullBank::SetPosition(const float pos[3], const float dir[3]) {
    Copy3(m_pos, pos);
    Copy3(m_dir, dir);
    return 1;
}

int NullBank::SetVelocity(const float velocity[3]) {
    Copy3(m_vel, velocity);
    return 1;
}

int NullBank::SetDistanceRange(float minDistance, float maxDistance) {
    // NaN, a non-positive minimum or a maximum below the minimum is rejected with 0, keeping the
    // old range. (5, 5) is accepted.
    if (!(minDistance > 0.0f) || !(maxDistance >= minDistance)) return 0;
    m_fMinDistance = minDistance;
    m_fMaxDistance = maxDistance;
    return 1;
}

int NullBank::SetCone(int innerAngle, int outerAngle, float outerVolume) {
    m_iConeInner = std::clamp(innerAngle, 0, 360);
    // The outer angle is never below the inner one: inner 400 becomes 360, and then outer 90
    // becomes 360.
    m_iConeOuter = std::clamp(outerAngle, m_iConeInner, 360);
    m_fConeOuterVolume = Clamp01(outerVolume);
    return 1;
}

// ---- streams ----

int NullStream::Release() {
    auto& streams = m_pSystem->m_streams;
    streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
    delete this;
    return 1;
}

int NullStream::Play(const char* path) {
    // State is reset first, so a failed Play leaves the stream stopped rather than still playing
    // the old file.
    m_bPlaying = false;
    m_bPaused = false;
    m_file = path ? path : "";
    if (m_file.empty()) return -1;
    // A null or empty path fails with -1. A missing file fails only when the options require
    // files.
    if (GetNullOptions().requireFiles && !FileExists(m_file)) return -1;
    m_bPlaying = true;
    // The countdown is the fallback when the file cannot be opened for its length.
    m_iRemaining = GetNullOptions().playSteps;
    m_bTimedBySteps = false;
    // A file that can be read plays for its own length in game steps.
    if (std::unique_ptr<SoundFileReader> reader = SoundFileReader::Open(m_file)) {
        const int64_t steps = StepsForFrames(reader->FrameCount(), reader->SampleRate());
        m_bTimedBySteps = true;
        // The end is an absolute step, so GetStatus compares it with the clock.
        m_iEndStep = GetStepCount() + steps;
    }
    ++m_iPlayCount;
    return 1;
}

int NullStream::Stop() {
    m_bPlaying = false;
    m_bPaused = false;
    return 1;
}

int NullStream::Pause() {
    if (!m_bPlaying) return 0;
    // A second Pause keeps the first pause step, so the paused time is not undercounted.
    if (!m_bPaused) m_iPausedAtStep = GetStepCount();
    m_bPaused = true;
    return 1;
}

int NullStream::Resume() {
    if (!m_bPlaying || !m_bPaused) return 0;
    m_bPaused = false;
    // The steps spent paused do not count against the sound.
    m_iEndStep += GetStepCount() - m_iPausedAtStep;
    return 1;
}

int NullStream::GetStatus() {
    if (m_bPlaying && m_bPaused) return 0;  // held, not finished
    if (m_bTimedBySteps) {
        // Once the clock reaches the end step, playing is cleared, so later queries stay finished.
        if (m_bPlaying && GetStepCount() >= m_iEndStep) m_bPlaying = false;
        return m_bPlaying ? 0 : 1;
    }
    return CountDown(m_bPlaying, m_iRemaining);
}

int NullStream::SetVolume(float volume) {
    m_fVolume = Clamp01(volume);
    return 1;
}

// ---- listener ----

int NullListener::Commit() {
    // The whole pending set is copied, so setters called after Commit wait for the next one.
    m_committed = m_pending;
    ++m_iCommitCount;
    return 1;
}

int NullListener::SetOrientation(const float pos[3], const float front[3], const float top[3]) {
    Copy3(m_pending.pos, pos);
    Copy3(m_pending.front, front);
    Copy3(m_pending.top, top);
    return 1;
}

int NullListener::SetVelocity(const float velocity[3]) {
    Copy3(m_pending.vel, velocity);
    return 1;
}

int NullListener::SetScale(float scale) {
    // Rejects NaN, zero and negative values, keeping the previous scale.
    if (!(scale > 0.0f)) return 0;
    m_pending.scale = scale;
    return 1;
}

// ---- system ----

NullSystem::NullSystem() = default;

NullSystem::~NullSystem() {
    // The banks' cues are freed by their unique pointers when each bank is deleted.
    for (NullBank* b : m_banks) delete b;
    for (NullStream* s : m_streams) delete s;
}

int NullSystem::GetListener(AudioListener** ppListener) {
    if (ppListener) *ppListener = &m_listener;
    return 1;
}

int NullSystem::LoadBank(AudioBank** ppBank, const char* path) {
    if (ppBank) *ppBank = nullptr;
    // The out pointer is cleared first, so every failure leaves it null.
    if (ppBank == nullptr || path == nullptr) return 0;
    std::vector<uint8_t> bytes;
    WaveBank parsed;
    std::string why;
    const FileRead read = ReadOutsideFile(path, file_limit::kSoundBank, bytes, &why);
    if (read == FileRead::Missing) {
        DebugOutput(("**** audio : sound bank not found : " + std::string(path) + " \n").c_str());
        return 0;
    }
    if (read != FileRead::Ok) {
        DebugOutput(("**** audio : bad sound bank " + std::string(path) + " : " + why + " \n").c_str());
        return 0;
    }
    if (!ParseWaveBank(bytes.data(), bytes.size(), parsed, &why)) {
        DebugOutput(("**** audio : bad sound bank " + std::string(path) + " : " + why + " \n").c_str());
        return 0;
    }
    // The bank is owned through m_banks until its own Release or the system's destructor.
    NullBank* bank = new NullBank;
    bank->m_pSystem = this;
    bank->m_path = path;
    for (const WaveBankCue& c : parsed.cues) {
        auto cue = std::make_unique<NullCue>();
        cue->m_pBank = bank;
        cue->m_iNumber = c.number;
        cue->m_bLoop = c.loop;
        bank->m_cues.push_back(std::move(cue));
    }
    m_banks.push_back(bank);
    *ppBank = bank;
    return 1;
}

// No failure is possible once the out pointer is non-null.
int NullSystem::CreateStream(AudioStream** ppStream) {
    if (ppStream == nullptr) return 0;
    NullStream* s = new NullStream;
    s->m_pSystem = this;
    m_streams.push_back(s);
    *ppStream = s;
    return 1;
}

}  // namespace plat::audio
