// A loading screen before a flight, started by a scene the way the briefing starts a lesson:
// what it hands to the loader, which banks it leaves in the slots, and the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "engine/loader/load_thread.h"
#include "engine/obj/factory.h"
#include "flightscene/scene_flight.h"
#include "menu_fixtures.h"
#include "menus/flight_start.h"
#include "menus/loading_scene.h"
#include "menus/menu_objects.h"
#include "state/game_env.h"

using namespace menutest;

namespace {

// Keeps every name the loader hands on, then loads it as the game would.
class RecordingTarget : public ILoadTarget {
public:
    explicit RecordingTarget(ILoadTarget* next) : m_next(next) {}
    void LoadTexture(const char* name) override {
        Keep(std::string("T ") + name);
        if (m_next != nullptr) m_next->LoadTexture(name);
    }
    void LoadModel(const char* name) override {
        Keep(std::string("G ") + name);
        if (m_next != nullptr) m_next->LoadModel(name);
    }
    std::vector<std::string> Names() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.clear();
    }

private:
    void Keep(std::string name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(std::move(name));
    }
    ILoadTarget* m_next;
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// Stands where the boot scene is and starts a lesson flight as the briefing does.
class LessonLauncher : public CObjScene {
public:
    explicit LessonLauncher(void* = nullptr) {}
    int Create() override {
        CObjScene::Create();
        g_CurrentSceneId = 39;
        return 1;
    }
    int UpdateProc() override {
        if (m_iState != 0) return 1;
        m_iState = 1;
        SceneParam* param = new SceneParam;
        param->iNextID = OBJID_FLIGHT_SCENE;
        param->pNext = NewFlightStart(1, 0);
        ChangeScene(SCENE_LOADING_FLIGHT, param);
        return 1;
    }
};

struct LoadingRun {
    std::vector<std::string> loaded;
    int maxSegments = 0, lastSegments = 0, lastRow = 0, stepsIn91 = 0;
    bool reachedFlight = false;
    std::string banks[13];  // the bank in each sound slot 0..12 when the flight started
};

LoadingRun StartLesson(MenuGame& menus, int lesson, int kind) {
    g_GameEnv.FlightStat = CFlightStat();
    g_GameEnv.FlightStat.iFlightKind = 1;
    g_GameEnv.FlightStat.iPlayMode = 1;
    g_GameEnv.FlightStat.iLessonNo = lesson;
    g_GameEnv.FlightStat.iPlaneType = kind;
    GameHarness& game = menus.Start([] { RegisterObjectClass(SCENE_BOOT, &MakeObject<LessonLauncher>); });
    ILoadTarget* const managers = GetLoadTarget();
    RecordingTarget recorder(managers);
    SetLoadTarget(&recorder);
    LoadingRun run;
    // The loader runs on its own thread in real time: the screen waits for it however many
    // steps that takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!run.reachedFlight && std::chrono::steady_clock::now() < deadline) {
        game.Step();
        if (auto* loading = dynamic_cast<CObjLoadingScene*>(g_pObjMan->GetMainObject())) {
            ++run.stepsIn91;
            run.lastSegments = loading->ShownSegments();
            run.lastRow = loading->NumberRow();
            run.maxSegments = std::max(run.maxSegments, run.lastSegments);
        }
        run.reachedFlight = MainId() == OBJID_FLIGHT_SCENE;
    }
    run.loaded = recorder.Names();
    for (int slot = 0; slot <= 12; ++slot)
        if (SlotBank(slot) != nullptr) run.banks[slot] = SlotBank(slot)->m_path;
    WaitForLoaders();
    SetLoadTarget(managers);
    game.Close();
    RegisterMenuObjects();
    return run;
}

}  // namespace

TEST(LoadingFlow, LessonFlightLoadsBothListsAndTheBanksThenFlies) {
    struct Case {
        const char* what;
        int lesson, kind;
        const char* model;
        std::vector<std::pair<int, const char*>> banks;  // slot, bank
    };
    const Case cases[] = {
        {"lesson 20 in the B777", 20, 5, "B777.BSO",
         {{1, "Jb7.wb"}, {2, "Jb7eg.wb"}, {11, "Jb7eg.wb"}, {12, "JSSMP.wb"}}},
        {"lesson 3, kind 99 from a bad save", 3, 99, "A36.BSO", {{1, "Ab.wb"}, {10, "Ab.wb"}, {11, "JSSMP.wb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuGame menus;
        for (const char* bank : {"Ab.wb", "Jb7.wb", "Jb7eg.wb", "JSSMP.wb"}) WriteBank(menus.Data(), bank);
        CFlightStat expectStat;
        expectStat.iFlightKind = 1;
        expectStat.iLessonNo = c.lesson;
        expectStat.iPlaneType = c.kind;
        std::vector<std::string> expected = LoadingFirstList(91, expectStat);
        const std::vector<std::string> second = LoadingSecondList(91, expectStat);
        expected.insert(expected.end(), second.begin(), second.end());

        const LoadingRun run = StartLesson(menus, c.lesson, c.kind);
        ASSERT_TRUE(run.reachedFlight);
        // Both lists, in order, first list first; the model of the kind's row heads them.
        EXPECT_EQ(run.loaded, expected);
        EXPECT_EQ(run.loaded.front(), std::string("G ") + c.model);
        EXPECT_EQ(run.loaded.size(), expected.size());
        EXPECT_EQ(g_GameEnv.FlightStat.iPlaneType, c.kind == 99 ? 0 : c.kind);
        // The ring ends complete and never shows more than its 20 segments.
        EXPECT_EQ(run.lastSegments, 20);
        EXPECT_EQ(run.maxSegments, 20);
        EXPECT_EQ(run.lastRow, 20);
        for (const auto& [slot, bank] : c.banks)
            EXPECT_NE(run.banks[slot].find(bank), std::string::npos) << slot << ": " << run.banks[slot];
    }
}

// The loading screen preloads the sky the flight then flies in: for a lesson number without a
// lesson of its own that is lesson 15's (by day, cloud level 2), not the number's own row.
TEST(LoadingFlow, ALessonNumberWithoutItsOwnLessonPreloadsTheSkyItFlies) {
    for (int lesson : {7, 21}) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        MenuGame menus;
        WriteBank(menus.Data(), "Ab.wb");
        const LoadingRun run = StartLesson(menus, lesson, 0);
        ASSERT_TRUE(run.reachedFlight);
        const CFlightStat& flown = g_GameEnv.FlightStat;
        EXPECT_EQ(flown.iCloudLevel, 2);
        // The first list the settings the lesson set would give a flight.
        CFlightStat sky;
        sky.iFlightKind = 2;
        sky.iPlaneType = 0;
        sky.iTimeOfDay = flown.iTimeOfDay;
        sky.iCloudLevel = flown.iCloudLevel;
        const std::vector<std::string> expected = LoadingFirstList(91, sky);
        ASSERT_GE(run.loaded.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(run.loaded.begin(), run.loaded.begin() + static_cast<long>(expected.size())),
                  expected);
    }
}
