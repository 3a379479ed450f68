// What each loading screen hands to the background loader, by flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/loading_scene.h"
#include "state/game_env.h"

namespace {

// Sets only the five fields the lists depend on; every other field keeps its default-constructed
// value.
CFlightStat Flight(int kind, int lesson, int plane, int timeOfDay, int clouds) {
    CFlightStat s;
    s.iFlightKind = kind;
    s.iLessonNo = lesson;
    s.iPlaneType = plane;
    s.iTimeOfDay = timeOfDay;
    s.iCloudLevel = clouds;
    return s;
}

// Linear search; used only for the absence check on the demo list.
bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

TEST(LoadingLists, FlightListFollowsTheLessonOrTheSettings) {
    struct Case {
        const char* what;
        CFlightStat stat;
        std::vector<std::string> first;
    };
    // The textures every night flight adds after the plane's model and its night livery, when it
    // has one. "free flight at night without a night livery" gets them straight after the model.
    const std::vector<std::string> night = {"T isg_t1_n.dds",  "T isg_t2_n.dds",   "T MIY_t1_n.dds", "T MIY_t2_n.dds",
                                            "T shi_hon_n.dds", "T shi_kanb_n.dds", "T TAR_tm_n.dds", "T light0.dds",
                                            "T light1.dds",    "T radiance.dds"};
    // Takes the first list by value and returns the extended copy, so nested joins build model,
    // then night set, then cloud set, without touching the inputs.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each first list starts with the plane's model. Clouds pick a set by level: clouds 3 gives
    // LV1, 8 gives LV4 plus rain, 12 gives none, and practice lesson 19's level 11 gives LV5 plus
    // rain. Lessons override the stat's own time and clouds; out-of-range kinds such as 99 and -1
    // fall back to A36.
    const Case cases[] = {
        // Lesson 20 flies at night with cloud level 4, whatever the settings say.
        {"lesson 20 in the B777",
         Flight(1, 20, 5, 1, 0),
         join(join({"G B777.BSO", "T B777_n.dds"}, night), {"T kumo_LV2_A.dds", "T kumo_LV2_B.dds", "T kumo_LV2_C.dds"})},
        {"practice lesson 19 (cloud level 11)", Flight(5, 19, 2, 3, 0),
         {"G 747.BSO", "T lens.dds", "T radiance.dds", "T kumo_LV5_A.dds", "T kumo_LV5_B.dds", "T kumo_LV5_C.dds",
          "T rain.dds"}},
        // A number without a lesson of its own flies lesson 15's script and sky: by day, cloud
        // level 2.
        {"lesson 7", Flight(1, 7, 0, 3, 0),
         {"G A36.BSO", "T lens.dds", "T radiance.dds", "T kumo_LV1_A.dds", "T kumo_LV1_B.dds", "T kumo_LV1_C.dds"}},
        {"practice lesson 26", Flight(5, 26, 0, 3, 11),
         {"G A36.BSO", "T lens.dds", "T radiance.dds", "T kumo_LV1_A.dds", "T kumo_LV1_B.dds", "T kumo_LV1_C.dds"}},
        {"free flight by day", Flight(2, 20, 0, 1, 0), {"G A36.BSO", "T lens.dds", "T radiance.dds"}},
        {"free flight at night without a night livery", Flight(2, 0, 3, 3, 1), join({"G C172.BSO"}, night)},
        {"free flight, clouds 8", Flight(2, 0, 1, 0, 8),
         {"G Seneca.BSO", "T lens.dds", "T radiance.dds", "T kumo_LV4_A.dds", "T kumo_LV4_B.dds", "T kumo_LV4_C.dds",
          "T rain.dds"}},
        {"free flight, clouds 3", Flight(2, 0, 1, 0, 3),
         {"G Seneca.BSO", "T lens.dds", "T radiance.dds", "T kumo_LV1_A.dds", "T kumo_LV1_B.dds", "T kumo_LV1_C.dds"}},
        {"free flight, clouds 12", Flight(2, 0, 1, 0, 12), {"G Seneca.BSO", "T lens.dds", "T radiance.dds"}},
        // A kind from a bad header takes the first row.
        {"kind 99", Flight(2, 0, 99, 0, 0), {"G A36.BSO", "T lens.dds", "T radiance.dds"}},
        {"kind -1", Flight(2, 0, -1, 0, 0), {"G A36.BSO", "T lens.dds", "T radiance.dds"}},
    };
    // Screen 91 is the flight loading screen; each list is compared whole, so order matters as
    // well as content.
    for (const Case& c : cases) EXPECT_EQ(LoadingFirstList(91, c.stat), c.first) << c.what;
}

TEST(LoadingLists, SecondListsAndOtherScreens) {
    // Plane 14 and clouds 6 for the free flight; the second list is expected to depend only on
    // lesson versus free flight.
    const CFlightStat lesson = Flight(1, 3, 0, 1, 0), free = Flight(2, 0, 14, 1, 6);
    const std::vector<std::string> lessonList = LoadingSecondList(91, lesson);
    const std::vector<std::string> freeList = LoadingSecondList(91, free);
    ASSERT_EQ(lessonList.size(), 17u);
    ASSERT_EQ(freeList.size(), 39u);
    EXPECT_EQ(lessonList.front(), "G 000001.BSO");
    EXPECT_EQ(lessonList[1], "G 362475.BSO");
    EXPECT_EQ(lessonList.back(), "G Kamome.BSO");
    EXPECT_EQ(freeList[1], "G 362306.BSO");
    EXPECT_EQ(freeList[22], "G 362472.BSO");
    EXPECT_EQ(freeList[23], "G 362475.BSO");
    // The lesson list has 17 entries and the free list 39. The lesson list's entries 1..16 equal
    // free-list entries 23..38, so both end on the same 16 models; only the lesson list's first
    // entry, 000001, differs.
    EXPECT_TRUE(std::equal(lessonList.begin() + 1, lessonList.end(), freeList.begin() + 23));

    // Screen 92 hands everything over in its second list: 26 entries, starting with a texture, and
    // no first list at all.
    const std::vector<std::string> menu = LoadingSecondList(92, free);
    ASSERT_EQ(menu.size(), 26u);
    EXPECT_EQ(menu.front(), "T wall01.dds");
    EXPECT_EQ(menu.back(), "G 362430.BSO");
    EXPECT_TRUE(LoadingFirstList(92, free).empty());

    // Screen 93's 15 entries leave out 362475, which both flight lists carry. Its first list is
    // the 747_jdf model with the LV3 cloud set.
    const std::vector<std::string> demo = LoadingSecondList(93, free);
    ASSERT_EQ(demo.size(), 15u);
    EXPECT_EQ(demo[1], "G 372405.BSO");
    EXPECT_EQ(demo.back(), "G 372542.BSO");
    EXPECT_FALSE(Has(demo, "G 362475.BSO"));
    EXPECT_EQ(LoadingFirstList(93, free), (std::vector<std::string>{"G 747_jdf.BSO", "T lens.dds", "T radiance.dds",
                                                                    "T kumo_LV3_A.dds", "T kumo_LV3_B.dds",
                                                                    "T kumo_LV3_C.dds"}));

    // Screen 94 loads only Kamome in its second list; its first list has 7 entries with kumo_back
    // at index 3.
    EXPECT_EQ(LoadingSecondList(94, free), std::vector<std::string>{"G Kamome.BSO"});
    EXPECT_EQ(LoadingFirstList(94, free).size(), 7u);
    EXPECT_EQ(LoadingFirstList(94, free)[3], "T kumo_back.dds");
    // Every name in the four second lists, with its "G " or "T " prefix, must be at most 63
    // characters long.
    for (const auto& list : {lessonList, freeList, menu, demo})
        for (const std::string& name : list) EXPECT_LE(name.size(), 63u) << name;
}
