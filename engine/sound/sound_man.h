// Sound manager: one music stream, one voice stream and 64 slots of sound banks whose
// numbered cues are the sound effects, with the three volumes and the 3-D placement of the
// banks and the listener.
#pragma once
#include "platform/audio/audiolib.h"
#include "platform/sys/window.h"

class CSoundMan {
public:
    static constexpr int kSlotCount = 64;

    CSoundMan();
    ~CSoundMan();
    CSoundMan(const CSoundMan&) = delete;
    CSoundMan& operator=(const CSoundMan&) = delete;

    int Create(plat::HWND hwnd);

    int PlayMusic(const char* file);
    int StopMusic();
    // 1 while the music plays, 0 when it has finished or there is no music player.
    int IsMusicEnd();
    int IsMusicPlaying() { return IsMusicEnd(); }

    int PlayVoice(const char* file, int unused = 0);
    int StopVoice();
    // 1 while the voice plays, 0 when it has finished or there is no voice player.
    int IsVoiceEnd();
    int IsVoicePlaying() { return IsVoiceEnd(); }
    // Holds the voice where it is and lets it go on; nothing without a voice player.
    int PauseVoice();
    int ResumeVoice();

    float SetMusicVolume(float volume);
    float SetVoiceVolume(float volume);
    float SetSeVolume(float volume);
    float GetMusicVolume() const { return m_fMusicVolume; }
    float GetVoiceVolume() const { return m_fVoiceVolume; }
    float GetSeVolume() const { return m_fSeVolume; }

    int LoadSound(int iSlot, const char* path);
    int ReleaseSound(int iSlot);
    int IsSoundLoaded(int iSlot) const;
    int PlaySound(int iSlot, int iCue, int unused = 0);
    int StopSound(int iSlot, int iCue);
    int IsSoundPlaying(int iSlot, int iCue);
    int ReleaseCue(int iSlot, int iCue);
    int UpdateSound(int iSlot, int iCue);
    int SetCuePitch(int iSlot, int iCue, float fPitch);
    int SetSoundVolume(int iSlot, int unused, float volume);
    int SetSound3D(int iSlot, const float pos[3], const float dir[3], int unused1 = 0, int unused2 = 0);
    int SetListener(int unused, const float pos[3], const float front[3], const float top[3]);

    float m_fMusicVolume = 1.0f;
    float m_fVoiceVolume = 1.0f;
    float m_fSeVolume = 1.0f;
    AudioSystem* m_pAudioSystem = nullptr;
    // The flight scene and the tutorial pause and resume these directly, when they exist.
    AudioStream* m_pMusicPlayer = nullptr;
    AudioStream* m_pVoicePlayer = nullptr;
    AudioBank* m_pBank[kSlotCount] = {};

private:
    AudioBank* Bank(int iSlot) const;
    AudioCue* Cue(int iSlot, int iCue) const;
};

extern CSoundMan* g_pSoundMan;

// Forwards music requests to the sound manager.
class CVoiceMan {
public:
    CVoiceMan();
    ~CVoiceMan();
    CVoiceMan(const CVoiceMan&) = delete;
    CVoiceMan& operator=(const CVoiceMan&) = delete;
    int PlayMusic(const char* file);

    static CVoiceMan* s_pInstance;
};
