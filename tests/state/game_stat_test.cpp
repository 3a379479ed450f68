/*
 * Tests the pilot's progress record. The cases cover its fixed 7800-byte image, Init (which resets
 * progress but keeps identity and dates), counters that skip playback modes by reading the play
 * mode in the global g_GameEnv.FlightStat, and saving and loading SaveGame.sav. The file tests run
 * on SaveFolderTest, whose SaveDir() is the only folder that LoadGame, SaveToSaveDir and
 * SaveGameUpdate read or write. The folder and name passed to LoadGame are only stored in the
 * record. A load that is refused leaves the record byte for byte as it was, and a save that fails
 * part way keeps the previous file and leaves no other file behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/debug_output.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state_fixture.h"

namespace {

// Serializes into a fresh buffer of exactly kStoredSize bytes, so images can be compared with ==.
std::vector<uint8_t> Image(const CGameStat& s) {
    std::vector<uint8_t> b(CGameStat::kStoredSize);
    s.Serialize(b.data());
    return b;
}

// Fills both identity fields (creation time, player slot, name, profile, record dates) and
// progress fields, so the Init test can tell what is kept from what is reset.
std::unique_ptr<CGameStat> SamplePilot() {
    auto s = std::make_unique<CGameStat>();
    s->stCreated = SYSTEMTIME{2026, 12, 1, 14, 9, 30, 15, 250};
    s->iPlayerSlot = 42;
    const char16_t name[] = u"Aya Tanaka";
    // sizeof name includes the terminator, so the stored name ends with a zero unit.
    std::memcpy(s->wszPilotName, name, sizeof name);
    for (int i = 0; i < 9; ++i) s->Profile[i] = i + 3;
    s->iLogCount = 2;
    s->Logbook[0] = CLogEntry{0, 12, 14, 10, 85, 1};
    s->Logbook[1] = CLogEntry{0, 12, 15, 11, 40, 0};
    s->LessonTable[10].iBestScore = 85;
    s->LessonTable[10].bPassed = 1;
    s->iTotalMinutes[1] = 77;
    s->bAchieved[0] = 1;
    s->RecordDates[2] = SYSTEMTIME{2026, 12, 1, 14, 10, 0, 0, 0};
    s->fVolume[2] = 0.5f;
    return s;
}

std::string SaveGameFile(const std::string& saveDir) { return saveDir + "SaveGame.sav"; }

}  // namespace

// A fresh record begins with two header strings, each zero-padded to 32 bytes, followed by the
// defaults.
TEST(GameStat, FreshRecordImage) {
    auto s = std::make_unique<CGameStat>();
    std::vector<uint8_t> b = Image(*s);
    ASSERT_EQ(b.size(), 7800u);
    const char maker[] = "VELK SYSTEM Co.,Ltd";
    const char title[] = "FLIGHT TORVANE for Xbox.";
    EXPECT_EQ(std::memcmp(b.data(), maker, sizeof maker), 0);
    // Every byte after the terminator up to 32 must be zero, so the header bytes never depend on
    // what was in memory.
    for (size_t i = sizeof maker; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(std::memcmp(b.data() + 32, title, sizeof title), 0);
    for (size_t i = 32 + sizeof title; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(LeI32At(b, 0x40), 0);
    EXPECT_EQ(LeI32At(b, 0x44), 1);
    EXPECT_EQ(LeI32At(b, 0x26C), 10);
    // Fixed flag arrays of 15, 5, 7 and 4 words start at 0x270, 0x2B0, 0x2C4 and 0x2E0, each with
    // its own default entries set.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(LeI32At(b, 0x270 + 4 * i), i == 0 ? 1 : 0) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LeI32At(b, 0x2B0 + 4 * i), i == 0 ? 1 : 0) << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(LeI32At(b, 0x2C4 + 4 * i), i <= 3 ? 1 : 0) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LeI32At(b, 0x2E0 + 4 * i), i == 1 ? 1 : 0) << i;
    EXPECT_EQ(LeI32At(b, 0x2FC), 0);
    // The three volumes default to 1.0, which is also the value Init restores.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LeF32At(b, 0x300 + 4 * i), 1.0f);
    EXPECT_EQ(LeI32At(b, 0x30C), 1);
    EXPECT_EQ(LeI32At(b, 0x310), 1);
    // The lesson table has 24-byte rows from 0x314, with three fixed words and three zero words
    // per row. Its 26 rows end at 0x314 + 26·24 = 0x584, which is where the log count lies.
    struct Row {
        int row, course, type, subject;
    } rows[] = {{0, 3, 0, 0}, {1, 0, 0, 1}, {10, 0, 0, 10}, {11, 1, 1, 1}, {15, 1, 1, 5},
                {16, 2, 2, 1}, {24, 2, 2, 9}, {25, 2, 5, 10}};
    for (const Row& r : rows) {
        size_t off = 0x314 + 24 * static_cast<size_t>(r.row);
        EXPECT_EQ(LeI32At(b, off), r.course) << r.row;
        EXPECT_EQ(LeI32At(b, off + 4), r.type) << r.row;
        EXPECT_EQ(LeI32At(b, off + 8), r.subject) << r.row;
        EXPECT_EQ(LeI32At(b, off + 12), 0);
        EXPECT_EQ(LeI32At(b, off + 16), 0);
        EXPECT_EQ(LeI32At(b, off + 20), 0);
    }
    EXPECT_EQ(LeI32At(b, 0x584), 0);
}

TEST(GameStat, InitKeepsPilotIdentityAndDates) {
    auto s = SamplePilot();
    s->bLastPassed = 1;
    // Init is called after setting bLastPassed, to show that this flag is among the fields that
    // survive.
    s->Init();
    EXPECT_EQ(s->stCreated.wYear, 2026);
    EXPECT_EQ(s->iPlayerSlot, 42);
    EXPECT_EQ(s->Profile[8], 11);
    EXPECT_EQ(s->RecordDates[2].wMinute, 0);
    EXPECT_EQ(s->RecordDates[2].wHour, 10);
    EXPECT_EQ(s->Logbook[0].iScore, 85);  // lines stay; the count is what says how many are used
    EXPECT_EQ(s->bLastPassed, 1);
    // ...and resets the rest.
    EXPECT_EQ(s->iLogCount, 0);
    EXPECT_EQ(s->wszPilotName[0], 0);
    EXPECT_EQ(s->LessonTable[10].iBestScore, 0);
    EXPECT_EQ(s->bAchieved[0], 0);
    EXPECT_EQ(s->fVolume[2], 1.0f);
    EXPECT_EQ(s->iTotalMinutes[1], 0);
}

// bAchieved[k] is stored as word k+2 of the twelve-word block at 0x1D88; for example, k = 0 sets
// the word at 0x1D90.
TEST(GameStat, LicenceFlagsAreRecordFlagsTwoToSeven) {
    auto s = std::make_unique<CGameStat>();
    for (int k = 0; k < 6; ++k) {
        // Init clears the flag set on the previous pass, so exactly one flag is set in each image.
        s->Init();
        s->bAchieved[k] = 1;
        std::vector<uint8_t> b = Image(*s);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(LeI32At(b, 0x1D88 + 4 * static_cast<size_t>(i)), i == k + 2 ? 1 : 0);
    }
}

// Each Add call returns 1 when the mode is playback and nothing is counted, and 0 when it counts.
TEST(GameStat, CountersSkipPlayback) {
    // The counters read the global environment, so its flight record is saved here and put back at
    // the end.
    CFlightStat saved = g_GameEnv.FlightStat;
    auto s = std::make_unique<CGameStat>();
    struct Case {
        int mode, counted;
    } cases[] = {{1, 1}, {2, 1}, {5, 1}, {4, 0}, {6, 0}};
    for (const Case& c : cases) {
        g_GameEnv.FlightStat.iPlayMode = c.mode;
        // All three counters restart from 5 in each case, so every case is checked on its own.
        s->iTotalTakeoffs = s->iTotalLandings = s->iTotalCrashes = 5;
        EXPECT_EQ(s->AddTakeoff(), 1 - c.counted);
        EXPECT_EQ(s->AddLanding(), 1 - c.counted);
        EXPECT_EQ(s->AddCrash(), 1 - c.counted);
        EXPECT_EQ(s->iTotalTakeoffs, 5 + c.counted) << c.mode;
        EXPECT_EQ(s->iTotalLandings, 5 + c.counted) << c.mode;
        EXPECT_EQ(s->iTotalCrashes, 5 + c.counted) << c.mode;
    }
    g_GameEnv.FlightStat = saved;
}

class GameStatFiles : public SaveFolderTest {};

TEST_F(GameStatFiles, SaveAndLoadRestoreEveryByte) {
    auto s = SamplePilot();
    // Writes to SaveDir() and returns 1; the file must match the in-memory image byte for byte.
    ASSERT_EQ(s->SaveToSaveDir(), 1);
    std::vector<uint8_t> file = ReadBytes(SaveGameFile(SaveDir()));
    ASSERT_EQ(file.size(), 7800u);
    EXPECT_EQ(file, Image(*s));

    auto t = std::make_unique<CGameStat>();
    const char16_t name[] = u"Aya Tanaka";
    ASSERT_EQ(t->LoadGame(name, "Aya Tanaka"), 1);
    std::vector<uint8_t> loaded = Image(*t);
    // Everything but the folder and name, which are the ones given to LoadGame.
    for (size_t i = 0; i < 7800; ++i) {
        // Bytes 0x48 to 0x24B hold the folder and name, which LoadGame takes from its arguments
        // instead of the file.
        if (i >= 0x48 && i < 0x24C) continue;
        ASSERT_EQ(loaded[i], file[i]) << i;
    }
    EXPECT_STREQ(t->szSaveDir, "Aya Tanaka");
    EXPECT_EQ(std::u16string(t->wszSaveName), u"Aya Tanaka");
}

// Path-like values in szSaveDir and wszSaveName, or passed to LoadGame, never choose which file is
// read or written; SaveDir() is used every time.
TEST_F(GameStatFiles, LoadTakesNoPathFromTheFileOrTheArgument) {
    auto s = SamplePilot();
    std::strcpy(s->szSaveDir, "/etc/");
    const char16_t evil[] = u"..\\..\\x";
    std::memcpy(s->wszSaveName, evil, sizeof evil);
    ASSERT_EQ(s->SaveToSaveDir(), 1);
    // A second copy elsewhere that must never be read.
    std::filesystem::create_directories(m_dir + "other");
    auto other = SamplePilot();
    other->iTotalCrashes = 99;
    // A second copy with 99 crashes is written under the fixture's own folder, to tell the two
    // files apart on load.
    ASSERT_EQ(other->SaveGame("other\\SaveGame.sav"), 1);

    auto t = std::make_unique<CGameStat>();
    ASSERT_EQ(t->LoadGame(u"Pilot", "other\\"), 1);
    // 0 is the sample's crash count, so the save folder's file was read and not the one holding
    // 99.
    EXPECT_EQ(t->iTotalCrashes, 0);  // read from the save folder, not from "other"
    EXPECT_STREQ(t->szSaveDir, "other\\");
    EXPECT_EQ(std::u16string(t->wszSaveName), u"Pilot");

    // SaveGameUpdate writes the save folder's file whatever szSaveDir says.
    t->iTotalLandings = 7;
    std::strcpy(t->szSaveDir, "other\\");
    ASSERT_EQ(t->SaveGameUpdate(), 1);
    // 0x1D80 holds the landing count; the copy under "other" still has 0.
    EXPECT_EQ(LeI32At(ReadBytes(SaveGameFile(SaveDir())), 0x1D80), 7);
    EXPECT_EQ(LeI32At(ReadBytes(m_dir + "other/SaveGame.sav"), 0x1D80), 0);
}

// A missing progress file holds nothing the pilot's slot does not: the next update writes it.
TEST_F(GameStatFiles, UpdateWritesAMissingFileAfresh) {
    auto s = SamplePilot();
    plat::DebugCapture log;
    s->iTotalTakeoffs = 3;
    EXPECT_EQ(s->SaveGameUpdate(), 1);
    // The first update logs that the file was missing and also logs completion.
    EXPECT_TRUE(log.Contains("SaveGame.sav is missing; written afresh.\n"));
    EXPECT_TRUE(log.Contains("**** CGameStat::SaveGameUpdate() : Completed !!\n"));
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{"SaveGame.sav"});
    EXPECT_EQ(ReadBytes(SaveGameFile(SaveDir())), Image(*s));
    s->iTotalTakeoffs = 4;
    EXPECT_EQ(s->SaveGameUpdate(), 1);
    // The second update overwrites the same file; the takeoff count is stored at 0x1D7C.
    EXPECT_EQ(LeI32At(ReadBytes(SaveGameFile(SaveDir())), 0x1D7C), 4);
}

// A progress file that is not a plain file is never written over: each update is refused, and
// the reason is logged once for as long as the thing stays there.
TEST_F(GameStatFiles, UpdateLeavesWhatIsNotAFileAlone) {
    namespace fs = std::filesystem;
    const std::string path = SaveGameFile(SaveDir());
    struct Case {
        const char* what;
        const char* why;
        void (*make)(const std::string&);
    };
    const Case cases[] = {
        {"folder", "a folder, not a file", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"fifo", "not a regular file", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"device", "not a regular file", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    auto s = SamplePilot();
    for (const Case& c : cases) {
        c.make(path);
        // The type is noted first, so the test can show that neither refused update replaced or
        // changed what stands at the path.
        const auto kind = fs::symlink_status(path).type();
        plat::DebugCapture log;
        EXPECT_EQ(s->SaveGameUpdate(), 0) << c.what;
        EXPECT_EQ(s->SaveGameUpdate(), 0) << c.what;
        const std::string refusal = std::string("**** CGameStat::SaveGameUpdate() : ERROR !!  Refused (") + c.why + ")";
        const std::string all = log.All();
        EXPECT_NE(all.find(refusal), std::string::npos) << c.what << ": " << all;
        // find and rfind agree only when the refusal text appears exactly once across the two
        // refused updates.
        EXPECT_EQ(all.find(refusal), all.rfind(refusal)) << c.what << ": refused more than once in the log";
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << c.what << " was replaced";
        EXPECT_EQ(SaveFiles(), std::vector<std::string>{"SaveGame.sav"}) << c.what;
        // Taken away, the file is written afresh; the next refusal is logged again.
        fs::remove_all(path);
        EXPECT_EQ(s->SaveGameUpdate(), 1) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
        fs::remove(path);
    }
}

TEST_F(GameStatFiles, MissingFileOrFolder) {
    auto s = SamplePilot();
    // With no file in the save folder, the load fails and returns 0.
    EXPECT_EQ(s->LoadGame(u"x", "x"), 0);
    std::filesystem::remove_all(SaveDir());
    plat::DebugCapture log;
    EXPECT_EQ(s->SaveToSaveDir(), 0);
    // The log names the file by its fixed relative path, whatever the real folder is.
    EXPECT_TRUE(log.Contains("**** CGameStat::SaveGame() : ERROR !!  Create Failed. file = Media\\SAVE\\SaveGame.sav \n"))
        << log.All();
}

TEST_F(GameStatFiles, BadFilesAreRefusedAndChangeNothing) {
    auto good = SamplePilot();
    std::vector<uint8_t> base = Image(*good);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Only a file of exactly 7800 bytes is accepted: 7799, 0 and 7801 bytes are all refused.
    cases.push_back({"truncated", std::vector<uint8_t>(base.begin(), base.begin() + 7799)});
    cases.push_back({"empty", {}});
    std::vector<uint8_t> longer = base;
    longer.push_back(0);
    cases.push_back({"oversized", longer});
    // The log count at 0x584 is refused at 251, −1 and INT_MAX; 250 is accepted below.
    for (int32_t v : {251, -1, 0x7FFFFFFF}) {
        std::vector<uint8_t> b = base;
        PutLeI32At(b, 0x584, v);
        cases.push_back({"log count", b});
    }
    // The player slot at 0x1CF8 is refused at 100 and −1; 99 is accepted below.
    for (int32_t v : {100, -1}) {
        std::vector<uint8_t> b = base;
        PutLeI32At(b, 0x1CF8, v);
        cases.push_back({"player slot", b});
    }
    // The game never writes a record without its header: a zero-filled file is a damaged one.
    cases.push_back({"zero-filled", std::vector<uint8_t>(base.size(), 0)});
    for (const Case& c : cases) {
        WriteBytes(SaveGameFile(SaveDir()), c.bytes);
        auto t = std::make_unique<CGameStat>();
        // The crash count is set to a value no case holds, so an unchanged image shows that
        // nothing from the file was copied in.
        t->iTotalCrashes = 12345;
        std::vector<uint8_t> before = Image(*t);
        plat::DebugCapture log;
        EXPECT_EQ(t->LoadGame(u"n", "n"), 0) << c.what;
        EXPECT_EQ(Image(*t), before) << c.what;
        EXPECT_TRUE(log.Contains("ERROR")) << c.what;
        if (std::string(c.what) == "zero-filled") {
            EXPECT_TRUE(log.Contains("**** CGameStat::LoadGame() : ERROR !!  Refused (zero-filled")) << log.All();
        }
    }
    // The limits themselves are accepted.
    std::vector<uint8_t> b = base;
    PutLeI32At(b, 0x584, 250);
    PutLeI32At(b, 0x1CF8, 99);
    WriteBytes(SaveGameFile(SaveDir()), b);
    auto t = std::make_unique<CGameStat>();
    EXPECT_EQ(t->LoadGame(u"n", "n"), 1);
    EXPECT_EQ(t->iLogCount, 250);
    EXPECT_EQ(t->iPlayerSlot, 99);
}

TEST_F(GameStatFiles, InterruptedSaveKeepsThePreviousFile) {
    auto s = SamplePilot();
    ASSERT_EQ(s->SaveToSaveDir(), 1);
    std::vector<uint8_t> before = ReadBytes(SaveGameFile(SaveDir()));
    s->iTotalCrashes = 4;
    // The write is made to fail after that many bytes, from before the first byte up to 7799 of
    // 7800, one short of complete.
    for (int64_t failAt : {0, 1, 72, 3900, 7799}) {
        plat::SetWriteFailureAfter(failAt);
        plat::DebugCapture log;
        EXPECT_EQ(s->SaveToSaveDir(), 0) << failAt;
        // The update fails as well and logs both the SaveGame line and its own line.
        EXPECT_EQ(s->SaveGameUpdate(), 0) << failAt;
        EXPECT_TRUE(log.Contains("**** CGameStat::SaveGame() : ERROR !!  Write Failed. file = Media\\SAVE\\SaveGame.sav \n"));
        // The update's own line, naming its own file.
        EXPECT_TRUE(log.Contains("**** CGameStat::SaveGameUpdate() : ERROR !!  Write Failed. file = Media\\SAVE\\SaveGame.sav \n"))
            << log.All();
        EXPECT_EQ(ReadBytes(SaveGameFile(SaveDir())), before) << failAt;
        EXPECT_EQ(SaveFiles(), std::vector<std::string>{"SaveGame.sav"}) << failAt;  // no temporary left
    }
    // −1 lifts the injected failure, so the next update writes and the crash count 4 appears at
    // 0x1D84.
    plat::SetWriteFailureAfter(-1);
    EXPECT_EQ(s->SaveGameUpdate(), 1);
    EXPECT_EQ(LeI32At(ReadBytes(SaveGameFile(SaveDir())), 0x1D84), 4);
}
