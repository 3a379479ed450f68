// The sound library: one entry function hands out the sound system, which makes music and
// voice streams, loads sound banks of numbered cues and owns the 3-D listener.
//
// Results are ints: 1 for success and 0 or -1 for failure unless a method says otherwise.
// GetStatus of a stream or a cue is 0 while it plays and non-zero once it has finished, was
// stopped or never started.
//
// Backends:
//  - OpenAL: OpenAL Soft plays, libsndfile decodes. Music and voices are any file libsndfile
//    reads (found by content), streamed from disk; banks are ".wb" files (wave_bank.h).
//    Positions are the game's left-handed axes (x east, y up, z north).
//  - Null: plays nothing. A stream or a one-shot cue counts as playing for a set number of
//    steps, where a step is one status query made while it plays (the game asks once a
//    step while it waits), so whatever waits on a voice is deterministic. Banks are still
//    read and checked, so cue numbers and load failures behave as with real sound.
//  - None: no sound system at all; the game runs silent.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sys/window.h"

class AudioCue {
public:
    virtual int Play() = 0;
    virtual int Stop() = 0;
    // Stops the cue and puts it back to its start. The cue stays owned by its bank and can be
    // played again; calling this again and again (every paused step) is harmless.
    virtual int Release() = 0;
    // Once a step for sounds that keep running: a looping cue that ran dry is restarted.
    virtual int Update() = 0;
    virtual int GetStatus() = 0;
    // Playback pitch factor, 1.0 the natural pitch. 0 or less plays the cue silent.
    virtual int SetPitch(float pitch) = 0;

protected:
    virtual ~AudioCue() = default;
};

class AudioBank {
public:
    // Frees the bank and its cues.
    virtual int Release() = 0;
    // The cue of that number (owned by the bank), or null (and 0) when the bank has none.
    virtual int GetCue(AudioCue** ppCue, int cueNumber) = 0;
    virtual int Stop() = 0;
    virtual int SetVolume(float volume) = 0;  // 0..1, all the bank's cues
    virtual int SetPosition(const float pos[3], const float dir[3]) = 0;
    virtual int SetVelocity(const float velocity[3]) = 0;
    // Full volume up to minDistance, fading beyond it, no further fading past maxDistance.
    virtual int SetDistanceRange(float minDistance, float maxDistance) = 0;
    // Cone angles in degrees around the direction and the volume (0..1) outside the outer cone.
    virtual int SetCone(int innerAngle, int outerAngle, float outerVolume) = 0;

protected:
    virtual ~AudioBank() = default;
};

class AudioStream {
public:
    // Stops and frees the player.
    virtual int Release() = 0;
    // Starts the file, replacing what played. -1 when the file cannot be played (the stream
    // then does not play).
    virtual int Play(const char* path) = 0;
    virtual int Stop() = 0;
    // Holds the stream where it is (it still counts as playing)...
    virtual int Pause() = 0;
    // ...and continues it from there.
    virtual int Resume() = 0;
    virtual int GetStatus() = 0;
    virtual int SetVolume(float volume) = 0;  // 0..1

protected:
    virtual ~AudioStream() = default;
};

class AudioListener {
public:
    // Applies the orientation, velocity and scale set since the last Commit.
    virtual int Commit() = 0;
    virtual int SetOrientation(const float pos[3], const float front[3], const float top[3]) = 0;
    virtual int SetVelocity(const float velocity[3]) = 0;
    // Metres per world unit (the speed of sound is taken in world units).
    virtual int SetScale(float scale) = 0;

protected:
    virtual ~AudioListener() = default;
};

class AudioSystem {
public:
    virtual int GetListener(AudioListener** ppListener) = 0;
    // Null (and 0) when the bank cannot be loaded.
    virtual int LoadBank(AudioBank** ppBank, const char* path) = 0;
    // Null (and 0) when no player can be made.
    virtual int CreateStream(AudioStream** ppStream) = 0;

protected:
    virtual ~AudioSystem() = default;
};

namespace plat::audio {

enum class Backend { OpenAL, Null, None };

// The backend the next AudioCreate uses. Default: Null when TORVANE_HEADLESS is set to a
// non-empty value other than "0", OpenAL otherwise.
Backend GetBackend();
void SetBackend(Backend backend);

// The null backend's steps: how many status queries a started stream or one-shot cue
// answers "playing" (default 30, one second of game steps), and whether a stream refuses a
// file that does not exist (default false: any named file plays).
struct NullOptions {
    int playSteps = 30;
    bool requireFiles = false;
};
NullOptions GetNullOptions();
void SetNullOptions(const NullOptions& options);

// The game's step clock, for the null backend: the game tick calls AdvanceStep once a step.
// A stream whose file can be read plays for the file's real length in steps (its frame count
// over its rate, 30 steps a second, rounded up), however often its status is asked for; a
// stream whose file cannot be read falls back to playSteps status queries.
void AdvanceStep();
int64_t GetStepCount();
// Steps a sound of `frames` frames at `rate` frames a second lasts (at least 1 for a sound
// that has frames).
int64_t StepsForFrames(int64_t frames, int rate);

// Frees the sound system and everything still made from it (tests, end of program). Any
// object obtained before is gone afterwards.
void Shutdown();

}  // namespace plat::audio

// The library's entry: fills *ppSystem with the sound system, or null when there is no sound
// (no device, backend None). The system is made once and kept for the life of the program:
// later calls hand out the same object. 1 with a system, 0 without.
int AudioCreate(AudioSystem** ppSystem, plat::HWND hwnd);
