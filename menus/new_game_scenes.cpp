/*
 * Runs the two new-game scenes as per-frame state machines in UpdateProc, each going from a
 * fade-in through its own steps to a fade-out and a ChangeScene. The prologue starts the
 * background flight and music, darkens a veil held in the static s_iVeilAlpha, plays a narration
 * and scrolls sixteen text rows upward; if the scroll ends on its own the veil lifts again before
 * the fade-out, while decide or cancel cuts straight to it. The introduction plays its narration,
 * waits for it to end and always moves on to registration.
 */
#include "menus/new_game_scenes.h"

#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "flightscene/scene_flight.h"
#include "menus/background_flight.h"

// Reset to 0 on the prologue's first update, so a value left by an earlier prologue does not carry
// over.
int CObjScn0301::s_iVeilAlpha = 0;

namespace {

constexpr const char* kPrologueText = "03-01.dds";
constexpr const char* kIntroBack = "back0003.dds";
constexpr const char* kIntroAtlas = "03-02.dds";

void StopMusicAndVoice() {
    if (g_pSoundMan == nullptr) return;
    g_pSoundMan->StopMusic();
    g_pSoundMan->StopVoice();
}

}  // namespace

// ---- prologue ----

CObjScn0301::CObjScn0301(void*) {}

CObjScn0301::~CObjScn0301() { UnloadMenuTexture(kPrologueText); }

int CObjScn0301::Create() {
    DebugOutputString("*** CObjScn0301::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_PROLOGUE;
    LoadMenuTexture(kPrologueText);
    // An untextured full-screen sprite whose alpha UpdateProc drives from s_iVeilAlpha; Render
    // draws it before the text rows.
    SetupMenuSprite(m_Veil, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Veil.SetColor(0, 0, 0, 0);
    // Rows are 512x25 strips of the text texture cut 26 texels apart; their first positions, 30
    // pixels apart from y 500, last only until PlaceRows sets them from kRowOffset.
    for (int k = 0; k < kRows; ++k)
        SetupMenuSprite(m_Row[k], kPrologueText, 512, 512, 64, 500 + 30 * k, 512, 25, 0, 26 * k, 1, 1);
    DebugOutputString("*** CObjScn0301::Create() : Completed. \n");
    return 1;
}

// Every row sits at a fixed offset from m_iScroll, so all move together; at m_iScroll 500 the last
// row, offset 1000, is at y 1500.
void CObjScn0301::PlaceRows() {
    for (int k = 0; k < kRows; ++k) m_Row[k].SetPos(64, m_iScroll + kRowOffset[k]);
}

int CObjScn0301::UpdateProc() {
    switch (m_iState) {
        case 0:
            s_iVeilAlpha = 0;
            m_Veil.SetAlpha(0);
            StopMusicAndVoice();
            StartBackgroundFlight(1);
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayMusic("Media\\DATA\\012_BGM.sa");
            m_iState = 2;
            break;
        case 2:
            // Reset on each fade frame, so the hold in state 4 counts from the frame FadeIn
            // reports done: 151 frames before the veil starts darkening.
            m_iFrame = 0;
            if (FadeIn()) m_iState = 4;
            break;
        case 4:
            if (++m_iFrame > 150) m_iState = 5;
            break;
        case 5:
            // One step a frame up to 127: after 127 frames the alpha is 127, and on the next frame
            // the test moves on without another increment.
            if (s_iVeilAlpha + 1 >= 128) {
                m_iState = 10;
            } else {
                ++s_iVeilAlpha;
            }
            m_Veil.SetAlpha(s_iVeilAlpha);
            break;
        case 10:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice("Media\\DATA\\M_BACK.wav");
            m_iFrame = 0;
            m_iState = 11;
            break;
        case 11: {
            bool commanded = false;
            // Decide is checked first, so it wins over a cancel in the same frame; either one
            // skips the rest of the scroll and the veil's lifting.
            if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) {
                g_NextSceneId = SCENE_NAME_INTRO;
                commanded = true;
            } else if (HasCommand(MENU_CANCEL_PAD) || HasCommand(MENU_CANCEL)) {
                g_NextSceneId = SCENE_TITLE;
                commanded = true;
            }
            if (commanded) {
                m_iState = 90;
                break;
            }
            // m_fScroll keeps the sub-pixel position; at 0.7 a frame from 500, the truncated
            // m_iScroll reaches -1100 after about 2286 frames.
            if (m_iScroll > kScrollEnd) {
                m_fScroll -= 0.7f;
                m_iScroll = static_cast<int>(m_fScroll);
                PlaceRows();
            } else {
                g_NextSceneId = SCENE_NAME_INTRO;
                m_iState = 20;
            }
            break;
        }
        case 20:
            m_iFrame = 0;
            s_iVeilAlpha = 127;
            m_iState = 21;
            // State 20 falls into 21 on the same frame, so the first alpha set is 126 and the veil
            // is clear 127 frames after state 20.
            [[fallthrough]];
        case 21:
            if (--s_iVeilAlpha <= 0) {
                s_iVeilAlpha = 0;
                m_iState = 22;
            }
            m_Veil.SetAlpha(s_iVeilAlpha);
            break;
        case 22:
            if (++m_iFrame > 150) m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            g_FlightEnd.bEndRequest = 1;
            StopMusicAndVoice();
            m_iState = 99;
            break;
        case 99:
            ChangeScene(g_NextSceneId, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0301::Render() {
    m_Veil.Render();
    for (CSpriteItem& row : m_Row) row.Render();
    return CObjScene::Render();
}

// ---- name-entry introduction ----

CObjScn0302::CObjScn0302(void*) {}

CObjScn0302::~CObjScn0302() {
    UnloadMenuTexture(kIntroBack);
    UnloadMenuTexture(kIntroAtlas);
}

int CObjScn0302::Create() {
    DebugOutputString("*** CObjScn0302::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_NAME_INTRO;
    LoadMenuTexture(kIntroBack);
    LoadMenuTexture(kIntroAtlas);
    SetupMenuSprite(m_Back, kIntroBack, 640, 640, 0, 0, 640, 480, 0, 0, 0, 1);
    SetupMenuSprite(m_Panel, kIntroAtlas, 512, 512, 64, 57, 510, 423, 2, 89, 1, 1);
    struct Piece {
        int x, y, w, h, u, v;
    };
    constexpr Piece kPieces[4] = {
        {63, 329, 268, 43, 0, 1}, {338, 330, 239, 43, 268, 1}, {94, 381, 242, 43, 0, 44}, {336, 380, 202, 43, 242, 44}};
    // Four text pieces in two lines, each line cut side by side from the atlas rows starting at v
    // 1 and v 44.
    for (int i = 0; i < 4; ++i) {
        const Piece& p = kPieces[i];
        SetupMenuSprite(m_Text[i], kIntroAtlas, 512, 512, p.x, p.y, p.w, p.h, p.u, p.v, 1, 1);
    }
    DebugOutputString("*** CObjScn0302::Create() : Completed. \n");
    return 1;
}

int CObjScn0302::UpdateProc() {
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice("Media\\DATA\\NAME_INT.wav");
            m_iState = 11;
            break;
        case 11:
            // With no sound manager the narration counts as finished and the scene moves on at
            // once.
            if (g_pSoundMan == nullptr || g_pSoundMan->IsVoicePlaying() == 0) m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
            m_iState = 99;
            break;
        case 99:
            ChangeScene(SCENE_REGISTRATION, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0302::Render() {
    m_Back.Render();
    m_Panel.Render();
    for (CSpriteItem& t : m_Text) t.Render();
    return CObjScene::Render();
}
