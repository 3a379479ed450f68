// What one step of a lesson flight showed, read after the step: the voice it started, the freeze
// and hold the lesson put on the aircraft and recorded into the step's replay frame, the
// checkpoint and the scene state.
#pragma once
#include <string>

#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "flight/instruments.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/null_audio.h"

struct StepLog {
    int frame = 0;      // the step's number, where the logger counts them
    std::string voice;  // the file started in this step, or ""
    int lock = 0;       // the pilot's commands locked out
    int hold = 0;       // the flight model's input hold
    int frozen = 0;     // the scene's panel-shown flag
    int freezeEvent = 0, holdEvent = 0, countEvent = 0;  // the lesson events of this step's replay frame
    std::string recordedVoice;
    int checkPoint = 0;
    int sceneState = 0;
    bool operator==(const StepLog&) const = default;
};

// The instructor's voice player, as the null sound backend has it.
inline plat::audio::NullStream* VoicePlayer() {
    return g_pSoundMan ? dynamic_cast<plat::audio::NullStream*>(g_pSoundMan->m_pVoicePlayer) : nullptr;
}

// The voice player's count of plays: taken before a step, it tells ReadStep whether the step
// started a voice.
inline int VoicePlays() {
    const plat::audio::NullStream* v = VoicePlayer();
    return v ? v->m_iPlayCount : 0;
}

// The step just run; playsBefore is VoicePlays() from before it.
inline StepLog ReadStep(int playsBefore) {
    StepLog s;
    const plat::audio::NullStream* v = VoicePlayer();
    if (v && v->m_iPlayCount != playsBefore) s.voice = v->m_file;
    // The aircraft goes a step before the scene does: with no scene there is none to read.
    if (g_pMyPlane != nullptr && g_pSceneFlight != nullptr) {
        const CControlState& cs = g_pMyPlane->m_ControlState;
        s.lock = g_pMyPlane->m_bControlLock;
        s.hold = g_pMyPlane->m_Instruments
                     ? (g_pMyPlane->m_Instruments->m_LimitMon.m_iFlags & CLimitMonitor::FLAG_HOLD) != 0
                     : 0;
        s.freezeEvent = cs.IsGuideEvent();
        s.holdEvent = cs.IsHoldEvent();
        s.countEvent = cs.IsCountEvent();
        char name[13] = {};
        if (cs.GetVoiceName(name)) s.recordedVoice = name;
    }
    s.frozen = g_pSceneFlight ? g_pSceneFlight->m_bFrozen : -1;
    s.checkPoint = g_iCheckPoint;
    s.sceneState = g_pSceneFlight ? g_pSceneFlight->m_iState : -1;
    return s;
}
