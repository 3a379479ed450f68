// The steps the career's closing scenes (the certificates, the spoken scenes over the
// background flight, the game overs and the closing pictures) are made of. Each takes the
// states it owns of a scene's state machine for one game step and answers whether the scene
// was in one of them; an UpdateProc tries them before its own cases.
#pragma once
#include "menus/scene.h"

namespace scene_steps {

// States 0 and 1: `first` runs once and the count starts from 0, then the screen fades in
// and the scene goes on to `next`.
template <class F>
bool Opening(CObjScene& scene, int next, F&& first) {
    switch (scene.m_iState) {
        case 0:
            first();
            scene.m_iCount = 0;
            scene.m_iState = 1;
            return true;
        case 1:
            if (scene.FadeIn()) scene.m_iState = next;
            return true;
        default:
            return false;
    }
}
inline bool Opening(CObjScene& scene, int next) {
    return Opening(scene, next, [] {});
}

// States 90, 92 and 99: the screen fades out, `last` runs one step before the next scene,
// then the scene hands over to `nextScene`.
template <class F>
bool Leaving(CObjScene& scene, int nextScene, F&& last) {
    switch (scene.m_iState) {
        case 90:
            if (scene.FadeOut()) scene.m_iState = 92;
            return true;
        case 92:
            last();
            scene.m_iState = 99;
            return true;
        case 99:
            scene.ChangeScene(nextScene, nullptr);
            return true;
        default:
            return false;
    }
}
inline bool Leaving(CObjScene& scene, int nextScene) {
    return Leaving(scene, nextScene, [] {});
}

// Counts a step in count: true on the n-th since count was 0.
inline bool Held(int& count, int n) { return ++count >= n; }

// A line of the instructor in the three states from `first`: the voice file starts (silent
// without a sound manager), is waited for while it plays, then `pause` steps pass, counted in
// count from 0, before the scene goes on to `next`.
bool SpokenLine(CObjScene& scene, int first, const char* voice, int& count, int pause, int next);

}  // namespace scene_steps
