// Keys as a window delivers them, across the hand-overs of the menus: the whole game runs
// headless, its keyboard is read through the SDL input, and the keys and the window's focus
// are pushed as the window system's events between two game steps. A press acts on the screen
// that reads it and on no other: the key that decides one screen never acts on the next,
// whether it was tapped between two steps or held across the hand-over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/application.h"
#include "engine/input/input_man.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "career/lesson_menu.h"
#include "career/save_scene.h"
#include "engine/sound/sound_man.h"
#include "menus/load_game_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/popup_windows.h"
#include "menus/registration_scene.h"
#include "menus/scene.h"
#include "menus/title_scene.h"
#include "platform/audio/null_audio.h"
#include "platform/input/dinput.h"
#include "platform/input/event_pump.h"
#include "platform/sys/files.h"
#include "platform/sys/window.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "tests/input/sdl_events.h"
#include "tests/support/ci.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_steps.h"
#include "tests/support/loader_wait.h"
#include "tests/support/new_pilot.h"
#include "tests/support/placeholder_scene.h"
#include "tests/support/start_at_scene.h"

namespace fs = std::filesystem;

namespace {


class HandOverKeys : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TORVANE_REQUIRE_TOOL(SDL_Init(SDL_INIT_VIDEO) == 0, "no window system: " << SDL_GetError());
        m_bSdl = true;
        std::string tmpl = (fs::temp_directory_path() / "torvane-handover-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        fs::create_directories(m_dir / "Media" / "SAVE");
        fs::create_directory_symlink(fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA", m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        di::scripted::Reset();
    }
    void TearDown() override {
        if (!m_bSdl) return;
        gamesteps::LetTheLoaderFinish();
        if (m_game != nullptr) m_game->Close();
        m_game.reset();
        ConnectGameModules();
        plat::InputCloseOnQuit();
        SDL_Quit();
        plat::SetProgramDir("");
        plat::audio::Shutdown();
        di::scripted::Reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Starts the game at the scene and steps until it has the input. The keyboard is read
    // through the SDL input, as in a window on SDL, and the window has the focus. The scenes of
    // the ids in `standIns` only say that they were reached.
    void Start(int sceneId, std::initializer_list<int> standIns = {}) {
        g_iPlaceholderSceneId = 0;
        m_game = std::make_unique<GameHarness>();
        test_support::StartGamesAt(sceneId);
        for (int id : standIns) RegisterPlaceholderScene(id);
        m_game->Start();
        g_GameEnv.iFadeSpeed = 8;
        // The headless frame made its input manager on the scripted input: made again on SDL's.
        delete g_pInputMan;
        plat::SetVideoMode(plat::VideoMode::Sdl);
        g_pInputMan = new CInputMan;
        g_pInputMan->Create(nullptr);
        plat::SetVideoMode(plat::VideoMode::Null);
        Focus(true);
        ASSERT_TRUE(StepUntilMain(sceneId, 50)) << "scene " << sceneId << " never came";
    }

    // One game step, after the window system's thread has pumped the events pushed before it.
    void Step() {
        plat::InputSnapshotOnEventPump();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        gamesteps::LetTheLoaderFinish();
        ASSERT_TRUE(m_game->Step());
    }
    void Steps(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) Step();
    }
    bool StepUntilMain(int id, int limit) {
        for (int i = 0; i < limit && !HasFatalFailure(); ++i) {
            if (gamesteps::MainId() == id) return true;
            Step();
        }
        return gamesteps::MainId() == id;
    }
    // Steps until a stand-in scene was reached.
    void StepUntilStandIn(int limit) {
        for (int i = 0; i < limit && g_iPlaceholderSceneId == 0 && !HasFatalFailure(); ++i) Step();
    }
    template <class T>
    bool StepUntilState(int state, int limit) {
        for (int i = 0; i < limit && !HasFatalFailure(); ++i) {
            T* s = gamesteps::Main<T>();
            if (s != nullptr && s->m_iState == state) return true;
            Step();
        }
        return false;
    }

    static void Key(SDL_Scancode code, bool down) { sdl_events::Key(code, down); }
    // Down and up again before the next step.
    static void Tap(SDL_Scancode code) {
        Key(code, true);
        Key(code, false);
    }
    static void Focus(bool gained) { sdl_events::Focus(gained); }

    // ---- the name-entry introduction and the name page after it ----

    static CObjScn0303* NamePage() { return gamesteps::Main<CObjScn0303>(); }
    static bool NamePageTakesKeys() { return NamePage() != nullptr && NamePage()->m_iState == 11; }
    static std::u16string Name() { return NamePage() != nullptr ? std::u16string(NamePage()->m_szName) : u"(no page)"; }

    // From the introduction to the name page taking keys; before each step, what the player
    // does (given the step's number from 0).
    void IntroductionToNamePage(const std::function<void(int)>& beforeStep) {
        Start(SCENE_NAME_INTRO);
        for (int i = 0; i < 1000 && !NamePageTakesKeys() && !HasFatalFailure(); ++i) {
            beforeStep(i);
            Step();
        }
        ASSERT_TRUE(NamePageTakesKeys()) << "the name page never took keys";
    }
    // The name page types what a Return tapped now types: the keyboard does reach it.
    void ExpectReturnTypesOnTheNamePage() {
        if (Name() != u"") return;
        Tap(SDL_SCANCODE_RETURN);
        Step();
        EXPECT_EQ(Name(), u"あ") << "a Return on the name page enters the character under the cursor";
    }

    void OutOfFocusAcrossTheHandOver(int readsBefore);
    void TitleMenu(const std::function<void(int)>& beforeStep);
    void DownsWhileTheTitleMenuAppearsThenOnIt(int parity, int downs);
    void MainMenu(std::initializer_list<int> standIns);

    std::unique_ptr<GameHarness> m_game;
    fs::path m_dir;
    bool m_bSdl = false;
};

// A press read in two steps running is one key held; so that each tap is a press of its own,
// the player taps in every other step, from the first or from the second.
class HandOverKeysTaps : public HandOverKeys, public ::testing::WithParamInterface<int> {
protected:
    bool TapsBefore(int step) const { return step % 2 == GetParam(); }
};

// A Return tapped from the introduction's first step to the step before the name page takes
// keys: the introduction takes no input and the name page's fade-in none either, so every
// press is spent there and the name stays empty.
TEST_P(HandOverKeysTaps, ReturnTappedOnTheNameEntryIntroductionTypesNothing) {
    int taps = 0;
    IntroductionToNamePage([&](int step) {
        if (!TapsBefore(step)) return;
        Tap(SDL_SCANCODE_RETURN);
        ++taps;
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(taps, 20);
    Steps(10);
    EXPECT_EQ(Name(), u"");
    ExpectReturnTypesOnTheNamePage();
}

// A Return pressed on the introduction and held across the hand-over until the name page has
// taken keys for a while, then let go: held is not a new press.
TEST_F(HandOverKeys, ReturnHeldFromTheIntroductionIntoTheNamePageTypesNothing) {
    bool pressed = false;
    IntroductionToNamePage([&](int) {
        if (!pressed && gamesteps::MainId() == SCENE_NAME_INTRO) {
            Key(SDL_SCANCODE_RETURN, true);
            pressed = true;
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressed);
    Steps(10);
    Key(SDL_SCANCODE_RETURN, false);
    Steps(3);
    EXPECT_EQ(Name(), u"");
    ExpectReturnTypesOnTheNamePage();
}

// The window loses the focus around a Return tapped on the introduction and gets it back once
// the name page takes keys: the keyboard cannot be read meanwhile, and the press is neither
// seen again in every step nor kept for the page that comes. The focus goes `readsBefore`
// steps after the tap (0: before any step read the press).
void HandOverKeys::OutOfFocusAcrossTheHandOver(int readsBefore) {
    int step = -1;
    IntroductionToNamePage([&](int) {
        if (gamesteps::MainId() != SCENE_NAME_INTRO && step < 0) return;
        ++step;
        if (step == 0) Tap(SDL_SCANCODE_RETURN);
        if (step == readsBefore) Focus(false);
    });
    ASSERT_FALSE(HasFatalFailure());
    Steps(10);
    Focus(true);
    Steps(10);
    EXPECT_EQ(Name(), u"");
    ExpectReturnTypesOnTheNamePage();
}

TEST_F(HandOverKeys, ReturnReadByTheIntroductionJustBeforeTheFocusWentTypesNothing) { OutOfFocusAcrossTheHandOver(1); }

TEST_F(HandOverKeys, ReturnTappedJustBeforeTheFocusWentIsNotDeliveredWhenItComesBack) {
    OutOfFocusAcrossTheHandOver(0);
}

// ---- the title ----

// The title's menu taking keys, after Return on its press-start line. Before each step of the
// wait, what the player does (given the step's number from 0).
void HandOverKeys::TitleMenu(const std::function<void(int)>& beforeStep) {
    Start(SCENE_TITLE);
    ASSERT_TRUE(StepUntilState<CObjScn0103>(13, 500)) << "press start never came";
    Tap(SDL_SCANCODE_RETURN);
    Step();
    for (int i = 0; i < 500 && !HasFatalFailure(); ++i) {
        CObjScn0103* title = gamesteps::Main<CObjScn0103>();
        if (title != nullptr && title->m_iState == 22) return;
        beforeStep(i);
        Step();
    }
    FAIL() << "the title's menu never took keys";
}

// Down tapped while the menu appears: the title's blink and wait take no keys, so each Down is
// spent there and the cursor is on new game when the menu shows. Then the player, with the
// menu in sight, presses Down `downs` times and Return: the Return starts what the cursor
// shows.
void HandOverKeys::DownsWhileTheTitleMenuAppearsThenOnIt(int parity, int downs) {
    int taps = 0;
    TitleMenu([&](int step) {
        if (step % 2 != parity) return;
        Tap(SDL_SCANCODE_DOWN);
        ++taps;
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(taps, 20);
    CObjScn0103* title = gamesteps::Main<CObjScn0103>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_iCursor, 0);
    Step();  // the menu in sight; the last Down spent is let go
    for (int i = 0; i < downs; ++i) {
        Tap(SDL_SCANCODE_DOWN);
        Steps(2);
    }
    EXPECT_EQ(title->m_iCursor, downs);
    Tap(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_EQ(g_NextSceneId, downs == 0 ? SCENE_PROLOGUE : SCENE_LOAD_GAME);
    EXPECT_TRUE(StepUntilMain(downs == 0 ? SCENE_LOADING_PROLOGUE : SCENE_LOAD_GAME, 300));
}

TEST_P(HandOverKeysTaps, DownWhileTheTitleMenuAppearsIsSpentAndReturnStartsANewGame) {
    DownsWhileTheTitleMenuAppearsThenOnIt(GetParam(), 0);
}

TEST_P(HandOverKeysTaps, DownOnceTheTitleMenuIsShownMovesTheCursorAndReturnLoads) {
    DownsWhileTheTitleMenuAppearsThenOnIt(GetParam(), 1);
}

// Down and Return tapped between the same two steps on the title's menu act in the order they
// were pressed: the cursor moves to load game and the Return loads; neither is lost and the
// Return does not start the item the cursor was on.
TEST_F(HandOverKeys, DownAndReturnBetweenTwoStepsOnTheTitleMenuLoad) {
    TitleMenu([](int) {});
    ASSERT_FALSE(HasFatalFailure());
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Steps(2);
    CObjScn0103* title = gamesteps::Main<CObjScn0103>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_iCursor, 1);
    EXPECT_EQ(g_NextSceneId, SCENE_LOAD_GAME);
    EXPECT_TRUE(StepUntilMain(SCENE_LOAD_GAME, 300));
}

// The Return of press start held through the blink into the menu, then let go: the menu is not
// decided by it.
TEST_F(HandOverKeys, ReturnOfPressStartHeldIntoTheTitleMenuDecidesNothing) {
    Start(SCENE_TITLE);
    ASSERT_TRUE(StepUntilState<CObjScn0103>(13, 500));
    Key(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(StepUntilState<CObjScn0103>(22, 500));
    Steps(10);
    Key(SDL_SCANCODE_RETURN, false);
    Steps(5);
    CObjScn0103* title = gamesteps::Main<CObjScn0103>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_iState, 22);
    Tap(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_EQ(title->m_iState, 23) << "a new Return decides";
}

// ---- the load-game list ----

// Two pilots in the pilot file, ONE in slot 1 and TWO in slot 2.
void WriteTwoPilots() {
    CPlayerSave save;
    auto r = std::make_unique<CGameStat>();
    const char16_t* names[2] = {u"ONE", u"TWO"};
    for (int slot = 1; slot <= 2; ++slot) {
        r->Init();
        r->stCreated.wYear = 2026;
        r->iPlayerSlot = slot;
        for (int i = 0; names[slot - 1][i] != 0; ++i) r->wszPilotName[i] = names[slot - 1][i];
        ASSERT_EQ(save.StoreGameStat(*r, slot), 1);
    }
    ASSERT_EQ(save.Write(), 1);
}

// The title's load game decided with a Return that is held across the hand-over into the
// pilot list: no pilot is loaded by it. A new Return loads the pilot under the cursor.
TEST_F(HandOverKeys, ReturnOfLoadGameHeldIntoThePilotListLoadsNobody) {
    WriteTwoPilots();
    TitleMenu([](int) {});
    ASSERT_FALSE(HasFatalFailure());
    Tap(SDL_SCANCODE_DOWN);
    Step();
    Key(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(StepUntilState<CObjScn0211>(11, 500));
    Steps(10);
    Key(SDL_SCANCODE_RETURN, false);
    Steps(5);
    CObjScn0211* list = gamesteps::Main<CObjScn0211>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_iPilotCount, 2);
    EXPECT_EQ(list->m_iState, 11);
    Tap(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_EQ(std::u16string(g_GameStat.wszPilotName), u"ONE");
    EXPECT_EQ(g_NextSceneId, SCENE_LOADING_MENU);
}

// Down and Return tapped between the same two steps on the pilot list load the second pilot,
// not the one the cursor was on.
TEST_F(HandOverKeys, DownAndReturnBetweenTwoStepsOnThePilotListLoadTheNextPilot) {
    WriteTwoPilots();
    Start(SCENE_LOAD_GAME);
    ASSERT_TRUE(StepUntilState<CObjScn0211>(11, 500));
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Steps(2);
    EXPECT_EQ(std::u16string(g_GameStat.wszPilotName), u"TWO");
    EXPECT_EQ(g_NextSceneId, SCENE_LOADING_MENU);
}

// ---- the main menu, the lesson menu and their confirmations ----

// The main menu of a new pilot, taking keys.
void HandOverKeys::MainMenu(std::initializer_list<int> standIns) {
    MakeNewTestPilot();
    g_MainMenuCursor = 0;
    g_MainMenuToldSaveFailures = 0;
    Start(SCENE_MAIN_MENU, standIns);
    ASSERT_TRUE(StepUntilState<CObjScn0401>(11, 500)) << "the main menu never took keys";
}

// Down and Return tapped between the same two steps on the main menu enter the item below the
// lesson menu (the replay list), not the lesson menu the cursor was on.
TEST_F(HandOverKeys, DownAndReturnBetweenTwoStepsOnTheMainMenuEnterTheItemBelow) {
    constexpr int kReplayList = 29;
    MainMenu({SCENE_LESSON_MENU, kReplayList});
    ASSERT_FALSE(HasFatalFailure());
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    StepUntilStandIn(300);
    EXPECT_EQ(g_iPlaceholderSceneId, kReplayList);
}

// The main menu's Return held into the lesson menu opens nothing there; let go and tapped
// again it opens the lesson's confirmation, and that Return held does not answer it: a new
// Return does, and the briefing comes.
TEST_F(HandOverKeys, ReturnHeldIntoTheLessonMenuAndItsConfirmationAnswersNothing) {
    MainMenu({SCENE_BRIEFING});
    ASSERT_FALSE(HasFatalFailure());
    Key(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(StepUntilState<CObjScn0901>(11, 500)) << "the lesson menu never took keys";
    Steps(10);
    Key(SDL_SCANCODE_RETURN, false);
    Steps(3);
    CObjScn0901* menu = gamesteps::Main<CObjScn0901>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_iTab, 0) << "the confirmation opened";

    Key(SDL_SCANCODE_RETURN, true);
    Steps(10);
    EXPECT_EQ(menu->m_iTab, CObjScn0901::kBoxOpen) << "the confirmation is open";
    EXPECT_EQ(menu->m_iState, 11) << "answered by the Return that opened it";
    Key(SDL_SCANCODE_RETURN, false);
    Step();
    Tap(SDL_SCANCODE_RETURN);
    StepUntilStandIn(300);
    EXPECT_EQ(g_iPlaceholderSceneId, SCENE_BRIEFING);
}

// The Return that asks to end the game, held: the question stays open; N answers no.
TEST_F(HandOverKeys, ReturnThatOpensTheQuitQuestionDoesNotAnswerIt) {
    MainMenu({SCENE_LOGO});
    ASSERT_FALSE(HasFatalFailure());
    CObjScn0401* menu = gamesteps::Main<CObjScn0401>();
    ASSERT_NE(menu, nullptr);
    for (SDL_Scancode k : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}) {
        Tap(k);
        Steps(2);
    }
    ASSERT_EQ(menu->m_iCursor, 5) << "the quit item";
    Key(SDL_SCANCODE_RETURN, true);
    Steps(10);
    EXPECT_EQ(menu->m_bConfirm, 1);
    EXPECT_EQ(menu->m_iState, 11);
    Key(SDL_SCANCODE_RETURN, false);
    Step();
    Tap(SDL_SCANCODE_N);
    Step();
    EXPECT_EQ(menu->m_bConfirm, 0);
    EXPECT_EQ(menu->m_iState, 11);
    EXPECT_EQ(g_iPlaceholderSceneId, 0);
}

// The profile's Return held into the registration's confirmation: not answered by it.
TEST_F(HandOverKeys, ReturnHeldIntoTheRegistrationConfirmationAnswersNothing) {
    IntroductionToNamePage([](int) {});
    ASSERT_FALSE(HasFatalFailure());
    Tap(SDL_SCANCODE_RETURN);  // あ
    Step();
    for (int i = 0; i < 4; ++i) {
        Tap(SDL_SCANCODE_9);  // to the end tab
        Steps(2);
    }
    Tap(SDL_SCANCODE_RETURN);  // the name is taken
    ASSERT_TRUE(StepUntilState<CObjScn0303>(13, 20));
    Tap(SDL_SCANCODE_1);  // a random profile
    Steps(2);
    Key(SDL_SCANCODE_RETURN, true);
    Steps(10);
    CObjScn0303* page = NamePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_iState, 15) << "the confirmation, not answered";
    Key(SDL_SCANCODE_RETURN, false);
    Step();
    Tap(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_EQ(page->m_iState, 16) << "a new Return answers yes";
}

// ---- the failed-save notice ----

// How often a menu sound cue has played.
int MenuCuePlays(int cue) {
    auto* bank = g_pSoundMan != nullptr ? dynamic_cast<plat::audio::NullBank*>(g_pSoundMan->m_pBank[kMenuSoundSlot]) : nullptr;
    plat::audio::NullCue* c = bank != nullptr ? bank->FindCue(cue) : nullptr;
    return c != nullptr ? c->m_iPlayCount : 0;
}

// The texel origin a line of a window shows, as "u,v".
std::string CellOf(const CgmSprite& s) {
    return std::to_string(static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW))) + "," +
           std::to_string(static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)));
}

// What the player presses on the failed-save notice: Y, or Return (the menus' decide), goes on;
// N, which the notice does not offer, leaves it up and does nothing, and Y then goes on.
struct NoticeKeys {
    const char* what;
    std::vector<SDL_Scancode> ignored;  // pressed first, each left unanswered
    SDL_Scancode goOn;
};
void PrintTo(const NoticeKeys& k, std::ostream* os) { *os << k.what; }

class FailedSaveNoticeKeys : public HandOverKeys, public ::testing::WithParamInterface<NoticeKeys> {
protected:
    void TearDown() override {
        plat::SetWriteFailureAfter(-1);
        HandOverKeys::TearDown();
    }
    // The boot screen, which loads the menus' sounds, is passed by: they are loaded here.
    static void LoadMenuSounds() {
        ASSERT_NE(g_pSoundMan, nullptr);
        ASSERT_NE(g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb"), 0);
    }
    // The notice offers Y alone: it closes with the line that says Y goes on, and no line shows
    // the yes-or-no bar.
    static void ExpectOnlyYOffered(const CSaveFailedCaution& notice) {
        ASSERT_NE(notice.pWindow, nullptr);
        EXPECT_EQ(notice.pWindow->bVisible, 1);
        const CPopupWindow& w = *notice.pWindow;
        int last = -1;
        for (int i = 0; i < CPopupWindow::kMaxLines; ++i) {
            if (w.pLine[i] == nullptr) continue;
            last = i;
            EXPECT_NE(CellOf(*w.pLine[i]), "194,80") << "line " << i + 1 << " offers yes or no";
        }
        ASSERT_GE(last, 0);
        EXPECT_EQ(CellOf(*w.pLine[last]), "0,80") << "the last line says what Y does";
        EXPECT_EQ(w.pLine[last]->m_fW, 194.0f);
    }
    // With the notice up in `state` of the scene: the keys it ignores leave it so and play no
    // cue; then the key that goes on hides it, plays the decide cue once and leaves the state.
    template <class Scene>
    void AnswerTheNotice(Scene& scene, const CSaveFailedCaution& notice, int state) {
        const int decides = MenuCuePlays(CUE_DECIDE), cancels = MenuCuePlays(CUE_CANCEL);
        for (SDL_Scancode key : GetParam().ignored) {
            Tap(key);
            Steps(5);
            EXPECT_EQ(scene.m_iState, state) << "the notice was answered";
            EXPECT_EQ(notice.pWindow->bVisible, 1);
            EXPECT_EQ(MenuCuePlays(CUE_DECIDE), decides);
            EXPECT_EQ(MenuCuePlays(CUE_CANCEL), cancels);
        }
        Tap(GetParam().goOn);
        Step();
        EXPECT_NE(scene.m_iState, state) << "the notice held the screen";
        EXPECT_EQ(notice.pWindow->bVisible, 0);
        EXPECT_EQ(MenuCuePlays(CUE_DECIDE), decides + 1);
        EXPECT_EQ(MenuCuePlays(CUE_CANCEL), cancels);
    }
};

// The save screen after a short career flight: decide writes the progress and the pilot file,
// both fail (the disk is full), and the notice holds the screen until the player goes on to
// the main menu.
TEST_P(FailedSaveNoticeKeys, OnTheSaveScreen) {
    MakeNewTestPilot();
    g_GameEnv.iFlightSeconds = 20;
    g_GameStat.bLastPassed = 0;
    Start(SCENE_SAVE, {SCENE_MAIN_MENU});
    LoadMenuSounds();
    ASSERT_TRUE(StepUntilState<CObjScn1012>(32, 500)) << "the save screen never took keys";
    plat::SetWriteFailureAfter(0);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(StepUntilState<CObjScn1012>(45, 20)) << "no notice";
    CObjScn1012* screen = gamesteps::Main<CObjScn1012>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_SaveC.Reason(), plat::SaveFailure::DiskFull);
    ExpectOnlyYOffered(screen->m_SaveC);
    AnswerTheNotice(*screen, screen->m_SaveC, 45);
    StepUntilStandIn(300);
    EXPECT_EQ(g_iPlaceholderSceneId, SCENE_MAIN_MENU) << "the game did not go on";
}

// The main menu saves the pilot's records as it opens; they fail, and the notice stands over
// the menu until the player goes on, to the menu taking keys with its cursor where it was.
TEST_P(FailedSaveNoticeKeys, AtTheMainMenu) {
    MakeNewTestPilot();
    g_MainMenuCursor = 0;
    g_MainMenuToldSaveFailures = 0;
    plat::SetWriteFailureAfter(0);
    Start(SCENE_MAIN_MENU, {SCENE_LESSON_MENU});
    LoadMenuSounds();
    ASSERT_TRUE(StepUntilState<CObjScn0401>(110, 500)) << "no notice";
    CObjScn0401* menu = gamesteps::Main<CObjScn0401>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_SaveFailed.Reason(), plat::SaveFailure::DiskFull);
    ExpectOnlyYOffered(menu->m_SaveFailed);
    AnswerTheNotice(*menu, menu->m_SaveFailed, 110);
    EXPECT_EQ(menu->m_iState, 11);
    EXPECT_EQ(menu->m_iCursor, 0);
    Steps(10);
    EXPECT_EQ(g_iPlaceholderSceneId, 0) << "the key that went on also entered the menu";
}

INSTANTIATE_TEST_SUITE_P(Keys, FailedSaveNoticeKeys,
                         ::testing::Values(NoticeKeys{"Y", {}, SDL_SCANCODE_Y}, NoticeKeys{"Return", {}, SDL_SCANCODE_RETURN},
                                           NoticeKeys{"NThenY", {SDL_SCANCODE_N}, SDL_SCANCODE_Y}),
                         [](const ::testing::TestParamInfo<NoticeKeys>& p) { return std::string(p.param.what); });

INSTANTIATE_TEST_SUITE_P(EveryOtherStep, HandOverKeysTaps, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "FromTheFirst" : "FromTheSecond"; });

}  // namespace
