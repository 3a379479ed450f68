// The name entry's pages and rules, and the new pilot's profile and number.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sprite/glyph.h"
#include "engine/util/random.h"
#include "menus/name_entry.h"
#include "menus/pilot_profile.h"
#include "menus/registration_scene.h"
#include "state/player_save.h"

namespace {

using name_entry::Enter;
using name_entry::Entered;

// A name buffer of kNameUnits zeroed units with its length; Add hands both to Enter, which edits
// them in place.
struct Name {
    char16_t units[name_entry::kNameUnits] = {};
    int len = 0;

    // Copies the start text; the zeroed buffer keeps it terminated.
    explicit Name(const std::u16string& start = u"") {
        for (char16_t c : start) units[len++] = c;
    }
    Entered Add(char16_t c) { return Enter(units, &len, c); }
    std::u16string Str() const { return std::u16string(units); }
};

// Every page cell must have a glyph: spaces map to the blank cell, and any other character must
// not come back as cell (480, 0), which the test treats as having no glyph.
TEST(NameEntry, EveryCharacterOfThePagesHasItsOwnGlyphCell) {
    for (int p = 0; p < name_entry::kPages; ++p)
        for (int r = 0; r < name_entry::kRows; ++r)
            for (int c = 0; c < name_entry::kColumns; ++c) {
                const char16_t ch = name_entry::PageChar(p, r, c);
                int u = -1, v = -1;
                GetGlyphUV(ch, &u, &v);
                if (ch == u' ') {
                    EXPECT_EQ(u, kGlyphBlankU);
                    EXPECT_EQ(v, kGlyphBlankV);
                } else {
                    EXPECT_FALSE(u == 480 && v == 0) << "page " << p << " row " << r << " column " << c << " U+"
                                                     << std::hex << static_cast<int>(ch) << " has no glyph";
                }
            }
}

// Pins cells whose glyphs look alike to their code points, e.g. page 0 row 3 columns 12 to 14 hold
// U+30FC, U+309B and U+309C, and some cells hold a plain space.
TEST(NameEntry, CellsWhoseGlyphsLookAlikeHoldTheirExactCodePoints) {
    struct Case {
        int page, row, column;
        char16_t expected;
    };
    constexpr Case kCases[] = {
        {0, 3, 12, 0x30FC}, {0, 3, 13, 0x309B}, {0, 3, 14, 0x309C}, {1, 3, 13, 0x309B}, {0, 2, 6, u' '},
        {0, 2, 8, u' '},    {2, 1, 11, 0x201C}, {3, 1, 12, 0x2019}, {2, 1, 13, 0xFF01}, {2, 2, 12, u'='},
        {2, 3, 12, 0x0414}, {2, 3, 14, u' '},   {3, 3, 6, 0xFFE5},  {3, 3, 13, 0x2200}, {1, 2, 0, u'マ'},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(name_entry::PageChar(c.page, c.row, c.column), c.expected)
            << "page " << c.page << " row " << c.row << " column " << c.column;
}

// Entering U+309B or U+309C changes the last character by its table instead of appending: か
// becomes が, both う and ウ become ヴ, and a Latin letter, an already marked character, an empty name
// or a character with no entry gives Nothing.
TEST(NameEntry, MarksChangeTheLastCharacterByTheirTables) {
    struct Case {
        const char16_t* before;
        char16_t mark;
        const char16_t* after;
        Entered result;
    };
    const Case kCases[] = {
        {u"か", 0x309B, u"が", Entered::Changed},  {u"が", 0x309B, u"が", Entered::Nothing},
        {u"A", 0x309B, u"A", Entered::Nothing},    {u"", 0x309B, u"", Entered::Nothing},
        {u"う", 0x309B, u"ヴ", Entered::Changed},  {u"ウ", 0x309B, u"ヴ", Entered::Changed},
        {u"ほ", 0x309C, u"ぽ", Entered::Changed},  {u"ハ", 0x309C, u"パ", Entered::Changed},
        {u"か", 0x309C, u"か", Entered::Nothing},  {u"タカ", 0x309B, u"タガ", Entered::Changed},
        {u"ひ", 0x309B, u"び", Entered::Changed},  {u"ぱ", 0x309C, u"ぱ", Entered::Nothing},
    };
    for (const Case& c : kCases) {
        Name n(c.before);
        EXPECT_EQ(n.Add(c.mark), c.result) << "mark on " << std::string(n.Str().begin(), n.Str().end());
        EXPECT_EQ(n.Str(), std::u16string(c.after));
        EXPECT_EQ(n.len, static_cast<int>(std::u16string(c.after).size())) << "a mark appends nothing";
    }
}

TEST(NameEntry, ASpaceCannotStartANameAndThe14thCharacterIsRefused) {
    Name n;
    EXPECT_EQ(n.Add(u' '), Entered::Nothing);
    EXPECT_EQ(n.len, 0);
    EXPECT_EQ(n.Add(u'A'), Entered::Changed);
    EXPECT_EQ(n.Add(u' '), Entered::Changed) << "later spaces are taken";
    // A, the space and eleven Bs make 13 units, the most a name takes.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(n.Add(u'B'), Entered::Changed);
    EXPECT_EQ(n.len, 13);
    EXPECT_EQ(n.Add(u'C'), Entered::Nothing);
    EXPECT_EQ(n.len, 13);
    EXPECT_EQ(n.units[13], 0) << "the name stays terminated";
    // RemoveLast drops one unit and zeroes its place; it returns false on an empty name.
    EXPECT_TRUE(name_entry::RemoveLast(n.units, &n.len));
    EXPECT_EQ(n.len, 12);
    EXPECT_EQ(n.units[12], 0);
    Name empty;
    EXPECT_FALSE(name_entry::RemoveLast(empty.units, &empty.len));
}

// MakeSaveName writes the number in two digits, an underscore and the name, so an empty name gives
// just 99_, and every unit behind it up to the buffer's end must be zero.
TEST(SaveName, NumberInTwoDigitsThenTheName) {
    struct Case {
        int number;
        const char16_t* name;
        const char16_t* expected;
    };
    const Case kCases[] = {{7, u"ACE", u"07_ACE"}, {1, u"ガ", u"01_ガ"}, {42, u"DEFAULT NAME", u"42_DEFAULT NAME"}, {99, u"", u"99_"}};
    for (const Case& c : kCases) {
        char16_t out[128];
        // Filled with x first, so units the call leaves unwritten fail the zero check.
        std::fill(std::begin(out), std::end(out), u'x');
        MakeSaveName(out, c.number, c.name, 19);
        EXPECT_EQ(std::u16string(out), std::u16string(c.expected));
        for (size_t i = std::u16string(c.expected).size(); i < 128; ++i) ASSERT_EQ(out[i], 0) << "zero-filled behind the name";
    }
}

// ---- profile ----

using pilot_profile::Profile;

// On an item never set, the first step gives its starting value whatever the direction or the 77
// held before, and marks it set: year 2002, month and day 1, height 170, weight 65, the others 0.
TEST(PilotProfile, TheFirstStepOfAnItemOnlyGivesItsFirstValue) {
    struct Case {
        int item;
        int dir;
        int value, expected;
    };
    constexpr Case kCases[] = {
        {0, +1, pilot_profile::PLATE, 0},     {0, -1, pilot_profile::PLATE, 0},       {1, -1, pilot_profile::BIRTH_YEAR, 2002},
        {2, +1, pilot_profile::BIRTH_MONTH, 1}, {3, -1, pilot_profile::BIRTH_DAY, 1}, {4, +1, pilot_profile::SEX, 0},
        {5, +1, pilot_profile::HEIGHT, 170},  {6, -1, pilot_profile::HEIGHT_TENTHS, 0}, {7, -1, pilot_profile::WEIGHT, 65},
        {8, +1, pilot_profile::WEIGHT_TENTHS, 0},
    };
    for (const Case& c : kCases) {
        Profile p;
        p.value[c.value] = 77;
        p.Step(c.item, c.dir);
        EXPECT_EQ(p.value[c.value], c.expected) << "item " << c.item;
        EXPECT_EQ(p.set[c.item], 1);
    }
    Profile date;
    // Stepping the month marks year, month and day set together and gives the year its starting
    // value.
    date.Step(2, +1);
    EXPECT_EQ(date.set[1] + date.set[2] + date.set[3], 3) << "the date is set as a whole";
    EXPECT_EQ(date.value[pilot_profile::BIRTH_YEAR], 2002);
}

// With every item set, plate, month, sex and the tenths wrap around their ranges, while year (1900
// to 2100), height (100 to 250) and weight (20 to 200) stop at their ends.
TEST(PilotProfile, StepsWrapOrStopAtTheirBounds) {
    struct Case {
        int item, value, start, dir, expected;
    };
    constexpr Case kCases[] = {
        {0, pilot_profile::PLATE, 0, -1, 46},          {0, pilot_profile::PLATE, 46, +1, 0},
        {1, pilot_profile::BIRTH_YEAR, 1900, -1, 1900}, {1, pilot_profile::BIRTH_YEAR, 2100, +1, 2100},
        {2, pilot_profile::BIRTH_MONTH, 1, -1, 12},    {2, pilot_profile::BIRTH_MONTH, 12, +1, 1},
        {4, pilot_profile::SEX, 1, +1, 0},             {4, pilot_profile::SEX, 0, -1, 1},
        {5, pilot_profile::HEIGHT, 100, -1, 100},      {5, pilot_profile::HEIGHT, 250, +1, 250},
        {6, pilot_profile::HEIGHT_TENTHS, 9, +1, 0},   {6, pilot_profile::HEIGHT_TENTHS, 0, -1, 9},
        {7, pilot_profile::WEIGHT, 20, -1, 20},        {7, pilot_profile::WEIGHT, 200, +1, 200},
        {8, pilot_profile::WEIGHT_TENTHS, 9, +1, 0},   {8, pilot_profile::WEIGHT_TENTHS, 0, -1, 9},
    };
    for (const Case& c : kCases) {
        Profile p;
        for (int& s : p.set) s = 1;
        // A valid month for every case; a month case then overwrites it with its own start.
        p.value[pilot_profile::BIRTH_MONTH] = 1;
        p.value[c.value] = c.start;
        p.Step(c.item, c.dir);
        EXPECT_EQ(p.value[c.value], c.expected) << "item " << c.item << " from " << c.start;
    }
}

// Item 3 steps the day within its month, wrapping; item 2 steps the month, and ClampDay then cuts
// the day to the new month's length, so 5/31 stepped back gives 4/30 and 1/31 stepped forward
// gives 2/29.
TEST(PilotProfile, DaysFollowTheMonth) {
    struct Case {
        int month, day, item, dir, monthAfter, dayAfter;
    };
    constexpr Case kCases[] = {
        {2, 29, 3, +1, 2, 1},   // February has 29 days in every year
        {2, 1, 3, -1, 2, 29},
        {4, 30, 2, +1, 5, 30},  // May keeps the 30th
        {5, 31, 2, -1, 4, 30},  // April cuts the 31st
        {1, 31, 2, +1, 2, 29},
        {12, 31, 3, +1, 12, 1},
    };
    for (const Case& c : kCases) {
        Profile p;
        for (int& s : p.set) s = 1;
        p.value[pilot_profile::BIRTH_MONTH] = c.month;
        p.value[pilot_profile::BIRTH_DAY] = c.day;
        p.Step(c.item, c.dir);
        p.ClampDay();
        EXPECT_EQ(p.value[pilot_profile::BIRTH_MONTH], c.monthAfter);
        EXPECT_EQ(p.value[pilot_profile::BIRTH_DAY], c.dayAfter) << c.month << "/" << c.day;
    }
}

// Across seeds 1 to 399 the random fill sets every item in ranges narrower than the step bounds:
// year 1970 to 1981, height 160 to 184, weight 55 to 79, day within its month.
TEST(PilotProfile, TheRandomFillSetsEveryItemInsideItsRange) {
    for (uint32_t seed = 1; seed < 400; ++seed) {
        GameSrand(seed);
        Profile p;
        p.RandomFill();
        ASSERT_TRUE(p.AllSet());
        const int* v = p.value;
        ASSERT_LE(v[pilot_profile::PLATE], 46);
        ASSERT_GE(v[pilot_profile::PLATE], 0);
        ASSERT_GE(v[pilot_profile::BIRTH_YEAR], 1970);
        ASSERT_LE(v[pilot_profile::BIRTH_YEAR], 1981);
        ASSERT_GE(v[pilot_profile::BIRTH_DAY], 1);
        ASSERT_LE(v[pilot_profile::BIRTH_DAY], pilot_profile::MonthLength(v[pilot_profile::BIRTH_MONTH])) << "seed " << seed;
        ASSERT_GE(v[pilot_profile::HEIGHT], 160);
        ASSERT_LE(v[pilot_profile::HEIGHT], 184);
        ASSERT_GE(v[pilot_profile::WEIGHT], 55);
        ASSERT_LE(v[pilot_profile::WEIGHT], 79);
        ASSERT_LE(v[pilot_profile::SEX], 1);
        ASSERT_LE(v[pilot_profile::HEIGHT_TENTHS], 9);
        ASSERT_LE(v[pilot_profile::WEIGHT_TENTHS], 9);
    }
}

// NextPilotNumber gives one above the largest stored number, but when 99 is taken it gives the
// smallest free one, and 100 only when 1 to 99 are all taken.
TEST(PilotNumber, OneAboveTheLargestOrTheSmallestFree) {
    struct Case {
        std::vector<int> stored;
        int expected;
    };
    std::vector<int> all;
    for (int i = 1; i <= 99; ++i) all.push_back(i);
    const Case kCases[] = {{{}, 1}, {{1, 2, 5}, 6}, {{1, 2, 99}, 3}, {{99}, 1}, {{2, 3, 99}, 1}, {all, 100}};
    for (const Case& c : kCases) {
        auto save = std::make_unique<CPlayerSave>();
        auto record = std::make_unique<CGameStat>();
        for (int n : c.stored) {
            record->stCreated.wYear = 2026;
            record->stCreated.wMonth = 12;
            record->stCreated.wDay = 14;
            record->iPlayerSlot = n;
            // Each record is stored under its own number, with that number in its slot field.
            ASSERT_EQ(save->StoreGameStat(*record, n), 1);
        }
        EXPECT_EQ(pilot_profile::NextPilotNumber(*save), c.expected) << c.stored.size() << " stored";
    }
}

}  // namespace
