// The scripted input: devices without a window system, set by tests step by step.
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/input/input_backend.h"

namespace di {

namespace {

// One backend serves the whole process. Every device call and every scripted:: function locks
// m_mutex, so a test thread and the game thread never see half of a step.
class Scripted final : public InputBackend {
public:
    // Called without the lock, since no other thread can reach the object before construction
    // ends.
    Scripted() { ResetLocked(); }

    // The foreground flag is ignored: the scripted keyboard is available whenever the current step
    // marks it readable.
    bool KeyboardAvailable(bool) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_step.keyboardReadable;
    }
    HRESULT ReadKeyboard(bool, BYTE out[256]) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The read is counted before the readability check, so failed reads also show up in
        // KeyboardReads.
        ++m_keyboardReads;
        if (!m_step.keyboardReadable) return DIERR_INPUTLOST;
        // Any non-zero key value reads as 0x80; for example, a step with keys[30] = 1 reads back
        // keys[30] = 0x80.
        for (int k = 0; k < 256; ++k) out[k] = m_step.keys[k] ? 0x80 : 0;
        return DI_OK;
    }
    bool JoystickAttached() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_step.joystickAttached;
    }
    HRESULT ReadJoystick(DIJOYSTATE2* out) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_joystickReads;
        // A step without a controller fails the read with DIERR_INPUTLOST, and the device then
        // unacquires itself.
        if (!m_step.joystickAttached) return DIERR_INPUTLOST;
        *out = m_step.joy;
        return DI_OK;
    }
    bool EffectAvailable() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An effect needs both the force-feedback switch and an attached controller. CreateEffect
        // checks this only when the effect is made.
        return m_bForceFeedback && m_step.joystickAttached;
    }
    void EffectCreated(const EffectParams& p) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_effect.created = true;
        Apply(p);
    }
    void EffectSetParams(const EffectParams& p, bool start) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        Apply(p);
        if (start) {
            m_effect.playing = true;
            // Starting through SetParameters records one iteration, while Start records the count
            // it is given.
            m_effect.iterations = 1;
            ++m_effect.starts;
        }
    }
    void EffectStart(DWORD iterations) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_effect.playing = true;
        m_effect.iterations = iterations;
        ++m_effect.starts;
    }
    void EffectStop() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stop is logged even when nothing is playing, so stops counts calls, not changes of
        // state.
        m_effect.playing = false;
        ++m_effect.stops;
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ResetLocked();
    }

    // These fields are public so the scripted:: functions can lock m_mutex and change them
    // directly.
    std::mutex m_mutex;
    ScriptedStep m_step;
    std::deque<ScriptedStep> m_queue;
    ScriptedEffectLog m_effect;
    bool m_bForceFeedback = true;
    int m_keyboardReads = 0;
    int m_joystickReads = 0;

private:
    void ResetLocked() {
        // ScriptedStep{} has all keys zero, the keyboard readable, no controller and a centred
        // joystick record.
        m_step = ScriptedStep{};
        m_queue.clear();
        m_effect = ScriptedEffectLog{};
        m_bForceFeedback = true;
        m_keyboardReads = 0;
        m_joystickReads = 0;
    }
    void Apply(const EffectParams& p) {
        m_effect.magnitude = p.magnitude;
        m_effect.periodUs = p.periodUs;
        m_effect.durationUs = p.durationUs;
    }
};

Scripted& Instance() {
    static Scripted* s = new Scripted;  // lives for the whole run: devices may outlive statics
    return *s;
}

}  // namespace

InputBackend* ScriptedBackend() { return &Instance(); }

namespace scripted {

void Reset() { Instance().Reset(); }

void SetKey(int keyCode, bool down) {
    // Key codes outside 0..255 are dropped without any effect, since keys has no slot for them.
    if (keyCode < 0 || keyCode > 255) return;
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_step.keys[keyCode] = down ? 0x80 : 0;
}

// Replaces the whole current step, including its readable and attached flags; queued steps are
// left as they are.
void SetStep(const ScriptedStep& step) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_step = step;
}

ScriptedStep CurrentStep() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    return s.m_step;
}

void SetKeyboardReadable(bool readable) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_step.keyboardReadable = readable;
}

void AttachJoystick(bool attached) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_step.joystickAttached = attached;
}

void SetJoyState(const DIJOYSTATE2& state) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_step.joy = state;
}


// Changes only what EffectAvailable reports; an effect that was already made keeps logging its
// calls.
void SetForceFeedback(bool available) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_bForceFeedback = available;
}

void Push(const ScriptedStep& step) {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    s.m_queue.push_back(step);
}

bool Advance() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    if (s.m_queue.empty()) return false;
    // The queued step replaces the current one whole, so keys set with SetKey before advancing are
    // lost.
    s.m_step = s.m_queue.front();
    s.m_queue.pop_front();
    return true;
}

size_t Queued() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    return s.m_queue.size();
}

ScriptedEffectLog EffectLog() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    return s.m_effect;
}

int KeyboardReads() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    return s.m_keyboardReads;
}

int JoystickReads() {
    Scripted& s = Instance();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    return s.m_joystickReads;
}

}  // namespace scripted
}  // namespace di
