// Everything a lesson reads from or does to the aircraft, the flight scene and the voice
// channel goes through this host, so that a test can put a table of aircraft states in place
// of a flying aircraft and step a script or a check frame by frame. The game's host reaches
// the player's aircraft, the flight scene and the sound manager.
#pragma once

class CLessonHost {
public:
    virtual ~CLessonHost() = default;

    // ---- the player's aircraft ----
    // World metres; y is the height.
    virtual void GetPosition(float* x, float* y, float* z) = 0;
    // Indicated airspeed (knots) and vertical speed (ft/min, 0 on the ground).
    virtual double GetIndicatedAirspeed() = 0;
    virtual double GetVerticalSpeedFpm() = 0;
    // Whether a flight model exists, its air state (0 ground since the start, 1 airborne,
    // 2 back on the ground) and its angles in radians.
    virtual int HasFlightModel() = 0;
    virtual int GetAirState() = 0;
    virtual double GetHeadingRad() = 0;
    virtual double GetPitchRad() = 0;
    virtual double GetBankRad() = 0;
    // The control state.
    virtual float GetThrottle() = 0;
    virtual float GetGearExtension() = 0;
    virtual float GetFlaps() = 0;
    virtual int GetFlapLever() = 0;
    virtual float GetSpoiler() = 0;
    virtual int AreEnginesRunning() = 0;
    virtual float GetBrakeInput() = 0;
    virtual void SetEngineCut(int engine, int on) = 0;
    // The pilot's commands locked out (freeze) and the input hold on the present controls.
    virtual void SetControlLock(int lock, int value) = 0;
    virtual void SetInputHold(double throttle) = 0;
    virtual void ClearInputHold() = 0;
    // The lesson events of the replay frame recorded in this step.
    virtual void RecordVoiceName(const char* name) = 0;
    virtual void RecordFreezeEvent(int on) = 0;
    virtual void RecordHoldEvent(int on) = 0;
    virtual void RecordCheckPointEvent(int on) = 0;

    // ---- the flight scene ----
    // The panel-shown flag: the scene slides its panel in while it is 1.
    virtual void SetPanelShown(int shown) = 0;
    // Checkpoints passed in this flight, the restart request and the music request.
    virtual int GetCheckPoint() = 0;
    virtual void SetCheckPoint(int count) = 0;
    virtual void RequestRestart() = 0;
    virtual int GetBgmRequest() = 0;
    virtual void SetBgmRequest(int on) = 0;

    // ---- the voice channel ----
    // Starts the voice file (a game path), replacing the voice that played.
    virtual void PlayVoice(const char* path) = 0;
    // 1 while the voice started last still plays.
    virtual int IsVoicePlaying() = 0;
};

// The host lessons use; the game's own one unless a test put another in place.
CLessonHost& LessonHost();
// Puts a host in place (null: the game's own again). The caller keeps ownership.
void SetLessonHost(CLessonHost* host);
