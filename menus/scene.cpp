/*
 * Implements the base menu scene and the helpers the screens share. Each step GetInput turns the
 * keyboard's edge states into menu codes through the kKeyRows table, and a scene's UpdateProc
 * tests them with HasCommand. FadeOut and FadeIn are polled once a step until the fader reports
 * dark or clear, with started flags shared by all scenes. ChangeScene makes the next scene by id,
 * registers it and queues this one for deletion, restoring the previous-scene id and disposing of
 * the parameter when any step fails.
 */
#include "menus/scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graph/graph_man.h"
#include "engine/input/input_man.h"
#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/obj/render_queue.h"
#include "engine/sound/sound_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "menus/flight_start.h"
#include "menus/popup_windows.h"
#include "platform/d3dx/font.h"
#include "platform/input/dik.h"
#include "state/game_env.h"
#include "state/replay_data.h"

int g_NextSceneId = 0;
int g_CurrentSceneId = 0;
int g_PrevSceneId = 0;
CPopupNotice* g_OverlayPopup = nullptr;
int g_OverlayVisible = 0;

namespace {

// Only one scene waits on the fader at a time, so the started flags are shared.
int s_bFadeOutStarted = 0;
int s_bFadeInStarted = 0;

// Pressed matches only the key's first step down (KEY_PRESSED); Down matches that step and every
// later step the key stays held (KEY_HELD).
enum class KeyTest { Pressed, Down };

struct KeyRow {
    int key;
    KeyTest test;
    int code;      // appended when the test holds (when pressed, for a Down row with codeOnPress)
    int second;    // a second code for the same hit, or 0
    int codeOnPress;  // Down rows only: the code when the key went down this step, else 0
};

// In this order: when the list is full the earlier rows win.
constexpr KeyRow kKeyRows[] = {
    {di::DIK_RETURN, KeyTest::Pressed, MENU_DECIDE, MENU_ENTER, 0},
    {di::DIK_NUMPADENTER, KeyTest::Pressed, MENU_DECIDE, MENU_ENTER, 0},
    {di::DIK_Y, KeyTest::Pressed, MENU_DECIDE, 0, 0},
    {di::DIK_N, KeyTest::Pressed, MENU_CANCEL, 0, 0},
    {di::DIK_X, KeyTest::Pressed, MENU_X, 0, 0},
    {di::DIK_U, KeyTest::Pressed, MENU_U, 0, 0},
    {di::DIK_Q, KeyTest::Down, MENU_Q_HELD, 0, MENU_Q},
    {di::DIK_1, KeyTest::Down, MENU_KEY1_HELD, 0, MENU_KEY1},
    {di::DIK_UP, KeyTest::Pressed, MENU_UP, 0, 0},
    {di::DIK_DOWN, KeyTest::Pressed, MENU_DOWN, 0, 0},
    {di::DIK_LEFT, KeyTest::Pressed, MENU_LEFT, 0, 0},
    {di::DIK_RIGHT, KeyTest::Pressed, MENU_RIGHT, 0, 0},
    {di::DIK_Y, KeyTest::Pressed, MENU_YES, 0, 0},
    {di::DIK_N, KeyTest::Pressed, MENU_NO, 0, 0},
    {di::DIK_S, KeyTest::Pressed, MENU_S, 0, 0},
    {di::DIK_D, KeyTest::Pressed, MENU_D, 0, 0},
    {di::DIK_L, KeyTest::Pressed, MENU_L, 0, 0},
    {di::DIK_UP, KeyTest::Down, MENU_UP_HELD, 0, 0},
    {di::DIK_DOWN, KeyTest::Down, MENU_DOWN_HELD, 0, 0},
    {di::DIK_LEFT, KeyTest::Down, MENU_LEFT_HELD, 0, 0},
    {di::DIK_RIGHT, KeyTest::Down, MENU_RIGHT_HELD, 0, 0},
    {di::DIK_8, KeyTest::Pressed, MENU_KEY8, 0, 0},
    {di::DIK_9, KeyTest::Pressed, MENU_KEY9, 0, 0},
    {di::DIK_8, KeyTest::Down, MENU_KEY8_HELD, 0, 0},
    {di::DIK_9, KeyTest::Down, MENU_KEY9_HELD, 0, 0},
};

// The fader is looked up on every call, so when it is missing the fades report completion at once
// instead of waiting forever.
CObjFade* FindFader() {
    return g_pObjMan != nullptr ? dynamic_cast<CObjFade*>(g_pObjMan->FindObject(OBJID_FADE)) : nullptr;
}

}  // namespace

// A scene never continues a fade the scene before it left unfinished: its first FadeIn or
// FadeOut starts one of its own.
CObjScene::CObjScene(void*) {
    s_bFadeOutStarted = 0;
    s_bFadeInStarted = 0;
}

CObjScene::~CObjScene() {
    delete g_OverlayPopup;
    g_OverlayPopup = nullptr;
    delete m_pBackground;
}

int CObjScene::Create() {
    m_bUpdate = 1;
    LoadMenuTexture("caution.dds");
    // Made only when none exists. Each scene's destructor deletes it, so a scene created after
    // that builds a fresh one. A failed nothrow allocation leaves it null, which Render checks.
    if (g_OverlayPopup == nullptr) {
        g_OverlayPopup = new (std::nothrow) CPopupNotice;
        if (g_OverlayPopup != nullptr) {
            g_OverlayPopup->Init(0, 0);
            g_OverlayPopup->Create();
        }
    }
    return 1;
}

// Every row is tested, so one key can add several codes in a step. Return pressed adds MENU_DECIDE
// and MENU_ENTER. Y pressed adds MENU_DECIDE from its first row and MENU_YES from a later one. An
// arrow pressed this step adds both MENU_UP and, through its Down row, MENU_UP_HELD. Q adds MENU_Q
// on the step it goes down, then MENU_Q_HELD on each held step.
void CObjScene::MapMenuKeys(const unsigned char* keys, CCommandList* pList) {
    pList->Clear();
    for (const KeyRow& row : kKeyRows) {
        const unsigned char state = keys[row.key];
        const bool pressed = state == KEY_PRESSED;
        const bool down = pressed || state == KEY_HELD;
        if (row.test == KeyTest::Pressed) {
            if (!pressed) continue;
            pList->Add(row.code, 0);
            if (row.second != 0) pList->Add(row.second, 0);
        } else if (down) {
            pList->Add(pressed && row.codeOnPress != 0 ? row.codeOnPress : row.code, 0);
        }
    }
}

int CObjScene::GetInput(CCommandList* pList) {
    if (pList == nullptr) return 1;
    // Without an input manager the list is still emptied, so the scene sees no command rather than
    // last step's.
    if (g_pInputMan == nullptr) {
        pList->Clear();
        return 1;
    }
    MapMenuKeys(g_pInputMan->m_byKeyState, pList);
    return 1;
}

int CObjScene::HasCommand(int iCode) const {
    if (m_pCommandList == nullptr) return 0;
    // Indices run from 1 through GetCount inclusive. An entry Get cannot read is skipped and does
    // not end the search.
    for (int i = 1; i <= m_pCommandList->GetCount(); ++i) {
        int code = 0, value = 0;
        if (m_pCommandList->Get(i, &code, &value) && code == iCode) return 1;
    }
    return 0;
}

void CObjScene::PlayMenuSound(int iCue) {
    if (g_pSoundMan != nullptr) g_pSoundMan->PlaySound(kMenuSoundSlot, iCue, 0);
}

int CObjScene::ChangeScene(int iNextID, void* pParam) {
    if (iNextID != 0) g_NextSceneId = iNextID;
    SceneParam* param = static_cast<SceneParam*>(pParam);
    // A full object table is found before anything is made: a scene's constructor may already
    // take over its parameter and set up shared state.
    if (g_pObjMan == nullptr || g_pObjMan->HasRoom() == 0) {
        RefuseChange("registered");
        DeleteSceneParam(param);
        return 0;
    }
    // Kept so each failure below can put g_PrevSceneId back. The new scene's Create is what writes
    // g_CurrentSceneId.
    const int prevSceneId = g_PrevSceneId;
    g_PrevSceneId = g_CurrentSceneId;
    CObj* next = CreateObject(g_NextSceneId, pParam);
    // A scene that cannot be made must not leave the game without one: this scene stays as it
    // was, so the player still sees something and the input still goes somewhere.
    if (next == nullptr) {
        g_PrevSceneId = prevSceneId;
        RefuseChange("made");
        DeleteSceneParam(param);
        return 0;
    }
    if (g_pObjMan->AddObjectReq(next, 1, nullptr, 1) < 0) {
        // The new scene holds the parameter now; it goes with it.
        g_PrevSceneId = prevSceneId;
        RefuseChange("registered");
        delete next;
        return 0;
    }
    g_pObjMan->DeleteObjectReq(m_iObjSeq);
    m_iState = 0;
    return 1;
}

void CObjScene::RefuseChange(const char* why) {
    const int step = g_pObjMan != nullptr ? g_pObjMan->GetStepCount() : 0;
    // m_iRefusedStep starts at -2, so the first refusal always logs (0 - -2 = 2). Refusals at
    // steps 10, 11 and 12 log only at 10, because each later one follows the last by one step; a
    // refusal at step 14 logs again.
    if (step - m_iRefusedStep > 1)
        DebugPrintf("*** CObjScene::ChangeScene() : scene %d could not be %s; scene %d stays. \n", g_NextSceneId, why,
                    g_CurrentSceneId);
    m_iRefusedStep = step;
}

int CObjScene::FadeOut() {
    CObjFade* fade = FindFader();
    if (fade == nullptr) return 1;
    // The first call only starts the fade and reports it unfinished. Later calls just watch the
    // fader's state.
    if (s_bFadeOutStarted == 0) {
        fade->StartFadeOut(g_GameEnv.iFadeSpeed);
        s_bFadeOutStarted = 1;
        return 0;
    }
    if (fade->m_iFadeState == CObjFade::kDark) {
        // Cleared on completion so the next FadeOut, from this scene or any other, starts a new
        // fade. FadeIn below follows the same pattern, ending on kClear.
        s_bFadeOutStarted = 0;
        return 1;
    }
    return 0;
}

int CObjScene::FadeIn() {
    CObjFade* fade = FindFader();
    if (fade == nullptr) return 1;
    if (s_bFadeInStarted == 0) {
        fade->StartFadeIn(g_GameEnv.iFadeSpeed);
        s_bFadeInStarted = 1;
        return 0;
    }
    if (fade->m_iFadeState == CObjFade::kClear) {
        s_bFadeInStarted = 0;
        return 1;
    }
    return 0;
}

int CObjScene::AddRender() {
    QueueMainRender(this, 3);
    return 1;
}

int CObjScene::Render() {
    // A derived Render that calls this last, as the title scene does, draws the caution notice
    // over its own sprites.
    if (g_OverlayVisible != 0 && g_OverlayPopup != nullptr) g_OverlayPopup->Draw();
    return 1;
}

int CObjScene::RenderBackground() {
    if (m_pBackground != nullptr) m_pBackground->Render();
    return 1;
}

void CObjScene::QuitGame() {
    DebugOutputString("*** CObjScene::QuitGame() : *** QUIT GAME *** \n");
    // Only the running flag is cleared. The caller's step carries on as usual after this returns.
    if (g_pObjMan != nullptr) g_pObjMan->m_bRunning = 0;
}

int CObjScene::GetSaveDataNum() {
    const int iSaveGameNum = 0;
    DebugTrace("*** CObjScene::GetSaveDataNum() : Started. \n");
    DebugTrace("*** CObjScene::GetSaveDataNum() : Completed.  iSaveGameNum = %d \n", iSaveGameNum);
    return iSaveGameNum;
}

int CObjScene::GetReplayDataNum() {
    // The pilot's own replay files: when all 99 numbers are taken the next replay cannot be
    // saved, and the menu warns before the flight rather than the save failing after it.
    const int iSaveGameNum = g_ReplayData.CountPilotReplays();
    DebugTrace("*** CObjScene::GetReplayDataNum() : Started. \n");
    DebugTrace("*** CObjScene::GetReplayDataNum() : Completed.  iSaveGameNum = %d \n", iSaveGameNum);
    return iSaveGameNum;
}

int MenuScreenWidth() {
    if (g_pGraphMan == nullptr) return 640;
    const int w = g_pGraphMan->m_rcClient.right - g_pGraphMan->m_rcClient.left;
    // A zero or negative client width also gives 640, so the result is always positive.
    return w > 0 ? w : 640;
}

dx::Font* CreateMenuFont(int height) {
    if (g_pGraphMan == nullptr || g_pGraphMan->m_pd3dDevice == nullptr) return nullptr;
    dx::LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = dx::FW_BOLD;
    lf.lfCharSet = dx::DEFAULT_CHARSET;
    lf.lfQuality = dx::ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = dx::VARIABLE_PITCH;
    std::strncpy(lf.lfFaceName, "ＭＳ ゴシック", dx::LF_FACESIZE - 1);
    dx::Font* font = nullptr;
    // Any result other than gfx::OK gives null, which callers must check.
    if (dx::CreateFontIndirect(g_pGraphMan->m_pd3dDevice, &lf, &font) != gfx::OK) return nullptr;
    return font;
}

void LoadMenuTexture(const char* name) {
    if (CTexMan* tm = GetTexMan()) tm->NewLoad(name);
}

void UnloadMenuTexture(const char* name) {
    if (CTexMan* tm = GetTexMan()) tm->UnloadFree(name);
}

void KeepSpriteInCell(CgmSprite& s) {
    if (g_pGraphMan == nullptr) return;
    const plat::Rect& rc = g_pGraphMan->m_rcClient;
    if (rc.Width() <= 640 && rc.Height() <= 480) return;
    // texels is the cell's extent in texels, signed by direction. A cell under one texel is left
    // alone, because half a texel taken from each end would cross over. Example: texSize 512, u0
    // 0, u1 0.125 (64 texels) gives half = 0.5/512, so u becomes 0.5/512 to 63.5/512. With u0 > u1
    // the sign flips and both ends still move inward.
    auto inset = [](float* c0, float* c1, float texSize) {
        const float texels = (*c1 - *c0) * texSize;
        if (std::fabs(texels) < 1.0f) return;
        const float half = (texels > 0.0f ? 0.5f : -0.5f) / texSize;
        *c0 += half;
        *c1 -= half;
    };
    inset(&s.m_fU0, &s.m_fU1, s.m_fTexW);
    inset(&s.m_fV0, &s.m_fV1, s.m_fTexH);
    // The vertices are rebuilt from the new coordinates; the inset has no visible effect until
    // this runs.
    s.UpdateVertices();
}

void SetupMenuSprite(CSpriteItem& s, const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v,
                     int alphaBlend, int visible) {
    CTexture* t = nullptr;
    if (tex != nullptr) {
        if (CTexMan* tm = GetTexMan()) {
            t = tm->GetTexture(tex);
            // A texture the manager lacks is loaded and looked up once more. If it is still
            // absent, or there is no name or no manager, the sprite gets a null texture.
            if (t == nullptr) {
                tm->NewLoad(tex);
                t = tm->GetTexture(tex);
            }
        }
    }
    s.SetTexture(t, texW, texH);
    s.SetAlphaBlend(alphaBlend);
    s.SetRect(x, y, w, h, u, v);
    // Every setup resets the tint to opaque white, so setting up a sprite again discards any
    // colour or alpha it was given.
    s.SetColor(255, 255, 255, 255);
    s.SetVisible(visible);
    s.CreateBuffer();
}
