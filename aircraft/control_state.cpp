/*
 * Keeps one aircraft's pilot controls as a quantised ControlFrameRec plus a LessonEventRec,
 * records them into g_ReplayData or plays them back from it, and pushes them into a CFlightModel.
 * The Set, Step and Throttle methods write m_Frame through QuantiseControl and QuantiseGear.
 * ApplyFrame is called on each substep, runs _ReplayFrame only on the first one, then feeds the
 * flight model from m_Frame. The stream holds a keyframe every 301 frames, then each frame's
 * 18-byte control record and, in lessons only, a 16-byte event record, so recorder and player must
 * take the same branches in the same order. g_iPlayModeCopy picks the direction, and ResetReplay
 * restarts the sequence at a keyframe.
 */
#include "aircraft/control_state.h"

#include <cmath>
#include <cstring>

#include "flight/flight_model.h"
#include "state/game_env.h"
#include "state/replay_data.h"

// Starts at 127 to match the braked first frame the constructor sets up, so GetBrakeInput reads
// 1.0 before the first ApplyFrame.
int8_t g_ControlMirror = 127;
int g_iPlayModeCopy = 0;

namespace {

// With this scale FromByte(127) is 1.0 and FromByte(-128) about -1.008; kGearScale maps 32767 to
// 1.0 the same way.
constexpr float kByteScale = 0.007874016f;      // 1/127
constexpr float kGearScale = 0.000030518509f;   // 1/32767

// No clamping here: the whole int8 range comes back as roughly -1.008 to 1.0.
float FromByte(int8_t c) { return static_cast<float>(c) * kByteScale; }

// ASCII letters, digits and '_' only; SetVoiceName and GetVoiceName share this test, so a name
// accepted when recording is also accepted on playback.
bool IsVoiceChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// One axis moves toward its target by at most 0.1 a frame.
float StepAxis(float x, float target) {
    // Never overshoots: from 0 toward 0.25 the calls give 0.1, 0.2, then exactly 0.25; an axis
    // already on its target is returned unchanged.
    if (x > target) {
        x -= 0.1f;
        if (x < target) x = target;
    } else if (x < target) {
        x += 0.1f;
        if (x > target) x = target;
    }
    return x;
}

}  // namespace

// The clamps come before the integer cast, so the cast only sees values the target type can hold.
// It truncates toward zero: 0.5 gives 63.5 and so 63, -0.5 gives -63, anything from 1.0 up gives
// 127, and NaN gives 0.
int8_t QuantiseControl(float v) {
    float q = v * 127.0f;
    if (std::isnan(q)) return 0;
    if (q >= 127.0f) return 127;
    if (q <= -128.0f) return -128;
    return static_cast<int8_t>(static_cast<int>(q));
}

// Same truncation at the larger scale: 0.5 gives 16383, which reads back as about 0.49998, so a
// value that round-trips through the record can come back slightly smaller.
int16_t QuantiseGear(float v) {
    float q = v * 32767.0f;
    if (std::isnan(q)) return 0;
    if (q >= 32767.0f) return 32767;
    if (q <= -32768.0f) return -32768;
    return static_cast<int16_t>(static_cast<int>(q));
}

// out must hold kSize (18) bytes; these offsets are the record format, and Deserialize reads the
// same ones.
void ControlFrameRec::Serialize(uint8_t* out) const {
    out[0] = static_cast<uint8_t>(cYaw);
    out[1] = static_cast<uint8_t>(cRoll);
    out[2] = static_cast<uint8_t>(cPitch);
    out[3] = static_cast<uint8_t>(cThrottle);
    out[4] = static_cast<uint8_t>(cFlaps);
    out[5] = static_cast<uint8_t>(cBrake);
    out[6] = bEnginesOn;
    out[7] = bEngineCut;
    // The int16 is written low byte first through its unsigned bit pattern, e.g. -1 becomes FF FF
    // and 256 becomes 00 01.
    uint16_t g = static_cast<uint16_t>(sGearExt);
    out[8] = static_cast<uint8_t>(g & 0xFF);
    out[9] = static_cast<uint8_t>(g >> 8);
    out[10] = static_cast<uint8_t>(cGearLever);
    out[11] = static_cast<uint8_t>(cSpoiler);
    out[12] = static_cast<uint8_t>(cSpoilerState);
    out[13] = static_cast<uint8_t>(cFlapLever);
    out[14] = static_cast<uint8_t>(cReverse);
    out[15] = static_cast<uint8_t>(cReverserState);
    out[16] = static_cast<uint8_t>(cFlapAux);
    // Byte 17 is padding, written as 0 and skipped on reading.
    out[17] = 0;
}

void ControlFrameRec::Deserialize(const uint8_t* in) {
    cYaw = static_cast<int8_t>(in[0]);
    cRoll = static_cast<int8_t>(in[1]);
    cPitch = static_cast<int8_t>(in[2]);
    cThrottle = static_cast<int8_t>(in[3]);
    cFlaps = static_cast<int8_t>(in[4]);
    cBrake = static_cast<int8_t>(in[5]);
    bEnginesOn = in[6];
    bEngineCut = in[7];
    // Rebuilds the little-endian pair; going through uint16 turns FF FF back into -1.
    sGearExt = static_cast<int16_t>(static_cast<uint16_t>(in[8] | (in[9] << 8)));
    cGearLever = static_cast<int8_t>(in[10]);
    cSpoiler = static_cast<int8_t>(in[11]);
    cSpoilerState = static_cast<int8_t>(in[12]);
    cFlapLever = static_cast<int8_t>(in[13]);
    cReverse = static_cast<int8_t>(in[14]);
    cReverserState = static_cast<int8_t>(in[15]);
    cFlapAux = static_cast<int8_t>(in[16]);
}

// The 12 voice bytes are copied as they are, with no terminator; byte 15 is padding.
void LessonEventRec::Serialize(uint8_t* out) const {
    std::memcpy(out, szVoice, 12);
    out[12] = bGuideEvent;
    out[13] = bHoldEvent;
    out[14] = bCountEvent;
    out[15] = 0;
}

void LessonEventRec::Deserialize(const uint8_t* in) {
    std::memcpy(szVoice, in, 12);
    bGuideEvent = in[12];
    bHoldEvent = in[13];
    bCountEvent = in[14];
}

// 127 maps to 1.0 through FromByte, and the mirror is set to the same value so both agree before
// any frame is pushed.
CControlState::CControlState() {
    m_Frame.cBrake = 127;  // the brake is on in the first frame
    g_ControlMirror = 127;
}

CControlState::~CControlState() = default;

// With the counter at 0, the next _ReplayFrame writes or reads a keyframe before the control
// record, which keeps the stream aligned from its start. Always returns 1.
int CControlState::ResetReplay() {
    g_ReplayData.Rewind();
    m_iReplayFrame = 0;
    return 1;
}

void CControlState::RestoreKeyState(CFlightModel* pModel) const {
    if (pModel == nullptr) return;
    // The keyframe restores where the aircraft was, not what it has lived through: without its
    // air state, touchdown grade and clock a replay would grade a landing afresh (and could see
    // a crash the flight never had) or lose the touchdown.
    const int airState = pModel->m_iAirState;
    const int touchdown = pModel->m_iTouchdown;
    const double time = pModel->m_dTime;
    // The three values are read before SetState and written back after it, so whatever SetState
    // puts into them is discarded.
    pModel->SetState(&m_KeyState, 1);
    pModel->m_iAirState = airState;
    pModel->m_iTouchdown = touchdown;
    pModel->m_dTime = time;
}

// Returns false only in playback, when a read fails or the keyframe does not deserialise. Each
// such failure also sets the counter to 0, so a further call starts again by expecting a keyframe.
bool CControlState::_ReplayFrame(CFlightModel* pModel) {
    // Modes 4 and 6 read the stream; every other mode writes it.
    const bool playback = g_iPlayModeCopy == 4 || g_iPlayModeCopy == 6;
    // Event records are in the stream only when this is true, so a playback that sees a different
    // lesson state than its recording reads every record after the first frame out of step.
    const bool lesson = g_GameEnv.FlightStat.IsLesson() != 0;
    if (!playback) {
        if (m_iReplayFrame == 0) {
            // Without a model, the keyframe last held in m_KeyState is written again.
            if (pModel != nullptr) pModel->GetState(&m_KeyState);
            uint8_t key[CPlaneState::kSize];
            m_KeyState.Serialize(key);
            g_ReplayData.Write(key, static_cast<int>(sizeof key));
            // The packed state is not exact (the position goes through geographic minutes and
            // seconds): the flight goes on from the keyframe as its playback will, or the two
            // drift apart once airborne.
            RestoreKeyState(pModel);
        }
        uint8_t frame[ControlFrameRec::kSize];
        m_Frame.Serialize(frame);
        g_ReplayData.Write(frame, static_cast<int>(sizeof frame));
        // The guide and hold flags are not cleared after writing: they go into every recorded
        // frame until their setters change them.
        if (lesson) {
            uint8_t events[LessonEventRec::kSize];
            m_Events.Serialize(events);
            g_ReplayData.Write(events, static_cast<int>(sizeof events));
            // A voice and a checkpoint belong to one frame only.
            m_Events.szVoice[0] = 0;
            m_Events.bCountEvent = 0;
        }
    } else {
        if (m_iReplayFrame == 0) {
            uint8_t key[CPlaneState::kSize];
            // A keyframe that cannot be read, or that holds no reachable state, ends the playback.
            if (g_ReplayData.Read(key, static_cast<int>(sizeof key)) != 1 ||
                !m_KeyState.Deserialize(key, sizeof key)) {
                m_iReplayFrame = 0;
                return false;
            }
            RestoreKeyState(pModel);
        }
        uint8_t frame[ControlFrameRec::kSize];
        if (g_ReplayData.Read(frame, static_cast<int>(sizeof frame)) != 1) {
            m_iReplayFrame = 0;
            return false;
        }
        // In playback this replaces whatever the setters wrote into m_Frame during the frame, so
        // the recorded controls are the ones pushed.
        m_Frame.Deserialize(frame);
        if (lesson) {
            uint8_t events[LessonEventRec::kSize];
            if (g_ReplayData.Read(events, static_cast<int>(sizeof events)) != 1) {
                m_iReplayFrame = 0;
                return false;
            }
            m_Events.Deserialize(events);
        }
    }
    // The counter runs from 0 to 300; the call that would move it to 301 puts it back to 0, so
    // frame 0 and its keyframe recur every 301 frames, as kKeyframeInterval states.
    if (++m_iReplayFrame > 300) m_iReplayFrame = 0;
    return true;
}

// Later substeps skip the replay step and push the same m_Frame again. A null model still gets its
// frame recorded or played, and 1 is then returned with nothing pushed.
int CControlState::ApplyFrame(CFlightModel* pModel, int bFirstSubstep) {
    if (bFirstSubstep != 0 && !_ReplayFrame(pModel)) return 0;
    if (pModel == nullptr) return 1;
    const double running = m_Frame.bEnginesOn != 0 ? 1.0 : 0.0;
    // All four engine slots get the same run flag.
    for (int i = 0; i < 4; ++i) pModel->SetInput(INPUT_ENGINE_RUN, running, i);
    // cYaw drives both the nose-wheel steering and the rudder.
    pModel->SetInput(INPUT_NOSE_WHEEL, FromByte(m_Frame.cYaw), 0);
    pModel->SetInput(INPUT_BRAKE, FromByte(m_Frame.cBrake), 0);
    pModel->SetInput(INPUT_GEAR, static_cast<float>(m_Frame.sGearExt) * kGearScale, 0);
    pModel->SetInput(INPUT_RUDDER, FromByte(m_Frame.cYaw), 0);
    pModel->SetInput(INPUT_ELEVATOR, FromByte(m_Frame.cPitch), 0);
    pModel->SetInput(INPUT_AILERON, FromByte(m_Frame.cRoll), 0);
    // Only updated when a model is present, so GetBrakeInput keeps the last brake value actually
    // pushed.
    g_ControlMirror = m_Frame.cBrake;
    // For each engine, a cut engine gets 0; otherwise a nonzero reverse wins over the throttle, so
    // cReverse 127 sends -1.0 to every uncut engine whatever cThrottle holds.
    for (int i = 0; i < 4; ++i) {
        float throttle;
        if (IsEngineCut(i + 1)) {
            throttle = 0.0f;
        } else if (m_Frame.cReverse != 0) {
            throttle = -FromByte(m_Frame.cReverse);
        } else {
            throttle = FromByte(m_Frame.cThrottle);
        }
        pModel->SetInput(INPUT_THROTTLE, throttle, i);
    }
    pModel->SetInput(INPUT_FLAPS, FromByte(m_Frame.cFlaps), 0);
    pModel->SetInput(INPUT_SPOILER, FromByte(m_Frame.cSpoiler), 0);
    return 1;
}

// Only the records are zeroed; m_fYaw, m_fRoll and m_fPitch keep their values, so the next Step
// call moves on from where the axis was rather than from 0. The brake is cleared too, so it must
// be set again each frame to stay on.
void CControlState::ClearAxes() {
    m_Frame.cYaw = 0;
    m_Frame.cRoll = 0;
    m_Frame.cPitch = 0;
    m_Frame.cBrake = 0;
}

void CControlState::StepYaw(float target) {
    m_fYaw = StepAxis(m_fYaw, target);
    m_Frame.cYaw = QuantiseControl(m_fYaw);
}

void CControlState::StepRoll(float target) {
    m_fRoll = StepAxis(m_fRoll, target);
    m_Frame.cRoll = QuantiseControl(m_fRoll);
}

void CControlState::StepPitch(float target) {
    m_fPitch = StepAxis(m_fPitch, target);
    m_Frame.cPitch = QuantiseControl(m_fPitch);
}

// Switching off also zeroes both throttle copies; switching on leaves the throttle at 0.
void CControlState::ToggleEngines() {
    m_Frame.bEnginesOn = static_cast<uint8_t>(1 - m_Frame.bEnginesOn);
    if (m_Frame.bEnginesOn == 0) {
        m_fThrottle = 0.0f;
        m_Frame.cThrottle = 0;
    }
}

// Read from the quantised byte, not from m_fThrottle: after SetThrottle(0.5) this returns 63/127,
// about 0.496.
float CControlState::GetThrottle() const { return FromByte(m_Frame.cThrottle); }

// Ignored unless the engines are running; the 0..1 clamp keeps cThrottle within 0..127.
void CControlState::SetThrottle(float v) {
    if (m_Frame.bEnginesOn != 1) return;
    if (v > 1.0f) v = 1.0f;
    if (v < 0.0f) v = 0.0f;
    m_fThrottle = v;
    m_Frame.cThrottle = QuantiseControl(v);
}

// m_fThrottle keeps the unquantised sum, so the 0.025 steps (3.175 units of the byte) add up
// without rounding loss; 40 presses take it from 0 to 1. As with SetThrottle, nothing happens with
// the engines off.
void CControlState::ThrottleUp() {
    if (m_Frame.bEnginesOn != 1) return;
    m_fThrottle += 0.025f;
    if (m_fThrottle > 1.0f) m_fThrottle = 1.0f;
    m_Frame.cThrottle = QuantiseControl(m_fThrottle);
}

void CControlState::ThrottleDown() {
    if (m_Frame.bEnginesOn != 1) return;
    m_fThrottle -= 0.025f;
    if (m_fThrottle < 0.0f) m_fThrottle = 0.0f;
    m_Frame.cThrottle = QuantiseControl(m_fThrottle);
}

// Engines are numbered 1 to 4 and map to bits 0 to 3; any other number reads as not cut.
int CControlState::IsEngineCut(int engine) const {
    if (engine < 1 || engine > 4) return 0;
    return (m_Frame.bEngineCut >> (engine - 1)) & 1;
}

void CControlState::SetEngineCut(int engine, int on) {
    // An engine outside 1..4 gives a 0 mask, so cutting it changes nothing. Example: with bits
    // 0101, restoring engine 3 leaves 0000, and restoring engine 0 leaves 0001.
    const uint8_t mask = (engine >= 1 && engine <= 4) ? static_cast<uint8_t>(1u << (engine - 1)) : 0;
    if (on != 0) {
        m_Frame.bEngineCut = static_cast<uint8_t>(m_Frame.bEngineCut | mask);
    } else {
        // Restoring any one engine restores all four; engine 0 restores 2 to 4 only.
        m_Frame.bEngineCut = static_cast<uint8_t>(m_Frame.bEngineCut & (mask == 0 ? 1 : 0));
    }
}

// These setters and getters all go through the x127 scale, so a value read back is the truncated
// one, e.g. SetFlaps(0.25) then GetFlaps gives 31/127, about 0.244.
void CControlState::SetBrake(float v) { m_Frame.cBrake = QuantiseControl(v); }
void CControlState::SetGearExtension(float v) { m_Frame.sGearExt = QuantiseGear(v); }
float CControlState::GetGearExtension() const { return static_cast<float>(m_Frame.sGearExt) * kGearScale; }
void CControlState::SetFlaps(float v) { m_Frame.cFlaps = QuantiseControl(v); }
float CControlState::GetFlaps() const { return FromByte(m_Frame.cFlaps); }
void CControlState::SetFlapAux(float v) { m_Frame.cFlapAux = QuantiseControl(v); }
float CControlState::GetFlapAux() const { return FromByte(m_Frame.cFlapAux); }
void CControlState::SetSpoiler(float v) { m_Frame.cSpoiler = QuantiseControl(v); }
float CControlState::GetSpoiler() const { return FromByte(m_Frame.cSpoiler); }
void CControlState::SetReverse(float v) { m_Frame.cReverse = QuantiseControl(v); }
float CControlState::GetReverse() const { return FromByte(m_Frame.cReverse); }

// The buffer is zeroed first, so a null or rejected name leaves no voice. Copying stops at 12
// characters, a terminator or the first '.'. For example, "abc_1.wav" records "abc_1", while a
// name with a '-' before its '.' records nothing. A name of 12 or more valid characters fills all
// 12 bytes with no terminator.
void CControlState::SetVoiceName(const char* name) {
    std::memset(m_Events.szVoice, 0, sizeof m_Events.szVoice);
    if (name == nullptr) return;
    size_t n = 0;
    while (n < sizeof m_Events.szVoice && name[n] != 0 && name[n] != '.') {
        if (!IsVoiceChar(name[n])) {
            std::memset(m_Events.szVoice, 0, sizeof m_Events.szVoice);
            return;
        }
        m_Events.szVoice[n] = name[n];
        ++n;
    }
}

// out must hold at least 13 bytes. The bytes are checked again here because a played-back record
// need not have come through SetVoiceName. All 12 bytes, padding included, are copied before the
// terminator is added.
int CControlState::GetVoiceName(char* out) const {
    if (m_Events.szVoice[0] == 0 || out == nullptr) return 0;
    size_t n = 0;
    while (n < sizeof m_Events.szVoice && m_Events.szVoice[n] != 0) {
        if (!IsVoiceChar(m_Events.szVoice[n])) return 0;
        ++n;
    }
    std::memcpy(out, m_Events.szVoice, sizeof m_Events.szVoice);
    out[12] = 0;
    return 1;
}

// Same scale as FromByte, applied to the brake value last pushed by ApplyFrame.
float GetBrakeInput() { return static_cast<float>(g_ControlMirror) * kByteScale; }
