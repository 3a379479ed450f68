/*
 * Drives the first two scenes of a run as per-frame state machines: each UpdateProc call advances
 * m_iState, and m_iCount times the holds. The boot screen loads the menu sound bank, starts a
 * background loader over kBootList, shows its three captions between fades and then changes to the
 * logo scene. The logo scene resets the controller bindings, vibration and volumes, then waits for
 * that loader to finish and deletes it. It then fades its logo in and out and changes to the
 * title. The loader lives in the global g_pLoadThread, so it is created by one scene and ended by
 * the other.
 */
#include "menus/boot_scene.h"

#include "menus/controller_presets.h"

#include <new>

#include "engine/loader/load_thread.h"
#include "engine/sound/sound_man.h"
#include "engine/util/debug.h"
#include "menus/loading_scene.h"
#include "state/game_env.h"
#include "state/game_stat.h"

// The count 24 is passed to CLoadThread beside this array in state 1 of the boot screen, so the
// array size and that argument must change together.
const char* const kBootList[24] = {
    "T number.dds",  "T sea.dds",    "T gurer.dds",  "T ranwey.dds", "T envtest.tga", "T INST_PNL.tga",
    "T env2.dds",    "T smoke.dds",  "G 000001.BSO", "G 372405.BSO", "G 372415.BSO",  "G 372501.BSO",
    "G 372502.BSO",  "G 372503.BSO", "G 372511.BSO", "G 372512.BSO", "G 372513.BSO",  "G 372521.BSO",
    "G 372522.BSO",  "G 372531.BSO", "G 372532.BSO", "G 372541.BSO", "G 372542.BSO",  "G 362475.BSO"};

namespace {

constexpr const char* kBootAtlas = "01-01.dds";
constexpr const char* kLogo = "ZEWLOGO.dds";

}  // namespace

// ---- boot screen ----

CObjScn0101::CObjScn0101(void*) {}

CObjScn0101::~CObjScn0101() {
    DebugPrintf("*** CObjScn0101::~CObjScn0101() : Started. \n");
    UnloadMenuTexture(kBootAtlas);
}

int CObjScn0101::Create() {
    CObjScene::Create();
    g_CurrentSceneId = SCENE_BOOT;
    LoadMenuTexture(kBootAtlas);
    // The background starts black. State 22 turns it white and moves its UV rectangle for the
    // third caption.
    SetupMenuSprite(m_Background, kBootAtlas, 512, 512, 0, 0, 640, 480, 0, 0, 1, 1);
    m_Background.SetColor(0, 0, 0, 255);
    // Captions 1 and 2 are set up with a last argument of 0. States 12 and 22 show them in turn,
    // each time hiding the caption before.
    SetupMenuSprite(m_Caption[0], kBootAtlas, 512, 512, 64, 203, 512, 50, 0, 0, 0, 1);
    SetupMenuSprite(m_Caption[1], kBootAtlas, 512, 512, 64, 180, 512, 117, 0, 68, 0, 0);
    SetupMenuSprite(m_Caption[2], kBootAtlas, 512, 512, 64, 177, 512, 111, 0, 189, 1, 0);
    return 1;
}

int CObjScn0101::UpdateProc() {
    // A hold: counts steps and moves on after n of them.
    auto hold = [this](int n, int next) {
        // The counter is reset when the hold ends, so the next hold counts from zero; hold(150,
        // 11) lasts 150 UpdateProc calls.
        if (++m_iCount >= n) {
            m_iCount = 0;
            m_iState = next;
        }
    };
    switch (m_iState) {
        case 0:
            // Runs once, in state 0, before the loader or any fade starts.
            if (g_pSoundMan != nullptr) g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb");
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            // One loader at a time: one an earlier run of the game left is finished with first.
            delete g_pLoadThread;
            // If this allocation fails, g_pLoadThread stays null, and the logo scene's state 13
            // then has nothing to wait for.
            g_pLoadThread = new (std::nothrow) CLoadThread(24, kBootList);
            m_iState = 2;
            break;
        case 2:
            // FadeIn is called every frame until it reports done, and only then does the state
            // move on; the fades in states 11, 13, 21, 24 and 90 work the same way.
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            hold(150, 11);
            break;
        case 11:
            if (FadeOut()) m_iState = 12;
            break;
        case 12:
            m_Caption[0].SetVisible(0);
            m_Caption[1].SetVisible(1);
            m_iState = 13;
            break;
        case 13:
            if (FadeIn()) m_iState = 20;
            break;
        case 20:
            hold(150, 21);
            break;
        case 21:
            if (FadeOut()) m_iState = 22;
            break;
        case 22:
            m_Caption[1].SetVisible(0);
            m_Caption[2].SetVisible(1);
            m_Background.SetColor(255, 255, 255, 255);
            m_Background.SetUVRect(80, 280, 80, 280);
            m_iState = 23;
            break;
        case 23:
            hold(120, 24);
            break;
        case 24:
            if (FadeIn()) m_iState = 30;
            break;
        case 30:
            hold(420, 31);
            break;
        case 31:
            // States 31 and 32 pass straight through to the closing fade over two frames, with the
            // counter cleared.
            m_iCount = 0;
            m_iState = 32;
            break;
        case 32:
            m_iState = 90;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            hold(150, 99);
            break;
        case 99:
            ChangeScene(SCENE_LOGO, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

// Captions are drawn over the background, and the base class draws last.
int CObjScn0101::Render() {
    m_Background.Render();
    for (CSpriteItem& c : m_Caption) c.Render();
    return CObjScene::Render();
}

// ---- logo screen ----

CObjScn0102::CObjScn0102(void*) {}

CObjScn0102::~CObjScn0102() { UnloadMenuTexture(kLogo); }

int CObjScn0102::Create() {
    CObjScene::Create();
    g_CurrentSceneId = SCENE_LOGO;
    // Every boot sets the preset, vibration and all three volumes back to their starting values.
    // The volumes are also pushed to the sound manager when it exists.
    g_GameStat.iControllerPreset = 0;
    // Preset 0 here means no pilot's bindings: the program's own come back.
    RestoreStartupBindings(g_GameEnv.KeyBind);
    g_GameStat.bVibration = 1;
    // Index 0 is the music volume, 1 the sound-effect volume and 2 the voice volume, as the three
    // setter calls below show.
    for (float& v : g_GameStat.fVolume) v = 1.0f;
    if (g_pSoundMan != nullptr) {
        g_pSoundMan->SetMusicVolume(g_GameStat.fVolume[0]);
        g_pSoundMan->SetSeVolume(g_GameStat.fVolume[1]);
        g_pSoundMan->SetVoiceVolume(g_GameStat.fVolume[2]);
    }
    LoadMenuTexture(kLogo);
    SetupMenuSprite(m_Logo, kLogo, 512, 512, 138, 188, 354, 84, 0, 0, 1, 1);
    return 1;
}

int CObjScn0102::UpdateProc() {
    switch (m_iState) {
        case 0:
            m_iCount = 0;
            m_iState = 1;
            break;
        case 1:
            m_iState = 10;
            break;
        case 10:
            m_iCount = 0;
            m_iState = 13;
            break;
        case 13:
            // Checked once per frame until the loader reports done. It is then deleted and the
            // global is cleared, so no later scene sees a finished loader.
            if (g_pLoadThread == nullptr) {
                m_iState = 90;
            } else if (g_pLoadThread->IsDone()) {
                delete g_pLoadThread;
                g_pLoadThread = nullptr;
                m_iState = 90;
            }
            break;
        case 90:
            m_iCount = 0;
            m_iState = 91;
            break;
        case 91:
            m_iState = 92;
            break;
        case 92:
            // m_iCount is zeroed on every frame of the fade, so the 220-step hold of state 93
            // starts from zero.
            m_iCount = 0;
            if (FadeIn()) m_iState = 93;
            break;
        case 93:
            if (++m_iCount >= 220) {
                m_iCount = 0;
                m_iState = 94;
            }
            break;
        case 94:
            if (FadeOut()) m_iState = 98;
            break;
        case 98:
            // The logo is hidden before the scene change.
            m_Logo.SetVisible(0);
            m_iState = 99;
            break;
        case 99:
            ChangeScene(SCENE_TITLE, nullptr);
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0102::Render() {
    m_Logo.Render();
    return CObjScene::Render();
}
