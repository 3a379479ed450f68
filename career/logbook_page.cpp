/*
 * Scene shown after a lesson's results: it loads its menu textures, builds a wallpaper, a shade
 * sprite and a logbook list, then UpdateProc runs a state machine that scrolls the list to the
 * newest lines, fades in, waits 300 updates, fades out and changes to the save scene. The
 * destructor frees the list and unloads the same texture names Create loaded.
 */
#include "career/logbook_page.h"

#include "career/logbook_list.h"
#include "engine/util/debug.h"
#include "state/game_stat.h"

namespace {
constexpr const char* kTextures[] = {"wall01.dds", "09-00.dds", "09-01.dds", "debno01.dds", "13-02.dds"};
}

CObjScn1011::CObjScn1011(void* pParam) : CObjScene(pParam) {}

CObjScn1011::~CObjScn1011() {
    delete m_pList;
    m_pList = nullptr;
    for (const char* t : kTextures) UnloadMenuTexture(t);
}

int CObjScn1011::Create() {
    DebugOutputString("*** CObjScn1011::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_LOGBOOK_PAGE;
    for (const char* t : kTextures) LoadMenuTexture(t);
    SetupMenuSprite(m_Shade, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Shade.SetColor(0, 0, 0, 127);
    m_Shade.CreateBuffer();
    SetupMenuSprite(m_Wallpaper, "wall01.dds", 128, 128, 0, 0, 640, 480, 0, 0, 0, 1);
    m_pList = new CLogbookList;
    m_pList->Create();
    m_pList->SetPos(83, 93);
    DebugOutputString("*** CObjScn1011::Create() : Completed. \n");
    return 1;
}

int CObjScn1011::UpdateProc() {
    switch (m_iState) {
    case 0:
        m_iFirstRow = g_GameStat.iLogCount - 3;
        if (m_iFirstRow < 0) m_iFirstRow = 0;
        if (m_pList != nullptr) m_pList->ScrollTo(m_iFirstRow);
        m_iCount = 0;
        m_iState = 1;
        break;
    case 1:
        if (FadeIn()) m_iState = 22;
        break;
    case 22:
        if (++m_iCount >= 300) m_iState = 23;
        break;
    case 23:
        if (FadeOut()) m_iState = 30;
        break;
    case 30:
        m_iState = 99;
        break;
    case 99:
        g_NextSceneId = SCENE_SAVE;
        ChangeScene(SCENE_SAVE, nullptr);
        break;
    default: break;
    }
    return 1;
}

int CObjScn1011::Render() {
    m_Wallpaper.Render();
    if (m_pList != nullptr) m_pList->Render();
    return CObjScene::Render();
}
