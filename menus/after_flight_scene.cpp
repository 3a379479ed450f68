/*
 * Shows the result screen after a free flight. Create loads textures and lays out a wall, a bottom
 * bar with buttons, a record table and a save question box. UpdateProc steps m_iState once per
 * frame: from the waiting state, decide opens the save question and Q leads to flying again in
 * play mode 4. In the question, decide saves the replay and cancel skips it; a failed save shows a
 * notice before the fade-out to the main menu. Render draws the dimmed question box only while
 * m_bAskSave is set, which states 20 and 23 raise and clear.
 */
#include "menus/after_flight_scene.h"

#include <new>

#include "engine/util/debug.h"
#include "menus/flight_start.h"
#include "menus/popup_windows.h"
#include "state/game_env.h"
#include "state/replay_data.h"

namespace {

constexpr const char* kWall = "wall01.dds";
constexpr const char* kBarTex = "07-03.dds";  // 256 x 256
constexpr const char* kBoxTex = "13-02.dds";  // 256 x 256

// Stretches the texel rectangle (uL, vT)-(uR, vB) over the w by h screen area; with a one-texel
// rectangle the piece becomes a solid block of that texel's colour.
void Piece(CSpriteItem& s, const char* tex, int x, int y, int w, int h, int uL, int vT, int uR, int vB, int alpha) {
    SetupMenuSprite(s, tex, 256, 256, x, y, w, h, uL, vT, alpha, 1);
    s.SetUVRect(uL, vT, uR, vB);
}

// Places the sprite at texel (u, v) without setting a UV rectangle, unlike Piece.
void Cut(CSpriteItem& s, const char* tex, int x, int y, int w, int h, int u, int v) {
    SetupMenuSprite(s, tex, 256, 256, x, y, w, h, u, v, 1, 1);
}

// The question box's border colour, beside its fill.
constexpr int kBorderU = 110, kBorderV = 5;

}  // namespace

CObjScn0703::CObjScn0703(void*) {}

CObjScn0703::~CObjScn0703() { UnloadMenuTexture(kBoxTex); }

int CObjScn0703::Create() {
    DebugTrace("*** CObjScn0703::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_AFTER_FREE_FLIGHT;
    for (const char* t : {kWall, kBarTex, "09-00.dds", "09-01.dds", kBoxTex}) LoadMenuTexture(t);

    // An untextured full-screen sprite tinted black at alpha 127 of 255 darkens everything behind
    // the question box.
    SetupMenuSprite(m_Dim, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Dim.SetColor(0, 0, 0, 127);
    SetupMenuSprite(m_Wall, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Wall.SetUVRect(5, 4, 5 + 640, 4 + 480);

    // The bar's left and right ends, then its top and bottom lines and its fill, which stretch
    // narrow texel strips across 522 and 518 pixels.
    Cut(m_Bar[0], kBarTex, 59, 399, 2, 34, 248, 50);
    Cut(m_Bar[1], kBarTex, 579, 399, 2, 34, 248, 50);
    Piece(m_Bar[2], kBarTex, 59, 399, 522, 2, 248, 50, 255, 51, 0);
    Piece(m_Bar[3], kBarTex, 59, 431, 522, 2, 248, 50, 255, 51, 0);
    Piece(m_Bar[4], kBarTex, 61, 401, 518, 30, 251, 53, 252, 80, 1);
    Cut(m_Button[0], kBarTex, 60, 398, 42, 34, 1, 187);
    Cut(m_Button[1], kBarTex, 102, 399, 88, 34, 43, 187);
    Cut(m_Button[2], kBarTex, 190, 398, 42, 34, 1, 221);
    Cut(m_Button[3], kBarTex, 232, 399, 88, 34, 43, 221);

    // The question box: corners, edges, then the fill.
    const int b = kBorderU, v = kBorderV;
    // Every border piece stretches the single texel at (110, 5), and the fill stretches the one at
    // (115, 5). The right and bottom edges are 4 pixels thick, the left and top 2.
    Piece(m_BoxFrame[0], kBoxTex, 160, 165, 2, 2, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[1], kBoxTex, 478, 165, 4, 2, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[2], kBoxTex, 160, 313, 2, 4, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[3], kBoxTex, 478, 313, 4, 4, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[4], kBoxTex, 162, 165, 316, 2, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[5], kBoxTex, 162, 313, 316, 4, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[6], kBoxTex, 160, 167, 2, 146, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[7], kBoxTex, 478, 167, 4, 146, b, v, b + 1, v + 1, 0);
    Piece(m_BoxFrame[8], kBoxTex, 162, 167, 316, 146, 115, 5, 116, 6, 0);
    Cut(m_BoxPicture[0], kBoxTex, 175, 189, 177, 22, 1, 24);
    Cut(m_BoxPicture[1], kBoxTex, 352, 189, 107, 22, 1, 1);
    Cut(m_BoxPicture[2], kBoxTex, 175, 219, 149, 22, 1, 47);
    Cut(m_BoxPicture[3], kBoxTex, 190, 266, 42, 34, 1, 187);
    Cut(m_BoxPicture[4], kBoxTex, 232, 266, 88, 34, 43, 187);
    Cut(m_BoxPicture[5], kBoxTex, 320, 266, 42, 34, 1, 221);
    Cut(m_BoxPicture[6], kBoxTex, 362, 266, 88, 34, 43, 221);

    // With nothrow the table stays null if allocation fails; Create then skips it, and Render
    // checks for null before drawing.
    m_pTable.reset(new (std::nothrow) CRecordTable);
    if (m_pTable != nullptr) {
        m_pTable->Create();
        m_pTable->SetPos(83, 93);
    }
    m_SaveFailed.Create();
    DebugTrace("*** CObjScn0703::Create() : Completed. \n");
    return 1;
}

void CObjScn0703::WatchAgain() {
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.iReturnScene = SCENE_AFTER_FREE_FLIGHT;
    fs.SetPlayMode(4);
    StartFlightThroughLoading(*this, 4, SCENE_AFTER_FREE_FLIGHT);
}

int CObjScn0703::UpdateProc() {
    // Decide and cancel are read each frame for the question and notice states, while state 11
    // reads the command list itself.
    const bool decide = HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE);
    const bool cancel = HasCommand(MENU_CANCEL_PAD) || HasCommand(MENU_CANCEL);
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_iState = 11;
            break;
        case 11:
            if (m_pCommandList != nullptr) {
                // Commands are numbered from 1. The loop stops at the first decide or Q that
                // changes the state, so later commands in the same frame are ignored.
                for (int i = 1; i <= m_pCommandList->GetCount() && m_iState == 11; ++i) {
                    int code = 0, value = 0;
                    if (!m_pCommandList->Get(i, &code, &value)) continue;
                    if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
                        m_iState = 20;
                    } else if (code == MENU_Q) {
                        PlayMenuSound(CUE_CURSOR);
                        m_iState = 93;
                    }
                }
            }
            break;
        case 20:
            m_bAskSave = 1;
            m_iState = 21;
            break;
        case 21:
            if (decide) {
                PlayMenuSound(CUE_CURSOR);
                m_iState = 22;
            } else if (cancel) {
                PlayMenuSound(CUE_CURSOR);
                m_iState = 23;
            }
            break;
        case 22:
            // SaveNew must return exactly 1; any other value counts as a failed save.
            if (g_ReplayData.SaveNew() != 1) {
                // The player must learn the flight was not kept, and why; the notice waits for Y.
                DebugPrintf("*** CObjScn0703::Update() : ERROR!! - Replaydata Save Failed. \n");
                m_bSaveFailed = 1;
                // Show returns the state to enter. In state 24 the notice then drives m_iState
                // until decide dismisses it, and m_bSaveFailed is cleared once the state leaves
                // 24.
                m_iState = m_SaveFailed.Show(23, 24);
            } else {
                m_iState = 23;
            }
            break;
        case 24:
            m_SaveFailed.Wait(decide, m_iState);
            if (m_iState != 24) m_bSaveFailed = 0;
            break;
        case 23:
            // The question is hidden before the fade-out whether the replay was saved, skipped or
            // failed.
            m_bAskSave = 0;
            m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(SCENE_MAIN_MENU, nullptr);
            break;
        case 93:
            // The fade-out is started here and polled in state 94 until it reports done.
            FadeOut();
            m_iState = 94;
            break;
        case 94:
            if (FadeOut()) m_iState = 95;
            break;
        case 95:
            // Starts the flight in play mode 4 through the loading screen, with this scene set as
            // the scene to return to.
            WatchAgain();
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0703::Render() {
    m_Wall.Render();
    for (CSpriteItem& s : m_Bar) s.Render();
    for (CSpriteItem& s : m_Button) s.Render();
    if (m_pTable != nullptr) m_pTable->Render();
    if (m_bAskSave) {
        m_Dim.Render();
        for (CSpriteItem& s : m_BoxFrame) s.Render();
        for (CSpriteItem& s : m_BoxPicture) s.Render();
    }
    // The save-failure notice is drawn after the question box, so it appears on top of it.
    m_SaveFailed.Draw();
    return CObjScene::Render();
}
