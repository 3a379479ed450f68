// The free-flight set-up's choices: stepping to open entries, the variant ring of each
// aircraft, and the weather of the day.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/util/random.h"
#include "menus/free_flight_scene.h"
#include "state/game_stat.h"

TEST(FreeFlightRules, StepsSkipClosedEntriesWrapAndStopAfterOneCycle) {
    struct Case {
        const char* what;
        std::vector<int> open;
        int from, direction, expected;
    };
    const Case cases[] = {
        {"airfield 1 closed is skipped", {1, 0, 1, 0, 0}, 0, 1, 2},
        {"from the last open airfield right wraps to 0", {1, 0, 1, 0, 0}, 2, 1, 0},
        {"left from 0 wraps back to the last open one", {1, 0, 1, 0, 0}, 0, -1, 2},
        {"only airfield 0 open keeps airfield 0", {1, 0, 0, 0, 0}, 0, 1, 0},
        {"kinds 0 and 1 open: from 1 right wraps to 0", {1, 1, 0, 0, 0, 0}, 1, 1, 0},
        {"music choice left from 0 is choice 6", {1, 1, 1, 1, 1, 1, 1}, 0, -1, 6},
        {"nothing open: the value stays, the search ends", {0, 0, 0, 0}, 1, 1, 1},
        {"nothing open, the other way", {0, 0, 0, 0}, 3, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CObjScn0701::NextOpen(c.open.data(), static_cast<int>(c.open.size()), c.from, c.direction),
                  c.expected);
    }
}

TEST(FreeFlightRules, VariantKeysWalkTheRingOfOpenVariants) {
    CGameStat stat;
    stat.Init();
    auto walk = [&](int kind, int direction, int steps) {
        std::vector<int> seen;
        int v = 0;
        for (int i = 0; i < steps; ++i) seen.push_back(v = CObjScn0701::NextVariant(stat, kind, v, direction));
        return seen;
    };
    // The B747-400 with its livery and its EX open.
    stat.bPlaneOpen[14] = stat.bPlaneOpen[8] = 1;
    EXPECT_EQ(walk(2, 1, 3), (std::vector<int>{14, 8, 0}));
    EXPECT_EQ(walk(2, -1, 3), (std::vector<int>{8, 14, 0}));
    EXPECT_EQ(CObjScn0701::HasOpenVariant(stat, 2), 1);
    // The YS-11 with its second livery closed: it is skipped both ways.
    stat.bPlaneOpen[13] = stat.bPlaneOpen[10] = 1;
    EXPECT_EQ(walk(4, 1, 3), (std::vector<int>{13, 10, 0}));
    EXPECT_EQ(walk(4, -1, 3), (std::vector<int>{10, 13, 0}));
    // A kind without any open variant stays the standard aircraft.
    EXPECT_EQ(walk(1, 1, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(walk(1, -1, 1), (std::vector<int>{0}));
    EXPECT_EQ(CObjScn0701::HasOpenVariant(stat, 1), 0);
    stat.bPlaneOpen[7] = 1;
    EXPECT_EQ(walk(1, 1, 2), (std::vector<int>{7, 0}));
    // Each kind's variants belong to it alone.
    stat.Init();
    stat.bPlaneOpen[11] = 1;
    for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(CObjScn0701::HasOpenVariant(stat, kind), 0) << kind;
    EXPECT_EQ(CObjScn0701::HasOpenVariant(stat, 5), 1);
}

TEST(FreeFlightRules, TheDayWeatherFavoursLevelsTwoAndThreeAndSetsItsWind) {
    GameSrand(12345);
    std::array<int, CObjScn0701::kCloudLevels> count{};
    constexpr int kDraws = 24000;
    for (int i = 0; i < kDraws; ++i) {
        const int level = CObjScn0701::DrawCloudLevel();
        ASSERT_GE(level, 0);
        ASSERT_LT(level, CObjScn0701::kCloudLevels);
        ++count[level];
    }
    // Every level can come up; 2 and 3 about three times as often as a level outside 2..9.
    for (int level = 0; level < CObjScn0701::kCloudLevels; ++level) EXPECT_GT(count[level], 0) << level;
    for (int level : {0, 1, 10, 11}) {
        EXPECT_GT(count[2], 2 * count[level]) << level;
        EXPECT_GT(count[3], 2 * count[level]) << level;
    }
    struct Wind {
        int level;
        float direction, speed;
    };
    for (const Wind& w : {Wind{0, 0.0f, 0.0f}, Wind{3, 135.0f, 5.1444445f}, Wind{8, 180.0f, 1.0288889f},
                          Wind{11, 225.0f, 7.7166667f}}) {
        float d = -1.0f, s = -1.0f;
        CObjScn0701::WindOf(w.level, &d, &s);
        EXPECT_EQ(d, w.direction) << w.level;
        EXPECT_EQ(s, w.speed) << w.level;
    }
}
