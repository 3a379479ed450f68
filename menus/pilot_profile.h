// The profile of a new pilot (nine values in their stored order), the way the registration
// screen steps them, and the choice of the new pilot's number.
#pragma once

class CPlayerSave;

namespace pilot_profile {

// Stored order of the values.
enum Value : int {
    PLATE = 0,
    SEX = 1,
    BIRTH_YEAR = 2,
    BIRTH_MONTH = 3,
    BIRTH_DAY = 4,
    HEIGHT = 5,
    HEIGHT_TENTHS = 6,
    WEIGHT = 7,
    WEIGHT_TENTHS = 8,
};
constexpr int kValues = 9;
constexpr int kItems = 9;
constexpr int kPlates = 47;

// The value each item (in the screen's selection order) changes.
constexpr int kItemValue[kItems] = {PLATE, BIRTH_YEAR, BIRTH_MONTH, BIRTH_DAY, SEX, HEIGHT, HEIGHT_TENTHS, WEIGHT,
                                    WEIGHT_TENTHS};

struct Profile {
    int value[kValues] = {};
    int set[kItems] = {};  // by item

    bool AllSet() const;
    // One step of the selected item down (dir -1) or up (+1); the first step of an unset item
    // only gives it (and the items that go with it) its first value.
    void Step(int item, int dir);
    // Every item set, the values drawn from the game's generator in stored order.
    void RandomFill();
    // A day past the length of the month becomes that length.
    void ClampDay();
};

// Days of the month (February always 29); 0 for a month outside 1..12.
int MonthLength(int month);

// The number of the next pilot from the pilot file's list: one above the largest stored,
// or when that passes 99, the smallest free one from 1. 100 when 1 to 99 are all taken.
int NextPilotNumber(const CPlayerSave& save);

}  // namespace pilot_profile
