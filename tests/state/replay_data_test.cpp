/*
 * Tests the replay store: a byte stream with a write length and a read position, a header copied
 * from flight settings, and the files it saves, loads, lists, counts and removes in the save
 * folder. The first tests drive the buffer and the name check alone. The ReplayFiles fixture sets
 * the game record to slot 3 and pilot Aya, so that SaveNew, CountPilotReplays and ScanDir build
 * and find names of the form REPLAYss_nn_name.sav. Later tests check the bytes at fixed offsets of
 * a saved file. They also check that damaged, misnamed or half-written files are refused with a
 * logged reason, leaving both the store and the earlier file as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/debug_output.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "state/text_codec.h"
#include "state_fixture.h"

TEST(ReplayStore, WriteAndReadStopShortOfTheEnds) {
    auto rd = std::make_unique<CReplayData>();
    std::vector<uint8_t> chunk(1 << 20, 0xAB);
    // Each accepted write appends at iLength and returns 1; a refused one returns -1.
    EXPECT_EQ(rd->Write(chunk.data(), 1 << 20), 1);
    // Filling the store exactly is refused, one byte less is accepted.
    EXPECT_EQ(rd->Write(chunk.data(), 1 << 20), -1);
    EXPECT_EQ(rd->iLength, 1 << 20);
    EXPECT_EQ(rd->Write(chunk.data(), (1 << 20) - 1), 1);
    // kCapacity is therefore 2 << 20, and the largest length a write can reach is kCapacity - 1.
    EXPECT_EQ(rd->iLength, CReplayData::kCapacity - 1);
    EXPECT_EQ(rd->Write(chunk.data(), 1), -1);
    // A negative size is refused as well.
    EXPECT_EQ(rd->Write(chunk.data(), -1), -1);

    // Clear empties the stream; the loop then writes three 3-byte records tagged 0, 1 and 2 in
    // their first byte, so iLength becomes 9.
    rd->Clear();
    EXPECT_EQ(rd->iLength, 0);
    uint8_t rec[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        rec[0] = static_cast<uint8_t>(i);
        ASSERT_EQ(rd->Write(rec, 3), 1);
    }
    uint8_t out[3];
    EXPECT_EQ(rd->Read(out, 3), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(rd->Read(out, 3), 1);
    EXPECT_EQ(out[0], 1);
    // The last record would end exactly at the recorded length: refused, nothing read.
    out[0] = 77;
    EXPECT_EQ(rd->Read(out, 3), -1);
    EXPECT_EQ(out[0], 77);
    // The refused read left iReadPos at 6; a 2-byte read ends at 8, below 9, so it fits.
    EXPECT_EQ(rd->iReadPos, 6);
    EXPECT_EQ(rd->Read(out, 2), 1);  // a shorter read still fits
    // Rewind resets only the read position: the records are still there, so the first one reads
    // back as 0.
    rd->Rewind();
    EXPECT_EQ(rd->iReadPos, 0);
    EXPECT_EQ(rd->Read(out, 3), 1);
    EXPECT_EQ(out[0], 0);
}

// The settings go out through SetHeaderFromStat and come back through GetHeaderToStat, including
// the wind from SetWind and a start-state rate.
TEST(ReplayStore, HeaderCopiesTheFlightSettings) {
    auto rd = std::make_unique<CReplayData>();
    CFlightStat s;
    s.iLessonNo = 15;
    s.SetWind(90.0f, 3.0f);
    s.StartState.dRate[2] = 0.25;
    EXPECT_EQ(rd->SetHeaderFromStat(s), 1);
    CFlightStat t;
    EXPECT_EQ(rd->GetHeaderToStat(t), 1);
    EXPECT_EQ(t.iLessonNo, 15);
    EXPECT_EQ(t.vWind.x, s.vWind.x);
    EXPECT_EQ(t.StartState.dRate[2], 0.25);
}

// Accepted: the upper-case prefix REPLAY, two digits, underscore, two digits, underscore, a pilot
// name that may be empty or UTF-8, and .sav in either case. Refused: a separator, a newline,
// nullptr, an over-long name.
TEST(ReplayStore, NamesThatCountAsReplays) {
    struct Case {
        const char* name;
        int ok;
    } cases[] = {
        {"REPLAY03_01_Aya.sav", 1},   {"REPLAY99_99_x.SAV", 1},      {"REPLAY00_01_.sav", 1},
        {"REPLAY03_01_太郎.sav", 1},  {"replay03_01_Aya.sav", 0},    {"Replay03_01_Aya.sav", 0},
        {"REPLAY3_01_Aya.sav", 0},    {"REPLAYa3_01_Aya.sav", 0},    {"REPLAY03-01_Aya.sav", 0},
        {"REPLAY03_1_Aya.sav", 0},    {"REPLAY03_01Aya.sav", 0},     {"REPLAY03_01_Aya.txt", 0},
        {"REPLAY03_01_Aya", 0},       {"REPLAY03_01_a\\..\\..\\PlayerSave.sav", 0},
        {"REPLAY03_01_a/b.sav", 0},   {"REPLAY03_01_a\nb.sav", 0},   {"ReplayData00.sav", 0},
        {"", 0},                      {"R", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CReplayData::IsReplayName(c.name), c.ok) << c.name;
    EXPECT_EQ(CReplayData::IsReplayName(nullptr), 0);
    // Every part of this name has the accepted form; only its length, over 260 characters, gets it
    // refused.
    std::string longName = "REPLAY01_01_" + std::string(260, 'a') + ".sav";
    EXPECT_EQ(CReplayData::IsReplayName(longName.c_str()), 0);
}

namespace {

// Sets the shared game record to slot 3 and pilot Aya for each test, and restores the whole saved
// record afterwards.
class ReplayFiles : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        m_saved = std::make_unique<CGameStat>(g_GameStat);
        g_GameStat.iPlayerSlot = 3;
        SetPilotName(u"Aya");
    }
    void TearDown() override {
        g_GameStat = *m_saved;
        SaveFolderTest::TearDown();
    }
    // Zeroes the whole name array first, then copies at most 19 code units, so the rest of the
    // array stays zero.
    static void SetPilotName(const std::u16string& name) {
        for (char16_t& c : g_GameStat.wszPilotName) c = 0;
        for (size_t i = 0; i < name.size() && i < 19; ++i) g_GameStat.wszPilotName[i] = name[i];
    }
    // A one-byte file: enough to take a name in a scan, and a size later checks use to show the
    // file was not overwritten.
    void Touch(const std::string& name) { WriteBytes(SaveDir() + name, {1}); }

    std::unique_ptr<CGameStat> m_saved;
};

}  // namespace

TEST_F(ReplayFiles, FileLayout) {
    auto rd = std::make_unique<CReplayData>();
    CFlightStat s;
    s.iPlayMode = 1;
    s.iFlightKind = 1;
    s.iLessonNo = 10;
    s.iPlaneType = 2;
    rd->SetHeaderFromStat(s);
    rd->Clear();
    uint8_t stream[5] = {9, 8, 7, 6, 5};
    rd->Write(stream, 5);
    ASSERT_EQ(rd->SaveGame(".\\Media\\Save\\REPLAY03_01_Aya.sav"), 1);
    std::vector<uint8_t> b = ReadBytes(SaveDir() + "REPLAY03_01_Aya.sav");
    // The size does not depend on the stream length: 1320 header bytes plus the full kCapacity
    // buffer (2097152) gives 2098472.
    ASSERT_EQ(b.size(), 2098472u);
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(b[i], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32])), "VELK SYSTEM Co.,Ltd");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[64])), "FLIGHT TORVANE for PC.");
    EXPECT_EQ(LeI32At(b, 96), 1);
    EXPECT_EQ(LeI32At(b, 100), 2);
    std::vector<uint8_t> stat(CFlightStat::kStoredSize);
    s.Serialize(stat.data());
    EXPECT_TRUE(std::equal(stat.begin(), stat.end(), b.begin() + 104));
    for (size_t i = 776; i < 1304; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(LeI32At(b, 1304), 5);
    for (size_t i = 1308; i < 1320; ++i) ASSERT_EQ(b[i], 0) << i;
    // Stream byte i is at 1320 + i, so b[1324] is the fifth byte, 5.
    EXPECT_EQ(b[1320], 9);
    EXPECT_EQ(b[1324], 5);

    // Loaded back into another store: header, settings, length and stream; position kept.
    auto other = std::make_unique<CReplayData>();
    other->iReadPos = 17;
    plat::DebugCapture log;
    // Load takes the bare name inside the save folder, where SaveGame took the relative path; the
    // name given here comes back in both szFileName and wszFileName.
    ASSERT_EQ(other->Load("REPLAY03_01_Aya.sav", "REPLAY03_01_Aya.sav"), 1);
    EXPECT_TRUE(log.Contains("**** CReplayData::LoadFromFile() : Completed !!\n"));
    EXPECT_EQ(other->iLength, 5);
    EXPECT_EQ(other->iReadPos, 17);
    EXPECT_EQ(other->FlightStat.iLessonNo, 10);
    EXPECT_EQ(other->pBuffer[4], 5);
    EXPECT_STREQ(other->szFileName, "REPLAY03_01_Aya.sav");
    EXPECT_EQ(std::u16string(other->wszFileName), u"REPLAY03_01_Aya.sav");
}

// Numbers 1 to 5 of slot 3 are taken and 3 is then removed; SaveNew fills the lowest gap, 03, and
// the next call passes 04 and 05 to reach 06. The slot 4 and Ben files block nothing.
TEST_F(ReplayFiles, SaveNewTakesTheFirstFreeNumber) {
    for (int n = 1; n <= 5; ++n) Touch("REPLAY03_0" + std::to_string(n) + "_Aya.sav");
    Touch("REPLAY04_03_Aya.sav");  // another slot
    Touch("REPLAY03_03_Ben.sav");  // another pilot
    auto rd = std::make_unique<CReplayData>();
    ASSERT_EQ(rd->RemoveGame("REPLAY03_03_Aya.sav"), 1);
    EXPECT_EQ(rd->RemoveGame("REPLAY03_03_Aya.sav"), 0);  // already gone
    ASSERT_EQ(rd->SaveNew(), 1);
    EXPECT_EQ(ReadBytes(SaveDir() + "REPLAY03_03_Aya.sav").size(), 2098472u);
    EXPECT_EQ(std::u16string(rd->wszFileName), u"REPLAY03_03_Aya.sav");
    ASSERT_EQ(rd->SaveNew(), 1);
    EXPECT_TRUE(std::filesystem::exists(SaveDir() + "REPLAY03_06_Aya.sav"));
    // A name taken in another letter case is the same file to the game: it is skipped, not replaced.
    Touch("replay03_07_aya.SAV");
    ASSERT_EQ(rd->SaveNew(), 1);
    // The size of 1 shows the lower-case file was left alone, and the save went on to 08.
    EXPECT_EQ(std::filesystem::file_size(SaveDir() + "replay03_07_aya.SAV"), 1u);
    EXPECT_TRUE(std::filesystem::exists(SaveDir() + "REPLAY03_08_Aya.sav"));
}

// With all 99 numbers of slot 3 taken, SaveNew returns 0 and leaves every name and every one-byte
// file as it was.
TEST_F(ReplayFiles, SaveNewRefusesTheHundredth) {
    char name[64];
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(name, sizeof name, "REPLAY03_%02d_Aya.sav", n);
        Touch(name);
    }
    auto rd = std::make_unique<CReplayData>();
    std::vector<std::string> before = SaveFiles();
    EXPECT_EQ(rd->SaveNew(), 0);
    EXPECT_EQ(SaveFiles(), before);
    for (const std::string& f : before) EXPECT_EQ(std::filesystem::file_size(SaveDir() + f), 1u);
    // A bad slot number in the record makes no file either.
    std::filesystem::remove(SaveDir() + "REPLAY03_50_Aya.sav");
    // Number 50 is free again, so only the slot of 100, which has no two-digit form, can make this
    // save fail.
    g_GameStat.iPlayerSlot = 100;
    EXPECT_EQ(rd->SaveNew(), 0);
    EXPECT_FALSE(std::filesystem::exists(SaveDir() + "REPLAY100_01_Aya.sav"));
}

// Reading only the head of a replay file gives the recorded flight settings and leaves the
// store alone; names that are no replay's are refused before any file is opened.
TEST_F(ReplayFiles, ReadHeaderGivesTheSettingsAndLeavesTheStore) {
    // One store writes the file; the shared g_ReplayData then holds other values, to show that
    // ReadHeader changes neither its settings nor its file name.
    auto rd = std::make_unique<CReplayData>();
    CFlightStat s;
    s.iFlightKind = 2;
    s.iPlaneType = 8;
    s.iCloudLevel = 5;
    rd->SetHeaderFromStat(s);
    ASSERT_EQ(rd->SaveGame(".\\Media\\Save\\REPLAY03_01_Aya.sav"), 1);
    g_ReplayData.Clear();
    g_ReplayData.FlightStat.iLessonNo = 21;
    CopyNarrow(g_ReplayData.szFileName, sizeof g_ReplayData.szFileName, "kept.sav");
    CFlightStat out;
    ASSERT_EQ(CReplayData::ReadHeader("REPLAY03_01_Aya.sav", out), 1);
    EXPECT_EQ(out.iFlightKind, 2);
    EXPECT_EQ(out.iPlaneType, 8);
    EXPECT_EQ(out.iCloudLevel, 5);
    EXPECT_EQ(g_ReplayData.FlightStat.iLessonNo, 21);
    EXPECT_STREQ(g_ReplayData.szFileName, "kept.sav");
    // Puts the shared store's settings back to defaults, since the fixture restores only
    // g_GameStat.
    g_ReplayData.FlightStat = CFlightStat();
    // Refused in turn: a wrong extension, a path, a one-digit slot, and a well-formed name with no
    // file behind it.
    for (const char* bad : {"REPLAY03_01_Aya.txt", "../REPLAY03_01_Aya.sav", "REPLAY3_01_Aya.sav", "REPLAY03_02_Aya.sav"}) {
        out.iLessonNo = 9;
        EXPECT_EQ(CReplayData::ReadHeader(bad, out), 0) << bad;
        EXPECT_EQ(out.iLessonNo, 9) << bad;
    }
}

// The replay count is the pilot's own: other slots and other pilots do not count, a number taken
// in another letter case does, and at 99 the next save fails as counted.
TEST_F(ReplayFiles, CountPilotReplaysCountsTheNumbersSaveNewWouldFindTaken) {
    // Only 01, 05 and the lower-case 07 belong to slot 3 and pilot Aya, so the count is 3.
    auto rd = std::make_unique<CReplayData>();
    EXPECT_EQ(rd->CountPilotReplays(), 0);
    Touch("REPLAY03_01_Aya.sav");
    Touch("REPLAY03_05_Aya.sav");
    Touch("replay03_07_aya.SAV");
    Touch("REPLAY04_02_Aya.sav");
    Touch("REPLAY03_02_Ben.sav");
    Touch("Rnotreplay.sav");
    EXPECT_EQ(rd->CountPilotReplays(), 3);
    char name[64];
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(name, sizeof name, "REPLAY03_%02d_Aya.sav", n);
        // Number 7 is skipped because its lower-case file already takes it, so all 99 numbers end
        // up taken.
        if (n != 7) Touch(name);
    }
    EXPECT_EQ(rd->CountPilotReplays(), 99);
    EXPECT_EQ(rd->SaveNew(), 0);
    std::filesystem::remove(SaveDir() + "REPLAY03_42_Aya.sav");
    EXPECT_EQ(rd->CountPilotReplays(), 98);
    // The removed 42 is the only free number; SaveNew takes it and the count is back to 99.
    EXPECT_EQ(rd->SaveNew(), 1);
    EXPECT_EQ(rd->CountPilotReplays(), 99);
    g_GameStat.iPlayerSlot = 100;
    // A slot with no two-digit form matches no file.
    EXPECT_EQ(rd->CountPilotReplays(), 0);
}

// Characters unfit for a file name are mapped. Backslash, slash and tab each become an underscore,
// dots stay, and an unpaired surrogate becomes the UTF-8 replacement character EF BF BD.
TEST_F(ReplayFiles, PilotNamesInFileNames) {
    struct Case {
        std::u16string name;
        const char* file;
    } cases[] = {
        {u"Aya", "REPLAY03_01_Aya.sav"},
        {u"太郎", "REPLAY03_01_太郎.sav"},
        {u"..\\..\\x", "REPLAY03_01_.._.._x.sav"},
        {u"a/b\tc", "REPLAY03_01_a_b_c.sav"},
        {u"\xD800z", "REPLAY03_01_\xEF\xBF\xBDz.sav"},  // an unpaired surrogate
    };
    for (const Case& c : cases) {
        // Empties the save folder so each pilot name starts again at number 01.
        for (const std::string& f : SaveFiles()) std::filesystem::remove(SaveDir() + f);
        SetPilotName(c.name);
        auto rd = std::make_unique<CReplayData>();
        ASSERT_EQ(rd->SaveNew(), 1);
        ASSERT_EQ(rd->SaveNew(), 1);  // the first file is found again under the same mapping
        std::string second = c.file;
        // Offset 9 is where the two-digit number starts after REPLAY03_, so 01 becomes 02.
        second.replace(9, 2, "02");
        EXPECT_EQ(SaveFiles(), (std::vector<std::string>{c.file, second}));
        // ScanDir counts both files, so the mapped names pass the replay name check.
        EXPECT_EQ(rd->ScanDir(), 2);
    }
}

// Left out: the lower-case prefix, names not of the form, the .txt file, and the name holding a
// backslash, which here is a plain character of one file name. The expected order puts amy before
// Bob, so it ignores letter case.
TEST_F(ReplayFiles, ScanListsReplaysSortedByName) {
    for (const char* n : {"REPLAY10_02_Zed.sav", "REPLAY02_07_amy.sav", "replay01_01_low.sav",
                          "REPLAY02_07_Bob.sav", "Readme.sav", "REPLAY01_01_x.txt", "SaveGame.sav",
                          "REPLAY02_07_a\\b.sav"}) {
        Touch(n);
    }
    auto rd = std::make_unique<CReplayData>();
    ASSERT_EQ(rd->ScanDir(), 3);
    EXPECT_EQ(rd->iListCount, 3);
    EXPECT_STREQ(rd->pList[0].szFileName, "REPLAY02_07_amy.sav");
    EXPECT_STREQ(rd->pList[1].szFileName, "REPLAY02_07_Bob.sav");
    EXPECT_STREQ(rd->pList[2].szFileName, "REPLAY10_02_Zed.sav");
    // Slot and number are parsed from the name: REPLAY10_02 gives 10 and 2.
    EXPECT_EQ(rd->pList[2].iSlot, 10);
    EXPECT_EQ(rd->pList[2].iSeq, 2);
    EXPECT_EQ(std::u16string(rd->pList[1].wszFileName), u"REPLAY02_07_Bob.sav");
    EXPECT_NE(plat::FileTimeTicks(rd->pList[0].ftWritten), 0u);
    // Exists needs the slot, the number and the wide file name all to match; a change in any one
    // gives 0.
    EXPECT_EQ(rd->Exists(2, 7, u"REPLAY02_07_Bob.sav"), 1);
    EXPECT_EQ(rd->Exists(2, 7, u"REPLAY02_07_Bo.sav"), 0);
    EXPECT_EQ(rd->Exists(2, 8, u"REPLAY02_07_Bob.sav"), 0);

    for (const std::string& f : SaveFiles()) std::filesystem::remove(SaveDir() + f);
    // A new scan replaces the list, so an empty folder leaves it empty and Exists finds nothing.
    EXPECT_EQ(rd->ScanDir(), 0);
    EXPECT_EQ(rd->iListCount, 0);
    EXPECT_EQ(rd->Exists(2, 7, u"REPLAY02_07_Bob.sav"), 0);
}

TEST_F(ReplayFiles, CheckAndRemoveTakeOnlyReplayNames) {
    Touch("REPLAY01_01_x.sav");
    auto rd = std::make_unique<CReplayData>();
    // The times start as {7, 7} so a failed Check can be seen to leave them alone.
    FILETIME c{7, 7}, a{7, 7}, w{7, 7};
    EXPECT_EQ(rd->Check("REPLAY01_02_x.sav", "k", &c, &a, &w), 0);
    EXPECT_EQ(c.dwLowDateTime, 7u);  // untouched
    // The second argument is kept in szFileName even though the file is missing.
    EXPECT_STREQ(rd->szFileName, "k");
    EXPECT_EQ(rd->Check("REPLAY01_01_x.sav", "REPLAY01_01_x.sav", &c, &a, &w), 1);
    // For a file that exists, the written time is filled in.
    EXPECT_NE(plat::FileTimeTicks(w), 0x0000000700000007u);

    // Names that would lead out of the save folder are refused.
    WriteBytes(SaveDir() + "PlayerSave.SAV", {1, 2, 3});
    plat::DebugCapture log;
    // Tried with all three calls: a climb to the parent folder, a replay prefix followed by a
    // separator and parent steps, and a name that is not a replay's.
    for (const char* bad : {"..\\SAVE\\PlayerSave.SAV", "REPLAY01_01_\\..\\PlayerSave.SAV", "PlayerSave.SAV"}) {
        EXPECT_EQ(rd->RemoveGame(bad), 0) << bad;
        EXPECT_EQ(rd->Load(bad, bad), 0) << bad;
        EXPECT_EQ(rd->Check(bad, bad, &c, &a, &w), 0) << bad;
    }
    EXPECT_TRUE(std::filesystem::exists(SaveDir() + "PlayerSave.SAV"));
    EXPECT_TRUE(log.Contains("Bad Name"));
}

// Each damaged copy of a good file is loaded into a store that already holds lesson 3 and the
// bytes 42, 43; the load must fail, log an ERROR and keep all of these.
TEST_F(ReplayFiles, BadFilesAreRefusedAndLeaveTheStore) {
    auto rd = std::make_unique<CReplayData>();
    CFlightStat s;
    s.iLessonNo = 10;
    rd->SetHeaderFromStat(s);
    uint8_t stream[4] = {1, 2, 3, 4};
    rd->Write(stream, 4);
    ASSERT_EQ(rd->SaveGame(".\\Media\\Save\\REPLAY01_01_x.sav"), 1);
    std::vector<uint8_t> base = ReadBytes(SaveDir() + "REPLAY01_01_x.sav");

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated in the stream", std::vector<uint8_t>(base.begin(), base.end() - 1)});
    cases.push_back({"truncated in the header", std::vector<uint8_t>(base.begin(), base.begin() + 200)});
    std::vector<uint8_t> longer = base;
    longer.push_back(0);
    cases.push_back({"oversized", longer});
    // Header fields sit at 104 plus their offset in the serialized CFlightStat. Offset 1304 is the
    // stream length, tried negative, above kCapacity and at the largest int.
    struct Field {
        size_t off;
        int32_t value;
    } fields[] = {
        {104 + 0x010, 15}, {104 + 0x010, -1}, {104 + 0x014, 5},  {104 + 0x03C, 4},  {104 + 0x03C, -1},
        {104 + 0x048, 12}, {104 + 0x044, 13}, {104 + 0x008, 26}, {104 + 0x008, -3}, {1304, -1},
        {1304, CReplayData::kCapacity + 1}, {1304, 0x7FFFFFFF},
        {104 + 0x80 + 84, 0x7FF00000},  // a start-state velocity of infinity
    };
    for (const Field& f : fields) {
        std::vector<uint8_t> b = base;
        PutLeI32At(b, f.off, f.value);
        cases.push_back({"corrupted value", b});
    }
    // Every replay the game writes has its header numbers (the second one always 2): a
    // zero-filled file, or one whose head alone is zeros, is a damaged one.
    cases.push_back({"zero-filled", std::vector<uint8_t>(base.size(), 0)});
    std::vector<uint8_t> zeroHead = base;
    // Zeros reach up to 1308, covering the length field too, while the stream bytes stay.
    std::fill(zeroHead.begin(), zeroHead.begin() + 1308, 0);
    cases.push_back({"zero-filled head", zeroHead});
    for (const Case& c : cases) {
        WriteBytes(SaveDir() + "REPLAY01_02_x.sav", c.bytes);
        auto other = std::make_unique<CReplayData>();
        CFlightStat mine;
        mine.iLessonNo = 3;
        other->SetHeaderFromStat(mine);
        uint8_t own[2] = {42, 43};
        other->Write(own, 2);
        plat::DebugCapture log;
        EXPECT_EQ(other->Load("REPLAY01_02_x.sav", "REPLAY01_02_x.sav"), 0) << c.what;
        EXPECT_TRUE(log.Contains("ERROR")) << c.what;
        // Zero-filled files are logged with a reason of their own.
        if (std::string(c.what).starts_with("zero-filled")) {
            EXPECT_TRUE(log.Contains("**** CReplayData::LoadFromFile() : ERROR !!  Refused (zero-filled")) << log.All();
        }
        EXPECT_EQ(other->FlightStat.iLessonNo, 3) << c.what;
        EXPECT_EQ(other->iLength, 2) << c.what;
        EXPECT_EQ(other->pBuffer[0], 42) << c.what;
    }
    // The head alone, as a list of replays reads it: the same files are refused, the record
    // given is left as it was, and the store is not touched.
    for (const Case& c : cases) {
        WriteBytes(SaveDir() + "REPLAY01_02_x.sav", c.bytes);
        CFlightStat out;
        out.iLessonNo = 3;
        plat::DebugCapture log;
        EXPECT_EQ(CReplayData::ReadHeader("REPLAY01_02_x.sav", out), 0) << c.what;
        EXPECT_TRUE(log.Contains("CReplayData::ReadHeader() : ERROR")) << c.what;
        if (std::string(c.what).starts_with("zero-filled")) {
            EXPECT_TRUE(log.Contains("**** CReplayData::ReadHeader() : ERROR !!  Refused (zero-filled")) << log.All();
        }
        EXPECT_EQ(out.iLessonNo, 3) << c.what;
    }
    auto other = std::make_unique<CReplayData>();
    plat::DebugCapture log;
    // A path outside the save folder, to a file that does not exist, fails when it is opened.
    EXPECT_EQ(other->LoadFromFile(".\\Media\\DATA\\ReplayData00.sav"), 0);
    EXPECT_TRUE(log.Contains("**** CReplayData::LoadFromFile() : ERROR !!  Open Failed.\n"));
}

TEST_F(ReplayFiles, InterruptedSaveKeepsThePreviousFile) {
    auto rd = std::make_unique<CReplayData>();
    uint8_t stream[4] = {1, 2, 3, 4};
    rd->Write(stream, 4);
    const char* path = ".\\Media\\Save\\REPLAY03_01_Aya.sav";
    ASSERT_EQ(rd->SaveGame(path), 1);
    std::vector<uint8_t> before = ReadBytes(SaveDir() + "REPLAY03_01_Aya.sav");
    rd->Write(stream, 4);
    // Writing fails after failAt bytes. The cases are at the start, inside the header, at the
    // length, at the stream start, inside the stream, and one byte short of the 2098472-byte file.
    for (int64_t failAt : {0, 32, 104, 1304, 1320, 1320 + 1000000, 2098471}) {
        plat::SetWriteFailureAfter(failAt);
        plat::DebugCapture log;
        EXPECT_EQ(rd->SaveGame(path), 0) << failAt;
        // The replay's own line, naming its own file.
        EXPECT_TRUE(log.Contains("**** CReplayData::SaveGame() : ERROR !!  Write Failed. file = " + std::string(path) + " \n"))
            << log.All();
        // The old file keeps every byte it had, and the single name in the folder shows no
        // temporary file was left.
        EXPECT_EQ(ReadBytes(SaveDir() + "REPLAY03_01_Aya.sav"), before) << failAt;
        EXPECT_EQ(SaveFiles(), std::vector<std::string>{"REPLAY03_01_Aya.sav"});
    }
    // SaveNew that fails to write reports it and leaves no new file.
    plat::SetWriteFailureAfter(10);
    EXPECT_EQ(rd->SaveNew(), 0);
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{"REPLAY03_01_Aya.sav"});
}
