// The flight's input mapping, driven through the scripted keyboard and controller and the
// start-up bindings, for each controller preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_man.h"
#include "engine/input/key_bind.h"
#include "engine/obj/command_list.h"
#include "flightscene/flight_input.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "tests/aircraft/plane_fixture.h"
#include "tools/worldgen/tutorial_art.h"

using namespace di;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

int F(float v) { return std::bit_cast<int>(v); }

Pairs Read(const CCommandList& l) {
    Pairs out;
    for (int i = 1; i <= l.GetCount(); ++i) {
        int c = 0, v = 0;
        l.Get(i, &c, &v);
        out.emplace_back(c, v);
    }
    return out;
}

std::string Show(const Pairs& p) {
    std::string s;
    for (const auto& [c, v] : p) s += "(" + std::to_string(c) + "," + std::to_string(v) + ")";
    return s;
}

class FlightInput : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        scripted::Reset();
        // A controller is plugged in at start-up; steps without one read it as unplugged.
        scripted::AttachJoystick(true);
        m_man = std::make_unique<CInputMan>();
        m_man->Create(nullptr);
        SetDefaultKeyBinds(m_binds);
        m_scene.SetSize(32);
        m_ship.SetSize(64);
    }
    void TearDown() override {
        m_man.reset();
        scripted::Reset();
        PlaneFixture::TearDown();
    }

    // One step: the keys down, the controller state (none when null), then the mapping.
    void Step(std::initializer_list<int> keys, const DIJOYSTATE2* joy = nullptr) {
        ScriptedStep s;
        for (int k : keys) s.keys[k] = 0x80;
        s.joystickAttached = joy != nullptr;
        if (joy != nullptr) s.joy = *joy;
        scripted::SetStep(s);
        m_man->Update();
        m_scene.Clear();
        m_ship.Clear();
        m_map.Attach(m_man.get(), &m_binds, m_plane.get(), g_GameEnv.bPause);
        m_demoEnd = m_map.Map(m_iPreset, m_demo, &m_scene, &m_ship);
    }
    Pairs Ship() const { return Read(m_ship); }
    Pairs Scene() const { return Read(m_scene); }

    std::unique_ptr<CInputMan> m_man;
    CKeyBindTable m_binds;
    CFlightInputMap m_map;
    CCommandList m_scene, m_ship;
    int m_iPreset = 0;
    int m_demo = 0;
    int m_demoEnd = 0;
};

const std::pair<int, int> kIdle{54, 0};

// Every keyboard row of the start-up bindings: what the step the key goes down and the step
// after send, on the ground, not paused, for the keyboard presets and the controller presets.
TEST_F(FlightInput, KeyboardRowsForEveryPreset) {
    struct Case {
        int key;
        Pairs first, held;     // keyboard presets 0 and 1 (arrow keys: preset 1)
        bool controllerToo;    // presets 2..4 send the same
    } cases[] = {
        {DIK_NUMPAD1, {{43, 255}, kIdle}, {{43, 255}, kIdle}, false},
        {DIK_NUMPAD3, {{44, 255}, kIdle}, {{44, 255}, kIdle}, false},
        {DIK_NUMPAD2, {{45, F(-1.0f)}, kIdle}, {{45, F(-1.0f)}, kIdle}, false},
        {DIK_NUMPAD8, {{45, F(1.0f)}, kIdle}, {{45, F(1.0f)}, kIdle}, false},
        {DIK_NUMPAD4, {{48, F(-1.0f)}, kIdle}, {{48, F(-1.0f)}, kIdle}, false},
        {DIK_NUMPAD6, {{48, F(1.0f)}, kIdle}, {{48, F(1.0f)}, kIdle}, false},
        {DIK_X, {{52, 1}}, {{52, 1}}, true},
        // Throttle down asks for the reversers once per press, not every step it is held.
        {DIK_Z, {{53, 0}, {69, 1}}, {{53, 0}}, true},
        {DIK_A, {{68, 1}, kIdle}, {kIdle}, true},
        {DIK_V, {{89, 0}, kIdle}, {kIdle}, true},
        {DIK_LBRACKET, {{15, F(1.0f)}, kIdle}, {{15, F(1.0f)}, kIdle}, true},
        {DIK_RBRACKET, {{16, F(1.0f)}, kIdle}, {{16, F(1.0f)}, kIdle}, true},
        {DIK_UP, {{7, F(0.5f)}, kIdle}, {{7, F(0.5f)}, kIdle}, true},
        {DIK_DOWN, {{8, F(0.5f)}, kIdle}, {{8, F(0.5f)}, kIdle}, true},
        {DIK_LEFT, {{9, F(0.5f)}, kIdle}, {{9, F(0.5f)}, kIdle}, true},
        {DIK_RIGHT, {{10, F(0.5f)}, kIdle}, {{10, F(0.5f)}, kIdle}, true},
        {DIK_S, {{41, 1}, kIdle}, {kIdle}, true},
        {DIK_G, {{62, 1}, kIdle}, {{62, 1}, kIdle}, true},   // on the ground: the brake, held
        {DIK_R, {{60, 1}, kIdle}, {{60, 1}, kIdle}, true},
        {DIK_F, {{61, 1}, kIdle}, {{61, 1}, kIdle}, true},
        {DIK_B, {{67, 1}, kIdle}, {kIdle}, true},
        {DIK_H, {kIdle}, {kIdle}, true},   // bound to an action the flight does not use
    };
    Load(3);
    for (int preset : {0, 1, 2, 3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << " key " << c.key);
            m_iPreset = preset;
            Step({});
            Step({c.key});
            Pairs first = c.first, held = c.held;
            if (preset >= 2 && !c.controllerToo) first = held = {kIdle};
            // The first keyboard layout also moves the view with the arrow keys themselves.
            const bool arrow = c.key == DIK_UP || c.key == DIK_DOWN || c.key == DIK_LEFT || c.key == DIK_RIGHT;
            if (preset == 0 && arrow) {
                first.insert(first.begin(), first.front());
                held.insert(held.begin(), held.front());
            }
            EXPECT_EQ(Show(Ship()), Show(first));
            Step({c.key});
            EXPECT_EQ(Show(Ship()), Show(held));
        }
    }
}

// Every key the tutorial's pages name acts in a flight: pressed on the ground with the first
// keyboard layout, it sends the aircraft or the flight a command besides the no-throttle pair.
// The pages' key rows name the keypad's digits, letters, the brackets and the arrow keys; a
// function key named in a caption is held to the same (every preset binds F1 to F8 to view
// actions of their own, which no flight acts on).
TEST_F(FlightInput, EveryKeyTheTutorialNamesActsInAFlight) {
    auto code = [](const std::string& name) -> int {
        static const std::pair<const char*, int> kNamed[] = {
            {"[", DIK_LBRACKET}, {"]", DIK_RBRACKET}, {"←", DIK_LEFT}, {"→", DIK_RIGHT}, {"↑", DIK_UP}, {"↓", DIK_DOWN},
            {"1", DIK_NUMPAD1}, {"2", DIK_NUMPAD2}, {"3", DIK_NUMPAD3}, {"4", DIK_NUMPAD4}, {"6", DIK_NUMPAD6},
            {"8", DIK_NUMPAD8}, {"F1", DIK_F1}, {"F2", DIK_F2}, {"F3", DIK_F3}, {"F4", DIK_F4}, {"F5", DIK_F5},
            {"F6", DIK_F6}, {"F7", DIK_F7}, {"F8", DIK_F8}, {"F9", DIK_F9}, {"F10", DIK_F10},
        };
        for (const auto& [n, c] : kNamed)
            if (name == n) return c;
        static const int kLetters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M,
                                         DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return kLetters[name[0] - 'A'];
        return -1;
    };
    std::set<std::string> named;
    for (const worldgen::TutorialPage& page : worldgen::kTutorialPageText) {
        const std::string keys = page.keys;
        for (size_t s = 0, e; s < keys.size(); s = e + 1) {
            e = keys.find(' ', s);
            if (e == std::string::npos) e = keys.size();
            named.insert(keys.substr(s, e - s));
        }
        // Function keys in the captions, in either width ("F1", "Ｆ１").
        for (const char* line : page.caption) {
            std::string text = line;
            for (const auto& [wide, narrow] : {std::pair<std::string, std::string>{"Ｆ", "F"}, {"１", "1"}, {"２", "2"}, {"３", "3"},
                                               {"４", "4"}, {"５", "5"}, {"６", "6"}, {"７", "7"}, {"８", "8"}, {"９", "9"}})
                for (size_t at; (at = text.find(wide)) != std::string::npos;) text.replace(at, wide.size(), narrow);
            for (size_t at = 0; (at = text.find('F', at)) != std::string::npos; ++at) {
                size_t end = at + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
                if (end > at + 1) named.insert(text.substr(at, end - at));
            }
        }
    }
    ASSERT_GE(named.size(), 15u);
    Load(3);
    for (const std::string& name : named) {
        SCOPED_TRACE("key " + name);
        const int key = code(name);
        ASSERT_GE(key, 0) << "a key name the test cannot press";
        Step({});
        Step({key});
        Pairs sent = Ship();
        for (const auto& p : Scene()) sent.push_back(p);
        sent.erase(std::remove(sent.begin(), sent.end(), kIdle), sent.end());
        EXPECT_FALSE(sent.empty()) << "the flight does nothing with it";
    }
}

TEST_F(FlightInput, FixedSceneKeysAndThePauseBinding) {
    struct Case {
        int key;
        Pairs first, held;
    } cases[] = {
        {DIK_P, {{1, 0}}, {}},
        {DIK_BACK, {{2, 0}}, {}},
        {DIK_Y, {{3, 0}}, {}},
        {DIK_N, {{4, 0}}, {{4, 0}}},
        {DIK_X, {{5, 0}}, {}},
        {DIK_RETURN, {}, {}},
    };
    for (int preset : {0, 1, 2, 3, 4}) {
        m_iPreset = preset;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << " key " << c.key);
            Step({});
            Step({c.key});
            EXPECT_EQ(Show(Scene()), Show(c.first));
            Step({c.key});
            EXPECT_EQ(Show(Scene()), Show(c.held));
        }
    }
    // The controller's pause button (button 7 in the start-up bindings), once per press.
    DIJOYSTATE2 j = MakeCentredJoyState();
    j.rglSlider[0] = 65535;
    for (int preset : {2, 3, 4}) {
        m_iPreset = preset;
        j.rgbButtons[7] = 0;
        Step({}, &j);
        j.rgbButtons[7] = 0x80;
        Step({}, &j);
        EXPECT_EQ(Show(Scene()), Show({{1, 0}})) << preset;
        Step({}, &j);
        EXPECT_EQ(Show(Scene()), "") << preset;
    }
}

TEST_F(FlightInput, ThrottleKeysTogetherAndNoThrottleInput) {
    Load(3);
    Step({});
    Step({DIK_X, DIK_Z});
    EXPECT_EQ(Show(Ship()), Show({{52, 1}, {53, 0}, {69, 1}}));
    // No bindings at all: only the no-throttle pair.
    m_binds.Clear();
    Step({});
    Step({DIK_X, DIK_NUMPAD2});
    EXPECT_EQ(Show(Ship()), Show({kIdle}));
    EXPECT_EQ(Show(Scene()), Show({{5, 0}}));
}

TEST_F(FlightInput, AirborneGearOncePerPressAndNoReverserAskedInTheAir) {
    CObjPlane* p = Load(5);
    p->m_pFlightModel->m_iAirState = 1;
    Step({DIK_G});
    EXPECT_EQ(Show(Ship()), Show({{65, 1}, kIdle}));
    Step({DIK_G});
    EXPECT_EQ(Show(Ship()), Show({kIdle}));
    // Ignition is refused in the air; throttle down asks for no reversers unless they stow.
    Step({DIK_S, DIK_Z});
    EXPECT_EQ(Show(Ship()), Show({{53, 0}}));
    Step({});
    p->m_ControlState.SetReverserState(3);
    Step({DIK_Z});
    EXPECT_EQ(Show(Ship()), Show({{53, 0}, {69, 1}}));
    // Without an aircraft the gear-brake key sends nothing.
    m_plane.reset();
    Step({DIK_G});
    EXPECT_EQ(Show(Ship()), Show({kIdle}));
}

TEST_F(FlightInput, WhilePausedOnlyLookKeysAndControlsAreSent) {
    Load(3);
    g_GameEnv.bPause = 1;
    for (int key : {DIK_V, DIK_LBRACKET, DIK_RBRACKET, DIK_S, DIK_R, DIK_F, DIK_B}) {
        Step({});
        Step({key});
        EXPECT_EQ(Show(Ship()), Show({kIdle})) << key;
    }
    Step({DIK_NUMPAD4, DIK_RIGHT});
    EXPECT_EQ(Show(Ship()), Show({{48, F(-1.0f)}, {10, F(0.5f)}, {10, F(0.5f)}, kIdle}));
    Step({DIK_P});
    EXPECT_EQ(Show(Scene()), Show({{1, 0}}));
}

TEST_F(FlightInput, TheDemoEndsOnAnyBoundKeyAndOutsideCodesNameNoKey) {
    m_demo = 1;
    Step({DIK_M});
    EXPECT_EQ(m_demoEnd, 0) << "M is bound to nothing";
    Step({DIK_S});
    EXPECT_EQ(m_demoEnd, 1);
    // Controller bindings name key codes too: button 4 is key code 4 ("3").
    Step({});
    Step({DIK_3});
    EXPECT_EQ(m_demoEnd, 1);
    // Codes from a controller file outside the key table are never a key.
    m_binds.Clear();
    m_binds.Set(0, INPUT_ACTION_VIEW_CHANGE, 0, 0x7FFFFFFF);
    m_binds.Set(1, INPUT_ACTION_IGNITION, 0, -3);
    m_binds.Set(2, INPUT_ACTION_FLAP_UP, 0, 258);
    m_binds.Set(3, INPUT_ACTION_THROTTLE_UP, 1, 9999);
    m_binds.Set(4, INPUT_ACTION_PAUSE, 1, -1);
    DIJOYSTATE2 j = MakeCentredJoyState();
    for (auto& b : j.rgbButtons) b = 0x80;
    for (int preset : {0, 2, 4}) {
        m_iPreset = preset;
        Step({DIK_S, DIK_V, DIK_F}, &j);
        EXPECT_EQ(m_demoEnd, 0);
        EXPECT_EQ(Show(Ship()), Show({kIdle})) << preset;
    }
}

// The controller items: raw values to what the mapping reads, shaping included.
TEST_F(FlightInput, ControllerItemsAndShaping) {
    struct Case {
        int item;
        int32_t raw;  // the axis, slider or hat value
        float expected;
    } cases[] = {
        {40, 32767, 0.0f},   // -0.0000153: inside the dead band
        {40, 32768, 0.0f},   {40, 65535, 1.0f},     {40, 0, -1.0f},
        {41, 36044, 0.0f},   // +0.09999
        {41, 39321, 0.2f},   {42, 62258, 0.8999923f}, {45, 62259, 1.0f},
        {45, 3277, -0.8999923f}, {45, 3276, -1.0f},
        {46, 65535, 0.0f},   {46, 0, 1.0f},         {46, 32768, 0.4999924f},
        {46, 65500, 0.0f},   {46, 65469, 0.0010071f}, {46, 66, 0.9989929f}, {46, 65, 1.0f},
        {43, 0, 0.0f},       {44, 65535, 0.0f},     {47, 0, 0.0f},         {52, 0, 0.0f},
        {48, 0, 1.0f},       {48, 35000, 1.0f},     {48, 34599, 0.0f},     {48, 1499, 1.0f},
        {48, 1500, 0.0f},    {49, 9000, 1.0f},      {49, 7500, 0.0f},      {49, 7600, 1.0f},
        {50, 18000, 1.0f},   {50, 20500, 0.0f},     {51, 27000, 1.0f},     {51, 29500, 0.0f},
        {48, -1, 0.0f},      {49, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " raw " << c.raw);
        DIJOYSTATE2 j = MakeCentredJoyState();
        switch (c.item) {
        case 40: j.lX = c.raw; break;
        case 41: j.lY = c.raw; break;
        case 42: j.lZ = c.raw; break;
        case 45: j.lRz = c.raw; break;
        case 46: j.rglSlider[0] = c.raw; break;
        case 48:
        case 49:
        case 50:
        case 51: j.rgdwPOV[0] = static_cast<DWORD>(c.raw); break;
        default: j.lX = j.lY = j.lZ = j.lRz = c.raw; break;
        }
        m_iPreset = 4;
        Step({}, &j);
        if (c.expected == 0.0f || c.expected == 1.0f || c.expected == -1.0f) {
            EXPECT_EQ(m_map.ReadJoystickAxis(c.item, 1), c.expected);
        } else {
            EXPECT_NEAR(m_map.ReadJoystickAxis(c.item, 1), c.expected, 2e-6f);
        }
    }
    // No controller: every item reads 0.
    DIJOYSTATE2 j = MakeCentredJoyState();
    j.lX = 0;
    j.rgbButtons[0] = 0x80;
    Step({});
    ScriptedStep s;
    s.joy = j;
    scripted::SetStep(s);
    m_man->Update();
    m_map.MapJoystick(0, &m_scene, &m_ship);
    EXPECT_EQ(m_map.ReadJoystickAxis(40, 1), 0.0f);
    EXPECT_EQ(m_map.ReadJoystickAxis(0, 1), 0.0f);
}

TEST_F(FlightInput, ButtonsInEdgeModeOnlyOnTheStepTheyGoDown) {
    DIJOYSTATE2 j = MakeCentredJoyState();
    m_iPreset = 2;
    Step({}, &j);
    j.rgbButtons[4] = 0x80;  // airbrake in the start-up bindings
    Step({}, &j);
    EXPECT_EQ(Show(Ship()), Show({{68, 1}, kIdle}));
    Step({}, &j);
    EXPECT_EQ(Show(Ship()), Show({kIdle}));
    EXPECT_EQ(m_map.ReadJoystickAxis(4, 1), 1.0f) << "held reads the button as it is";
    EXPECT_EQ(m_map.ReadJoystickAxis(4, 0), 0.0f);
    j.rgbButtons[4] = 0;
    Step({}, &j);
    j.rgbButtons[4] = 0x80;
    Step({}, &j);
    EXPECT_EQ(Show(Ship()), Show({{68, 1}, kIdle}));
}

// The stick through the controller presets: yaw, pitch (sent reversed) and roll.
TEST_F(FlightInput, StickAxesForTheControllerPresets) {
    DIJOYSTATE2 j = MakeCentredJoyState();
    j.rglSlider[0] = 65535;
    j.lX = 65535;   // roll right
    j.lY = 0;       // stick forward
    j.lRz = 16384;  // yaw left half
    const float yaw = 16384.0f * 2.0f * 0.000015259022f - 1.0f;
    for (int preset : {2, 3, 4}) {
        m_iPreset = preset;
        Step({}, &j);
        Pairs want = {{42, F(yaw)}, {45, F(1.0f)}, {48, F(1.0f)}};
        if (preset == 4) want.push_back({51, F(-0.1f)}), want.push_back({69, 1});
        want.push_back(kIdle);
        EXPECT_EQ(Show(Ship()), Show(want)) << preset;
    }
    // The keyboard presets do not read the controller.
    for (int preset : {0, 1}) {
        m_iPreset = preset;
        Step({}, &j);
        EXPECT_EQ(Show(Ship()), Show({kIdle})) << preset;
    }
}

// The joystick's lever (slider 0): forward throttle above the 0.1 mark, reverse below 0.05.
TEST_F(FlightInput, ThrottleLeverWithReverse) {
    CObjPlane* p = Load(5);
    m_iPreset = 4;
    struct Case {
        int32_t raw;       // slider: 65535 lever back, 0 lever forward
        int airborne;
        int reverser;
        Pairs want;
    } cases[] = {
        {0, 0, 0, {{51, F((1.0f - 0.1f) * 1.1111112f)}}},
        {0, 0, 2, {{69, 1}, {51, F((1.0f - 0.1f) * 1.1111112f)}}},   // forward stows them
        {58982, 0, 0, {{51, F(1.0f - 58982.0f * 0.000015259022f - 0.1f)}, kIdle}},   // the 0.1 mark
        {56360, 0, 0, {{51, F((1.0f - 56360.0f * 0.000015259022f - 0.1f) * 1.1111112f)}, kIdle}},
        {52429, 0, 0, {{51, F((1.0f - 52429.0f * 0.000015259022f - 0.1f) * 1.1111112f)}}},
        {65535, 0, 0, {{51, F(-0.1f)}, {69, 1}, kIdle}},    // pulled back on the ground: reverse
        {65535, 0, 1, {{51, F(-0.1f)}, kIdle}},
        {65535, 1, 0, {{51, F(-0.1f)}, kIdle}},             // never in the air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raw " << c.raw << " reverser " << c.reverser);
        p->m_pFlightModel->m_iAirState = c.airborne;
        p->m_ControlState.SetReverserState(c.reverser);
        DIJOYSTATE2 j = MakeCentredJoyState();
        j.rglSlider[0] = c.raw;
        Step({}, &j);
        EXPECT_EQ(Show(Ship()), Show(c.want));
    }
    // Full forward sends exactly 1.0.
    DIJOYSTATE2 j = MakeCentredJoyState();
    j.rglSlider[0] = 0;
    p->m_ControlState.SetReverserState(0);
    Step({}, &j);
    int c = 0, v = 0;
    m_ship.Get(1, &c, &v);
    EXPECT_EQ(c, 51);
    EXPECT_NEAR(std::bit_cast<float>(v), 1.0f, 1e-6f);
    // A joystick preset with no controller leaves the throttle to the keys.
    Step({DIK_X});
    EXPECT_EQ(Show(Ship()), Show({{52, 1}}));
}

// A held throttle-down through the mapping, on the jet rolling out at 120 kt with the
// reversers out: one press stows them and they stay stowed; the next press deploys them.
TEST_F(FlightInput, AHeldThrottleDownMovesTheReversersOnce) {
    CObjPlane* p = Load(5);
    m_iPreset = 2;
    g_GameStat.iControllerPreset = 2;
    Cmd(41);
    CControlState& cs = p->m_ControlState;
    cs.SetReverse(1.0f);
    cs.SetReverserState(2);
    p->m_pFlightModel->m_iAirState = 2;
    auto apply = [&] {
        for (const auto& [code, value] : Ship()) p->Command(code, static_cast<uint32_t>(value));
    };
    int changes = 0, last = cs.GetReverserState();
    for (int frame = 0; frame < 60; ++frame) {
        SetAirspeed(120.0);
        Step({DIK_Z});
        apply();
        p->Update();
        if (cs.GetReverserState() != last) ++changes;
        last = cs.GetReverserState();
    }
    EXPECT_EQ(cs.GetReverserState(), 0) << "one press stows them and they stay stowed";
    EXPECT_EQ(changes, 2);  // 2 -> 3 -> 0
    SetAirspeed(120.0);
    Step({});
    apply();
    p->Update();
    SetAirspeed(120.0);
    Step({DIK_Z});
    apply();
    EXPECT_EQ(cs.GetReverserState(), 1);
}

}  // namespace
