// A new player's first minutes, headless with scripted keys: the title's new game, the prologue
// and the name-entry introduction, a name typed on the character pages, a random profile, the
// pilot saved, the tutorial, and the hand-over to the main menu. Run in a program folder of
// its own, so the pilot file it writes is its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "menus/popup_windows.h"
#include "menus/registration_scene.h"
#include "menus/scene.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/wave_bank.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "tests/support/full_pilot_file.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_steps.h"
#include "tests/support/loader_wait.h"
#include "tests/support/placeholder_scene.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A menu bank with the twelve cues, for when the data folder has none: the cues are counted
// by the null sound system only when they exist.
std::vector<uint8_t> MenuBank() {
    plat::audio::WaveBank bank;
    for (int n = 0; n < 12; ++n) {
        plat::audio::WaveBankCue cue;
        cue.number = n;
        cue.samples.assign(220, static_cast<int16_t>(1000 + n));
        bank.cues.push_back(cue);
    }
    std::vector<uint8_t> bytes;
    plat::audio::BuildWaveBank(bank, bytes);
    return bytes;
}

class NewPilotFlow : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("torvane_new_pilot_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        const fs::path data = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
        fs::create_directories(m_dir / "Media" / "DATA");
        fs::create_directories(m_dir / "Media" / "Save");
        // The generated world, linked file by file, so the test can add to its folder.
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            fs::create_symlink(e.path(), m_dir / "Media" / "DATA" / e.path().filename());
        if (!fs::exists(m_dir / "Media" / "DATA" / "QOV_menu.wb")) {
            const std::vector<uint8_t> bank = MenuBank();
            std::ofstream(m_dir / "Media" / "DATA" / "QOV_menu.wb", std::ios::binary)
                .write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
        }
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        plat::SetProgramDir(m_dir.string() + "/");
        di::scripted::Reset();
        g_iPlaceholderSceneId = 0;
        m_h.Start();
        g_GameStat.Init();
        g_GameEnv.iFadeSpeed = 8;
    }
    void TearDown() override {
        m_h.Close();
        di::scripted::Reset();
        plat::SetProgramDir("");
        plat::audio::Shutdown();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void Step() { ASSERT_TRUE(m_h.Step()); }
    void Steps(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) Step();
    }
    // Presses a key for one step and lets it go for the next, as a person taps it.
    void Tap(int key) { gamesteps::Tap([this] { Step(); }, key); }
    void Taps(int key, int n) {
        for (int i = 0; i < n; ++i) Tap(key);
    }
    // Steps until the scene with the id is the running one; false after maxSteps.
    bool WaitForScene(int id, int maxSteps) {
        std::string states;
        int lastState = -2;
        for (int i = 0; i < maxSteps; ++i) {
            if (g_CurrentSceneId == id && g_pObjMan->FindObject(id) != nullptr) return true;
            if (CObjScene* r = Scene(g_CurrentSceneId); r != nullptr && r->m_iState != lastState && states.size() < 600) {
                lastState = r->m_iState;
                states += std::to_string(g_CurrentSceneId) + ":" + std::to_string(lastState) + " ";
            }
            // The loader thread of the boot and loading screens works in real time.
            gamesteps::LetTheLoaderFinish();
            if (!m_h.Step()) {
                ADD_FAILURE() << "no game step ran";
                return false;
            }
        }
        CObjScene* running = Scene(g_CurrentSceneId);
        ADD_FAILURE() << "waiting for scene " << id << ": scene " << g_CurrentSceneId << " runs (state "
                      << (running != nullptr ? running->m_iState : -1) << ") after " << maxSteps << " steps"
                      << DescribeFader() << "; states " << states;
        return false;
    }
    static std::string DescribeFader() {
        auto* fade = dynamic_cast<CObjFade*>(g_pObjMan->FindObject(OBJID_FADE));
        if (fade == nullptr) return "; no fader";
        return "; fader state " + std::to_string(fade->m_iFadeState) + " level " + std::to_string(fade->m_iFadeLevel) +
               " step " + std::to_string(fade->m_iFadeStep) + " update " + std::to_string(fade->m_bUpdate);
    }
    CObjScene* Scene(int id) const { return dynamic_cast<CObjScene*>(g_pObjMan->FindObject(id)); }
    bool WaitForState(int id, int state, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            CObjScene* s = Scene(id);
            if (s != nullptr && s->m_iState == state) return true;
            m_h.Step();
        }
        return false;
    }
    static int CuePlays(int cue) {
        if (g_pSoundMan == nullptr) return -1;
        auto* bank = dynamic_cast<plat::audio::NullBank*>(g_pSoundMan->m_pBank[kMenuSoundSlot]);
        if (bank == nullptr) return -1;
        plat::audio::NullCue* c = bank->FindCue(cue);
        return c != nullptr ? c->m_iPlayCount : -1;
    }

    // From start to the name-entry step of the registration screen.
    void PlayToRegistration() {
        ASSERT_TRUE(WaitForScene(SCENE_TITLE, 3000));
        ASSERT_TRUE(WaitForState(SCENE_TITLE, 13, 200));
        Tap(di::DIK_RETURN);  // press start
        ASSERT_TRUE(WaitForState(SCENE_TITLE, 22, 200));
        Tap(di::DIK_RETURN);  // new game
        ASSERT_TRUE(WaitForScene(SCENE_PROLOGUE, 30000));
        // Decide counts only once the text scrolls.
        ASSERT_TRUE(WaitForState(SCENE_PROLOGUE, 11, 600));
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitForScene(SCENE_NAME_INTRO, 200));
        ASSERT_TRUE(WaitForScene(SCENE_REGISTRATION, 1500));
    }

    fs::path PilotFile() const { return m_dir / "Media" / "Save" / "PlayerSave.SAV"; }

    // The new game meets a pilot file it cannot read: the damaged-file notice (saying the file
    // cannot be opened, when it cannot), typing does nothing, decide goes back to the title.
    void RefusedWithTheDamagedNotice(bool unreadable = false) {
        PlayToRegistration();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForState(SCENE_REGISTRATION, 80, 200)) << "the notice step";
        auto* reg = dynamic_cast<CObjScn0303*>(Scene(SCENE_REGISTRATION));
        ASSERT_NE(reg, nullptr);
        EXPECT_EQ(reg->m_iRefusal, CObjScn0303::REFUSE_UNREADABLE);
        const auto* notice = dynamic_cast<CPopupPilotFileDamaged*>(reg->m_pRefusalNotice);
        ASSERT_NE(notice, nullptr) << "not the damaged-file notice";
        EXPECT_EQ(notice->IsUnreadable(), unreadable);
        Taps(di::DIK_9, 2);
        EXPECT_EQ(reg->m_iPage, 0);
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(WaitForScene(SCENE_TITLE, 400));
    }

    fs::path m_dir;
    GameHarness m_h;
};

TEST_F(NewPilotFlow, FromTheTitleThroughRegistrationAndTutorialToTheMainMenu) {
    PlayToRegistration();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForState(SCENE_REGISTRATION, 11, 200));
    auto* reg = dynamic_cast<CObjScn0303*>(Scene(SCENE_REGISTRATION));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_iPilotNo, 1);

    const int decideBefore = CuePlays(CUE_DECIDE);
    const int pageBefore = CuePlays(0);
    ASSERT_GE(decideBefore, 0) << "the menu bank is not in slot 0";
    Taps(di::DIK_9, 2);       // capitals
    Tap(di::DIK_RETURN);      // A
    Taps(di::DIK_RIGHT, 2);
    Tap(di::DIK_RETURN);      // C
    Taps(di::DIK_RIGHT, 2);
    Tap(di::DIK_RETURN);      // E
    Tap(di::DIK_8);           // katakana
    Tap(di::DIK_RIGHT);
    Tap(di::DIK_RETURN);      // カ
    Tap(di::DIK_UP);          // row 3, wrapping
    Taps(di::DIK_RIGHT, 8);
    Tap(di::DIK_RETURN);      // the voiced mark: カ becomes ガ
    EXPECT_EQ(std::u16string(reg->m_szName), u"ACEガ");
    EXPECT_EQ(CuePlays(CUE_DECIDE) - decideBefore, 5) << "one decide cue per character and one for the mark";
    Taps(di::DIK_8, 2);       // to the end tab through page 0
    EXPECT_EQ(reg->m_iPage, 4);
    EXPECT_EQ(CuePlays(0) - pageBefore, 5) << "one page cue per page change";
    Tap(di::DIK_RETURN);      // the name is taken
    ASSERT_TRUE(WaitForState(SCENE_REGISTRATION, 13, 10));
    Tap(di::DIK_1);           // random profile
    Tap(di::DIK_RETURN);      // confirm window
    ASSERT_TRUE(WaitForState(SCENE_REGISTRATION, 15, 10));
    EXPECT_EQ(reg->m_Question.m_bVisible, 1);
    Tap(di::DIK_RETURN);      // yes: saved

    ASSERT_TRUE(WaitForScene(SCENE_TUTORIAL_INTRO, 200));
    ASSERT_TRUE(WaitForScene(SCENE_TUTORIAL, 1500));
    Steps(91);
    const int pageCues = CuePlays(0);
    Tap(di::DIK_RIGHT);
    EXPECT_EQ(CuePlays(0) - pageCues, 1) << "the page-turn cue";
    Tap(di::DIK_RETURN);      // the end confirmation
    Tap(di::DIK_RETURN);      // leave
    ASSERT_TRUE(WaitForScene(SCENE_TUTORIAL_END, 200));
    ASSERT_TRUE(WaitForScene(SCENE_MAIN_MENU, 30000));

    // The pilot file holds the new pilot in slot 1.
    CPlayerSave save;
    ASSERT_EQ(save.Read(), 1);
    EXPECT_EQ(save.CountUsed(), 1);
    auto record = std::make_unique<CGameStat>();
    ASSERT_EQ(save.LoadGameStat(*record, 1), 1);
    EXPECT_EQ(record->iPlayerSlot, 1);
    EXPECT_EQ(std::u16string(record->wszPilotName), u"ACEガ");
    EXPECT_NE(record->stCreated.wYear, 0);
    EXPECT_EQ(std::memcmp(&record->stCreated, &record->RecordDates[0], sizeof(SYSTEMTIME)), 0);
    EXPECT_EQ(std::memcmp(&record->stCreated, &record->RecordDates[1], sizeof(SYSTEMTIME)), 0);
    struct Range {
        int index, lo, hi;
    };
    // The random fill's ranges, in stored order.
    constexpr Range kRanges[] = {{0, 0, 46}, {1, 0, 1},   {2, 1970, 1981}, {3, 1, 12}, {4, 1, 31},
                                 {5, 160, 184}, {6, 0, 9}, {7, 55, 79},     {8, 0, 9}};
    for (const Range& r : kRanges) {
        EXPECT_GE(record->Profile[r.index], r.lo) << "profile value " << r.index;
        EXPECT_LE(record->Profile[r.index], r.hi) << "profile value " << r.index;
    }
    EXPECT_EQ(std::memcmp(record->Profile, g_GameStat.Profile, sizeof record->Profile), 0);
    // And the progress record in the save folder, with the pilot's save name.
    fs::path saved;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_dir / "Media"))
        if (e.path().filename() == "SaveGame.sav") saved = e.path();
    ASSERT_FALSE(saved.empty()) << "no SaveGame.sav";
    const std::vector<uint8_t> bytes = ReadAll(saved);
    auto progress = std::make_unique<CGameStat>();
    ASSERT_TRUE(progress->Deserialize(bytes.data(), bytes.size()));
    EXPECT_EQ(std::u16string(progress->wszSaveName), u"01_ACEガ");
    EXPECT_EQ(std::u16string(progress->wszPilotName), u"ACEガ");
    EXPECT_EQ(progress->iPlayerSlot, 1);
}

// A pilot file that is there but cannot be read holds pilots all the same: the new game says
// it is damaged and kept, and goes back to the title without writing a byte.
TEST_F(NewPilotFlow, AnUnreadablePilotFileIsKeptAndTheNewGameRefusedWithANotice) {
    const std::vector<uint8_t> garbage(1000, 0x5A);
    std::ofstream(PilotFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(garbage.data()), static_cast<std::streamsize>(garbage.size()));
    ASSERT_NO_FATAL_FAILURE(RefusedWithTheDamagedNotice());
    EXPECT_EQ(ReadAll(PilotFile()), garbage);
}

// A pilot file the system will not open for the game (here a loop of links) is not called
// damaged: the notice says it cannot be opened, and it is kept all the same.
TEST_F(NewPilotFlow, APilotFileThatCannotBeOpenedIsToldSoAndKept) {
    fs::create_symlink("PlayerSave.SAV", PilotFile());
    ASSERT_NO_FATAL_FAILURE(RefusedWithTheDamagedNotice(true));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PilotFile())));
    EXPECT_EQ(fs::read_symlink(PilotFile()), "PlayerSave.SAV");
}

// Every pilot number from 1 to 99 taken: no 100th pilot is registered (the number would not fit
// the file's slots); the notice says the file is full and how to register a new pilot, and the
// file is left as it was.
TEST_F(NewPilotFlow, AFullPilotFileIsToldAndKept) {
    ASSERT_NO_FATAL_FAILURE(WriteFullPilotFile());
    const auto before = fs::last_write_time(PilotFile());
    const auto size = fs::file_size(PilotFile());
    PlayToRegistration();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForState(SCENE_REGISTRATION, 80, 200)) << "the notice step";
    auto* reg = dynamic_cast<CObjScn0303*>(Scene(SCENE_REGISTRATION));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_iRefusal, CObjScn0303::REFUSE_FULL);
    const auto* notice = dynamic_cast<CPopupPilotFileFull*>(reg->m_pRefusalNotice);
    ASSERT_NE(notice, nullptr) << "not the full-file notice";
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(WaitForScene(SCENE_TITLE, 400));
    EXPECT_EQ(fs::last_write_time(PilotFile()), before);
    EXPECT_EQ(fs::file_size(PilotFile()), size);
}

// Nor is a FIFO in its place (a file the game cannot read, not a missing one) replaced.
TEST_F(NewPilotFlow, AFifoInThePilotFilesPlaceIsKeptToo) {
    ASSERT_EQ(mkfifo(PilotFile().c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(RefusedWithTheDamagedNotice());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(PilotFile()))) << "the FIFO was replaced";
}

}  // namespace
