#include "menus/scene.h"

#include "engine/obj/obj_man.h"
#include "engine/util/debug.h"

int CObjScene::GetInput(CCommandList* pList) {
    if (pList != nullptr) pList->Clear();
    return 1;
}

void CObjScene::QuitGame() {
    DebugOutputString("*** CObjScene::QuitGame() : *** QUIT GAME *** \n");
    if (g_pObjMan != nullptr) g_pObjMan->m_bRunning = 0;
}
