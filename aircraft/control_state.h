// The pilot's controls of one aircraft in the quantised form in which they are recorded, and
// the per-frame replay stream carried in the replay store.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/plane_state.h"

class CFlightModel;

// The controls of one 1/30-s frame, as recorded (18 bytes). Fields marked x127 hold
// trunc(value x 127); the gear extension holds trunc(value x 32767).
struct ControlFrameRec {
    static constexpr size_t kSize = 18;

    int8_t cYaw = 0;            // rudder / nose-wheel steering x127
    int8_t cRoll = 0;           // aileron x127
    int8_t cPitch = 0;          // elevator x127
    int8_t cThrottle = 0;       // throttle x127 (0..127)
    int8_t cFlaps = 0;          // flap deflection x127
    int8_t cBrake = 0;          // wheel brake x127
    uint8_t bEnginesOn = 0;     // 1 engines running
    uint8_t bEngineCut = 0;     // bit n-1 set: engine n cut
    int16_t sGearExt = 0;       // gear extension x32767
    int8_t cGearLever = 0;      // 0 down, 1 moving down, 2 up, 3 moving up
    int8_t cSpoiler = 0;        // spoiler x127
    int8_t cSpoilerState = 0;   // 0 stowed, 1 deploying, 2 deployed, 3 stowing
    int8_t cFlapLever = 0;      // 0, 2, 4, 6 at the detents; odd while travelling
    int8_t cReverse = 0;        // reverse-thrust amount x127
    int8_t cReverserState = 0;  // 0 stowed, 1 deploying, 2 deployed, 3 stowing
    int8_t cFlapAux = 0;        // flap auxiliary value x127

    void Serialize(uint8_t* out) const;
    void Deserialize(const uint8_t* in);
};

// The lesson events of one frame (16 bytes).
struct LessonEventRec {
    static constexpr size_t kSize = 16;

    char szVoice[12] = {};      // voice file name without extension; not terminated at 12
    uint8_t bGuideEvent = 0;    // aircraft frozen for the instructor
    uint8_t bHoldEvent = 0;     // throttle hold on
    uint8_t bCountEvent = 0;    // a lesson checkpoint was reached in this frame

    void Serialize(uint8_t* out) const;
    void Deserialize(const uint8_t* in);
};

class CControlState {
public:
    static constexpr int kKeyframeInterval = 301;  // a keyframe every 301 frames

    CControlState();
    ~CControlState();

    // Rewinds the replay store and restarts the frame counter (the next frame has a keyframe).
    int ResetReplay();
    // Records or plays back the frame on the first substep, then pushes the controls into the
    // flight model. 0 when a playback has run out of data (nothing pushed), else 1.
    int ApplyFrame(CFlightModel* pModel, int bFirstSubstep);
    // Yaw, roll, pitch and brake back to 0 after the substeps of a frame.
    void ClearAxes();

    void StepYaw(float target);
    void StepRoll(float target);
    void StepPitch(float target);

    int AreEnginesRunning() const { return m_Frame.bEnginesOn; }
    void ToggleEngines();
    float GetThrottle() const;
    void SetThrottle(float v);
    void ThrottleUp();
    void ThrottleDown();
    int GetEngineCutBits() const { return m_Frame.bEngineCut; }
    int IsEngineCut(int engine) const;
    void SetEngineCut(int engine, int on);

    void SetBrake(float v);
    void SetGearExtension(float v);
    float GetGearExtension() const;
    void SetGearLever(int v) { m_Frame.cGearLever = static_cast<int8_t>(v); }
    int GetGearLever() const { return m_Frame.cGearLever; }
    void SetFlaps(float v);
    float GetFlaps() const;
    void SetFlapLever(int v) { m_Frame.cFlapLever = static_cast<int8_t>(v); }
    int GetFlapLever() const { return m_Frame.cFlapLever; }
    void SetFlapAux(float v);
    float GetFlapAux() const;
    void SetSpoiler(float v);
    float GetSpoiler() const;
    void SetSpoilerState(int v) { m_Frame.cSpoilerState = static_cast<int8_t>(v); }
    int GetSpoilerState() const { return m_Frame.cSpoilerState; }
    void SetReverse(float v);
    float GetReverse() const;
    void SetReverserState(int v) { m_Frame.cReverserState = static_cast<int8_t>(v); }
    int GetReverserState() const { return m_Frame.cReverserState; }

    // The voice started in this frame: up to 12 characters before the first '.'. Only letters,
    // digits and '_' are taken; any other name records no voice.
    void SetVoiceName(const char* name);
    // 0 when there is no voice (or the recorded one holds other characters); else the 12
    // bytes and a terminator into out[13] and 1.
    int GetVoiceName(char* out) const;
    void SetFreezeEvent(int on) { m_Events.bGuideEvent = on != 0 ? 1 : 0; }
    int IsGuideEvent() const { return m_Events.bGuideEvent == 1 ? 1 : 0; }
    void SetHoldEvent(int on) { m_Events.bHoldEvent = on != 0 ? 1 : 0; }
    int IsFreezeEvent() const { return m_Events.bHoldEvent == 1 ? 1 : 0; }
    int IsHoldEvent() const { return IsFreezeEvent(); }
    int SetCountEvent(int on) {
        m_Events.bCountEvent = on != 0 ? 1 : 0;
        return on;
    }
    int IsCountEvent() const { return m_Events.bCountEvent == 1 ? 1 : 0; }

    int m_iReplayFrame = 0;       // 0..300; a keyframe goes with frame 0
    CPlaneState m_KeyState;       // the keyframe buffer
    float m_fYaw = 0.0f;
    float m_fRoll = 0.0f;
    float m_fPitch = 0.0f;
    float m_fThrottle = 0.0f;
    ControlFrameRec m_Frame;
    LessonEventRec m_Events;

private:
    // Records or plays back one frame; false at the end of a playback.
    bool _ReplayFrame(CFlightModel* pModel);
    // Puts the model on the keyframe's state, keeping its air state, touchdown grade and clock.
    void RestoreKeyState(CFlightModel* pModel) const;
};

// The brake value last pushed to a flight model (cBrake of the last ApplyFrame).
extern int8_t g_ControlMirror;
// The play mode the flight scene copied when it was created: 4 (replay) and 6 (demo) play
// the stream back, every other mode records it.
extern int g_iPlayModeCopy;

// g_ControlMirror / 127.
float GetBrakeInput();

// trunc(v x 127) and trunc(v x 32767), held within their integer types.
int8_t QuantiseControl(float v);
int16_t QuantiseGear(float v);
