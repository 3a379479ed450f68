// The flight scene's steps: music, camera list and fade-in, the flight with pause, limits and
// end requests, the lesson or its replayer, booking the flight time, the fade-out, and the
// hand-over to the next scene.
#include "engine/graph/graph_man.h"
#include "engine/input/input_man.h"
#include "engine/obj/factory.h"
#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "flightscene/flight_panel.h"
#include "flightscene/lesson_link.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"
#include "state/game_stat.h"

namespace {

CObjFade* FindFader() {
    if (g_pObjMan == nullptr) return nullptr;
    return dynamic_cast<CObjFade*>(g_pObjMan->FindObject(OBJID_FADE));
}

void StopVoice() {
    if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
}

void StopVibration() {
    if (g_pInputMan != nullptr) g_pInputMan->StopVibration();
}

void SetClearBlack() {
    if (g_pGraphMan != nullptr) g_pGraphMan->m_dwClearColor = 0xFF000000u;
}

}  // namespace

void CObjSceneFlight::PauseStreams() {
    if (g_pSoundMan == nullptr) return;
    if (g_pSoundMan->m_pMusicPlayer != nullptr) g_pSoundMan->m_pMusicPlayer->Pause();
    if (g_pSoundMan->m_pVoicePlayer != nullptr) g_pSoundMan->m_pVoicePlayer->Pause();
}

void CObjSceneFlight::ResumeStreams() {
    if (g_pSoundMan == nullptr) return;
    if (g_pSoundMan->m_pMusicPlayer != nullptr) g_pSoundMan->m_pMusicPlayer->Resume();
    if (g_pSoundMan->m_pVoicePlayer != nullptr) g_pSoundMan->m_pVoicePlayer->Resume();
}

void CObjSceneFlight::Resume() {
    m_bPaused = 0;
    StartFlightClock();
    ResumeStreams();
}

int CObjSceneFlight::UpdateProc() {
    if (g_bBgmRequest) {
        if (g_pSoundMan != nullptr && g_pSoundMan->IsMusicPlaying() == 0) g_pSoundMan->PlayMusic(g_FlightEnd.szBgmName);
        g_bBgmRequest = 0;
    }
    CFlightStat& fs = *m_pFlightStat;

    switch (m_iState) {
    case 0:
        // The music starts once, on the first of these steps.
        if (m_iWait == 0 && g_pSoundMan != nullptr) {
            g_pSoundMan->StopMusic();
            g_pSoundMan->PlayMusic(g_FlightEnd.szBgmName);
        }
        if (fs.IsFreeFlight() && g_pMyPlane != nullptr) g_pMyPlane->SetControlLock(0, 0);
        g_GameEnv.bScenarioAbort = 0;
        if (++m_iWait > 30) {
            m_iWait = 0;
            m_iState = 1;
        }
        break;
    case 1:
        BuildCameraList();
        g_FlightEnd.bEndRequest = 0;
        g_bFlightLeave = 1;
        m_bInputOn = 1;
        m_iWait = 0;
        m_iState = 2;
        break;
    case 2:
        if (CObjFade* fade = FindFader()) {
            fade->StartFadeIn(g_GameEnv.iFadeSpeed);
            m_iState = 3;
        } else {
            m_iState = 10;
        }
        break;
    case 3:
        if (CObjFade* fade = FindFader()) {
            if (fade->m_iFadeState == CObjFade::kClear) m_iState = 4;
        } else {
            m_iState = 4;
        }
        break;
    case 4: m_iState = 10; break;
    case 10: StepFlight(); break;
    case 11:
        if (g_pSoundMan == nullptr || g_pSoundMan->IsVoicePlaying() == 0) m_iState = 12;
        break;
    case 12:
        StopFlightClock();
        BookFlight();
        m_bInputOn = 0;
        m_iState = 90;
        break;
    case 90:
        if (g_pSoundMan != nullptr) g_pSoundMan->StopMusic();
        StopVibration();
        if (CObjFade* fade = FindFader()) {
            fade->StartFadeOut(g_GameEnv.iFadeSpeed);
            m_iState = 91;
        } else {
            m_iState = 99;
        }
        break;
    case 91:
        if (CObjFade* fade = FindFader()) {
            if (fade->m_iFadeState == CObjFade::kDark) m_iState = 92;
        } else {
            m_iState = 92;
        }
        break;
    case 92:
        StopVoice();
        SetClearBlack();
        if (g_bFlightLeave == 0 && m_iPlayMode == 4) {
            g_bFlightLeave = 0;
            g_FlightEnd.bEndRequest = 0;
            // A pause taken in the step the recording ran out would otherwise hold the replay
            // from its start: the aircraft neither plays its frames nor flies, its checks end
            // the flight at once, and the pause keys, read in flight only, never get a turn.
            if (m_bPaused) {
                m_bPaused = 0;
                ResumeStreams();
            }
            g_GameEnv.bPause = 0;
            g_bShipResetReq = 1;
            g_bShipRewindReq = 1;
            if (fs.IsLesson()) CreateScenario();
            else g_bBgmRequest = 1;
            m_iState = 0;
        } else {
            m_iState = 93;
        }
        break;
    case 93:
        // A replay keeps the score of its recording.
        if (m_iPlayMode != 4) g_GameEnv.iScore = m_pScenario != nullptr ? m_pScenario->Tally() : 0;
        // The aircraft goes with its object at the end of this step: nothing may reach it after.
        m_pMyShip = nullptr;
        if (g_pObjMan != nullptr)
            for (int i = m_iChildCount - 1; i >= 0; --i) g_pObjMan->DeleteObjectReq(m_ChildSeq[i]);
        m_iChildCount = 0;
        m_iState = 99;
        break;
    case 99: {
        StopVoice();
        ResumeStreams();
        m_iNextScene = NextSceneId();
        if (g_pObjMan != nullptr) {
            CObj* next = CreateObject(m_iNextScene, nullptr);
            if (next != nullptr && g_pObjMan->AddObjectReq(next, 1, nullptr, 1) < 0) delete next;
            g_pObjMan->DeleteObjectReq(m_iObjSeq);
        }
        SetClearBlack();
        m_iState = 0;
        break;
    }
    default: break;
    }
    return 1;
}

void CObjSceneFlight::StepFlight() {
    CFlightStat& fs = *m_pFlightStat;
    const bool demo = m_iPlayMode == 6;

    // 1. The scene's own messages.
    if (m_pCommandList != nullptr) {
        const int count = m_pCommandList->GetCount();
        for (int i = 1; i <= count; ++i) {
            int code = 0, value = 0;
            m_pCommandList->Get(i, &code, &value);
            if (code == 1) {
                if (demo) {
                    m_bPaused = 0;
                    g_bFlightLeave = 1;
                    m_iState = 11;
                } else if (!m_bPaused) {
                    m_bPaused = 1;
                    PauseStreams();
                    if (g_pSoundMan != nullptr) g_pSoundMan->PlaySound(0, 7);
                } else {
                    Resume();
                }
            } else if ((code == 2 || code == 4) && !demo && m_bPaused) {
                StopVoice();
                if (g_pSoundMan != nullptr) g_pSoundMan->PlaySound(0, 8);
                m_bPaused = 0;
                g_bFlightLeave = 1;
                g_GameEnv.bFlightQuit = 1;
                m_iState = 11;
                return;
            } else if (code == 3) {
                if (demo) {
                    m_bDemoEnd = 1;
                } else if (m_bPaused) {
                    Resume();
                    if (g_pSoundMan != nullptr) g_pSoundMan->PlaySound(0, 7);
                }
            }
        }
    }

    // 2. The bands close while a lesson holds the aircraft.
    if (m_pFlightPanel != nullptr) m_pFlightPanel->Slide(m_bFrozen);

    // 3. A key pressed during the demo ends it.
    if (m_bDemoEnd) {
        m_bPaused = 0;
        g_bFlightLeave = 1;
        m_iState = 11;
        m_bDemoEnd = 0;
        return;
    }

    // 4. Time limits, counted paused or not.
    if (demo) {
        if (++m_iLimitCount > 3000) {
            m_iLimitCount = 0;
            m_bPaused = 0;
            g_bFlightLeave = 1;
            m_iState = 11;
            return;
        }
    } else if (m_iPlayMode == 2) {
        ++m_iLimitCount;
        if (static_cast<unsigned>(m_iLimitCount) > static_cast<unsigned>(g_GameStat.iFreeFlightMin) * 1800u) {
            m_iLimitCount = 0;
            m_bPaused = 0;
            g_bFlightLeave = 1;
            m_iState = 11;
            return;
        }
    }

    // 5. Pause state.
    if (!m_bPaused) {
        g_GameEnv.bPause = 0;
    } else {
        g_GameEnv.bPause = 1;
        PauseStreams();
        StopVibration();
        StopFlightClock();
    }

    // 6. End requests.
    if (g_FlightEnd.bEndRequest == 1) {
        m_iState = 11;
        g_bFlightLeave = m_iPlayMode == 4 ? 0 : 1;
        return;
    }

    // 7, 8. The demo watches from the television view; that view looks from the tower cameras.
    if (m_pMyShip != nullptr) {
        if (demo && m_pMyShip->m_iCameraMode != 12 && m_pMyShip->m_iCameraMode != 13) m_pMyShip->m_iCameraMode = 12;
        if (m_pMyShip->m_iCameraMode == 12 || m_pMyShip->m_iCameraMode == 13) ChooseTowerCamera();
    }

    // 9. The lesson, or the lesson events of a replay, and a restart of the lesson part.
    if (g_GameEnv.bPause == 0) {
        if (m_iPlayMode != 4) {
            if (m_pScenario != nullptr) {
                if (m_pScenario->Update() != 0) {
                    g_bFlightLeave = 0;
                    m_iState = 11;
                    return;
                }
                // The tally only recomputes from the lesson's entries, so the score is current.
                m_pScenario->Tally();
            }
        } else if (m_pScenarioReplay != nullptr) {
            m_pScenarioReplay->Update();
        }
        if (g_bRestartReq) {
            g_bRestartReq = 0;
            g_FlightEnd.bEndRequest = 0;
            if (fs.IsLesson()) {
                SetFlightInit();
                g_bShipRewindReq = 0;
                g_bShipResetReq = 1;
                m_iState = 1;
            }
        }
    }
}

void CObjSceneFlight::BookFlight() {
    CFlightStat& fs = *m_pFlightStat;
    // The flight time counts from zero; days are dropped.
    const int64_t seconds = m_ftFlight / 10000000;
    const int hour = static_cast<int>((seconds / 3600) % 24);
    const int minute = static_cast<int>((seconds / 60) % 60);
    const int second = static_cast<int>(seconds % 60);
    if (!fs.IsPlayback()) {
        g_GameEnv.iFlightMinutes = hour * 60 + minute;
        g_GameEnv.iFlightSeconds = g_GameEnv.iFlightMinutes * 60 + second;
    }
    if (!fs.IsReplay() && (fs.IsLesson() || fs.IsFreeFlight())) {
        const int group = FlightTimeGroup(fs.iPlaneType);
        if (fs.iTimeOfDay == 3) g_GameStat.iNightMinutes[group] += g_GameEnv.iFlightMinutes;
        else g_GameStat.iDayMinutes[group] += g_GameEnv.iFlightMinutes;
        g_GameStat.iTotalMinutes[group] += g_GameEnv.iFlightMinutes;
    }
}

int CObjSceneFlight::NextSceneId() const {
    if (m_iReturnScene != 0) return m_iReturnScene;
    const CFlightStat& fs = *m_pFlightStat;
    if (fs.IsFreeFlight() && !fs.IsReplay()) return 44;
    return g_GameEnv.bFlightQuit ? 44 : 42;
}
