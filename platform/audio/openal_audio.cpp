/*
 * Plays game sound through OpenAL. CreateOpenALSystem opens the default device, makes its context
 * current, builds ALSystem and starts a service thread that every 20 ms refills the queues of
 * playing streams. A bank loads each parsed cue into its own AL buffer. A cue creates its source
 * lazily on first Play and takes volume and placement from its bank. A stream decodes its file in
 * quarter-second chunks into four rotating buffers. Every public call and the service thread take
 * the system's recursive mutex, so streams are never refilled while the game changes them. Game
 * coordinates are turned into OpenAL's by negating z.
 */
#include "platform/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cfloat>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/audio/wave_bank.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace plat::audio {

namespace {

// Divided by the listener scale in Commit, so world units per metre change how fast sound travels.
constexpr float kSpeedOfSound = 343.3f;  // metres per second
// Four buffers of a quarter second keep about one second queued ahead of the 20 ms service tick.
constexpr int kStreamBuffers = 4;
constexpr int kStreamChunksPerSecond = 4;  // each queued buffer holds 1/4 s
constexpr int kServiceIntervalMs = 20;

// The format must take two %s arguments; lines longer than 511 characters are cut short.
void Log(const char* fmt, const char* a, const char* b = "") {
    char line[512];
    std::snprintf(line, sizeof line, fmt, a, b);
    DebugOutput(line);
}

float Clamp01(float v) { return (v > 0.0f) ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

// The game's axes are left-handed (z north, away from the viewer); OpenAL's are right-handed.
void ToAL(const float in[3], ALfloat out[3]) {
    // For example, game (1, 2, 3) becomes OpenAL (1, 2, -3).
    out[0] = in[0];
    out[1] = in[1];
    out[2] = -in[2];
}

// Any channel count other than 2 is treated as mono; all samples are 16-bit.
ALenum FormatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

class ALSystem;
class ALBank;

// ---- cues ----

class ALCue final : public AudioCue {
public:
    // Takes ownership of the AL buffer; the destructor deletes it.
    ALCue(ALBank* bank, int number, bool loop, ALuint buffer)
        : m_pBank(bank), m_iNumber(number), m_bLoop(loop), m_buffer(buffer) {}
    // The destructor frees its AL names, so the context must still be current; ALSystem's
    // destructor deletes banks before destroying it.
    ~ALCue() override {
        if (m_source) {
            alSourceStop(m_source);
            alDeleteSources(1, &m_source);
        }
        alDeleteBuffers(1, &m_buffer);
    }

    int Play() override;
    int Stop() override;
    int Release() override;
    int Update() override;
    int GetStatus() override;
    int SetPitch(float pitch) override;

    int Number() const { return m_iNumber; }
    // Applies the bank's volume and placement and the cue's pitch to the source.
    void ApplyAll();
    void ApplyGain();
    void ApplyPlace();

private:
    // Makes the source on first need and returns false if OpenAL has none left.
    bool EnsureSource();
    std::recursive_mutex& Lock();

    ALBank* m_pBank;
    int m_iNumber;
    bool m_bLoop;
    ALuint m_buffer;
    // Zero means no source has been made yet.
    ALuint m_source = 0;
    float m_fPitch = 1.0f;
    bool m_bWanted = false;  // played and not stopped since (a looping cue keeps going)
};

// ---- banks ----

class ALBank final : public AudioBank {
public:
    // The destructor frees the cues and, through them, their sources and buffers.
    explicit ALBank(ALSystem* system) : m_pSystem(system) {}
    ~ALBank() override = default;

    int Release() override;
    int GetCue(AudioCue** ppCue, int cueNumber) override;
    int Stop() override;
    int SetVolume(float volume) override;
    int SetPosition(const float pos[3], const float dir[3]) override;
    int SetVelocity(const float velocity[3]) override;
    int SetDistanceRange(float minDistance, float maxDistance) override;
    int SetCone(int innerAngle, int outerAngle, float outerVolume) override;

    ALSystem* m_pSystem;
    std::vector<std::unique_ptr<ALCue>> m_cues;
    float m_fVolume = 1.0f;
    // Position, direction and velocity are kept already converted to OpenAL axes.
    ALfloat m_pos[3] = {0, 0, 0};
    ALfloat m_dir[3] = {0, 0, 0};
    ALfloat m_vel[3] = {0, 0, 0};
    // Holds the minimum distance given to SetDistanceRange, used as OpenAL's reference distance.
    float m_fRefDistance = 1.0f;
    float m_fMaxDistance = FLT_MAX;
    float m_fConeInner = 360.0f;
    float m_fConeOuter = 360.0f;
    float m_fConeOuterGain = 1.0f;

private:
    template <typename F>
    void ForEachCue(F f) {
        for (auto& c : m_cues) f(*c);
    }
};

// ---- streams ----

class ALStream final : public AudioStream {
public:
    explicit ALStream(ALSystem* system) : m_pSystem(system) {}
    // Stopping first unqueues the buffers so they can be deleted.
    ~ALStream() override {
        StopLocked();
        if (m_source) alDeleteSources(1, &m_source);
        alDeleteBuffers(kStreamBuffers, m_buffers);
    }
    // Must succeed before the stream is used; CreateStream deletes the stream when it fails.
    bool Init();

    int Release() override;
    int Play(const char* path) override;
    int Stop() override;
    int Pause() override;
    int Resume() override;
    int GetStatus() override;
    int SetVolume(float volume) override;

    // Keeps the queue filled; notices the end. Called with the system's lock held.
    void Service();

private:
    // The caller must hold the system lock; this also drops the reader and clears the end-of-file
    // flag.
    void StopLocked();
    bool Fill(ALuint buffer);

    ALSystem* m_pSystem;
    ALuint m_source = 0;
    // Zero entries mean the buffers were never made.
    ALuint m_buffers[kStreamBuffers] = {};
    std::unique_ptr<SoundFileReader> m_reader;
    // Reused scratch space for one decoded chunk.
    std::vector<int16_t> m_chunk;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    // Set once the reader returns no frames; the queue is then left to drain.
    bool m_bEof = false;
    float m_fVolume = 1.0f;
};

// ---- listener ----

class ALListenerImpl final : public AudioListener {
public:
    explicit ALListenerImpl(ALSystem* system) : m_pSystem(system) {}
    ~ALListenerImpl() override = default;
    int Commit() override;
    int SetOrientation(const float pos[3], const float front[3], const float top[3]) override;
    int SetVelocity(const float velocity[3]) override;
    int SetScale(float scale) override;

private:
    ALSystem* m_pSystem;
    // Kept in game axes and converted only in Commit.
    float m_pos[3] = {0, 0, 0};
    float m_front[3] = {0, 0, 1};
    float m_top[3] = {0, 1, 0};
    float m_vel[3] = {0, 0, 0};
    float m_fScale = 1.0f;
};

// ---- system ----

class ALSystem final : public AudioSystem {
public:
    ALSystem(ALCdevice* device, ALCcontext* context)
        : m_pDevice(device), m_pContext(context), m_listener(this) {}
    // The service thread is stopped first so it cannot service freed streams; objects are deleted
    // while the context is current; the context and device go last.
    ~ALSystem() override {
        {
            std::lock_guard<std::mutex> g(m_waitMutex);
            m_bQuit = true;
        }
        m_wake.notify_all();
        if (m_service.joinable()) m_service.join();
        {
            std::lock_guard<std::recursive_mutex> g(m_lock);
            for (ALStream* s : m_streams) delete s;
            for (ALBank* b : m_banks) delete b;
            m_streams.clear();
            m_banks.clear();
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        alcCloseDevice(m_pDevice);
    }

    void StartService() {
        // Waits up to 20 ms or until woken, then services every stream under the main lock.
        m_service = std::thread([this] {
            std::unique_lock<std::mutex> w(m_waitMutex);
            while (!m_bQuit) {
                m_wake.wait_for(w, std::chrono::milliseconds(kServiceIntervalMs));
                if (m_bQuit) break;
                // The wait mutex is dropped while the main lock is held, so the thread never holds
                // both and the destructor can always set the quit flag.
                w.unlock();
                {
                    std::lock_guard<std::recursive_mutex> g(m_lock);
                    for (ALStream* s : m_streams) s->Service();
                }
                w.lock();
            }
        });
    }

    int GetListener(AudioListener** ppListener) override {
        if (ppListener) *ppListener = &m_listener;
        return 1;
    }

    int LoadBank(AudioBank** ppBank, const char* path) override;

    int CreateStream(AudioStream** ppStream) override {
        // The out pointer stays null on every failure.
        if (ppStream == nullptr) return 0;
        *ppStream = nullptr;
        std::lock_guard<std::recursive_mutex> g(m_lock);
        ALStream* s = new ALStream(this);
        if (!s->Init()) {
            delete s;
            DebugOutput("**** audio : cannot make a stream player \n");
            return 0;
        }
        m_streams.push_back(s);
        *ppStream = s;
        return 1;
    }

    // Callers must hold m_lock.
    void Forget(ALStream* s) { m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), s), m_streams.end()); }
    void Forget(ALBank* b) { m_banks.erase(std::remove(m_banks.begin(), m_banks.end(), b), m_banks.end()); }

    // Public because cues, banks and streams lock it through their system pointer.
    std::recursive_mutex m_lock;

private:
    ALCdevice* m_pDevice;
    ALCcontext* m_pContext;
    ALListenerImpl m_listener;
    std::vector<ALStream*> m_streams;
    std::vector<ALBank*> m_banks;
    std::thread m_service;
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
    // Read and written only under m_waitMutex.
    bool m_bQuit = false;
};

using Guard = std::lock_guard<std::recursive_mutex>;

// ---- cue bodies ----

std::recursive_mutex& ALCue::Lock() { return m_pBank->m_pSystem->m_lock; }

bool ALCue::EnsureSource() {
    if (m_source) return true;
    // Pending errors are cleared first so the check sees only this generation.
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        // Reset to 0 so the next Play tries again.
        m_source = 0;
        DebugOutput("**** audio : out of sound sources \n");
        return false;
    }
    alSourcei(m_source, AL_BUFFER, ALint(m_buffer));
    alSourcei(m_source, AL_LOOPING, m_bLoop ? AL_TRUE : AL_FALSE);
    // Bank changes made before the source existed only changed the bank, so they are applied now.
    ApplyAll();
    return true;
}

void ALCue::ApplyGain() {
    if (!m_source) return;
    // A NaN or non-positive pitch silences the cue with gain 0 and a neutral pitch; small positive
    // pitches are raised to 1e-4.
    const bool silent = !(m_fPitch > 0.0f);
    alSourcef(m_source, AL_GAIN, silent ? 0.0f : m_pBank->m_fVolume);
    alSourcef(m_source, AL_PITCH, silent ? 1.0f : std::max(m_fPitch, 1.0e-4f));
}

void ALCue::ApplyPlace() {
    if (!m_source) return;
    const ALBank& b = *m_pBank;
    alSourcefv(m_source, AL_POSITION, b.m_pos);
    alSourcefv(m_source, AL_DIRECTION, b.m_dir);
    alSourcefv(m_source, AL_VELOCITY, b.m_vel);
    alSourcef(m_source, AL_REFERENCE_DISTANCE, b.m_fRefDistance);
    alSourcef(m_source, AL_MAX_DISTANCE, b.m_fMaxDistance);
    alSourcef(m_source, AL_CONE_INNER_ANGLE, b.m_fConeInner);
    alSourcef(m_source, AL_CONE_OUTER_ANGLE, b.m_fConeOuter);
    alSourcef(m_source, AL_CONE_OUTER_GAIN, b.m_fConeOuterGain);
}

void ALCue::ApplyAll() {
    ApplyGain();
    ApplyPlace();
}

int ALCue::Play() {
    Guard g(Lock());
    if (!EnsureSource()) return 0;
    // Stop and rewind make a replay start from the beginning.
    alSourceStop(m_source);
    alSourceRewind(m_source);
    alSourcePlay(m_source);
    m_bWanted = true;
    return 1;
}

int ALCue::Stop() {
    Guard g(Lock());
    if (m_source) alSourceStop(m_source);
    m_bWanted = false;
    return 1;
}

int ALCue::Release() {
    Guard g(Lock());
    if (m_source) alSourceRewind(m_source);  // stops and goes back to the start
    m_bWanted = false;
    return 1;
}

int ALCue::Update() {
    Guard g(Lock());
    // Only a looping cue that was played and not stopped is restarted when its source is not
    // playing.
    if (!m_source || !m_bWanted || !m_bLoop) return 1;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(m_source);
    return 1;
}

int ALCue::GetStatus() {
    Guard g(Lock());
    if (!m_source) return 1;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // Paused, initial and stopped sources all report 1.
    return state == AL_PLAYING ? 0 : 1;
}

int ALCue::SetPitch(float pitch) {
    Guard g(Lock());
    m_fPitch = pitch;
    ApplyGain();
    return 1;
}

// ---- bank bodies ----

int ALBank::Release() {
    // The system pointer is copied because the bank is deleted while the guard on the system's
    // mutex is still held.
    ALSystem* system = m_pSystem;
    Guard g(system->m_lock);
    system->Forget(this);
    delete this;
    return 1;
}

int ALBank::GetCue(AudioCue** ppCue, int cueNumber) {
    Guard g(m_pSystem->m_lock);
    ALCue* found = nullptr;
    for (auto& c : m_cues)
        if (c->Number() == cueNumber) found = c.get();
    if (ppCue) *ppCue = found;
    return found ? 1 : 0;
}

int ALBank::Stop() {
    Guard g(m_pSystem->m_lock);
    ForEachCue([](ALCue& c) { c.Stop(); });
    return 1;
}

int ALBank::SetVolume(float volume) {
    Guard g(m_pSystem->m_lock);
    m_fVolume = Clamp01(volume);
    // Cues without a source are skipped inside ApplyGain and pick up the volume in EnsureSource.
    ForEachCue([](ALCue& c) { c.ApplyGain(); });
    return 1;
}

int ALBank::SetPosition(const float pos[3], const float dir[3]) {
    Guard g(m_pSystem->m_lock);
    // A null argument keeps the previous value.
    if (pos) ToAL(pos, m_pos);
    if (dir) ToAL(dir, m_dir);
    ForEachCue([](ALCue& c) { c.ApplyPlace(); });
    return 1;
}

int ALBank::SetVelocity(const float velocity[3]) {
    Guard g(m_pSystem->m_lock);
    if (velocity) ToAL(velocity, m_vel);
    ForEachCue([](ALCue& c) { c.ApplyPlace(); });
    return 1;
}

int ALBank::SetDistanceRange(float minDistance, float maxDistance) {
    Guard g(m_pSystem->m_lock);
    // NaN, a non-positive minimum or a maximum below the minimum is rejected with 0, keeping the
    // old range.
    if (!(minDistance > 0.0f) || !(maxDistance >= minDistance)) return 0;
    m_fRefDistance = minDistance;
    m_fMaxDistance = maxDistance;
    ForEachCue([](ALCue& c) { c.ApplyPlace(); });
    return 1;
}

int ALBank::SetCone(int innerAngle, int outerAngle, float outerVolume) {
    Guard g(m_pSystem->m_lock);
    const int inner = std::clamp(innerAngle, 0, 360);
    m_fConeInner = float(inner);
    // Inner -10 becomes 0; outer 500 becomes 360, and it is never below inner.
    m_fConeOuter = float(std::clamp(outerAngle, inner, 360));
    m_fConeOuterGain = Clamp01(outerVolume);
    ForEachCue([](ALCue& c) { c.ApplyPlace(); });
    return 1;
}

int ALSystem::LoadBank(AudioBank** ppBank, const char* path) {
    if (ppBank) *ppBank = nullptr;
    if (ppBank == nullptr || path == nullptr) return 0;
    std::vector<uint8_t> bytes;
    std::string why;
    // Reading and parsing run before the lock, so only the AL work blocks other callers.
    const FileRead read = ReadOutsideFile(path, file_limit::kSoundBank, bytes, &why);
    if (read == FileRead::Missing) {
        Log("**** audio : sound bank not found : %s \n", path);
        return 0;
    }
    if (read != FileRead::Ok) {
        Log("**** audio : bad sound bank %s : %s \n", path, why.c_str());
        return 0;
    }
    WaveBank parsed;
    if (!ParseWaveBank(bytes.data(), bytes.size(), parsed, &why)) {
        Log("**** audio : bad sound bank %s : %s \n", path, why.c_str());
        return 0;
    }
    Guard g(m_lock);
    auto bank = std::make_unique<ALBank>(this);
    for (const WaveBankCue& c : parsed.cues) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log("**** audio : out of sound buffers loading %s \n", path);
            // Returning here frees the partly built bank; the unique pointer deletes the cues made
            // so far with their buffers.
            return 0;
        }
        // The byte size is the sample count times 2.
        alBufferData(buffer, FormatFor(c.channels), c.samples.data(), ALsizei(c.samples.size() * sizeof(int16_t)),
                     c.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log("**** audio : cannot load the cues of %s \n", path);
            return 0;
        }
        bank->m_cues.push_back(std::make_unique<ALCue>(bank.get(), c.number, c.loop, buffer));
    }
    // After release the system's list holds the bank until Release or system teardown.
    m_banks.push_back(bank.get());
    *ppBank = bank.release();
    return 1;
}

// ---- stream bodies ----

bool ALStream::Init() {
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        return false;
    }
    alGenBuffers(kStreamBuffers, m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        // The source stays set and is freed by the destructor.
        std::fill(std::begin(m_buffers), std::end(m_buffers), 0u);
        return false;
    }
    // Music and voices are not placed in the world: heard as they are, wherever the listener is.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    return true;
}

int ALStream::Release() {
    ALSystem* system = m_pSystem;
    Guard g(system->m_lock);
    system->Forget(this);
    delete this;
    return 1;
}

void ALStream::StopLocked() {
    if (m_source) {
        alSourceStop(m_source);
        // Setting the buffer to 0 on a stopped source clears its queue, freeing the buffers for
        // the next Play.
        alSourcei(m_source, AL_BUFFER, 0);  // unqueues everything
    }
    m_reader.reset();
    m_bPlaying = false;
    m_bPaused = false;
    m_bEof = false;
}

bool ALStream::Fill(ALuint buffer) {
    if (m_bEof || !m_reader) return false;
    // For 44100 Hz this is 11026 frames, or 22052 samples in stereo. The last chunk may be
    // shorter.
    const size_t frames = size_t(m_reader->SampleRate() / kStreamChunksPerSecond) + 1;
    m_chunk.resize(frames * size_t(m_reader->Channels()));
    const size_t got = m_reader->ReadFrames(m_chunk.data(), frames);
    if (got == 0) {
        m_bEof = true;
        return false;
    }
    alBufferData(buffer, FormatFor(m_reader->Channels()), m_chunk.data(),
                 ALsizei(got * size_t(m_reader->Channels()) * sizeof(int16_t)), m_reader->SampleRate());
    return true;
}

int ALStream::Play(const char* path) {
    Guard g(m_pSystem->m_lock);
    // Stopping first clears any old queue and reader before the new file is opened.
    StopLocked();
    std::string why;
    m_reader = SoundFileReader::Open(path ? path : "", &why);
    if (!m_reader) {
        Log("**** audio : cannot play %s : %s \n", path ? path : "(null)", why.c_str());
        return -1;
    }
    int queued = 0;
    for (ALuint b : m_buffers) {
        if (!Fill(b)) break;
        alSourceQueueBuffers(m_source, 1, &b);
        ++queued;
    }
    // The stream is not marked playing, so GetStatus reports it finished.
    if (queued == 0) {  // an empty file has played out at once
        m_reader.reset();
        return 1;
    }
    // The stored volume is applied here because SetVolume may have been called before any play.
    alSourcef(m_source, AL_GAIN, m_fVolume);
    alSourcePlay(m_source);
    m_bPlaying = true;
    return 1;
}

int ALStream::Stop() {
    Guard g(m_pSystem->m_lock);
    StopLocked();
    return 1;
}

int ALStream::Pause() {
    Guard g(m_pSystem->m_lock);
    if (!m_bPlaying || m_bPaused) return 0;
    alSourcePause(m_source);
    m_bPaused = true;
    return 1;
}

int ALStream::Resume() {
    Guard g(m_pSystem->m_lock);
    if (!m_bPlaying || !m_bPaused) return 0;
    m_bPaused = false;
    alSourcePlay(m_source);
    return 1;
}

void ALStream::Service() {
    // Paused or stopped streams are left alone.
    if (!m_bPlaying || m_bPaused) return;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(m_source, 1, &b);
        // At end of file a played buffer is not requeued, so the queue shrinks until none are
        // left.
        if (Fill(b)) alSourceQueueBuffers(m_source, 1, &b);
    }
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (queued == 0) {  // played out
        m_reader.reset();
        m_bPlaying = false;
        return;
    }
    if (state != AL_PLAYING) alSourcePlay(m_source);  // ran dry before we refilled: go on
}

int ALStream::GetStatus() {
    Guard g(m_pSystem->m_lock);
    // Servicing here keeps the status current between service-thread ticks.
    Service();
    return m_bPlaying ? 0 : 1;
}

int ALStream::SetVolume(float volume) {
    Guard g(m_pSystem->m_lock);
    m_fVolume = Clamp01(volume);
    alSourcef(m_source, AL_GAIN, m_fVolume);
    return 1;
}

// ---- listener bodies ----

int ALListenerImpl::Commit() {
    Guard g(m_pSystem->m_lock);
    // The orientation is six floats: front, then up.
    ALfloat pos[3], vel[3], orient[6];
    ToAL(m_pos, pos);
    ToAL(m_vel, vel);
    ToAL(m_front, orient);
    ToAL(m_top, orient + 3);
    // Errors are cleared first, so the result reflects only these calls.
    alGetError();
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_VELOCITY, vel);
    alListenerfv(AL_ORIENTATION, orient);
    // A scale of 2 gives 171.65 units per second.
    alSpeedOfSound(kSpeedOfSound / m_fScale);
    return alGetError() == AL_NO_ERROR ? 1 : 0;
}

int ALListenerImpl::SetOrientation(const float pos[3], const float front[3], const float top[3]) {
    Guard g(m_pSystem->m_lock);
    if (pos) std::memcpy(m_pos, pos, sizeof m_pos);
    if (front) std::memcpy(m_front, front, sizeof m_front);
    if (top) std::memcpy(m_top, top, sizeof m_top);
    return 1;
}

int ALListenerImpl::SetVelocity(const float velocity[3]) {
    Guard g(m_pSystem->m_lock);
    if (velocity) std::memcpy(m_vel, velocity, sizeof m_vel);
    return 1;
}

int ALListenerImpl::SetScale(float scale) {
    Guard g(m_pSystem->m_lock);
    // Accepts only the range above 0 up to 1e6; NaN is rejected.
    if (!(scale > 0.0f) || scale > 1.0e6f) return 0;
    m_fScale = scale;
    return 1;
}

}  // namespace

AudioSystem* CreateOpenALSystem() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        DebugOutput("**** audio : no sound device \n");
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    if (name && std::strcmp(name, "No Output") == 0) {  // OpenAL Soft's stand-in for no device
        DebugOutput("**** audio : no sound device \n");
        alcCloseDevice(device);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // On failure, whatever was opened is closed again before returning null.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        DebugOutput("**** audio : cannot start sound output \n");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // This model uses each source's reference and maximum distances, which banks set through
    // SetDistanceRange.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    ALSystem* system = new ALSystem(device, context);
    // The thread starts only after the system is fully built, since it services the system's
    // streams.
    system->StartService();
    return system;
}

// Only pointers returned by CreateOpenALSystem may be passed here.
void DestroyOpenALSystem(AudioSystem* system) { delete static_cast<ALSystem*>(system); }

}  // namespace plat::audio
