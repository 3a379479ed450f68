// The words that tell a player the weather say what the flight will show: from cloud level 8
// the world rains, so the free-flight set-up's report of the day and a free flight's row in the
// replay list say rain from there on, and only there.
#include <gtest/gtest.h>

#include <string>

#include "tools/worldgen/worldgen.h"

namespace {

bool SaysRain(const std::string& word) { return word.find("雨") != std::string::npos; }

// The words of the report cells that the plate u, v, w cuts, in their order along the row.
std::string PlateWords(int u, int v, int w) {
    std::string words;
    for (const worldgen::ArtWord& c : worldgen::DayReportWords())
        if (c.v == v && c.u >= u && c.u + c.w <= u + w) words += c.text;
    return words;
}

TEST(WeatherWords, TheDaysReportAndTheReplayListSayRainExactlyWhereTheFlightRains) {
    // The set-up's sky plate by the day's level (texel origin and width in its picture), and
    // the replay list's row for the same level.
    struct Level {
        int level, u, v, w, replayRow;
    };
    const Level kLevels[] = {
        {0, 270, 265, 36, 0},  {1, 270, 265, 36, 1},  {2, 270, 282, 36, 1},  {3, 270, 282, 36, 1},
        {4, 270, 299, 36, 2},  {5, 270, 299, 36, 2},  {6, 270, 299, 36, 2},  {7, 270, 299, 36, 2},
        {8, 288, 316, 18, 3},  {9, 288, 316, 18, 3},  {10, 288, 316, 18, 3}, {11, 270, 316, 36, 4},
    };
    for (const Level& l : kLevels) {
        const std::string sky = PlateWords(l.u, l.v, l.w);
        ASSERT_FALSE(sky.empty()) << "no word in the sky plate of level " << l.level;
        EXPECT_EQ(SaysRain(sky), l.level >= 8) << "level " << l.level << ": the set-up says " << sky;
        const std::string row = worldgen::ReplayWeatherWord(l.replayRow);
        EXPECT_EQ(SaysRain(row), l.level >= 8) << "level " << l.level << ": the replay list says " << row;
    }
    // Heavy rain is told apart from rain on both screens.
    EXPECT_NE(PlateWords(270, 316, 36), PlateWords(288, 316, 18));
    EXPECT_NE(std::string(worldgen::ReplayWeatherWord(4)), worldgen::ReplayWeatherWord(3));
}

}  // namespace
