/*
 * Runs the tutorial's three scenes. The introduction and the closing share one state machine in
 * CObjScnTutorialSpoken: start the background flight, fade in, pause, speak, wait for the voice to
 * end, pause again, fade out, request the end of the flight, then hand over through the subclass's
 * HandOver. The page viewer owns the global g_Tutorial from Create to its destructor. On every
 * update it feeds the player the menu commands and steps it, and it draws the player on every
 * frame.
 */
#include "menus/tutorial_scenes.h"

#include <new>

#include "engine/sound/sound_man.h"
#include "flightscene/scene_flight.h"
#include "menus/background_flight.h"
#include "menus/tutorial.h"

// ---- introduction and closing ----

CObjScnTutorialSpoken::CObjScnTutorialSpoken(int sceneId, int pauseSteps, const char* voice)
    : m_iSceneId(sceneId), m_iPauseSteps(pauseSteps), m_pszVoice(voice) {}

int CObjScnTutorialSpoken::Create() {
    CObjScene::Create();
    // Sets the global current scene id to this scene's own id (introduction or closing).
    g_CurrentSceneId = m_iSceneId;
    return 1;
}

int CObjScnTutorialSpoken::UpdateProc() {
    switch (m_iState) {
        case 0:
            StartBackgroundFlight(2);
            m_iFrame = 0;
            m_iPause = 0;
            m_iState = 1;
            break;
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            // Pause of m_iPauseSteps updates before the voice: 31 for the introduction and 61 for
            // the closing.
            if (++m_iPause >= m_iPauseSteps) {
                m_iPause = 0;
                m_iState = 11;
            }
            break;
        case 11:
            if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(m_pszVoice);
            m_iState = 12;
            break;
        case 12:
            // Without a sound manager, the scene does not wait for a voice it never started.
            if (g_pSoundMan == nullptr || g_pSoundMan->IsVoicePlaying() == 0) m_iState = 13;
            break;
        case 13:
            // A second pause of the same length follows the voice; m_iPause was reset to 0 when
            // state 10 ended.
            if (++m_iPause >= m_iPauseSteps) {
                m_iPause = 0;
                m_iState = 90;
            }
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            // Asks the background flight to end before handing over.
            g_FlightEnd.bEndRequest = 1;
            m_iState = 99;
            break;
        case 99:
            // HandOver is called on every update that finds the scene in state 99.
            HandOver();
            break;
        default:
            break;
    }
    return 1;
}

CObjScn0305::CObjScn0305(void*) : CObjScnTutorialSpoken(SCENE_TUTORIAL_INTRO, 31, "Media\\DATA\\TUT_INT.wav") {}

void CObjScn0305::HandOver() { ChangeScene(SCENE_TUTORIAL, nullptr); }

CObjScn0307::CObjScn0307(void*) : CObjScnTutorialSpoken(SCENE_TUTORIAL_END, 61, "Media\\DATA\\TUT_END.wav") {}

void CObjScn0307::HandOver() { ChangeScene(SCENE_LOADING_MENU, nullptr); }

// ---- page viewer ----

CObjScn0306::CObjScn0306(void*) { g_Tutorial = nullptr; }

CObjScn0306::~CObjScn0306() {
    delete g_Tutorial;
    g_Tutorial = nullptr;
    // Resetting the return id makes the next viewer default to the closing scene.
    g_TutorialReturnId = 0;
}

int CObjScn0306::Create() {
    CObjScene::Create();
    g_CurrentSceneId = SCENE_TUTORIAL;
    g_Tutorial = new (std::nothrow) CTutorial;
    // The player's constructor shows no page, so page 1 is built here; its narration was already
    // queued by that constructor.
    if (g_Tutorial != nullptr) g_Tutorial->ShowPage(0);
    return 1;
}

int CObjScn0306::UpdateProc() {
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
        case 11: {
            if (g_Tutorial == nullptr) break;
            const int count = m_pCommandList != nullptr ? m_pCommandList->GetCount() : 0;
            // Command indices run from 1 to count, and an entry that Get cannot read is skipped.
            for (int i = 1; i <= count; ++i) {
                int code = 0, value = 0;
                if (!m_pCommandList->Get(i, &code, &value)) continue;
                switch (code) {
                    case MENU_DECIDE:
                    case MENU_DECIDE_PAD:
                        // Decide while browsing opens the confirmation; deciding again while
                        // asking leaves with the decide cue and fades out.
                        if (g_Tutorial->GetEndState() == 0) {
                            g_Tutorial->Decide();
                        } else if (g_Tutorial->GetEndState() == 1) {
                            PlayMenuSound(CUE_DECIDE);
                            g_Tutorial->Exit();
                            m_iState = 90;
                        }
                        break;
                    case MENU_CANCEL:
                    case MENU_CANCEL_PAD:
                        // Cancel only backs out of the confirmation and does nothing while
                        // browsing.
                        if (g_Tutorial->GetEndState() == 1) g_Tutorial->Cancel();
                        break;
                    case MENU_LEFT:
                    case MENU_LEFT_PAD:
                        g_Tutorial->PrevPage();
                        break;
                    case MENU_RIGHT:
                    case MENU_RIGHT_PAD:
                        g_Tutorial->NextPage();
                        break;
                    default:
                        break;
                }
            }
            break;
        }
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            ChangeScene(g_TutorialReturnId != 0 ? g_TutorialReturnId : SCENE_TUTORIAL_END, nullptr);
            break;
        default:
            break;
    }
    // Runs in every state, so the diagrams and countdowns keep going during the fades.
    if (g_Tutorial != nullptr) g_Tutorial->UpdateProc();
    return 1;
}

int CObjScn0306::Render() {
    if (g_Tutorial != nullptr) g_Tutorial->Render();
    // The page is drawn first, and the base scene's drawing goes on top of it.
    return CObjScene::Render();
}
