/*
 * Provides the game's implementation of the lesson host and the switch that lets another host
 * stand in its place. CGameLessonHost reads and drives the player's aircraft through g_pMyPlane,
 * its flight model, instruments and control state, and it also reaches the flight scene's globals
 * and the sound manager. When the object a call needs is missing, a reading returns 0 and an
 * action is dropped. LessonHost returns the host installed by SetLessonHost if there is one,
 * otherwise the static game host, so every lesson call goes to whichever host is in place at that
 * moment.
 */
#include "lessons/lesson_host.h"

#include "aircraft/control_state.h"
#include "aircraft/plane.h"
#include "engine/sound/sound_man.h"
#include "flight/flight_model.h"
#include "flight/instruments.h"
#include "flight/plane_flight_model.h"
#include "flightscene/scene_flight.h"

namespace {

// The game's host: the player's aircraft (g_pMyPlane), the flight scene and the sound manager.
// Without an aircraft every reading is 0 and every action is dropped.
class CGameLessonHost final : public CLessonHost {
public:
    void GetPosition(float* x, float* y, float* z) override {
        if (g_pMyPlane) {
            g_pMyPlane->GetPosition(x, y, z);
            return;
        }
        *x = *y = *z = 0.0f;
    }
    double GetIndicatedAirspeed() override {
        return g_pMyPlane ? static_cast<double>(g_pMyPlane->IndicatedAirspeed()) : 0.0;
    }
    double GetVerticalSpeedFpm() override {
        // Needs both an aircraft and its instruments; without either it reads 0.
        if (g_pMyPlane == nullptr || !g_pMyPlane->m_Instruments) return 0.0;
        return g_pMyPlane->m_Instruments->m_AltMon.GetVerticalSpeedFpm();
    }
    int HasFlightModel() override { return Model() != nullptr ? 1 : 0; }
    int GetAirState() override { return Model() ? Model()->m_iAirState : 0; }
    // The flight model's attitude array holds heading, pitch and bank at indices 0, 1 and 2.
    double GetHeadingRad() override { return Model() ? Model()->m_dAtt[0] : 0.0; }
    double GetPitchRad() override { return Model() ? Model()->m_dAtt[1] : 0.0; }
    double GetBankRad() override { return Model() ? Model()->m_dAtt[2] : 0.0; }
    float GetThrottle() override { return Controls() ? Controls()->GetThrottle() : 0.0f; }
    float GetGearExtension() override { return Controls() ? Controls()->GetGearExtension() : 0.0f; }
    float GetFlaps() override { return Controls() ? Controls()->GetFlaps() : 0.0f; }
    int GetFlapLever() override { return Controls() ? Controls()->GetFlapLever() : 0; }
    float GetSpoiler() override { return Controls() ? Controls()->GetSpoiler() : 0.0f; }
    int AreEnginesRunning() override { return Controls() ? Controls()->AreEnginesRunning() : 0; }
    // Read from the global brake input rather than the aircraft, so it does not depend on
    // g_pMyPlane.
    float GetBrakeInput() override { return ::GetBrakeInput(); }
    void SetEngineCut(int engine, int on) override {
        if (Controls()) Controls()->SetEngineCut(engine, on);
    }
    void SetControlLock(int lock, int value) override {
        if (g_pMyPlane) g_pMyPlane->SetControlLock(lock, value);
    }
    void SetInputHold(double throttle) override {
        // Freezes the limit monitor at the given throttle, which sets the hold.
        if (g_pMyPlane && g_pMyPlane->m_Instruments) g_pMyPlane->m_Instruments->m_LimitMon.Freeze(throttle);
    }
    void ClearInputHold() override {
        // Clears only the hold bit and leaves the monitor's other flags as they are.
        if (g_pMyPlane && g_pMyPlane->m_Instruments)
            g_pMyPlane->m_Instruments->m_LimitMon.m_iFlags &= ~CLimitMonitor::FLAG_HOLD;
    }
    void RecordVoiceName(const char* name) override {
        if (Controls()) Controls()->SetVoiceName(name);
    }
    void RecordFreezeEvent(int on) override {
        if (Controls()) Controls()->SetFreezeEvent(on);
    }
    void RecordHoldEvent(int on) override {
        if (Controls()) Controls()->SetHoldEvent(on);
    }
    void RecordCheckPointEvent(int on) override {
        // A checkpoint event is recorded as the control state's count event.
        if (Controls()) Controls()->SetCountEvent(on);
    }

    void SetPanelShown(int shown) override;
    int GetCheckPoint() override;
    void SetCheckPoint(int count) override;
    void RequestRestart() override;
    int GetBgmRequest() override;
    void SetBgmRequest(int on) override;

    void PlayVoice(const char* path) override {
        if (g_pSoundMan) g_pSoundMan->PlayVoice(path, 0);
    }
    int IsVoicePlaying() override { return g_pSoundMan ? g_pSoundMan->IsVoicePlaying() : 0; }

private:
    // Both helpers return null without an aircraft. Controls points at the control state inside
    // the aircraft, so it is valid only as long as that aircraft exists.
    static CFlightModel* Model() { return g_pMyPlane ? g_pMyPlane->m_pFlightModel : nullptr; }
    static CControlState* Controls() { return g_pMyPlane ? &g_pMyPlane->m_ControlState : nullptr; }
};

// s_pHost is null until a test installs a host, and LessonHost falls back to s_GameHost while it
// is null.
CGameLessonHost s_GameHost;
CLessonHost* s_pHost = nullptr;

}  // namespace

CLessonHost& LessonHost() { return s_pHost ? *s_pHost : s_GameHost; }
void SetLessonHost(CLessonHost* host) { s_pHost = host; }

// ---- the flight scene ----
void CGameLessonHost::SetPanelShown(int shown) {
    // The panel flag is the scene's m_bFrozen. Without a flight scene the call does nothing.
    if (g_pSceneFlight) g_pSceneFlight->m_bFrozen = shown;
}
// Checkpoints, the restart request and the music request are plain globals, so they work with or
// without an aircraft.
int CGameLessonHost::GetCheckPoint() { return g_iCheckPoint; }
void CGameLessonHost::SetCheckPoint(int count) { g_iCheckPoint = count; }
void CGameLessonHost::RequestRestart() { g_bRestartReq = 1; }
int CGameLessonHost::GetBgmRequest() { return g_bBgmRequest; }
void CGameLessonHost::SetBgmRequest(int on) { g_bBgmRequest = on; }
