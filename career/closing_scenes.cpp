/*
 * Runs the career's closing scenes from data. CSpokenScene plays one instructor line over a
 * background flight, as set by a Script: scene id, name, optional veil texture, plane kind, voice,
 * wait and next scene. Three scenes differ only in their Script. CGameOverScene first saves the
 * pilot's record, then plays a farewell over a background flight and goes back to the logo.
 * CObjScn1203 and CObjScn1301 each show one picture, the first for a fixed time and the second
 * until decide. All of them step through scene_steps helpers, which end the update when they claim
 * the state.
 */
#include "career/closing_scenes.h"

#include <new>

#include "career/scene_steps.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "flightscene/scene_flight.h"
#include "menus/background_flight.h"
#include "menus/popup_windows.h"
#include "state/game_stat.h"
#include "state/player_save.h"

namespace {

// The fields are: id, name, texture (null means no veil), plane kind, voice, wait and next scene.
// The chain runs from bonus done (wait 121) to all lessons done to the ending.
const CSpokenScene::Script kAllLessonsDone = {SCENE_ALL_LESSONS_DONE, "CObjScn1031", nullptr, 2,
                                              "Media\\DATA\\M_ALLEND.wav", 61, SCENE_ENDING};
const CSpokenScene::Script kBonusAnnounced = {SCENE_BONUS, "CObjScn1032", "10-32.dds", 1,
                                              "Media\\DATA\\M_B777.wav", 61, SCENE_MAIN_MENU};
const CSpokenScene::Script kBonusDone = {SCENE_BONUS_DONE, "CObjScn1033", "10-32.dds", 1,
                                         "Media\\DATA\\M_B777END.wav", 121, SCENE_ALL_LESSONS_DONE};

// Each Script holds two voices and their frame counts, which m_iVoiceVariant indexes together.
const CGameOverScene::Script kGameOverA = {
    SCENE_GAME_OVER_A, "CObjScn1101", {"Media\\DATA\\M_GMO_A.wav", "Media\\DATA\\W_GMO_A.wav"}, {480, 600}};
const CGameOverScene::Script kGameOverB = {
    SCENE_GAME_OVER, "CObjScn1102", {"Media\\DATA\\M_GMO_B.wav", "Media\\DATA\\W_GMO_B.wav"}, {780, 720}};

// The game over follows the debriefing straight away, without the save screen: the flight's
// results (the failure count back at 0, its logbook line) are written here, or the next
// failure of the lesson would be another game over. False when either file was not written.
bool SaveBeforeGameOver() {
    // Both records are tried whatever the first one's result; Write is only called once
    // StoreGameStat has returned 1. The message names each file that failed.
    const int record = g_GameStat.SaveGameUpdate();
    const int slot = g_PlayerSave.StoreGameStat(g_GameStat, g_GameStat.iPlayerSlot) == 1 && g_PlayerSave.Write() == 1;
    if (record != 1 || !slot) {
        DebugPrintf("**************************************** \n");
        DebugPrintf("*** game over : the pilot's record could not be saved (%s%s). \n", record != 1 ? "SaveGame.sav " : "",
                    slot ? "" : "PlayerSave.SAV");
        DebugPrintf("**************************************** \n");
        return false;
    }
    return true;
}


}  // namespace

// ---- spoken scenes over the background flight ----

CSpokenScene::CSpokenScene(const Script& script) : m_Script(script) {}

CSpokenScene::~CSpokenScene() {
    // Only a scene with a texture loaded one and made the veil.
    if (m_Script.pszTexture != nullptr) UnloadMenuTexture(m_Script.pszTexture);
    delete m_pVeil;
    m_pVeil = nullptr;
}

int CSpokenScene::Create() {
    DebugPrintf("*** %s::Create() : Started. \n", m_Script.pszName);
    CObjScene::Create();
    g_CurrentSceneId = m_Script.iSceneId;
    if (m_Script.pszTexture != nullptr) {
        LoadMenuTexture(m_Script.pszTexture);
        m_pVeil = new (std::nothrow) CSpriteItem;
        if (m_pVeil != nullptr) {
            // An untextured full-screen sprite, black at alpha 127.
            SetupMenuSprite(*m_pVeil, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
            m_pVeil->SetColor(0, 0, 0, 127);
        }
    }
    DebugPrintf("*** %s::Create() : Completed. \n", m_Script.pszName);
    return 1;
}

int CSpokenScene::UpdateProc() {
    using namespace scene_steps;
    if (Opening(*this, 10,
                [this] {
                    StartBackgroundFlight(m_Script.iPlaneKind);
                    m_iFrame = 0;
                }) ||
        SpokenLine(*this, 11, m_Script.pszVoice, m_iFrame, m_Script.iWaitAfter, 90) ||
        // The flight ends one step before the next scene starts.
        Leaving(*this, m_Script.iNext, [] { g_FlightEnd.bEndRequest = 1; }))
        return 1;
    // m_iFrame, zeroed by Opening's action, is incremented before the test, so state 10 lasts 61
    // updates before the line plays in state 11.
    if (m_iState == 10 && ++m_iFrame > 60) m_iState = 11;
    return 1;
}

int CSpokenScene::Render() {
    if (m_pVeil != nullptr) m_pVeil->Render();
    return CObjScene::Render();
}

CObjScn1031::CObjScn1031(void*) : CSpokenScene(kAllLessonsDone) {}
CObjScn1032::CObjScn1032(void*) : CSpokenScene(kBonusAnnounced) {}
CObjScn1033::CObjScn1033(void*) : CSpokenScene(kBonusDone) {}

// ---- game over ----

CGameOverScene::CGameOverScene(const Script& script) : m_Script(script) {}

CGameOverScene::~CGameOverScene() = default;

int CGameOverScene::Create() {
    DebugPrintf("*** %s::Create() : Started. \n", m_Script.pszName);
    CObjScene::Create();
    g_CurrentSceneId = m_Script.iSceneId;
    m_iFrame = 0;
    m_iVoiceVariant = 0;
    // A save that failed is told as the save screen tells it: its caution, until decide.
    if (!SaveBeforeGameOver()) m_SaveFailed.Create();
    DebugPrintf("*** %s::Create() : Completed. \n", m_Script.pszName);
    return 1;
}

int CGameOverScene::UpdateProc() {
    using namespace scene_steps;
    if (Opening(*this, 10, [] { StartBackgroundFlight(3); }) ||
        Leaving(*this, SCENE_LOGO, [] {
            g_FlightEnd.bEndRequest = 1;
            // The farewell is not waited for: a line still running must not go on over the logo.
            if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
        }))
        return 1;
    switch (m_iState) {
        case 10:
            if (m_SaveFailed.pWindow != nullptr && m_bCautionDone == 0) {
                // Setting this first means a later return to state 10 plays the voice instead of
                // showing the caution again.
                m_bCautionDone = 1;
                m_iState = m_SaveFailed.Show(10, kCautionState);
                break;
            }
            // m_iVoiceVariant was zeroed in Create and picks both the line and its length.
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(m_Script.pszVoice[m_iVoiceVariant]);
            m_iFrame = 0;
            m_iState = 11;
            break;
        case kCautionState:
            m_SaveFailed.Wait(HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE), m_iState);
            break;
        case 11:
            // The increment comes before the test, so state 11 lasts iFrames + 1 updates before
            // the scene goes to 90.
            if (++m_iFrame > m_Script.iFrames[m_iVoiceVariant]) m_iState = 90;
            break;
        default:
            break;
    }
    return 1;
}

int CGameOverScene::Render() {
    // Draws only the save caution and returns 1 without calling CObjScene::Render.
    m_SaveFailed.Draw();
    return 1;
}

CObjScn1101::CObjScn1101(void*) : CGameOverScene(kGameOverA) {}
CObjScn1102::CObjScn1102(void*) : CGameOverScene(kGameOverB) {}

// ---- closing pictures ----

CObjScn1203::CObjScn1203(void*) {}

CObjScn1203::~CObjScn1203() { UnloadMenuTexture("back0005.dds"); }

int CObjScn1203::Create() {
    DebugPrintf("*** CObjScn1203::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_CLOSING;
    LoadMenuTexture("back0005.dds");
    m_pBackground = new (std::nothrow) CSpriteItem;
    // A 512-pixel-wide picture at x 64, centred on the 640-pixel screen.
    if (m_pBackground != nullptr) SetupMenuSprite(*m_pBackground, "back0005.dds", 512, 512, 64, 0, 512, 480, 0, 0, 0, 1);
    DebugPrintf("*** CObjScn1203::Create() : Completed. \n");
    return 1;
}

int CObjScn1203::UpdateProc() {
    using namespace scene_steps;
    if (Opening(*this, 10) || Leaving(*this, SCENE_MAIN_MENU)) return 1;
    // After Opening, the picture is held for 480 counts of m_iCount, then handed to Leaving
    // through state 90.
    if (m_iState == 10 && Held(m_iCount, 480)) m_iState = 90;
    return 1;
}

CObjScn1301::CObjScn1301(void*) {}

CObjScn1301::~CObjScn1301() { UnloadMenuTexture("13-01.bmp"); }

int CObjScn1301::Create() {
    DebugPrintf("*** CObjScn1301::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_CLOSING_STILL;
    LoadMenuTexture("13-01.bmp");
    m_pBackground = new (std::nothrow) CSpriteItem;
    // Cuts the top 640 x 480 of a texture that is given as 640 x 640.
    if (m_pBackground != nullptr) SetupMenuSprite(*m_pBackground, "13-01.bmp", 640, 640, 0, 0, 640, 480, 0, 0, 0, 1);
    DebugPrintf("*** CObjScn1301::Create() : Completed. \n");
    return 1;
}

int CObjScn1301::UpdateProc() {
    using namespace scene_steps;
    if (Opening(*this, 10) || Leaving(*this, SCENE_MAIN_MENU)) return 1;
    // Stays in state 10 until a decide command from the pad or the keys.
    if (m_iState == 10 && (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE))) m_iState = 90;
    return 1;
}
