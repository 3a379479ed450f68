// A returning player, headless with scripted keys: eight pilots in the pilot file and no
// controller file; the fifth is loaded from the title's load game, a volume is changed in the
// options, the tutorial is opened from the main menu and left, and the player goes back to the
// title. Then a pilot is deleted with the two-step delete.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/key_bind.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "engine/tex/tex_man.h"
#include "menus/controller_presets.h"
#include "menus/load_game_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/options_scene.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "tests/menus/menu_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/new_pilot.h"
#include "tests/support/permissions.h"
#include "tests/support/start_at_scene.h"

namespace fs = std::filesystem;
using menutest::MainId;

namespace {

struct PilotSpec {
    int slot;
    const char16_t* name;
    int preset;
    float volume[3];
    int lastPassed;
};

// Slots 1..8; the fifth pilot has keyboard 2 and its own volumes.
const PilotSpec kPilots[8] = {
    {1, u"ALPHA", 0, {1.0f, 1.0f, 1.0f}, 1},  {2, u"BRAVO", 2, {0.5f, 0.5f, 0.5f}, 2},
    {3, u"CHARLIE", 4, {0.9f, 0.9f, 0.9f}, 3}, {4, u"DELTA", 3, {0.2f, 0.2f, 0.2f}, 4},
    {5, u"ECHO", 1, {0.3f, 0.5f, 0.8f}, 13},  {6, u"FOXTROT", 0, {0.7f, 0.7f, 0.7f}, 0},
    {7, u"GOLF", 2, {0.4f, 0.4f, 0.4f}, 0},   {8, u"HOTEL", 0, {0.6f, 0.6f, 0.6f}, 0},
};

void Record(CGameStat& r, const PilotSpec& p) {
    r.Init();
    r.stCreated.wYear = 2026;
    r.stCreated.wMonth = 5;
    r.stCreated.wDay = static_cast<uint16_t>(p.slot);
    r.iPlayerSlot = p.slot;
    std::memset(r.wszPilotName, 0, sizeof r.wszPilotName);
    for (int i = 0; p.name[i] != 0 && i < 18; ++i) r.wszPilotName[i] = p.name[i];
    r.iControllerPreset = p.preset;
    for (int k = 0; k < 3; ++k) r.fVolume[k] = p.volume[k];
    r.iLastPassedLesson = p.lastPassed;
    r.iTotalTakeoffs = 100 + p.slot;
}

// Writes the pilot file with the pilots through the pilot store itself.
void WritePilotFile(const std::vector<PilotSpec>& pilots) {
    CPlayerSave save;
    auto r = std::make_unique<CGameStat>();
    for (const PilotSpec& p : pilots) {
        Record(*r, p);
        ASSERT_EQ(save.StoreGameStat(*r, p.slot), 1);
    }
    ASSERT_EQ(save.Write(), 1);
}

struct Bind {
    int action, kind, code;
    bool operator==(const Bind& o) const { return action == o.action && kind == o.kind && code == o.code; }
};

std::vector<Bind> Binds(const CKeyBindTable& t) {
    std::vector<Bind> out;
    for (int i = 0; i < CKeyBindTable::kSlotCount; ++i) {
        Bind b{};
        t.Get(i, &b.action, &b.kind, &b.code);
        out.push_back(b);
    }
    return out;
}

int CountBound(const CKeyBindTable& t) {
    int n = 0;
    for (const Bind& b : Binds(t)) n += b.action != -1 ? 1 : 0;
    return n;
}

class MainMenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<PilotSpec> pilots(std::begin(kPilots), std::end(kPilots));
        WritePilotFile(pilots);
        // The progress file of the last pilot played, which the menus rewrite in place.
        auto r = std::make_unique<CGameStat>();
        Record(*r, kPilots[0]);
        ASSERT_EQ(r->SaveToSaveDir(), 1);
        g_MainMenuCursor = 0;
        g_MainMenuToldSaveFailures = 0;
        m_h = &m_game.Start();
    }
    void TearDown() override { plat::SetWriteFailureAfter(-1); }

    GameHarness& H() { return *m_h; }
    void Tap(int key) { menutest::Tap(H(), key); }
    CObjScene* Scene(int id) { return dynamic_cast<CObjScene*>(g_pObjMan->FindObject(id)); }
    // Steps until the scene with the id runs in the state; false after limit steps.
    bool WaitState(int id, int state, int limit) {
        for (int i = 0; i < limit; ++i) {
            CObjScene* s = Scene(id);
            if (s != nullptr && MainId() == id && s->m_iState == state) return true;
            if (!H().Step()) return false;
        }
        return false;
    }
    bool WaitMain(int id) { return menutest::StepUntilMainWaiting(H(), id); }

    // From the title's press-start line to the load-game list (state 11), or to the state given.
    void OpenLoadGame(int state = 11) {
        ASSERT_TRUE(WaitMain(SCENE_TITLE));
        ASSERT_TRUE(WaitState(SCENE_TITLE, 13, 400));
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitState(SCENE_TITLE, 22, 400));
        Tap(di::DIK_DOWN);
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitMain(SCENE_LOAD_GAME));
        ASSERT_TRUE(WaitState(SCENE_LOAD_GAME, state, 200));
    }
    // The main menu's options item, and back.
    void VisitOptions() {
        auto* menu = dynamic_cast<CObjScn0401*>(Scene(SCENE_MAIN_MENU));
        ASSERT_NE(menu, nullptr);
        // Down from the career item, or the options item remembered from the last visit.
        for (int i = 0; i < 2 && menu->m_iCursor != 4; ++i) Tap(di::DIK_DOWN);
        ASSERT_EQ(menu->m_iCursor, 4);
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitMain(SCENE_OPTIONS));
        ASSERT_TRUE(WaitState(SCENE_OPTIONS, 11, 200));
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    }
    // Steps the main menu until it takes commands (state 11); whether it showed the failed-save
    // caution on the way.
    bool MainMenuShowedCaution() {
        bool shown = false;
        for (int i = 0; i < 200; ++i) {
            auto* menu = dynamic_cast<CObjScn0401*>(Scene(SCENE_MAIN_MENU));
            if (menu != nullptr && menu->m_iState == 110) {
                shown = shown || (menu->m_SaveFailed.pWindow != nullptr && menu->m_SaveFailed.pWindow->bVisible == 1);
                Tap(di::DIK_RETURN);
                continue;
            }
            if (menu != nullptr && MainId() == SCENE_MAIN_MENU && menu->m_iState == 11) return shown;
            if (!H().Step()) break;
        }
        ADD_FAILURE() << "the main menu did not come to take commands";
        return shown;
    }
    static size_t Count(const std::string& text, const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    CObjScn0211* LoadList() { return dynamic_cast<CObjScn0211*>(g_pObjMan->FindObject(SCENE_LOAD_GAME)); }

    menutest::MenuGame m_game;
    GameHarness* m_h = nullptr;
};

}  // namespace

TEST_F(MainMenuFlow, LoadTheFifthPilotChangeAVolumeVisitTheTutorialAndGoBackToTheTitle) {
    CKeyBindTable startup;
    SetDefaultKeyBinds(startup);
    ASSERT_NO_FATAL_FAILURE(OpenLoadGame());
    CObjScn0211* list = LoadList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_iPilotCount, 8);
    EXPECT_EQ(list->m_Rows[0].Number.m_iValue, 1);
    EXPECT_EQ(list->m_Rows[5].Number.m_iValue, 6);
    EXPECT_EQ(std::u16string(list->m_Rows[4].Name.m_szText), u"ECHO");

    // The fifth pilot: four rows down, then decide.
    for (int i = 0; i < 4; ++i) Tap(di::DIK_DOWN);
    EXPECT_EQ(list->m_iRow, 4);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    EXPECT_EQ(g_GameStat.iPlayerSlot, 5);
    EXPECT_EQ(std::u16string(g_GameStat.wszPilotName), u"ECHO");
    EXPECT_EQ(g_GameStat.iTotalTakeoffs, 105);
    EXPECT_EQ(g_GameStat.iLastPassedLesson, 13);
    // Keyboard 2's letters, not the start-up bindings.
    EXPECT_EQ(CountBound(g_GameEnv.KeyBind), 33);
    EXPECT_EQ(Binds(g_GameEnv.KeyBind)[0], (Bind{INPUT_ACTION_YAW_LEFT, 0, 0x32}));
    EXPECT_EQ(Binds(g_GameEnv.KeyBind)[3], (Bind{INPUT_ACTION_PITCH_DOWN, 0, 0x17}));
    ASSERT_NE(g_pSoundMan, nullptr);
    EXPECT_EQ(g_pSoundMan->GetMusicVolume(), 0.3f);
    EXPECT_EQ(g_pSoundMan->GetSeVolume(), 0.5f);
    EXPECT_EQ(g_pSoundMan->GetVoiceVolume(), 0.8f);

    // The main menu shows this pilot's progress pictures; down twice reaches the options.
    ASSERT_TRUE(WaitState(SCENE_MAIN_MENU, 11, 200));
    auto* menu = dynamic_cast<CObjScn0401*>(g_pObjMan->FindObject(SCENE_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_bPicture[5], 1);   // lesson 13 passed
    EXPECT_EQ(menu->m_bPicture[3], 0);   // lesson 18 not yet
    Tap(di::DIK_DOWN);
    Tap(di::DIK_DOWN);
    EXPECT_EQ(menu->m_iCursor, 4);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitMain(SCENE_OPTIONS));
    ASSERT_TRUE(WaitState(SCENE_OPTIONS, 11, 200));
    auto* options = dynamic_cast<CObjScn0501*>(g_pObjMan->FindObject(SCENE_OPTIONS));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_iMusicLevel, 2);
    EXPECT_EQ(options->m_iVoiceLevel, 7);
    // Music volume: down to its row, open it, one step up.
    Tap(di::DIK_DOWN);
    Tap(di::DIK_DOWN);
    Tap(di::DIK_RIGHT);
    Tap(di::DIK_RIGHT);
    EXPECT_EQ(options->m_iMusicLevel, 3);
    EXPECT_EQ(g_GameStat.fVolume[0], 0.4f);
    EXPECT_EQ(g_pSoundMan->GetMusicVolume(), 0.4f);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    // The slot and the progress file hold the new music volume and the others untouched.
    {
        CPlayerSave disk;
        ASSERT_EQ(disk.Read(), 1);
        auto r = std::make_unique<CGameStat>();
        ASSERT_EQ(disk.LoadGameStat(*r, 5), 1);
        EXPECT_EQ(r->fVolume[0], 0.4f);
        EXPECT_EQ(r->fVolume[1], 0.5f);
        EXPECT_EQ(r->fVolume[2], 0.8f);
        EXPECT_EQ(std::u16string(r->wszPilotName), u"ECHO");
        auto other = std::make_unique<CGameStat>();
        ASSERT_EQ(disk.LoadGameStat(*other, 4), 1);
        EXPECT_EQ(other->fVolume[0], 0.2f);
        auto progress = std::make_unique<CGameStat>();
        ASSERT_EQ(progress->LoadGame(u"", ""), 1);
        EXPECT_EQ(progress->iPlayerSlot, 5);
        EXPECT_EQ(progress->fVolume[0], 0.4f);
    }
    EXPECT_EQ(CountBound(g_GameEnv.KeyBind), 33);
    EXPECT_EQ(Binds(g_GameEnv.KeyBind)[0], (Bind{INPUT_ACTION_YAW_LEFT, 0, 0x32}));

    // The tutorial from the main menu, and back to the same item.
    ASSERT_TRUE(WaitState(SCENE_MAIN_MENU, 11, 200));
    menu = dynamic_cast<CObjScn0401*>(g_pObjMan->FindObject(SCENE_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_iCursor, 4);
    plat::DebugCapture log;
    Tap(di::DIK_L);
    ASSERT_TRUE(WaitMain(SCENE_TUTORIAL));
    for (int i = 0; i < 91; ++i) ASSERT_TRUE(H().Step());
    Tap(di::DIK_RIGHT);   // page 2
    ASSERT_NE(GetTexMan(), nullptr);
    EXPECT_TRUE(GetTexMan()->Holds("T02_01.DDS"));
    Tap(di::DIK_RETURN);  // the end confirmation
    Tap(di::DIK_RETURN);  // leave
    ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    // The viewer gives back the pictures of the two pages it showed, and only those.
    for (const char* name : {"T01_00.DDS", "T01_01.DDS", "T02_00.DDS", "T02_01.DDS"})
        EXPECT_FALSE(GetTexMan()->Holds(name)) << name;
    EXPECT_FALSE(log.Contains("Free() Failed")) << log.All();
    EXPECT_TRUE(log.Contains("**** CTexMan::UnloadFree() : Completed. file = T02_01.DDS \n"));
    ASSERT_TRUE(WaitState(SCENE_MAIN_MENU, 11, 200));
    menu = dynamic_cast<CObjScn0401*>(g_pObjMan->FindObject(SCENE_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_iCursor, 4);

    // Back to the title: right to the last item, decide opens the confirm, decide again leaves.
    Tap(di::DIK_RIGHT);
    EXPECT_EQ(menu->m_iCursor, 5);
    Tap(di::DIK_RETURN);
    EXPECT_EQ(menu->m_bConfirm, 1);
    EXPECT_EQ(MainId(), SCENE_MAIN_MENU);
    Tap(di::DIK_RETURN);
    // The title belongs to no pilot: the program's own options and bindings are back. The main
    // menu sets them as it leaves, seen here before the logo (which sets them again) starts.
    const auto titleOptions = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(g_GameStat.iControllerPreset, 0);
        EXPECT_EQ(g_GameStat.bVibration, 1);
        for (float v : g_GameStat.fVolume) EXPECT_EQ(v, 1.0f);
        EXPECT_EQ(g_pSoundMan->GetMusicVolume(), 1.0f);
        EXPECT_EQ(g_pSoundMan->GetSeVolume(), 1.0f);
        EXPECT_EQ(g_pSoundMan->GetVoiceVolume(), 1.0f);
        EXPECT_TRUE(Binds(g_GameEnv.KeyBind) == Binds(startup)) << "the start-up bindings are back";
    };
    ASSERT_TRUE(WaitState(SCENE_MAIN_MENU, 99, 200));
    ASSERT_EQ(g_pObjMan->FindObject(SCENE_LOGO), nullptr) << "the logo has started already";
    titleOptions("the main menu has left");
    ASSERT_TRUE(WaitMain(SCENE_LOGO));
    EXPECT_EQ(g_MainMenuCursor, 0);
    titleOptions("the logo has started");
    // Nothing was saved on the way out: the slot keeps the options of the visit.
    CPlayerSave disk;
    ASSERT_EQ(disk.Read(), 1);
    auto r = std::make_unique<CGameStat>();
    ASSERT_EQ(disk.LoadGameStat(*r, 5), 1);
    EXPECT_EQ(r->fVolume[0], 0.4f);
    EXPECT_EQ(r->iControllerPreset, 1);
}

TEST_F(MainMenuFlow, TwoStepDeleteRemovesOnlyTheChosenPilot) {
    ASSERT_NO_FATAL_FAILURE(OpenLoadGame());
    CObjScn0211* list = LoadList();
    ASSERT_NE(list, nullptr);
    Tap(di::DIK_DOWN);  // BRAVO, slot 2
    // Armed, then dropped with cancel: nothing happens, and the screen stays.
    Tap(di::DIK_D);
    EXPECT_EQ(list->m_bDeletePending, 1);
    Tap(di::DIK_DOWN);  // ignored while armed
    EXPECT_EQ(list->m_iRow, 1);
    Tap(di::DIK_N);
    EXPECT_EQ(list->m_bDeletePending, 0);
    EXPECT_EQ(MainId(), SCENE_LOAD_GAME);
    EXPECT_EQ(list->m_iPilotCount, 8);
    // Armed, then carried out.
    Tap(di::DIK_D);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitState(SCENE_LOAD_GAME, 11, 20));
    EXPECT_EQ(list->m_iPilotCount, 7);
    EXPECT_EQ(list->m_bDeletePending, 0);
    EXPECT_EQ(MainId(), SCENE_LOAD_GAME);
    EXPECT_EQ(list->m_Rows[1].Number.m_iValue, 3);
    EXPECT_EQ(std::u16string(list->m_Rows[1].Name.m_szText), u"CHARLIE");
    CPlayerSave disk;
    ASSERT_EQ(disk.Read(), 1);
    EXPECT_EQ(disk.CountUsed(), 7);
    auto r = std::make_unique<CGameStat>();
    ASSERT_EQ(disk.LoadGameStat(*r, 2), 1);
    EXPECT_EQ(r->stCreated.wYear, 0) << "slot 2 is empty";
    ASSERT_EQ(disk.LoadGameStat(*r, 3), 1);
    EXPECT_EQ(std::u16string(r->wszPilotName), u"CHARLIE");
}

// A slot whose preset or volumes lie outside their ranges is not loaded: the notice shows, the
// record and the bindings stay as they were, and decide returns to the list.
TEST_F(MainMenuFlow, ABadRecordIsRefusedWithTheNotice) {
    std::vector<PilotSpec> pilots(std::begin(kPilots), std::end(kPilots));
    pilots[4].preset = 7;
    pilots[1].volume[2] = 3.0f;
    WritePilotFile(pilots);
    ASSERT_NO_FATAL_FAILURE(OpenLoadGame());
    CObjScn0211* list = LoadList();
    ASSERT_NE(list, nullptr);
    const int slotBefore = g_GameStat.iPlayerSlot;
    std::vector<Bind> bindsBefore = Binds(g_GameEnv.KeyBind);
    for (int row : {1, 4}) {
        while (list->m_iRow < row) Tap(di::DIK_DOWN);
        Tap(di::DIK_RETURN);
        EXPECT_TRUE(list->m_iState == 60 || list->m_iState == 61) << "row " << row;
        H().Step();
        EXPECT_EQ(list->m_Notice.bVisible, 1);
        EXPECT_EQ(g_GameStat.iPlayerSlot, slotBefore);
        EXPECT_TRUE(Binds(g_GameEnv.KeyBind) == bindsBefore);
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitState(SCENE_LOAD_GAME, 11, 10));
        EXPECT_EQ(list->m_Notice.bVisible, 0);
        EXPECT_EQ(MainId(), SCENE_LOAD_GAME);
    }
    // A good pilot still loads afterwards.
    Tap(di::DIK_UP);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    EXPECT_EQ(g_GameStat.iPlayerSlot, 4);
}

// A pilot file that is there but cannot be read is not "no pilots": the list says it is
// damaged and kept, shows no pilot and goes back to the title, and the file stays as it was.
TEST_F(MainMenuFlow, ADamagedPilotFileIsToldAndKept) {
    const fs::path file = plat::ResolvePath(g_PlayerSave.szFileName);
    std::vector<uint8_t> noise(CPlayerSave::kFileSize);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919u >> 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: a FIFO
    };
    const Case cases[] = {
        {"random bytes", noise},
        {"half size", std::vector<uint8_t>(noise.begin(), noise.begin() + CPlayerSave::kFileSize / 2)},
        {"zero-filled", std::vector<uint8_t>(CPlayerSave::kFileSize, 0)},
        {"fifo", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.bytes.empty()) {
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        } else {
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        ASSERT_NO_FATAL_FAILURE(OpenLoadGame(70));
        CObjScn0211* list = LoadList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->m_bFileDamaged, 1);
        EXPECT_EQ(list->m_DamagedNotice.bVisible, 1);
        EXPECT_EQ(list->m_NoData.m_bVisible, 0) << "told there are no pilots";
        EXPECT_EQ(list->m_iPilotCount, 0);
        // Neither a pilot nor a deletion can be reached; decide leaves for the title.
        Tap(di::DIK_D);
        EXPECT_EQ(list->m_bDeletePending, 0);
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitMain(SCENE_TITLE));
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
        } else {
            std::ifstream in(file, std::ios::binary);
            EXPECT_TRUE(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == c.bytes)
                << "the pilot file changed";
        }
    }
}

// A save that fails at the main menu shows the save screen's caution once the menu is in, and
// the failure is told once: the next visit with the same failure goes straight to the menu.
// A save that fails in a new way is told again.
TEST_F(MainMenuFlow, AFailingSaveIsToldOnceAtTheMainMenu) {
    const fs::path progress = plat::ResolvePath(std::string(kSaveFolder) + kSaveGameName);
    fs::remove(progress);
    fs::create_directories(progress / "inside");  // a folder where the progress file should be
    plat::DebugCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenLoadGame());
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitMain(SCENE_MAIN_MENU));
    EXPECT_TRUE(MainMenuShowedCaution()) << "the first failure is told";
    const std::string block = "**** CObjScn0401::UpdateProc() : SaveGameUpdate Failed !!\n";
    const std::string refusal = "**** CGameStat::SaveGameUpdate() : ERROR !!  Refused (a folder, not a file)";
    EXPECT_EQ(Count(log.All(), block), 1u);
    // The pilot file was written all the same.
    EXPECT_EQ(g_MainMenuToldSaveFailures, 1);

    // The same failure on the next visits: no caution, no new line.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_NO_FATAL_FAILURE(VisitOptions());
        EXPECT_FALSE(MainMenuShowedCaution()) << "visit " << visit;
    }
    EXPECT_EQ(Count(log.All(), block), 1u);
    EXPECT_EQ(Count(log.All(), refusal), 1u) << "the refusal is logged once while it lasts";
    EXPECT_TRUE(fs::is_directory(progress)) << "the folder was replaced";

    // The pilot file fails too: a new failure, told again.
    plat::SetWriteFailureAfter(0);
    ASSERT_NO_FATAL_FAILURE(VisitOptions());
    EXPECT_TRUE(MainMenuShowedCaution()) << "the new failure is told";
    EXPECT_EQ(Count(log.All(), "**** CObjScn0401::UpdateProc() : Save Failed !!\n"), 1u);
    plat::SetWriteFailureAfter(-1);

    // The folder gone, the next visit writes the progress file afresh; nothing to tell.
    fs::remove_all(progress);
    ASSERT_NO_FATAL_FAILURE(VisitOptions());
    EXPECT_FALSE(MainMenuShowedCaution());
    EXPECT_EQ(g_MainMenuToldSaveFailures, 0);
    EXPECT_TRUE(fs::is_regular_file(progress));
}

namespace {

// The texel origin a sprite shows, as "u,v".
std::string CellAt(const CgmSprite& s) {
    return std::to_string(static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW))) + "," +
           std::to_string(static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)));
}

// In this (child) process, without root's right to write anywhere: the game from a new pilot's
// main menu, which saves the pilot's records as it opens, up to the failed-save notice; what the
// notice says, one "name=value" a line.
std::string MainMenuNotice() {
    if (!test_support::DropPermissionOverride()) return "error=rights kept\n";
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::Null);
    di::scripted::Reset();
    g_MainMenuCursor = 0;
    g_MainMenuToldSaveFailures = 0;
    auto game = std::make_unique<GameHarness>();
    test_support::StartGamesAt(SCENE_MAIN_MENU);
    game->Start();
    std::string out;
    for (int i = 0; i < 500 && out.empty(); ++i) {
        auto* menu = dynamic_cast<CObjScn0401*>(g_pObjMan->FindObject(SCENE_MAIN_MENU));
        if (menu != nullptr && MainId() == SCENE_MAIN_MENU && (menu->m_iState == 110 || menu->m_iState == 11)) {
            const CSaveFailedCaution& notice = menu->m_SaveFailed;
            if (menu->m_iState == 11 || notice.pWindow == nullptr) {
                out = "error=no notice\n";
                break;
            }
            const CPopupWindow& w = *notice.pWindow;
            std::string written;
            for (const std::string& l : notice.WrittenReason()) written += l;
            int lines = 0;
            for (const CSpriteItem* l : w.pLine) lines += l != nullptr ? 1 : 0;
            out = "written=" + written + "\nwritten_lines=" + std::to_string(notice.WrittenReason().size()) +
                  "\nsecond_line=" + CellAt(*w.pLine[1]) + "\nlines=" + std::to_string(lines) +
                  "\nframe_height=" + std::to_string(static_cast<int>(w.pFrame->m_fH)) + "\n";
            break;
        }
        if (!game->Step()) out = "error=the game stopped\n";
    }
    if (out.empty()) out = "error=the main menu never came\n";
    game->Close();
    game.reset();
    plat::audio::Shutdown();
    return out;
}

}  // namespace

// A pilot file that is a symbolic link (saves kept in a synced folder) into a folder that is not
// there, or into one the player may not write: the main menu's save fails there, and the notice
// names that folder, in the words the save folder's cell has, on lines written between its
// first line and Y, the window grown to hold them. When the save folder is itself a link, a
// link in it that climbs out with ".." leads where the system takes it, out of the folder the
// save folder's link leads to. A save that fails in the save folder itself, through a link or
// not, keeps the cell that names the save folder.
TEST(MainMenuSaveThroughALink, TheNoticeNamesTheFolderTheLinkLeadsTo) {
    struct Case {
        const char* what;
        std::string link;     // what PlayerSave.SAV says; "" to keep the file
        bool lockSaveFolder;
        bool linkSaveFolder;  // Media/SAVE a link to sync/saves
        std::string folder;   // the folder the notice names, under the program folder; "" for the cell
        const char* words;    // after the folder
        const char* cell;     // the second line's cell when no folder is written
    };
    const Case cases[] = {
        {"into a folder that is not there", "../../synced/./gone/PlayerSave.SAV", false, false, "synced/gone",
         "）が見つかりません", ""},
        {"into a read-only folder", "@synced/locked/PlayerSave.SAV", false, false, "synced/locked", "）に書き込めません", ""},
        {"the save folder read-only", "", true, false, "", "", "0,16"},
        {"within the read-only save folder", "../SAVE/Pilots.SAV", true, false, "", "", "0,16"},
        {"a linked save folder, climbing out of it into a folder that is not there", "../gone/PlayerSave.SAV", false, true,
         "sync/gone", "）が見つかりません", ""},
        {"a linked save folder, climbing out of it into a read-only folder", "../ro/PlayerSave.SAV", false, true, "sync/ro",
         "）に書き込めません", ""},
        {"a linked save folder, read-only itself", "", true, true, "", "", "0,16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menutest::ProgramDir dir;
        const fs::path root = fs::path(plat::ResolvePath("Media")).parent_path();
        const fs::path save = root / "Media" / "SAVE";
        MakeNewTestPilot();
        fs::create_directories(root / "synced" / "locked");
        ASSERT_EQ(chmod((root / "synced" / "locked").c_str(), 0555), 0);
        // Beside the folder a linked save folder leads to, a read-only folder; the program's own
        // Media has a writable one of the same name, which the system never reaches.
        fs::create_directories(root / "sync" / "ro");
        fs::create_directories(root / "Media" / "ro");
        ASSERT_EQ(chmod((root / "sync" / "ro").c_str(), 0555), 0);
        if (c.linkSaveFolder) {
            fs::rename(save, root / "sync" / "saves");
            fs::create_directory_symlink(root / "sync" / "saves", save);
        }
        if (!c.link.empty()) {
            fs::remove(save / "PlayerSave.SAV");
            const std::string to = c.link[0] == '@' ? (root / c.link.substr(1)).string() : c.link;
            fs::create_symlink(to, save / "PlayerSave.SAV");
        }
        if (c.lockSaveFolder) {
            ASSERT_EQ(chmod(save.c_str(), 0555), 0);
        }
        const test_support::ChildResult r = test_support::RunInChild(MainMenuNotice, 120);
        chmod(save.c_str(), 0755);
        chmod((root / "synced" / "locked").c_str(), 0755);
        chmod((root / "sync" / "ro").c_str(), 0755);

        ASSERT_TRUE(r.exited && r.code == 0) << r.code << "\n" << r.message;
        std::map<std::string, std::string> found;
        std::istringstream in(r.message);
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) found[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ASSERT_EQ(found.count("error"), 0u) << r.message;
        if (c.folder.empty()) {
            EXPECT_EQ(found["written"], "");
            EXPECT_EQ(found["second_line"], c.cell) << "the reason's cell";
            EXPECT_EQ(found["lines"], "3");
            EXPECT_EQ(found["frame_height"], "52");
            continue;
        }
        EXPECT_EQ(found["written"], "セーブフォルダ（" + (fs::canonical(root) / c.folder).string() + c.words);
        const int n = std::atoi(found["written_lines"].c_str());
        EXPECT_GE(n, 1);
        EXPECT_LE(n, CPopupSaveC::kMaxWrittenLines);
        // The first line and Y; the frame holds the written lines between them.
        EXPECT_EQ(found["lines"], "2");
        EXPECT_EQ(found["second_line"], "0,80");
        EXPECT_EQ(found["frame_height"], std::to_string(52 + 16 * (n - 1)));
    }
}
