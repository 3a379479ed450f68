// The null sound backend: plays nothing, remembers every setting so tests can read back
// what the game asked for, and lets streams and one-shot cues finish after a set number of
// status queries (see audiolib.h).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audiolib.h"

namespace plat::audio {

class NullSystem;
class NullBank;

class NullCue final : public AudioCue {
public:
    int Play() override;
    int Stop() override;
    int Release() override;
    int Update() override;
    int GetStatus() override;
    int SetPitch(float pitch) override;

    // Playing and heard (not silenced by its pitch or a zero volume).
    bool Audible() const;

    NullBank* m_pBank = nullptr;
    int m_iNumber = 0;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    int m_iRemaining = 0;
    float m_fPitch = 1.0f;
    int m_iPlayCount = 0;
    int m_iUpdateCount = 0;

    ~NullCue() override = default;
};

class NullBank final : public AudioBank {
public:
    int Release() override;
    int GetCue(AudioCue** ppCue, int cueNumber) override;
    int Stop() override;
    int SetVolume(float volume) override;
    int SetPosition(const float pos[3], const float dir[3]) override;
    int SetVelocity(const float velocity[3]) override;
    int SetDistanceRange(float minDistance, float maxDistance) override;
    int SetCone(int innerAngle, int outerAngle, float outerVolume) override;

    NullCue* FindCue(int number);

    NullSystem* m_pSystem = nullptr;
    std::string m_path;
    std::vector<std::unique_ptr<NullCue>> m_cues;
    float m_fVolume = 1.0f;
    float m_pos[3] = {0, 0, 0};
    float m_dir[3] = {0, 0, 0};
    float m_vel[3] = {0, 0, 0};
    float m_fMinDistance = 1.0f;
    float m_fMaxDistance = 1.0e9f;
    int m_iConeInner = 360;
    int m_iConeOuter = 360;
    float m_fConeOuterVolume = 1.0f;
    int m_iStopCount = 0;

    ~NullBank() override = default;
};

class NullStream final : public AudioStream {
public:
    int Release() override;
    int Play(const char* path) override;
    int Stop() override;
    int Pause() override;
    int Resume() override;
    int GetStatus() override;
    int SetVolume(float volume) override;

    NullSystem* m_pSystem = nullptr;
    std::string m_file;  // the file last started
    bool m_bPlaying = false;
    bool m_bPaused = false;
    int m_iRemaining = 0;
    float m_fVolume = 1.0f;
    int m_iPlayCount = 0;
    // Timed by the step clock when the file could be read: it ends at this step.
    bool m_bTimedBySteps = false;
    int64_t m_iEndStep = 0;
    int64_t m_iPausedAtStep = 0;

    ~NullStream() override = default;
};

class NullListener final : public AudioListener {
public:
    int Commit() override;
    int SetOrientation(const float pos[3], const float front[3], const float top[3]) override;
    int SetVelocity(const float velocity[3]) override;
    int SetScale(float scale) override;

    struct Settings {
        float pos[3] = {0, 0, 0};
        float front[3] = {0, 0, 1};
        float top[3] = {0, 1, 0};
        float vel[3] = {0, 0, 0};
        float scale = 1.0f;
    };
    Settings m_pending;    // set, not yet committed
    Settings m_committed;  // in force
    int m_iCommitCount = 0;

    ~NullListener() override = default;
};

class NullSystem final : public AudioSystem {
public:
    NullSystem();
    ~NullSystem() override;

    int GetListener(AudioListener** ppListener) override;
    int LoadBank(AudioBank** ppBank, const char* path) override;
    int CreateStream(AudioStream** ppStream) override;

    NullListener m_listener;
    std::vector<NullBank*> m_banks;      // live banks
    std::vector<NullStream*> m_streams;  // live streams
};

// The null system in use, or null when the current system is not the null backend.
NullSystem* CurrentNullSystem();

}  // namespace plat::audio
