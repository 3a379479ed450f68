// Steps one career scene on its own: no fader (the fades end at once), no sound manager, the
// commands of each step given by the test.
#pragma once
#include <initializer_list>

#include "engine/obj/command_list.h"
#include "menus/scene.h"

namespace careertest {

inline void Step(CObjScene& scene, std::initializer_list<int> codes = {}) {
    if (scene.m_pCommandList == nullptr) {
        scene.m_pCommandList = new CCommandList;
        scene.m_pCommandList->SetSize(16);
    }
    scene.m_pCommandList->Clear();
    for (int c : codes) scene.m_pCommandList->Add(c, 0);
    scene.UpdateProc();
}

// Steps until the scene reaches the state; the steps it took, or -1.
inline int StepUntilState(CObjScene& scene, int state, int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
        Step(scene);
        if (scene.m_iState == state) return n;
    }
    return -1;
}

}  // namespace careertest
