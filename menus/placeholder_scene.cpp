/*
 * Registers one scene class under several ids and runs it as a short state machine: fade in, wait
 * for decide, fade out, then change to the title.
 */
#include "menus/placeholder_scene.h"

#include "engine/util/debug.h"

const int kPlaceholderSceneIds[6] = {29, 31, 39, 42, 44, 60};

CObjScenePlaceholder::CObjScenePlaceholder(void*) {}

int CObjScenePlaceholder::Create() {
    CObjScene::Create();
    g_CurrentSceneId = m_iObjID;
    DebugPrintf("*** CObjScenePlaceholder::Create() : scene %d is not built yet. \n", m_iObjID);
    return 1;
}

int CObjScenePlaceholder::UpdateProc() {
    // The states run 0, 1, 10, 90 and 99 in that order, and each update moves at most one step.
    switch (m_iState) {
        case 0:
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            if (HasCommand(MENU_DECIDE) || HasCommand(MENU_DECIDE_PAD)) m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 99;
            break;
        case 99:
            ChangeScene(SCENE_TITLE, nullptr);
            break;
        default:
            break;
    }
    return 1;
}
