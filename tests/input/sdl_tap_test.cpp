// A tap shorter than a game step is not lost: a key or controller button pressed and released
// between two reads of the game counts as down in the next read, once. The window system's
// events are scripted between the reads as its event pump would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/input/input_man.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/input/event_pump.h"
#include "platform/input/input_backend.h"
#include "platform/sys/window.h"
#include "tests/input/sdl_events.h"
#include "tests/support/ci.h"

using namespace di;

namespace {

class SdlTap : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TORVANE_REQUIRE_TOOL(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0, "no window system: " << SDL_GetError());
        m_bUp = true;
        m_pBackend = SdlBackend();
        ASSERT_NE(m_pBackend, nullptr);
    }
    void TearDown() override {
        if (!m_bUp) return;
        plat::InputCloseOnQuit();
        SDL_Quit();
    }

    static void Key(SDL_Scancode code, bool down) { sdl_events::Key(code, down); }

    // One read of the keyboard as the game takes it at the start of a step, after the
    // window system's thread has pumped. The keyboard is read in the background: the dummy
    // window system gives no window the focus.
    std::vector<int> Down(std::initializer_list<int> keys) {
        plat::InputSnapshotOnEventPump();
        BYTE state[256];
        EXPECT_EQ(m_pBackend->ReadKeyboard(false, state), DI_OK);
        std::vector<int> out;
        for (int k : keys) out.push_back(state[k] != 0 ? 1 : 0);
        return out;
    }

    static void Focus(bool gained) { sdl_events::Focus(gained); }
    // One read as the game's keyboard takes it, which needs the window's focus: the result and
    // the state of the key.
    std::pair<HRESULT, int> ForegroundRead(int key) {
        plat::InputSnapshotOnEventPump();
        BYTE state[256] = {};
        const HRESULT hr = m_pBackend->ReadKeyboard(true, state);
        return {hr, state[key] != 0 ? 1 : 0};
    }

    bool m_bUp = false;
    InputBackend* m_pBackend = nullptr;
};

TEST_F(SdlTap, KeyTappedBetweenTwoReadsIsSeenOnce) {
    // Nothing pressed: nothing read.
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN}), (std::vector<int>{0, 0}));

    // Y goes down and up again before the next read: the read sees it down, the one after up.
    Key(SDL_SCANCODE_Y, true);
    Key(SDL_SCANCODE_Y, false);
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN}), (std::vector<int>{1, 0}));
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN}), (std::vector<int>{0, 0}));

    // The window system may pump several times between two reads of the game: the press
    // survives the pumps that come after it. A second key tapped behind it is the next read's.
    Key(SDL_SCANCODE_RETURN, true);
    plat::InputSnapshotOnEventPump();
    Key(SDL_SCANCODE_RETURN, false);
    plat::InputSnapshotOnEventPump();
    Key(SDL_SCANCODE_KP_8, true);
    Key(SDL_SCANCODE_KP_8, false);
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN, DIK_NUMPAD8}), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN, DIK_NUMPAD8}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Down({DIK_Y, DIK_RETURN, DIK_NUMPAD8}), (std::vector<int>{0, 0, 0}));

    // A key the game has no code for latches nothing.
    Key(SDL_SCANCODE_AC_BOOKMARKS, false);
    Key(SDL_SCANCODE_UNKNOWN, true);
    BYTE state[256];
    plat::InputSnapshotOnEventPump();
    ASSERT_EQ(m_pBackend->ReadKeyboard(false, state), DI_OK);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(state[k], 0) << k;
}

// Keys pressed between two reads reach the game one per read, in the order they were pressed,
// whether tapped or held: a quick Down then Return is read as Down, then Return, never the
// other way round or both at once. A key tapped twice before a read, or held down while the
// window system repeats it, is one press.
TEST_F(SdlTap, KeysPressedBetweenTwoReadsComeOnePerReadInTheirOrder) {
    const std::initializer_list<int> keys = {DIK_DOWN, DIK_RETURN, DIK_RIGHT};
    using Reads = std::vector<std::vector<int>>;
    auto reads = [&](int n) {
        Reads out;
        for (int i = 0; i < n; ++i) out.push_back(Down(keys));
        return out;
    };

    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(reads(3), (Reads{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}})) << "tapped";

    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(reads(2), (Reads{{1, 0, 0}, {1, 1, 0}})) << "held: Return is up until Down has been read";
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(reads(1), (Reads{{0, 0, 0}}));

    Key(SDL_SCANCODE_RIGHT, true);
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_RIGHT, true);
    Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_EQ(reads(3), (Reads{{0, 0, 1}, {1, 0, 0}, {0, 0, 0}})) << "Right tapped twice around a Down";

    // The window system repeats a held key's press; it stays one press, held.
    Key(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(reads(1), (Reads{{0, 1, 0}}));
    SDL_Event repeat = {};
    repeat.type = SDL_KEYDOWN;
    repeat.key.state = SDL_PRESSED;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(SDL_PushEvent(&repeat), 1);
        EXPECT_EQ(reads(1), (Reads{{0, 1, 0}})) << "repeat " << i;
    }
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(reads(1), (Reads{{0, 0, 0}}));
}

// A key tapped just before the window loses the focus is not delivered when the focus comes
// back, whether a read failed in between or the focus came back before the next read; a key
// tapped while the window has the focus is.
TEST_F(SdlTap, KeyTappedJustBeforeTheFocusGoesIsNotDeliveredWhenItComesBack) {
    using Read = std::pair<HRESULT, int>;
    Focus(true);
    EXPECT_EQ(ForegroundRead(DIK_RETURN), (Read{DI_OK, 0}));

    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Focus(false);
    EXPECT_EQ(ForegroundRead(DIK_RETURN).first, DIERR_INPUTLOST);
    Focus(true);
    EXPECT_EQ(ForegroundRead(DIK_RETURN), (Read{DI_OK, 0}));

    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Focus(false);
    Focus(true);
    EXPECT_EQ(ForegroundRead(DIK_RETURN), (Read{DI_OK, 0}));

    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(ForegroundRead(DIK_RETURN), (Read{DI_OK, 1}));
    EXPECT_EQ(ForegroundRead(DIK_RETURN), (Read{DI_OK, 0}));
}

// Through the input manager, as a step reads the controller: the tapped button is down in
// one step and up in the next.
TEST_F(SdlTap, ControllerButtonTappedBetweenTwoStepsIsSeenOnce) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 6, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    plat::InputSnapshotOnEventPump();  // the backend opens the stick
    ASSERT_TRUE(m_pBackend->JoystickAttached());

    plat::SetVideoMode(plat::VideoMode::Sdl);
    CInputMan man;
    ASSERT_EQ(man.Create(nullptr), 1);
    auto buttonsAfterStep = [&] {
        plat::InputSnapshotOnEventPump();
        man.Update();
        DIJOYSTATE2 s;
        std::vector<int> down;
        if (man.GetJoyState(&s) != 1) return down;
        for (int b = 0; b < 8; ++b) down.push_back(s.rgbButtons[b] != 0 ? 1 : 0);
        return down;
    };
    EXPECT_EQ(buttonsAfterStep(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));

    auto tap = [&](int button) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED), 0);
        SDL_JoystickUpdate();
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED), 0);
        SDL_JoystickUpdate();
    };
    tap(3);
    EXPECT_EQ(buttonsAfterStep(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(buttonsAfterStep(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));

    // A held button stays down from step to step; one tapped beside it is seen once.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED), 0);
    SDL_JoystickUpdate();
    tap(6);
    EXPECT_EQ(buttonsAfterStep(), (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(buttonsAfterStep(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));

    plat::SetVideoMode(plat::VideoMode::Null);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
