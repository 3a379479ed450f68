// The flight-record window: the numbers it works out from a progress record, where it puts
// them, and that it keeps the values it was made with.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "menus/record_table.h"
#include "state/game_stat.h"

namespace {

std::string Cell(const CgmSprite& s) {
    return std::to_string(static_cast<int>(std::lround(s.m_fU0 * s.m_fTexW))) + "," +
           std::to_string(static_cast<int>(std::lround(s.m_fV0 * s.m_fTexH)));
}
std::string Digit(int d) { return std::to_string(19 * d) + ",64"; }
const std::string kBlank = "240,0";

std::string Pos(const CgmSprite& s) {
    return std::to_string(static_cast<int>(s.m_fX)) + "," + std::to_string(static_cast<int>(s.m_fY));
}

class RecordTableTest : public testing::Test {
protected:
    void SetUp() override { g_GameStat.Init(); }
    void TearDown() override { g_GameStat.Init(); }
};

}  // namespace

TEST_F(RecordTableTest, SplitsEachGroupAndTheSumsIntoHoursAndMinutes) {
    struct Case {
        const char* what;
        int day[4], night[4];
        std::vector<int> row;  // the row checked: day h, m, night h, m, total h, m
        int rowIndex;
    };
    const Case cases[] = {
        {"one group", {125, 0, 0, 0}, {70, 0, 0, 0}, {2, 5, 1, 10, 3, 15}, 0},
        {"minutes carried into the sum's hours", {50, 20, 0, 0}, {40, 40, 0, 0}, {1, 10, 1, 20, 2, 30}, 4},
        {"group 3 kept apart", {0, 0, 0, 61}, {0, 0, 0, 59}, {1, 1, 0, 59, 2, 0}, 3},
        {"a damaged save's negative minutes count as none", {-500, 0, 0, 0}, {90, 0, 0, 0}, {0, 0, 1, 30, 1, 30}, 0},
        {"sums beyond an int are worked exactly and shown held",
         {INT_MAX, INT_MAX, 0, 0}, {0, 0, 0, 0}, {99999, 14, 0, 0, 99999, 14}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGameStat stat;
        for (int g = 0; g < 4; ++g) {
            stat.iDayMinutes[g] = c.day[g];
            stat.iNightMinutes[g] = c.night[g];
        }
        const CRecordTable::Values v = CRecordTable::ValuesOf(stat);
        std::vector<int> row(v.time[c.rowIndex], v.time[c.rowIndex] + CRecordTable::kColumns);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(RecordTableTest, CountsAreHeldToWhatTheDisplaysCanShow) {
    CGameStat stat;
    stat.iTotalTakeoffs = 12;
    stat.iTotalLandings = -3;
    stat.iTotalCrashes = 150000;
    const CRecordTable::Values v = CRecordTable::ValuesOf(stat);
    EXPECT_EQ(v.counts[0], 12);
    EXPECT_EQ(v.counts[1], 0);
    EXPECT_EQ(v.counts[2], 99999);
}

// Made at the origin every screen uses: the numbers and marks at their places, the frame fixed,
// leading zeros blank, and the values of the moment it was made.
TEST_F(RecordTableTest, PlacesItsPartsAndKeepsTheValuesItWasMadeWith) {
    g_GameStat.iDayMinutes[0] = 125;
    g_GameStat.iNightMinutes[0] = 70;
    g_GameStat.iTotalLandings = 42;
    CRecordTable table;
    ASSERT_EQ(table.Create(), 1);
    ASSERT_EQ(table.SetPos(83, 93), 1);

    // Day minutes of row 0 (5): an empty cell, then 5.
    CNumberDisplay& dayMinutes = table.Time(0, 1);
    EXPECT_EQ(Pos(dayMinutes.m_Digits[0]), "304,195");
    EXPECT_EQ(Cell(dayMinutes.m_Digits[0]), kBlank);
    EXPECT_EQ(Cell(dayMinutes.m_Digits[1]), Digit(5));
    // Total hours of row 0 (3) in five cells; the sum row's night minutes below.
    CNumberDisplay& totalHours = table.Time(0, 4);
    EXPECT_EQ(Pos(totalHours.m_Digits[0]), "446,195");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(totalHours.m_Digits[i]), kBlank) << i;
    EXPECT_EQ(Cell(totalHours.m_Digits[4]), Digit(3));
    EXPECT_EQ(Pos(table.Time(4, 3).m_Digits[0]), "408,305");
    EXPECT_EQ(table.Time(4, 3).m_iValue, 10);
    // Landings in four cells at (135, 273) from the origin.
    EXPECT_EQ(Pos(table.Count(1).m_Digits[0]), "218,366");
    EXPECT_EQ(Cell(table.Count(1).m_Digits[2]), Digit(4));
    EXPECT_EQ(Cell(table.Count(1).m_Digits[3]), Digit(2));
    // The hour mark of row 1's night column, the title, the frame's fixed corner and its rule.
    EXPECT_EQ(Pos(table.m_Unit[1 * CRecordTable::kColumns + 2]), "400,234");
    EXPECT_EQ(Pos(table.m_Label[0]), "230,110");
    EXPECT_EQ(Pos(table.m_Frame[3]), "553,391");
    EXPECT_EQ(Pos(table.m_Frame[9]), "87,143");
    // The corner marks stay hidden; the grid shows.
    for (int i = 0; i < CRecordTable::kCornerMarks; ++i) EXPECT_EQ(table.m_Line[i].m_bVisible, 0);
    EXPECT_EQ(table.m_Line[CRecordTable::kCornerMarks].m_bVisible, 1);

    // Moved elsewhere, the frame stays and the rest follows.
    table.SetPos(0, 0);
    EXPECT_EQ(Pos(table.m_Frame[3]), "553,391");
    EXPECT_EQ(Pos(table.Time(0, 1).m_Digits[0]), "221,102");
    EXPECT_EQ(Pos(table.m_Frame[9]), "4,50");

    // A later flight changes the record, not this table.
    g_GameStat.iDayMinutes[0] = 600;
    table.SetPos(83, 93);
    EXPECT_EQ(table.Time(0, 0).m_iValue, 2);
    CRecordTable fresh;
    fresh.Create();
    EXPECT_EQ(fresh.Time(0, 0).m_iValue, 10);
}
