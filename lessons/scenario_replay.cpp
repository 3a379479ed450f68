/*
 * Applies each frame the events recorded in the player aircraft's control state. A count event
 * advances the checkpoint and requests a restart, a hold event freezes the limit monitor at the
 * current throttle, and a guide event locks the controls and freezes the flight scene. A recorded
 * voice name is played only after its characters are checked.
 */
#include "lessons/scenario_replay.h"

#include <cstdio>

#include "engine/util/debug.h"

#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "flight/plane_flight_model.h"
#include "flightscene/scene_flight.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"

CScenarioReplay::CScenarioReplay() {
    for (int& s : g_TallyScore) s = 0;
    g_GameEnv.bScenarioAbort = 0;
}

// Hold and guide are reapplied on every frame, so once an event ends the hold flag is cleared and
// the controls unlock on the next update.
int CScenarioReplay::Update() {
    CObjPlane* plane = g_pMyPlane;
    if (plane == nullptr) return 1;
    CControlState& cs = plane->m_ControlState;
    if (cs.IsCountEvent()) {
        ++g_iCheckPoint;
        g_bRestartReq = 1;
    }
    if (plane->m_Instruments.has_value()) {
        CLimitMonitor& limit = plane->m_Instruments->m_LimitMon;
        if (cs.IsHoldEvent()) limit.Freeze(cs.GetThrottle());
        else limit.m_iFlags &= ~CLimitMonitor::FLAG_HOLD;
    }
    const int f = cs.IsGuideEvent() ? 1 : 0;
    plane->SetControlLock(f, f);
    if (g_pSceneFlight != nullptr) g_pSceneFlight->m_bFrozen = f;
    // Thirteen bytes hold the longest accepted name of 12 characters plus its terminator.
    char name[13] = {};
    if (cs.GetVoiceName(name)) PlayVoice2(name);
    return 1;
}

bool IsRecordedVoiceName(const char* name) {
    if (name == nullptr) return false;
    size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        const char c = name[n];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok || n >= 12) return false;
    }
    return n >= 1;
}

int CScenarioReplay::PlayVoice2(const char* name) {
    // The name comes from a replay file: only a plain voice name may become a path.
    if (!IsRecordedVoiceName(name)) {
        DebugPrintf("CScenarioReplay: voice name refused\n");
        return 0;
    }
    char path[64];
    std::snprintf(path, sizeof(path), ".\\Media\\DATA\\%s.wav", name);
    if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(path);
    return 0;
}
