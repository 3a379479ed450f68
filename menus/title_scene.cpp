/*
 * Runs the title screen and a still-picture screen, each as a numbered-state machine in
 * UpdateProc. The title fades in and shows a pulsing prompt, which blinks on decide. It then
 * offers three items with a gliding cursor: the first goes through the loading scene to the
 * prologue, the second to the load-game scene, and the third quits. Left idle at the prompt, the
 * title fades out and plays one of two demo recordings, alternating between them through a static
 * toggle. The still picture waits for decide or a timeout and then returns to the title.
 */
#include "menus/title_scene.h"

#include <new>

#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "engine/util/random.h"
#include "menus/flight_start.h"
#include "platform/sys/clock.h"
#include "state/game_env.h"
#include "state/replay_data.h"

// StartDemo flips the toggle before loading, so the first demo played is index 1, then 0, then 1
// again.
const char* const kDemoRecordings[2] = {".\\Media\\DATA\\ReplayData00.sav", ".\\Media\\DATA\\ReplayData01.sav"};

// Static, so the alternation carries over from one title scene to the next.
int CObjScn0103::s_iDemoToggle = 0;

namespace {

constexpr const char* kTitleAtlas = "01-03.dds";
constexpr const char* kTitleBack = "back0001.dds";

// Screen rect, texel x, and the texel rows of an item's unselected and selected looks. Each
// selected row lies 27 texels below its normal row.
struct ItemCell {
    int x, y, w, h, u, vNormal, vSelected;
};
constexpr ItemCell kItems[3] = {
    {283, 260, 75, 27, 0, 52, 79},
    {277, 320, 86, 27, 75, 52, 79},
    {277, 380, 86, 27, 0, 370, 397},
};
constexpr int kCursorX = 239;
constexpr int kCursorY[3] = {256, 316, 376};

// The cursor glide, kept for the life of the program.
int s_iGlideStartY = 0;
int s_iGlideStep = 0;

}  // namespace

CObjScn0103::CObjScn0103(void*) {}

// The textures stay loaded: the load-game screen draws from them.
CObjScn0103::~CObjScn0103() {}

int CObjScn0103::Create() {
    CObjScene::Create();
    // Set after the base Create; ChangeScene copies it into g_PrevSceneId when the next scene is
    // made.
    g_CurrentSceneId = SCENE_TITLE;
    for (const char* t : {kTitleBack, kTitleAtlas, "word.dds", "09-00.dds", "caution.dds"}) LoadMenuTexture(t);
    SetupMenuSprite(m_Background, kTitleBack, 640, 640, 0, 0, 640, 480, 0, 0, 0, 1);
    m_Background.SetUVRect(0, 0, 637, 477);
    SetupMenuSprite(m_TitleLogo, kTitleAtlas, 512, 512, 63, 116, 512, 74, 0, 135, 0, 1);
    m_TitleLogo.SetUVRect(0, 135, 511, 208);
    // The prompt starts hidden and at alpha 0, so once state 11 shows it, the pulse fades it in
    // from nothing.
    SetupMenuSprite(m_PressStart, kTitleAtlas, 512, 512, 197, 287, 246, 26, 0, 0, 1, 0);
    m_PressStart.SetAlpha(0);
    for (int i = 0; i < 3; ++i) {
        const ItemCell& c = kItems[i];
        // Items start hidden. Item 0 uses its selected row to match the cursor's first position at
        // kCursorY[0].
        SetupMenuSprite(m_Item[i], kTitleAtlas, 512, 512, c.x, c.y, c.w, c.h, c.u, i == 0 ? c.vSelected : c.vNormal, 1,
                        0);
    }
    SetupMenuSprite(m_Cursor, kTitleAtlas, 512, 512, kCursorX, kCursorY[0], 18, 33, 298, 42, 1, 0);
    return 1;
}

void CObjScn0103::ShowItems() {
    for (CSpriteItem& item : m_Item) item.SetVisible(1);
    m_Cursor.SetVisible(1);
}

void CObjScn0103::PlaceCursor() {
    const int target = kCursorY[m_iCursor];
    int y = target;
    if (m_bGlide) {
        // A linear glide over five steps from the cursor's y at the keypress. Example, 256 to 316:
        // glide steps 0 to 5 give 256, 268, 280, 292, 304 and 316. The counter then reaches 6 and
        // the glide ends. A keypress mid-glide starts from wherever the cursor is.
        y = s_iGlideStartY + (target - s_iGlideStartY) * s_iGlideStep / 5;
        if (++s_iGlideStep > 5) m_bGlide = 0;
    }
    m_Cursor.SetPos(kCursorX, y);
}

int CObjScn0103::StartDemo() {
    if (g_pSoundMan != nullptr) {
        g_pSoundMan->StopMusic();
        g_pSoundMan->StopVoice();
    }
    // The toggle flips even when the load fails, so the next idle timeout tries the other
    // recording.
    s_iDemoToggle ^= 1;
    // A recording that cannot be read is skipped: whatever the store held before (the last
    // flight, or nothing) must not be played as the demo.
    if (g_ReplayData.LoadFromFile(kDemoRecordings[s_iDemoToggle]) != 1) return 0;
    g_ReplayData.GetHeaderToStat(g_GameEnv.FlightStat);
    g_GameEnv.FlightStat.SetPlayMode(6);
    g_GameEnv.FlightStat.iReturnScene = SCENE_TITLE;
    g_GameEnv.FlightStat.SetFlightKind(2);
    return StartFlightThroughLoading(*this, 6, SCENE_TITLE, SCENE_LOADING_DEMO);
}

int CObjScn0103::UpdateProc() {
    // While m_iAlphaStep is nonzero the prompt's alpha bounces by 8 between 0 and 255. For
    // example, 248 + 8 = 256 is clamped to 255 and the step turns to -8; 7 - 8 = -1 is clamped to
    // 0 and the step turns to +8.
    if (m_iAlphaStep != 0) {
        m_iAlpha += m_iAlphaStep;
        if (m_iAlpha < 0) {
            m_iAlpha = 0;
            m_iAlphaStep = 8;
        } else if (m_iAlpha > 255) {
            m_iAlpha = 255;
            m_iAlphaStep = -8;
        }
        m_PressStart.SetAlpha(m_iAlpha);
    }
    const bool decide = HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE);
    switch (m_iState) {
        case 0:
            if (CVoiceMan::s_pInstance != nullptr) CVoiceMan::s_pInstance->PlayMusic("Media\\DATA\\001_BGM.sa");
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            m_iCount = 0;
            m_iState = 11;
            [[fallthrough]];
        case 11:
            if (++m_iCount >= 30) {
                m_iCount = 0;
                m_PressStart.SetVisible(1);
                m_iState = 12;
            }
            break;
        case 12:
            m_iAlphaStep = 8;
            m_iState = 13;
            break;
        case 13:
            // The idle count is tested first, so a decide on the step the limit is passed is
            // ignored and the demo begins.
            if (++m_iCount > kIdleSteps) {
                m_iState = 80;
            } else if (decide) {
                PlayMenuSound(CUE_DECIDE);
                m_iAlphaStep = 0;
                m_iState = 14;
            }
            break;
        case 14:
            m_PressStart.SetRect(197, 287, 246, 26, 0, 26, 246, 52);
            m_PressStart.SetAlpha(255);
            m_bBlinkOn = 1;
            m_iBlinkCount = 0;
            m_iBlinkToggles = 0;
            m_iState = 16;
            break;
        case 16:
            // The prompt switches look every 9 steps; after three switches, about 27 steps, the
            // blink ends.
            if (++m_iBlinkCount > 8) {
                m_bBlinkOn ^= 1;
                m_iBlinkCount = 0;
                ++m_iBlinkToggles;
            }
            m_PressStart.SetUV(0, m_bBlinkOn ? 26 : 0);
            if (m_iBlinkToggles >= 3) m_iState = 19;
            break;
        case 19:
            m_PressStart.SetVisible(0);
            m_iCount = 0;
            m_iState = 20;
            break;
        case 20:
            m_iCount = 0;
            m_iState = 21;
            break;
        case 21:
            if (++m_iCount >= 30) {
                ShowItems();
                m_bGlide = 0;
                m_iState = 22;
            }
            break;
        case 22: {
            const bool up = HasCommand(MENU_UP) || HasCommand(MENU_UP_PAD);
            const bool down = HasCommand(MENU_DOWN) || HasCommand(MENU_DOWN_PAD);
            // Up and down together move up only. At items 0 and 2 the cursor does not wrap, but
            // the sound and glide still start.
            if (up || down) {
                PlayMenuSound(CUE_CURSOR);
                s_iGlideStartY = static_cast<int>(m_Cursor.m_fY);
                s_iGlideStep = 0;
                m_bGlide = 1;
                if (up && m_iCursor > 0) --m_iCursor;
                if (down && !up && m_iCursor < 2) ++m_iCursor;
            } else if (decide) {
                if (m_iCursor == 0) g_NextSceneId = SCENE_PROLOGUE;
                else if (m_iCursor == 1) g_NextSceneId = SCENE_LOAD_GAME;
                else {
                    g_NextSceneId = SCENE_LOGO;
                    QuitGame();
                }
                PlayMenuSound(CUE_DECIDE);
                m_iCount = 0;
                m_iBlinkToggles = 0;
                m_iState = 23;
            }
            for (int i = 0; i < 3; ++i) m_Item[i].SetUV(kItems[i].u, i == m_iCursor ? kItems[i].vSelected : kItems[i].vNormal);
            PlaceCursor();
            break;
        }
        case 23:
        case 24: {
            if (++m_iCount >= 9) {
                m_iCount = 0;
                ++m_iBlinkToggles;
            }
            const ItemCell& c = kItems[m_iCursor];
            // Odd toggle counts show the normal row and even counts the selected row. Five toggles
            // at 9 steps each take about 45 steps.
            m_Item[m_iCursor].SetUV(c.u, (m_iBlinkToggles & 1) ? c.vNormal : c.vSelected);
            if (m_iBlinkToggles >= 5) m_iState = 29;
            break;
        }
        case 29:
            m_iState = m_iCursor == 0 ? 100 : 200;
            break;
        case 100:
            m_iState = 110;
            break;
        case 110:
            DebugTrace("*** CObjScn0103::UpdateProc() : iDataNum = %d \n", GetSaveDataNum());
            m_iState = 120;
            break;
        case 120:
            m_iState = 130;
            break;
        case 130:
            m_iState = 90;
            break;
        case 200:
            m_iState = 220;
            break;
        case 220:
            m_iState = 230;
            break;
        case 230:
            m_iState = 90;
            break;
        case 80:
            if (FadeOut()) m_iState = 81;
            break;
        case 81:
            // Without a recording the title stays: music again and a fade-in.
            if (StartDemo() == 0) m_iState = 0;
            break;
        case 90:
            // Music keeps playing into the load-game scene; every other exit stops it before the
            // fade.
            if (g_NextSceneId != SCENE_LOAD_GAME && g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
            m_iState = 91;
            break;
        case 91:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            // The game's random generator is reseeded here, after the fade-out.
            GameSrand(plat::GetClock().Milliseconds());
            m_iState = 99;
            break;
        case 99:
            if (g_NextSceneId == SCENE_LOAD_GAME) {
                // Id 0 makes ChangeScene use the g_NextSceneId set in state 22.
                ChangeScene(0, nullptr);
            } else {
                // ChangeScene takes the parameter, whether the change happens or not.
                SceneParam* param = new (std::nothrow) SceneParam;
                // If the allocation fails, or the change is refused, the state stays 99 and the
                // change is tried again next step; RefuseChange logs a run of refusals once.
                if (param != nullptr) {
                    param->iNextID = SCENE_PROLOGUE;
                    param->pNext = nullptr;
                    ChangeScene(SCENE_LOADING_PROLOGUE, param);
                }
            }
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0103::Render() {
    m_Background.Render();
    m_PressStart.Render();
    for (CSpriteItem& item : m_Item) item.Render();
    m_TitleLogo.Render();
    m_Cursor.Render();
    // The base draws last, so its caution notice lies over every sprite of the title.
    return CObjScene::Render();
}

// ---- still picture ----

CObjScn0104::CObjScn0104(void*) {}

// Unlike the title scene, this scene unloads its texture when it goes.
CObjScn0104::~CObjScn0104() { UnloadMenuTexture("D_demo01.dds"); }

int CObjScn0104::Create() {
    CObjScene::Create();
    g_CurrentSceneId = SCENE_STILL;
    LoadMenuTexture("D_demo01.dds");
    // Stored in the base's m_pBackground, which RenderBackground draws and the base destructor
    // deletes. A failed allocation leaves the scene without a picture.
    m_pBackground = new (std::nothrow) CSpriteItem(0);
    if (m_pBackground != nullptr) {
        SetupMenuSprite(*m_pBackground, "D_demo01.dds", 512, 512, 0, 0, 640, 480, 0, 0, 0, 1);
        m_pBackground->SetUVRect(0, 0, 512, 384);
    }
    return 1;
}

int CObjScn0104::UpdateProc() {
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            // Decide is ignored for the first 100 steps after the fade-in. The count then runs on
            // past 600, so the picture stays about 600 steps at most before the scene returns to
            // the title.
            if (++m_iCount >= 100) m_iState = 11;
            break;
        case 11:
            if (++m_iCount > 600 || HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) {
                g_NextSceneId = SCENE_TITLE;
                m_iState = 12;
            }
            break;
        case 12:
            m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(0, nullptr);
            break;
        default:
            break;
    }
    return 1;
}
