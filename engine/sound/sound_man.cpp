/*
 * Wraps the platform audio library: one audio system, a music stream, a voice stream and a fixed
 * row of bank slots whose numbered cues are played, stopped and placed in 3-D. Create must run
 * first. Every later call checks the pointer it needs and does nothing when that part is missing,
 * returning 1 or 0 as each method chooses. Bank and Cue turn a slot and a cue number into library
 * objects, so the range check lives in one place. Slot and listener velocities come from
 * file-level copies of the last positions, and a namespace-level voice manager forwards music
 * requests to g_pSoundMan.
 */
#include "engine/sound/sound_man.h"

#include "engine/util/debug.h"

CSoundMan* g_pSoundMan = nullptr;

namespace {

// Where each slot's bank and the listener were placed last; the difference to the next
// placement is their velocity (per step).
float s_SlotLastPos[CSoundMan::kSlotCount][3];
float s_ListenerLastPos[3];

// The one voice manager of the program.
CVoiceMan s_VoiceMan;

}  // namespace

// Constant-initialized, so it is already null before s_VoiceMan's constructor runs during dynamic
// initialization, and that constructor's assignment is kept.
CVoiceMan* CVoiceMan::s_pInstance = nullptr;

// The first SetSound3D or SetListener after this reports its whole position as velocity: a first
// placement at (10, 0, 5) gives velocity (10, 0, 5).
CSoundMan::CSoundMan() {
    // One manager lives per run; a new one starts its velocities from the origin again.
    for (auto& p : s_SlotLastPos) p[0] = p[1] = p[2] = 0.0f;
    s_ListenerLastPos[0] = s_ListenerLastPos[1] = s_ListenerLastPos[2] = 0.0f;
}

// Releases both streams and every loaded bank and nulls each pointer; m_pAudioSystem is left as it
// is.
CSoundMan::~CSoundMan() {
    if (m_pMusicPlayer) m_pMusicPlayer->Release();
    if (m_pVoicePlayer) m_pVoicePlayer->Release();
    m_pMusicPlayer = nullptr;
    m_pVoicePlayer = nullptr;
    for (AudioBank*& bank : m_pBank) {
        if (bank) bank->Release();
        bank = nullptr;
    }
    // The sound system belongs to the library and lives on.
}

// Only a missing audio system ends early. A stream that fails is logged and left null, and the
// methods that need it then do nothing; the result is 1 in every case.
int CSoundMan::Create(plat::HWND hwnd) {
    DebugPrintf("**** CSoundMan::Create() : Started. \n");
    AudioCreate(&m_pAudioSystem, hwnd);
    if (m_pAudioSystem == nullptr) {
        DebugPrintf("**** CSoundMan::Create() : ERROR!! #0. \n");
        return 1;
    }
    m_pAudioSystem->CreateStream(&m_pMusicPlayer);
    if (m_pMusicPlayer == nullptr) DebugPrintf("**** CSoundMan::Create() : ERROR!! #1. \n");
    m_pAudioSystem->CreateStream(&m_pVoicePlayer);
    if (m_pVoicePlayer == nullptr) DebugPrintf("**** CSoundMan::Create() : ERROR!! #2. \n");
    DebugPrintf("**** CSoundMan::Create() : Completed. \n");
    return 1;
}

// ---- music and voice ----

int CSoundMan::PlayMusic(const char* file) {
    DebugPrintf("**** CSoundMan::PlayMusic() : Filename = %s \n", file ? file : "");
    if (m_pMusicPlayer == nullptr) return 1;
    // The stream's result goes only to the log; the caller gets 1 either way.
    const int result = m_pMusicPlayer->Play(file);
    DebugPrintf("**** CSoundMan::PlayMusic() : Filename = %s, Result = %d \n", file ? file : "", result);
    return 1;
}

int CSoundMan::StopMusic() {
    if (m_pMusicPlayer) m_pMusicPlayer->Stop();
    return 1;
}

// 1 exactly when the stream's status is 0, and 0 without a stream; IsMusicPlaying returns this
// same value.
int CSoundMan::IsMusicEnd() {
    if (m_pMusicPlayer == nullptr) return 0;
    return m_pMusicPlayer->GetStatus() == 0 ? 1 : 0;
}

// The second argument is ignored, and 1 is returned even when there is no voice stream to play on.
int CSoundMan::PlayVoice(const char* file, int) {
    DebugPrintf("**** CSoundMan::PlayVoice() : Filename = %s \n", file ? file : "");
    if (m_pVoicePlayer) m_pVoicePlayer->Play(file);
    return 1;
}

int CSoundMan::StopVoice() {
    if (m_pVoicePlayer) m_pVoicePlayer->Stop();
    return 1;
}

int CSoundMan::PauseVoice() {
    if (m_pVoicePlayer) m_pVoicePlayer->Pause();
    return 1;
}

int CSoundMan::ResumeVoice() {
    if (m_pVoicePlayer) m_pVoicePlayer->Resume();
    return 1;
}

// Same test as IsMusicEnd, on the voice stream.
int CSoundMan::IsVoiceEnd() {
    if (m_pVoicePlayer == nullptr) return 0;
    return m_pVoicePlayer->GetStatus() == 0 ? 1 : 0;
}

// ---- volumes ----

float CSoundMan::SetMusicVolume(float volume) {
    // The value is stored even without a stream, so GetMusicVolume reports it; it reaches a stream
    // only if one exists now.
    m_fMusicVolume = volume;
    if (m_pMusicPlayer) m_pMusicPlayer->SetVolume(volume);
    return volume;
}

float CSoundMan::SetVoiceVolume(float volume) {
    m_fVoiceVolume = volume;
    if (m_pVoicePlayer) m_pVoicePlayer->SetVolume(volume);
    return volume;
}

// Applies to every bank loaded at this moment; the stored value is what GetSeVolume returns.
float CSoundMan::SetSeVolume(float volume) {
    m_fSeVolume = volume;
    for (AudioBank* bank : m_pBank)
        if (bank) bank->SetVolume(volume);
    return volume;
}

// ---- banks and cues ----

AudioBank* CSoundMan::Bank(int iSlot) const {
    // Range check shared by every bank and cue method: a slot outside 0..kSlotCount-1 or an empty
    // slot gives null.
    if (iSlot < 0 || iSlot >= kSlotCount) return nullptr;
    return m_pBank[iSlot];
}

AudioCue* CSoundMan::Cue(int iSlot, int iCue) const {
    AudioBank* bank = Bank(iSlot);
    if (bank == nullptr) return nullptr;
    AudioCue* cue = nullptr;
    // GetCue fills cue for that index; a cue left null makes the calling method return 0.
    bank->GetCue(&cue, iCue);
    return cue;
}

int CSoundMan::LoadSound(int iSlot, const char* path) {
    DebugPrintf("**** CSoundMan::LoadSound() : Started.  File = %s \n", path ? path : "");
    // Returns 0 for a slot out of range, without an audio system, or when no bank is loaded; a
    // failed load leaves the slot empty even if it held a bank before.
    if (iSlot < 0 || iSlot >= kSlotCount) return 0;
    if (m_pAudioSystem == nullptr) return 0;
    if (m_pBank[iSlot]) {  // a bank already there is let go first, not leaked
        m_pBank[iSlot]->Stop();
        m_pBank[iSlot]->Release();
        m_pBank[iSlot] = nullptr;
    }
    m_pAudioSystem->LoadBank(&m_pBank[iSlot], path);
    if (m_pBank[iSlot] == nullptr) return 0;
    DebugPrintf("**** CSoundMan::LoadSound() : Completed.\n");
    return 1;
}

int CSoundMan::ReleaseSound(int iSlot) {
    DebugPrintf("**** CSoundMan::ReleaseSound() : Started.\n");
    // Bank gives null both for a bad slot and for an empty one, so both report failure with 0.
    AudioBank* bank = Bank(iSlot);
    if (bank == nullptr) {
        DebugPrintf("**** CSoundMan::ReleaseSound() : Failed.\n");
        return 0;
    }
    // Stops the bank's sounds before releasing it, then clears the slot so IsSoundLoaded reads 0.
    bank->Stop();
    bank->Release();
    m_pBank[iSlot] = nullptr;
    DebugPrintf("**** CSoundMan::ReleaseSound() : Completed.\n");
    return 1;
}

int CSoundMan::IsSoundLoaded(int iSlot) const { return Bank(iSlot) ? 1 : 0; }

// The third argument is ignored; 0 when the slot has no bank or the bank has no such cue.
int CSoundMan::PlaySound(int iSlot, int iCue, int) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    cue->Play();
    return 1;
}

int CSoundMan::StopSound(int iSlot, int iCue) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    cue->Stop();
    return 1;
}

int CSoundMan::IsSoundPlaying(int iSlot, int iCue) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    // 1 when the cue's status is 0, the same test the streams use.
    return cue->GetStatus() == 0 ? 1 : 0;
}

int CSoundMan::ReleaseCue(int iSlot, int iCue) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    cue->Release();
    return 1;
}

int CSoundMan::UpdateSound(int iSlot, int iCue) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    cue->Update();
    return 1;
}

int CSoundMan::SetCuePitch(int iSlot, int iCue, float fPitch) {
    AudioCue* cue = Cue(iSlot, iCue);
    if (cue == nullptr) return 0;
    cue->SetPitch(fPitch);
    return 1;
}

// Sets the volume of the whole bank: the cue argument is ignored, so every cue in the slot changes
// together.
int CSoundMan::SetSoundVolume(int iSlot, int, float volume) {
    AudioBank* bank = Bank(iSlot);
    if (bank == nullptr) return 0;
    bank->SetVolume(volume);
    return 1;
}

int CSoundMan::SetSound3D(int iSlot, const float pos[3], const float dir[3], int, int) {
    AudioBank* bank = Bank(iSlot);
    if (bank == nullptr || pos == nullptr) return 0;
    bank->SetPosition(pos, dir);
    // Every placement sets the same cone and distance range, so all placed banks share them.
    bank->SetCone(90, 120, 1.0f);
    bank->SetDistanceRange(50.0f, 500.0f);
    // Velocity is this position minus the slot's last one, per call: (12, 0, 5) after (10, 0, 5)
    // gives (2, 0, 0). Bank has already range-checked the slot, so the index is in bounds.
    float* last = s_SlotLastPos[iSlot];
    const float velocity[3] = {pos[0] - last[0], pos[1] - last[1], pos[2] - last[2]};
    bank->SetVelocity(velocity);
    last[0] = pos[0];
    last[1] = pos[1];
    last[2] = pos[2];
    return 1;
}

int CSoundMan::SetListener(int, const float pos[3], const float front[3], const float top[3]) {
    // Returns 1 whether or not anything was set; without a system, a position or a listener, the
    // stored last position does not move.
    if (m_pAudioSystem == nullptr || pos == nullptr) return 1;
    AudioListener* listener = nullptr;
    m_pAudioSystem->GetListener(&listener);
    if (listener == nullptr) return 1;
    // Velocity is worked out as for the banks, from the listener's last position.
    const float velocity[3] = {pos[0] - s_ListenerLastPos[0], pos[1] - s_ListenerLastPos[1],
                               pos[2] - s_ListenerLastPos[2]};
    listener->SetVelocity(velocity);
    s_ListenerLastPos[0] = pos[0];
    s_ListenerLastPos[1] = pos[1];
    s_ListenerLastPos[2] = pos[2];
    listener->SetOrientation(pos, front, top);
    listener->SetScale(4.0f);
    listener->Commit();
    return 1;
}

// ---- voice manager ----

CVoiceMan::CVoiceMan() { s_pInstance = this; }

// Clears the shared pointer only when it still names this object, so destroying an older instance
// does not clear a newer one.
CVoiceMan::~CVoiceMan() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int CVoiceMan::PlayMusic(const char* file) {
    DebugPrintf(">>> CVoiceMan::PlayMusic() : file = %s \n", file ? file : "");
    // Forwards only while g_pSoundMan is set; the result is 1 either way.
    if (g_pSoundMan) g_pSoundMan->PlayMusic(file);
    return 1;
}
