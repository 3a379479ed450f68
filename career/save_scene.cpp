/*
 * Runs the screen shown after a flight. It shows the record table, decides which scene comes next,
 * offers to keep the flight as a replay file or to watch it at once, and writes the game and
 * player saves before leaving. UpdateProc steps through numbered states. Decide runs once after
 * entry; input at state 32 then leads to the replay question (40–43), straight to the saves
 * (90–92), or to the saves and then playback (93–95). g_SaveNextScene and g_bSaveReplayRunning
 * outlive the scene, so a return after playback reuses the first decision instead of deciding
 * again.
 */
#include "career/save_scene.h"

#include <new>

#include "career/career_atlas.h"
#include "career/flight_results.h"
#include "engine/input/input_man.h"
#include "engine/util/debug.h"
#include "menus/flight_start.h"
#include "menus/popup_windows.h"
#include "menus/record_table.h"
#include "platform/input/dik.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "state/replay_data.h"

// Decide sets this to 0 for flights under 30 seconds. While it is 0, neither the replay question
// nor the Q playback is offered.
int g_bReplayOffered = 1;
// The scene left to at state 99. It is kept across the round trip through replay playback.
int g_SaveNextScene = SCENE_MAIN_MENU;
// StartReplay sets this to 1, and it stays set until Decide sees this scene again after playback.
int g_bSaveReplayRunning = 0;

namespace {

using namespace career_atlas;

constexpr const char* kSheetTex = "debno01.dds";
constexpr const char* kBoxTex = "13-02.dds";
// Create loads every texture listed here; the destructor unloads only the two sheets named above.
constexpr const char* kTextures[] = {"wall01.dds", "09-00.dds", "09-01.dds", "debno01.dds", "13-02.dds"};

// Narrows the texture window to the one texel (u,v)–(u+1,v+1), so that texel is stretched over a
// rectangle of any size. For example, m_Bar[2] is a 522×2 rule at (59,399).
void Stretched(CSpriteItem& s, const char* tex, int texSize, int x, int y, int w, int h, int u, int v, int alpha) {
    SetupMenuSprite(s, tex, texSize, texSize, x, y, w, h, u, v, alpha, 1);
    s.SetUVRect(u, v, u + 1, v + 1);
    s.CreateBuffer();
}

}  // namespace

CObjScn1012::CObjScn1012(void* pParam) : CObjScene(pParam) { g_bReplayOffered = 1; }

CObjScn1012::~CObjScn1012() {
    m_pTable.reset();
    delete m_pSaveA;
    delete m_pSaveB;
    m_pSaveA = nullptr;
    m_pSaveB = nullptr;
    UnloadMenuTexture("debno01.dds");
    UnloadMenuTexture("13-02.dds");
}

int CObjScn1012::Create() {
    DebugOutputString("*** CObjScn1012::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_SAVE;
    for (const char* t : kTextures) LoadMenuTexture(t);

    // A black layer at alpha 127 over the whole 640×480 screen, drawn behind the question box.
    SetupMenuSprite(m_Shade, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Shade.SetColor(0, 0, 0, 127);
    m_Shade.CreateBuffer();
    SetupMenuSprite(m_Wallpaper, "wall01.dds", 128, 128, 0, 0, 640, 480, 0, 0, 0, 1);

    Stretched(m_Bar[0], kSheetTex, 512, 59, 399, 2, 34, kRuleU, kRuleV, 1);
    Stretched(m_Bar[1], kSheetTex, 512, 579, 399, 2, 34, kRuleU, kRuleV, 1);
    Stretched(m_Bar[2], kSheetTex, 512, 59, 399, 522, 2, kRuleU, kRuleV, 1);
    Stretched(m_Bar[3], kSheetTex, 512, 59, 431, 522, 2, kRuleU, kRuleV, 1);
    Stretched(m_Bar[4], kSheetTex, 512, 61, 401, 518, 30, kBarU, kBarV, 1);
    SetupMenuSprite(m_Button[0], kSheetTex, 512, 512, 60, 403, 42, 27, 0, 410, 1, 1);
    SetupMenuSprite(m_Button[1], kSheetTex, 512, 512, 102, 403, 88, 27, 42, 410, 1, 1);
    // This button pair starts hidden; Decide shows it only for flights of 30 seconds or more.
    SetupMenuSprite(m_Button[2], kSheetTex, 512, 512, 190, 403, 42, 27, 130, 410, 1, 0);
    SetupMenuSprite(m_Button[3], kSheetTex, 512, 512, 232, 403, 88, 27, 172, 410, 1, 0);

    // The question box: fill, four edges and four corners.
    Stretched(m_Box[0], kBoxTex, 256, 162, 167, 316, 146, kBoxFillU, kBoxFillV, 0);
    // The edges sit 2 pixels outside the 316×146 fill: rows at y 165 and 313, sides at x 160 and
    // 478, and 2×2 corners where they meet.
    Stretched(m_Box[1], kBoxTex, 256, 162, 165, 318, 2, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[2], kBoxTex, 256, 162, 313, 318, 2, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[3], kBoxTex, 256, 160, 167, 2, 146, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[4], kBoxTex, 256, 478, 167, 2, 146, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[5], kBoxTex, 256, 160, 165, 2, 2, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[6], kBoxTex, 256, 480, 165, 2, 2, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[7], kBoxTex, 256, 160, 315, 2, 2, kBoxEdgeU, kBoxEdgeV, 0);
    Stretched(m_Box[8], kBoxTex, 256, 480, 315, 2, 2, kBoxEdgeU, kBoxEdgeV, 0);
    SetupMenuSprite(m_BoxPicture[0], kBoxTex, 256, 256, 175, 189, 177, 22, 1, 24, 1, 1);
    SetupMenuSprite(m_BoxPicture[1], kBoxTex, 256, 256, 352, 189, 107, 22, 1, 1, 1, 1);
    SetupMenuSprite(m_BoxPicture[2], kBoxTex, 256, 256, 175, 219, 149, 22, 1, 47, 1, 1);
    SetupMenuSprite(m_BoxPicture[3], kBoxTex, 256, 256, 190, 266, 42, 34, 1, 187, 1, 1);
    SetupMenuSprite(m_BoxPicture[4], kBoxTex, 256, 256, 232, 266, 88, 34, 43, 187, 1, 1);
    SetupMenuSprite(m_BoxPicture[5], kBoxTex, 256, 256, 320, 266, 42, 34, 1, 221, 1, 1);
    SetupMenuSprite(m_BoxPicture[6], kBoxTex, 256, 256, 362, 266, 88, 34, 43, 221, 1, 1);
    SetupMenuSprite(m_Notice[0], "caution.dds", 512, 512, 113, 322, 413, 20, 499, 115, 1, 1);
    // Shrinks the texture window to a 9×9 texel patch, which is stretched over 413×20.
    m_Notice[0].SetUVRect(499, 115, 508, 124);
    m_Notice[0].CreateBuffer();
    SetupMenuSprite(m_Notice[1], "caution.dds", 512, 512, 115, 324, 409, 16, 0, 432, 1, 1);
    // With nothrow, a failed allocation leaves the table absent; Create and Render both check for
    // null.
    m_pTable.reset(new (std::nothrow) CRecordTable);
    if (m_pTable != nullptr) {
        m_pTable->Create();
        m_pTable->SetPos(83, 93);
    }
    // Built hidden; only a failed save shows one.
    auto hidden = [](auto* window) {
        if (window != nullptr) {
            window->bVisible = 0;
            window->Create();
        }
        return window;
    };
    m_pSaveA = hidden(new (std::nothrow) CPopupSaveA);
    m_pSaveB = hidden(new (std::nothrow) CPopupSaveB);
    m_SaveC.Create();
    DebugOutputString("*** CObjScn1012::Create() : Completed. \n");
    return 1;
}

// Runs at state 30, before the fade-in. It chooses the next scene and unlocks aircraft from the
// total flight minutes.
void CObjScn1012::Decide() {
    CGameStat& gs = g_GameStat;
    const CFlightStat& fs = g_GameEnv.FlightStat;
    m_bPassed = gs.bLastPassed;
    if (g_GameEnv.iFlightSeconds >= 30) {
        m_Button[2].SetVisible(1);
        m_Button[3].SetVisible(1);
        g_bReplayOffered = 1;
    } else {
        g_bReplayOffered = 0;
    }

    // Back from watching the replay: the scene and the reset were settled on the first visit.
    if (g_bSaveReplayRunning != 0) {
        g_bSaveReplayRunning = 0;
        g_NextSceneId = g_SaveNextScene;
    } else if (fs.IsCareerLesson() != 0 && fs.IsReplay() == 0) {
        int next = SCENE_MAIN_MENU;
        if (m_bPassed != 0) {
            const int L = fs.iLessonNo;
            if (L == 25) next = SCENE_ALL_LESSONS_DONE;
            else if (L == 24) next = gs.bBonusEarned != 0 ? SCENE_BONUS : SCENE_ALL_LESSONS_DONE;
            else if (L == 10 || L == 15) next = SCENE_LICENCE;
        }
        g_SaveNextScene = next;
        g_NextSceneId = next;
        // A completed career is reset to fresh progress. The flag is cleared, so a later flight
        // does not reset it again.
        if (g_CareerComplete == 1) {
            g_CareerComplete = 0;
            gs.iLastPassedLesson = 0;
            gs.bBonusEarned = 0;
            for (CLessonRow& row : gs.LessonTable) {
                row.iFailCount = 0;
                row.bPassed = 0;
            }
            gs.iLogCount = 0;
        }
    } else {
        // Only the saved scene is set here; g_NextSceneId waits for state 99.
        g_SaveNextScene = (fs.IsPracticeLesson() != 0 && fs.IsReplay() == 0) ? SCENE_PRACTICE_MENU : SCENE_MAIN_MENU;
    }

    // Example with minutes 50, 70 and 10. Since 70 ≥ 60, plane 13 opens, and the sum 130 ≥ 120
    // opens plane 12; both need plane 4 open. Because 130 < 240, plane 14 stays shut even after
    // the game is cleared.
    const unsigned g0 = static_cast<unsigned>(gs.iTotalMinutes[0]);
    const unsigned g1 = static_cast<unsigned>(gs.iTotalMinutes[1]);
    const unsigned g2 = static_cast<unsigned>(gs.iTotalMinutes[2]);
    if (gs.bPlaneOpen[4] != 0) {
        if (g1 >= 60) gs.bPlaneOpen[13] = 1;
        if (g0 + g1 + g2 >= 120) gs.bPlaneOpen[12] = 1;
    }
    if (gs.bGameCleared != 0 && g0 + g1 + g2 >= 240) gs.bPlaneOpen[14] = 1;
}

// Writes the game stat update, then the player save with the current stat stored in its slot. The
// second write is tried even if the first fails, and the result is false if either failed.
bool CObjScn1012::WriteSaves() {
    bool ok = true;
    if (g_GameStat.SaveGameUpdate() == 0) {
        ok = false;
        DebugOutputString("\n*********************************************************\n");
        DebugOutputString("**** CObjScn1012::UpdateProc() : SaveGameUpdate Failed !!\n");
        DebugOutputString("*********************************************************\n\n");
    }
    g_PlayerSave.StoreGameStat(g_GameStat, g_GameStat.iPlayerSlot);
    if (g_PlayerSave.Write() == 0) {
        ok = false;
        DebugOutputString("\n******************************************************\n");
        DebugOutputString("**** CObjScn1012::UpdateProc() : Save Failed !!\n");
        DebugOutputString("******************************************************\n\n");
    }
    return ok;
}

// next is the state to resume after the notice. The state becomes whatever m_SaveC.Show returns,
// and state 45 passes the decide input to m_SaveC.Wait.
void CObjScn1012::ShowSaveFailed(int next) {
    // The player is told before the screen moves on; the files already there stay as they were.
    m_iState = m_SaveC.Show(next, 45);
}

void CObjScn1012::StartReplay() {
    CFlightStat& fs = g_GameEnv.FlightStat;
    // The lesson number may come from an old replay header: only a lesson in the table names the
    // aircraft, anything else keeps the one of the flight.
    int planeType = fs.iPlaneType;
    if (fs.IsLesson() != 0 && IsLessonIndex(fs.iLessonNo) != 0)
        planeType = g_GameStat.LessonTable[fs.iLessonNo].iPlaneType;
    // Playback in mode 4 returns to this scene. There, the flag set next makes Decide reuse
    // g_SaveNextScene.
    fs.iReturnScene = SCENE_SAVE;
    fs.iPlayMode = 4;
    fs.iPlaneType = planeType;
    g_bSaveReplayRunning = 1;
    // If the loading start returns 0, the flag is cleared, so a failed start does not count as a
    // playback.
    if (StartFlightThroughLoading(*this, 4, SCENE_SAVE) == 0) g_bSaveReplayRunning = 0;
}

// Path: 0 → 30 Decide → 31 fade-in → 32 input. At 32, decide goes to 43 if the replay store is
// full, to the question at 40 if a replay is offered, and to 90 otherwise; Q goes to 93.
int CObjScn1012::UpdateProc() {
    switch (m_iState) {
    case 0:
        m_iCount = 0;
        m_iState = 30;
        break;
    case 30:
        Decide();
        m_iState = 31;
        break;
    case 31:
        if (FadeIn()) m_iState = 32;
        break;
    case 32:
        // Commands are numbered 1 to GetCount inclusive. The first decide or Q found wins, and Q
        // is ignored when no replay is offered.
        for (int i = 1; m_pCommandList != nullptr && i <= m_pCommandList->GetCount(); ++i) {
            int code = 0, value = 0;
            if (!m_pCommandList->Get(i, &code, &value)) continue;
            if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
                PlayMenuSound(CUE_DECIDE);
                if (g_GameEnv.bReplayStoreFull != 0) m_iState = 43;
                else if (g_bReplayOffered != 0) m_iState = 40;
                else m_iState = 90;
                break;
            }
            if (code == MENU_Q && g_bReplayOffered != 0) {
                m_iState = 93;
                // A Q from the keyboard sets pad index 0.
                if (g_pInputMan != nullptr && g_pInputMan->m_byKeyState[di::DIK_Q] == KEY_PRESSED) g_GameEnv.iPadIndex = 0;
                break;
            }
        }
        break;
    case 40:
        m_bAskSave = 1;
        m_iState = 41;
        break;
    case 41:
        if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) {
            PlayMenuSound(CUE_DECIDE);
            m_iState = 42;
        } else if (HasCommand(MENU_CANCEL_PAD) || HasCommand(MENU_CANCEL)) {
            PlayMenuSound(CUE_CANCEL);
            m_iState = 43;
        }
        break;
    case 42:
        m_bAskSave = 0;
        m_iState = 43;
        // The state is set to 43 before the save, so success carries on. A failure replaces it
        // with the notice, which resumes at 43.
        if (g_ReplayData.SaveNew() == 0) {
            DebugOutputString("*** CObjScn1012::Update() : ERROR!! - Replaydata Save Failed. \n");
            ShowSaveFailed(43);
        }
        break;
    case 43:
        m_bAskSave = 0;
        m_iState = 50;
        break;
    case 45:
        m_SaveC.Wait(HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE), m_iState);
        break;
    case 50:
        // Hides the failure notice, whether or not it was shown.
        m_SaveC.Hide();
        m_iState = 90;
        break;
    case 90:
        m_iState = 92;
        break;
    case 92:
        m_iState = 3000;
        // Same pattern as state 42: on failure, the notice resumes at 3000.
        if (!WriteSaves()) ShowSaveFailed(3000);
        break;
    case 93:
        // Both saves are written before the replay: leaving the game while it runs loses nothing.
        m_iState = 94;
        if (!WriteSaves()) ShowSaveFailed(94);
        break;
    case 94:
        if (FadeOut()) m_iState = 95;
        break;
    case 95:
        StartReplay();
        break;
    case 3000:
        m_iState = 3001;
        break;
    case 3001:
        if (FadeOut()) m_iState = 99;
        break;
    case 99:
        // g_SaveNextScene becomes both the next scene id and the target of the change.
        g_NextSceneId = g_SaveNextScene;
        ChangeScene(g_SaveNextScene, nullptr);
        break;
    default: break;
    }
    return 1;
}

int CObjScn1012::Render() {
    m_Wallpaper.Render();
    for (CSpriteItem& s : m_Bar) s.Render();
    for (CSpriteItem& s : m_Button) s.Render();
    if (m_pTable != nullptr) m_pTable->Render();
    // The shade, box and caution strip appear only while the save question is up, from state 40
    // until 42 or 43 clears the flag.
    if (m_bAskSave != 0) {
        m_Shade.Render();
        for (CSpriteItem& s : m_Box) s.Render();
        for (CSpriteItem& s : m_BoxPicture) s.Render();
        for (CSpriteItem& s : m_Notice) s.Render();
    }
    // The popups draw after the box, so they cover it.
    if (m_pSaveA != nullptr) m_pSaveA->Draw();
    if (m_pSaveB != nullptr) m_pSaveB->Draw();
    m_SaveC.Draw();
    return CObjScene::Render();
}
