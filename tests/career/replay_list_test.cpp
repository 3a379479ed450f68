// The replay list run headless on the real application frame, with replay files written by the
// game's own replay store: the pilots and their replays, the rows read from each file's head,
// scrolling, deleting, playing back and a replay that no longer loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "career/replay_list.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "menus/flight_start.h"
#include "menus/menu_objects.h"
#include "menus/popup_windows.h"
#include "platform/input/dik.h"
#include "platform/input/dinput.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/replay_data.h"
#include "state/text_codec.h"
#include "flightscene/scene_flight.h"
#include "tests/menus/menu_fixtures.h"

using namespace menutest;
namespace fs = std::filesystem;

namespace {

// Stands where the boot scene is and hands over to the replay list, as the main menu does. When
// asked, it first sends the player on a free flight that comes back here, and saves the
// recording as the save screen does before the list opens.
class ListLauncher : public CObjScene {
public:
    static inline int s_bFlyFirst = 0;
    static inline int s_bSaveOnReturn = 0;

    explicit ListLauncher(void* = nullptr) {}
    int UpdateProc() override {
        if (m_iState != 0) return 1;
        m_iState = 1;
        if (g_pSoundMan != nullptr) g_pSoundMan->LoadSound(kMenuSoundSlot, "Media\\DATA\\QOV_menu.wb");
        if (s_bFlyFirst) {
            s_bFlyFirst = 0;
            s_bSaveOnReturn = 1;
            g_GameEnv.FlightStat = CFlightStat();
            g_GameEnv.FlightStat.iPlayMode = 2;
            g_GameEnv.FlightStat.iFlightKind = 2;
            g_GameEnv.FlightStat.iPlaneType = 3;
            g_GameEnv.FlightStat.iCloudLevel = 2;
            SceneParam* param = new SceneParam;
            param->iNextID = OBJID_FLIGHT_SCENE;
            param->pNext = NewFlightStart(2, SCENE_BOOT);
            ChangeScene(SCENE_LOADING_FLIGHT, param);
            return 1;
        }
        if (s_bSaveOnReturn) {
            s_bSaveOnReturn = 0;
            g_ReplayData.SaveNew();
        }
        ChangeScene(SCENE_REPLAY_LIST, nullptr);
        return 1;
    }
};

CFlightStat FreeFlight(int plane, int cloud) {
    CFlightStat s;
    s.iPlayMode = 2;
    s.iFlightKind = 2;
    s.iPlaneType = plane;
    s.iCloudLevel = cloud;
    return s;
}

CFlightStat Lesson(int lesson) {
    CFlightStat s;
    s.iPlayMode = 1;
    s.iFlightKind = 1;
    s.iLessonNo = lesson;
    return s;
}

int TexU(const CSpriteItem& s) { return static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW)); }
int TexV(const CSpriteItem& s) { return static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)); }
bool Shown(const CNumberDisplay& d) { return d.m_Digits[0].m_bVisible != 0; }
std::u16string LineText(const CTextLine& t) { return std::u16string(t.m_szText); }

// A program folder of its own: the generated data of the build (read only, linked) and an
// empty save folder for the replays of the test.
class ReplayList : public ::testing::Test {
protected:
    void SetUp() override {
        plat::audio::Shutdown();
        plat::audio::SetBackend(plat::audio::Backend::Null);
        di::scripted::Reset();
        std::string tmpl = (fs::temp_directory_path() / "torvane-replays-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        fs::create_directories(m_dir / "Media" / "SAVE");
        fs::create_symlink(fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA", m_dir / "Media" / "DATA");
        plat::SetProgramDir(m_dir.string() + "/");
    }
    void TearDown() override {
        ListLauncher::s_bFlyFirst = ListLauncher::s_bSaveOnReturn = 0;
        if (m_pGame != nullptr) m_pGame->Close();
        WaitForLoaders();
        m_game.reset();
        RegisterMenuObjects();
        g_ReplayData.Clear();
        g_ReplayData.FlightStat = CFlightStat();
        di::scripted::Reset();
        plat::audio::Shutdown();
        plat::SetProgramDir("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    GameHarness& StartGame() {
        m_game = std::make_unique<GameHarness>();
        RegisterObjectClass(SCENE_BOOT, &MakeObject<ListLauncher>);
        m_game->Start();
        m_pGame = m_game.get();
        return *m_game;
    }

    fs::path SaveDir() const { return m_dir / "Media" / "SAVE"; }

    // A replay of the pilot written by the replay store as the save screen writes it; its name.
    std::string Record(int slot, const char16_t* pilot, const CFlightStat& stat) {
        g_GameStat.iPlayerSlot = slot;
        std::fill(std::begin(g_GameStat.wszPilotName), std::end(g_GameStat.wszPilotName), char16_t{0});
        for (int i = 0; pilot[i] != 0 && i < 18; ++i) g_GameStat.wszPilotName[i] = pilot[i];
        g_ReplayData.Clear();
        g_ReplayData.SetHeaderFromStat(stat);
        EXPECT_EQ(g_ReplayData.SaveNew(), 1);
        return g_ReplayData.szFileName;
    }
    // A file of the save folder with the given bytes.
    void Put(const std::string& name, size_t size) {
        std::ofstream(SaveDir() / name, std::ios::binary) << std::string(size, 'x');
    }
    // Cuts a replay file short, inside its head.
    void Truncate(const std::string& name) { fs::resize_file(SaveDir() / name, 500); }

    // Starts the game straight into the list and waits for its pilot level.
    void Open() {
        StartGame();
        ASSERT_GT(StepUntilMain(*m_pGame, SCENE_REPLAY_LIST, 10), 0);
        ASSERT_TRUE(StepUntilState(11, 80));
    }
    CObjScn0801* List() const { return dynamic_cast<CObjScn0801*>(g_pObjMan->GetMainObject()); }
    bool StepUntilState(int state, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (List() != nullptr && List()->m_iState == state) return true;
            m_pGame->Step();
        }
        return List() != nullptr && List()->m_iState == state;
    }
    void Tap(int key) { menutest::Tap(*m_pGame, key); }
    // Steps until the flight scene flies (past its start and fade-in).
    bool StepUntilFlying(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (g_pSceneFlight != nullptr && g_pSceneFlight->m_iState == 10) return true;
            m_pGame->Step();
        }
        return false;
    }
    // Decide on the pilot under the cursor: the replay level after its fades.
    void EnterPilot() {
        Tap(di::DIK_RETURN);
        ASSERT_TRUE(StepUntilState(28, 80));
    }

    fs::path m_dir;
    std::unique_ptr<GameHarness> m_game;
    GameHarness* m_pGame = nullptr;
};

}  // namespace

// One pilot name in slots 3 and 7 makes two lines; names the replay store would never write are
// left out; choosing the first line lists that slot's two replays.
TEST_F(ReplayList, PilotLevelGroupsBySlotAndNameAndLeavesOutOtherNames) {
    const std::string first = Record(3, u"たろう", FreeFlight(0, 0));
    Record(7, u"たろう", FreeFlight(1, 0));
    Record(3, u"たろう", Lesson(2));
    for (const char* stray : {"Rnotreplay.sav", "REPLAY01_01_.sav", "REPLAY1_01_x.sav", "REPLAYab_01_x.sav",
                              "REPLAY02_03_x.txt", "replay02_03_x.sav"})
        Put(stray, 16);
    Open();
    CObjScn0801* list = List();
    EXPECT_EQ(list->m_iFileCount, 3);
    ASSERT_EQ(list->m_iShownCount, 2);
    EXPECT_EQ(list->m_pPilotSlot[0]->m_iValue, 3);
    EXPECT_EQ(list->m_pPilotSlot[1]->m_iValue, 7);
    // Slot digits with their leading zeros: 0003.
    EXPECT_EQ(list->m_pPilotSlot[0]->m_bBlankZeros, 0);
    EXPECT_EQ(LineText(*list->m_pPilotName[0]), u"たろう");
    EXPECT_EQ(LineText(*list->m_pPilotName[1]), u"たろう");
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Shown(*list->m_pPilotSlot[k]), k < 2) << k;
        EXPECT_EQ(list->m_pPilotName[k]->m_Glyphs[0].m_bVisible != 0, k < 2) << k;
    }
    EXPECT_EQ(list->m_UpArrow.m_bVisible, 0);
    EXPECT_EQ(list->m_DownArrow.m_bVisible, 0);
    EXPECT_EQ(list->m_Heading[CObjScn0801::kNoReplaysTitle].m_bVisible, 0);

    EnterPilot();
    ASSERT_EQ(list->m_iReplayCount, 2);
    EXPECT_EQ(std::string(list->m_pReplays[0].szFileName), first);
    EXPECT_EQ(list->m_pHeaderSlot->m_iValue, 3);
    EXPECT_EQ(LineText(*list->m_pHeaderName), u"たろう");
    EXPECT_EQ(list->m_Heading[CObjScn0801::kReplayTitle].m_bVisible, 1);
    EXPECT_EQ(list->m_Button[CObjScn0801::kDeleteLabel].m_bVisible, 1);
    EXPECT_EQ(list->m_Rows[1].kind.m_bVisible, 1);
    EXPECT_EQ(list->m_Rows[2].kind.m_bVisible, 0);
    EXPECT_EQ(list->m_Rows[2].slash.m_bVisible, 0);
}

// Nine pilots: the down arrow shows; the cursor runs to row 7, then the list scrolls by one
// and the down arrow goes; up at the top and down at the end do nothing and make no sound.
TEST_F(ReplayList, NinePilotsScrollOneRowPastTheLast) {
    const char16_t* names[9] = {u"あ", u"い", u"う", u"え", u"お", u"か", u"き", u"く", u"け"};
    for (int i = 0; i < 9; ++i) Record(i + 1, names[i], FreeFlight(0, 0));
    Open();
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iShownCount, 9);
    EXPECT_EQ(list->m_DownArrow.m_bVisible, 1);
    EXPECT_EQ(list->m_UpArrow.m_bVisible, 0);
    const int clicks = CuePlays(0, CUE_CURSOR);
    Tap(di::DIK_UP);
    EXPECT_EQ(CuePlays(0, CUE_CURSOR), clicks);
    for (int i = 0; i < 7; ++i) Tap(di::DIK_DOWN);
    EXPECT_EQ(list->m_iPilotCursor, 7);
    EXPECT_EQ(list->m_iPilotFirst, 0);
    // The glide has brought the cursor to row 7.
    for (int i = 0; i < 4; ++i) m_pGame->Step();
    EXPECT_EQ(static_cast<int>(list->m_Cursor.m_fY), 153 + 27 * 7);
    Tap(di::DIK_DOWN);
    EXPECT_EQ(list->m_iPilotCursor, 7);
    EXPECT_EQ(list->m_iPilotFirst, 1);
    EXPECT_EQ(list->m_pPilotSlot[0]->m_iValue, 2);
    EXPECT_EQ(LineText(*list->m_pPilotName[7]), u"け");
    EXPECT_EQ(list->m_DownArrow.m_bVisible, 0);
    EXPECT_EQ(list->m_UpArrow.m_bVisible, 1);
    EXPECT_EQ(CuePlays(0, CUE_CURSOR), clicks + 8);
    Tap(di::DIK_DOWN);
    EXPECT_EQ(list->m_iPilotFirst, 1);
    EXPECT_EQ(CuePlays(0, CUE_CURSOR), clicks + 8);
    // The pilot chosen is the one under the cursor, scrolled in: slot 9.
    EnterPilot();
    EXPECT_EQ(list->m_pHeaderSlot->m_iValue, 9);
}

// Each row shows what its file's head says; a file cut short shows its date and the load-error
// strip; listing leaves the game's flight settings and the replay store as they were.
TEST_F(ReplayList, ReplayRowsShowTheirHeadersAndLeaveTheGlobalsAlone) {
    Record(4, u"はなこ", FreeFlight(8, 5));
    Record(4, u"はなこ", Lesson(24));
    Record(4, u"はなこ", Lesson(12));
    const std::string cut = Record(4, u"はなこ", FreeFlight(13, 11));
    Truncate(cut);
    // What the game holds before the list is opened.
    CFlightStat before = Lesson(7);
    before.iPlaneType = 3;
    before.iReturnScene = 31;
    g_GameEnv.FlightStat = before;
    g_ReplayData.Clear();
    g_ReplayData.FlightStat = before;
    g_ReplayData.iLength = 1234;
    CopyNarrow(g_ReplayData.szFileName, sizeof g_ReplayData.szFileName, "kept.sav");

    Open();
    EnterPilot();
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iReplayCount, 4);
    const CReplayRow* r = list->m_Rows;
    // A free flight in aircraft 8: the name of base aircraft 2 with the small mark; cloud 5.
    EXPECT_EQ(TexV(r[0].kind), 199);
    EXPECT_EQ(r[0].planeName.m_bVisible, 1);
    EXPECT_EQ(TexU(r[0].planeName), 116);
    EXPECT_EQ(TexV(r[0].planeName), 136);
    EXPECT_EQ(r[0].planeMark.m_bVisible, 1);
    EXPECT_EQ(static_cast<int>(r[0].planeMark.m_fW), 23);
    EXPECT_EQ(TexU(r[0].planeMark), 98);
    EXPECT_EQ(TexV(r[0].planeMark), 227);
    EXPECT_EQ(TexV(r[0].weather), 136);
    EXPECT_EQ(r[0].course.m_bVisible, 0);
    EXPECT_EQ(r[0].loadError.m_bVisible, 0);
    // Lesson 24: the last course row and mark 6. Lesson 12: the middle course row and mark 2.
    EXPECT_EQ(TexV(r[1].kind), 174);
    EXPECT_EQ(TexV(r[1].course), 43);
    EXPECT_EQ(r[1].markDigit.m_iValue, 6);
    EXPECT_EQ(r[1].planeName.m_bVisible, 0);
    EXPECT_EQ(r[1].weather.m_bVisible, 0);
    EXPECT_EQ(r[1].markPrefix.m_bVisible, 1);
    EXPECT_EQ(TexV(r[2].course), 22);
    EXPECT_EQ(r[2].markDigit.m_iValue, 2);
    // The cut file: its date and the load error only.
    EXPECT_EQ(r[3].loadError.m_bVisible, 1);
    EXPECT_EQ(r[3].kind.m_bVisible, 0);
    EXPECT_EQ(r[3].planeName.m_bVisible, 0);
    EXPECT_EQ(r[3].course.m_bVisible, 0);
    EXPECT_TRUE(Shown(r[3].month));
    EXPECT_EQ(r[3].slash.m_bVisible, 1);
    // The date is the file's creation time in local time.
    FILETIME created{}, local{};
    ASSERT_TRUE(plat::GetFileTimes("Media\\SAVE\\" + cut, &created, nullptr, nullptr));
    plat::FileTimeToLocalFileTime(&created, &local);
    const SYSTEMTIME st = ReplayFileTimeToSystemTime(local);
    EXPECT_EQ(r[3].month.m_iValue, st.wMonth);
    EXPECT_EQ(r[3].day.m_iValue, st.wDay);
    EXPECT_EQ(r[3].hour.m_iValue, st.wHour);
    EXPECT_EQ(r[3].minute.m_iValue, st.wMinute);

    EXPECT_EQ(g_GameEnv.FlightStat.iLessonNo, 7);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, 3);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 1);
    EXPECT_EQ(g_GameEnv.FlightStat.iReturnScene, 31);
    EXPECT_EQ(g_ReplayData.FlightStat.iLessonNo, 7);
    EXPECT_EQ(g_ReplayData.iLength, 1234);
    EXPECT_STREQ(g_ReplayData.szFileName, "kept.sav");
}

// Scrolling by one row reads only the file that comes into view: the seven rows that stay keep
// what they showed (a load failure too) even after their files changed on disk.
TEST_F(ReplayList, ScrollingReadsOnlyTheRowComingIntoView) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(Record(2, u"じろう", Lesson(i + 1)));
    Truncate(names[1]);
    Open();
    EnterPilot();
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iReplayCount, 10);
    EXPECT_EQ(list->m_Rows[1].loadError.m_bVisible, 1);
    EXPECT_EQ(list->m_DownArrow.m_bVisible, 1);
    // Every file on view changes: row 1's loads again, the others are cut short.
    g_ReplayData.Clear();
    g_ReplayData.SetHeaderFromStat(Lesson(25));
    ASSERT_EQ(g_ReplayData.SaveGame((SaveDir() / names[1]).string().c_str()), 1);
    for (int i : {0, 2, 3, 4, 5, 6, 7}) Truncate(names[i]);
    for (int i = 0; i < 7; ++i) Tap(di::DIK_DOWN);
    EXPECT_EQ(list->m_iReplayFirst, 0);
    Tap(di::DIK_DOWN);
    ASSERT_EQ(list->m_iReplayFirst, 1);
    EXPECT_EQ(list->m_iReplayCursor, 7);
    // Rows 0..6 show files 1..7 as they were read when the level opened.
    EXPECT_EQ(list->m_Rows[0].loadError.m_bVisible, 1);
    for (int a = 1; a < 7; ++a) {
        EXPECT_EQ(list->m_Rows[a].loadError.m_bVisible, 0) << a;
        EXPECT_EQ(list->m_Rows[a].markDigit.m_iValue, ReplayMarkOfLesson(a + 2)) << a;
    }
    // Row 7 is file 8 (lesson 9: not a marked lesson).
    EXPECT_EQ(list->m_Rows[7].loadError.m_bVisible, 0);
    EXPECT_EQ(TexV(list->m_Rows[7].course), 1);
    EXPECT_EQ(list->m_Rows[7].markDigit.m_iValue, 0);
    EXPECT_EQ(std::u16string(g_ReplayLineCache[7].name), std::u16string(list->m_pReplays[8].wszFileName));
    EXPECT_EQ(list->m_DownArrow.m_bVisible, 1);
    EXPECT_EQ(list->m_UpArrow.m_bVisible, 1);
    // Back up by one: row 0 reads file 0 anew (now cut short), the others move down.
    for (int i = 0; i < 8; ++i) Tap(di::DIK_UP);
    ASSERT_EQ(list->m_iReplayFirst, 0);
    EXPECT_EQ(list->m_Rows[0].loadError.m_bVisible, 1);
    EXPECT_EQ(list->m_Rows[1].loadError.m_bVisible, 1);
    EXPECT_EQ(list->m_Rows[2].markDigit.m_iValue, 3);
}

// The delete box: the cursor stays on the row it names, cancel closes it without a sound,
// decide deletes that file and the list is read again; a pilot whose last replay goes is gone.
TEST_F(ReplayList, DeleteRemovesTheMarkedFileAndTheListIsReadAgain) {
    const std::string only = Record(3, u"さぶろう", FreeFlight(0, 0));
    const std::string keep1 = Record(5, u"しろう", FreeFlight(0, 0));
    const std::string keep2 = Record(5, u"しろう", Lesson(3));
    Open();
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iShownCount, 2);
    EnterPilot();
    const int deleteCues = CuePlays(0, 6), cancelCues = CuePlays(0, CUE_CANCEL);
    Tap(di::DIK_D);
    EXPECT_EQ(list->m_bDeleteBox, 1);
    EXPECT_EQ(CuePlays(0, 6), deleteCues + 1);
    EXPECT_EQ(static_cast<int>(list->m_Box[CObjScn0801::kBoxBorder].m_fY), 82);
    EXPECT_EQ(static_cast<int>(list->m_Dim[0].m_fH), 156);
    EXPECT_EQ(static_cast<int>(list->m_Dim[1].m_fY), 183);
    Tap(di::DIK_N);
    EXPECT_EQ(list->m_bDeleteBox, 0);
    EXPECT_EQ(list->m_iState, 28);
    EXPECT_EQ(CuePlays(0, CUE_CANCEL), cancelCues);
    Tap(di::DIK_D);
    Tap(di::DIK_RETURN);
    EXPECT_FALSE(fs::exists(SaveDir() / only));
    ASSERT_TRUE(StepUntilState(11, 80));
    ASSERT_EQ(list->m_iShownCount, 1);
    EXPECT_EQ(list->m_pPilotSlot[0]->m_iValue, 5);
    EXPECT_EQ(Shown(*list->m_pPilotSlot[1]), false);
    EXPECT_EQ(list->m_Button[CObjScn0801::kDeleteLabel].m_bVisible, 0);

    // The second pilot: the box opened on row 1, then the keys try to move the cursor.
    EnterPilot();
    ASSERT_EQ(list->m_iReplayCount, 2);
    Tap(di::DIK_DOWN);
    Tap(di::DIK_D);
    const int clicks = CuePlays(0, CUE_CURSOR);
    Tap(di::DIK_UP);
    EXPECT_EQ(list->m_iReplayCursor, 1);
    EXPECT_EQ(CuePlays(0, CUE_CURSOR), clicks);
    EXPECT_EQ(static_cast<int>(list->m_Box[CObjScn0801::kBoxBorder].m_fY), 27 + 82);
    Tap(di::DIK_RETURN);
    EXPECT_TRUE(fs::exists(SaveDir() / keep1));
    EXPECT_FALSE(fs::exists(SaveDir() / keep2));
    ASSERT_TRUE(StepUntilState(11, 80));
    EXPECT_EQ(list->m_iShownCount, 1);
    EXPECT_EQ(list->m_iFileCount, 1);
}

// A replay that no longer loads when it is chosen: the window, then decide brings the replay
// level back as it was.
TEST_F(ReplayList, AReplayThatFailsToLoadShowsTheWindow) {
    const std::string name = Record(6, u"ごろう", FreeFlight(2, 0));
    Open();
    EnterPilot();
    CObjScn0801* list = List();
    Truncate(name);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntilState(81, 5));
    ASSERT_NE(list->m_pPopup, nullptr);
    EXPECT_EQ(list->m_pPopup->bVisible, 1);
    for (int i = 0; i < 5; ++i) m_pGame->Step();
    EXPECT_EQ(list->m_iState, 81);
    Tap(di::DIK_RETURN);
    ASSERT_TRUE(StepUntilState(28, 5));
    EXPECT_EQ(list->m_pPopup->bVisible, 0);
    EXPECT_EQ(MainId(), SCENE_REPLAY_LIST);
    EXPECT_EQ(list->m_iReplayCount, 1);
}

// A damaged replay stays in the list, its row saying it cannot be read, and D deletes it as any
// other replay.
TEST_F(ReplayList, ADamagedReplayIsListedAndCanBeDeleted) {
    const std::string damaged = Record(7, u"ろくろう", Lesson(2));
    const std::string sound = Record(7, u"ろくろう", Lesson(3));
    Truncate(damaged);
    Open();
    EnterPilot();
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iReplayCount, 2);
    const int row = std::string(list->m_pReplays[0].szFileName) == damaged ? 0 : 1;
    EXPECT_EQ(list->m_Rows[row].loadError.m_bVisible, 1);
    EXPECT_EQ(list->m_Rows[1 - row].loadError.m_bVisible, 0);
    for (int i = 0; i < row; ++i) Tap(di::DIK_DOWN);
    Tap(di::DIK_D);
    ASSERT_EQ(list->m_bDeleteBox, 1);
    Tap(di::DIK_RETURN);
    EXPECT_FALSE(fs::exists(SaveDir() / damaged));
    EXPECT_TRUE(fs::exists(SaveDir() / sound));
}

// With no replays the list says so; decide does nothing and cancel goes to the main menu.
TEST_F(ReplayList, NoReplaysShowsItsTitleAndCancelLeaves) {
    Put("Rnotreplay.sav", 100);
    Open();
    CObjScn0801* list = List();
    EXPECT_EQ(list->m_iShownCount, 0);
    EXPECT_EQ(list->m_Heading[CObjScn0801::kNoReplaysTitle].m_bVisible, 1);
    EXPECT_EQ(list->m_Heading[CObjScn0801::kPilotTitle].m_bVisible, 0);
    EXPECT_EQ(list->m_Cursor.m_bVisible, 0);
    EXPECT_EQ(list->m_Button[CObjScn0801::kDecideIcon].m_bVisible, 0);
    Tap(di::DIK_RETURN);
    EXPECT_EQ(list->m_iState, 11);
    Tap(di::DIK_N);
    EXPECT_EQ(StepUntilMain(*m_pGame, SCENE_MAIN_MENU, 80) > 0, true);
}

// Playing a replay: the loading screen, the flight scene replaying it, and back to a new list.
// The replay is a real recording: a short free flight flown first and saved by the replay store.
TEST_F(ReplayList, PlaybackGoesThroughTheLoadingScreenIntoTheFlightAndBack) {
    Record(1, u"ろくろう", Lesson(5));
    // The pilot who flies next.
    g_GameStat.iPlayerSlot = 8;
    std::fill(std::begin(g_GameStat.wszPilotName), std::end(g_GameStat.wszPilotName), char16_t{0});
    std::u16string(u"ななこ").copy(g_GameStat.wszPilotName, 3);
    ListLauncher::s_bFlyFirst = 1;
    StartGame();
    ASSERT_TRUE(StepUntilMainWaiting(*m_pGame, OBJID_FLIGHT_SCENE));
    ASSERT_TRUE(StepUntilFlying(400));
    for (int i = 0; i < 120; ++i) m_pGame->Step();
    Tap(di::DIK_P);
    Tap(di::DIK_N);
    ASSERT_TRUE(StepUntilMainWaiting(*m_pGame, SCENE_REPLAY_LIST));
    ASSERT_TRUE(StepUntilState(11, 80));
    CObjScn0801* list = List();
    ASSERT_EQ(list->m_iShownCount, 2);
    Tap(di::DIK_DOWN);
    EnterPilot();
    EXPECT_EQ(list->m_pHeaderSlot->m_iValue, 8);
    ASSERT_EQ(list->m_iReplayCount, 1);
    EXPECT_EQ(TexV(list->m_Rows[0].kind), 199);
    // The game's settings now say something else: playback takes the replay's own.
    g_GameEnv.FlightStat = Lesson(9);
    Tap(di::DIK_RETURN);
    ASSERT_GT(StepUntilMain(*m_pGame, SCENE_LOADING_FLIGHT, 80), 0);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlayMode, 4);
    EXPECT_EQ(g_GameEnv.FlightStat.iReturnScene, SCENE_REPLAY_LIST);
    EXPECT_EQ(g_GameEnv.FlightStat.iFlightKind, 2);
    EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, 3);
    EXPECT_EQ(g_GameEnv.FlightStat.iCloudLevel, 2);
    ASSERT_TRUE(StepUntilMainWaiting(*m_pGame, OBJID_FLIGHT_SCENE));
    ASSERT_TRUE(StepUntilFlying(400));
    EXPECT_EQ(g_pSceneFlight->m_iPlayMode, 4);
    for (int i = 0; i < 30; ++i) m_pGame->Step();
    ASSERT_EQ(MainId(), OBJID_FLIGHT_SCENE);
    Tap(di::DIK_P);
    Tap(di::DIK_N);
    ASSERT_TRUE(StepUntilMainWaiting(*m_pGame, SCENE_REPLAY_LIST));
    // A new list, on the first pilot.
    ASSERT_TRUE(StepUntilState(11, 80));
    EXPECT_EQ(List()->m_iPilotFirst + List()->m_iPilotCursor, 0);
    EXPECT_EQ(List()->m_iShownCount, 2);
}

// File times to calendar dates, at the edges of days, months and leap years.
TEST(ReplayListDates, FileTimesGiveTheirCalendarDate) {
    struct Case {
        int64_t unix;
        int year, month, day, hour, minute;
    };
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0},
        {951782400 - 60, 2000, 2, 28, 23, 59},  // 2000-02-29 00:00 less a minute
        {951782400, 2000, 2, 29, 0, 0},
        {1709164800 + 45296, 2024, 2, 29, 12, 34},
        {1735689599, 2024, 12, 31, 23, 59},
        {4107542400, 2100, 3, 1, 0, 0},  // 2100 is no leap year
    };
    for (const Case& c : cases) {
        const SYSTEMTIME st = ReplayFileTimeToSystemTime(plat::FileTimeFromUnix(c.unix, 0));
        EXPECT_EQ(st.wYear, c.year) << c.unix;
        EXPECT_EQ(st.wMonth, c.month) << c.unix;
        EXPECT_EQ(st.wDay, c.day) << c.unix;
        EXPECT_EQ(st.wHour, c.hour) << c.unix;
        EXPECT_EQ(st.wMinute, c.minute) << c.unix;
    }
    const SYSTEMTIME zero = ReplayFileTimeToSystemTime(FILETIME{0, 0});
    EXPECT_EQ(zero.wYear, 1601);
    EXPECT_EQ(zero.wMonth, 1);
    EXPECT_EQ(zero.wDay, 1);
}

// The line cache moves its entries with the rows and empties the one that comes into view.
TEST(ReplayListCache, ShiftsMoveEntriesAndEmptyTheNewRow) {
    ClearReplayLineCache();
    for (int i = 0; i < 8; ++i) {
        g_ReplayLineCache[i].name[0] = static_cast<char16_t>(u'a' + i);
        g_ReplayLineCache[i].name[1] = 0;
        g_ReplayLineCache[i].iLessonNo = i;
    }
    ShiftReplayLineCacheUp();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_ReplayLineCache[i].iLessonNo, i + 1);
    EXPECT_EQ(g_ReplayLineCache[7].name[0], 0);
    ShiftReplayLineCacheDown();
    EXPECT_EQ(g_ReplayLineCache[0].name[0], 0);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(g_ReplayLineCache[i].name[0], static_cast<char16_t>(u'a' + i));
    ClearReplayLineCache();
    for (const CReplayLineCache& c : g_ReplayLineCache) {
        EXPECT_EQ(c.name[0], 0);
        EXPECT_EQ(c.iLessonNo, 0);
    }
}
