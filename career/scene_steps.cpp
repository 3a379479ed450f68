/*
 * Steps one instructor voice line through three states from first, and returns false for any state
 * outside them so the caller's own cases run.
 */
#include "career/scene_steps.h"

#include "engine/sound/sound_man.h"

namespace scene_steps {

bool SpokenLine(CObjScene& scene, int first, const char* voice, int& count, int pause, int next) {
    const int at = scene.m_iState - first;
    if (at == 0) {
        if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(voice);
        scene.m_iState = first + 1;
    } else if (at == 1) {
        const int busy = g_pSoundMan != nullptr ? g_pSoundMan->IsVoicePlaying() : 0;
        if (busy == 0) {
            // Held counts from this zero, so the pause lasts exactly pause steps.
            count = 0;
            scene.m_iState = first + 2;
        }
    } else if (at == 2) {
        if (Held(count, pause)) scene.m_iState = next;
    } else {
        return false;
    }
    return true;
}

}  // namespace scene_steps
