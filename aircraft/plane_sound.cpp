/*
 * Stores a sound's cue and its three six-point curves (points, volumes, pitches), turning each
 * integer argument into a float. SetCue first stops the previous cue through the global sound
 * manager if that cue is still playing, then switches.
 */
#include "aircraft/plane_sound.h"

#include "engine/sound/sound_man.h"

void CPlaneSound::SetCue(int cue) {
    if (cue != m_iCue) {
        // The old cue may still be heard; it must not be left playing untuned.
        if (g_pSoundMan != nullptr && m_bEnabled != 0 && g_pSoundMan->IsSoundPlaying(m_iSlot, m_iCue) != 0)
            g_pSoundMan->StopSound(m_iSlot, m_iCue);
        m_iCue = cue;
    }
    // This flag is set even when the cue is unchanged, so a repeated call still marks a cue as
    // chosen.
    m_bCueSet = 1;
}

void CPlaneSound::SetPoints(int p0, int p1, int p2, int p3, int p4, int p5) {
    const int v[6] = {p0, p1, p2, p3, p4, p5};
    for (int i = 0; i < 6; ++i) m_fPoints[i] = static_cast<float>(v[i]);
}

void CPlaneSound::SetVolumes(int v0, int v1, int v2, int v3, int v4, int v5) {
    const int v[6] = {v0, v1, v2, v3, v4, v5};
    for (int i = 0; i < 6; ++i) m_fVolumes[i] = static_cast<float>(v[i]);
}

void CPlaneSound::SetPitches(int p0, int p1, int p2, int p3, int p4, int p5) {
    const int v[6] = {p0, p1, p2, p3, p4, p5};
    for (int i = 0; i < 6; ++i) m_fPitches[i] = static_cast<float>(v[i]);
}
