/*
 * Holds the nine values of a new pilot's profile and a flag for each registration item. Step moves
 * one item at a time: the first call on an unset item only gives that item, and the items grouped
 * with it, a starting value. RandomFill sets every flag and draws every value, and ClampDay pulls
 * the day back inside its month. NextPilotNumber reads the save's pilot list to pick a number for
 * the new pilot.
 */
#include "menus/pilot_profile.h"

#include <memory>

#include "engine/util/random.h"
#include "state/player_save.h"

namespace pilot_profile {

int MonthLength(int month) {
    if (month < 1 || month > 12) return 0;
    // February always has 29 days, so day 29 is kept in any year.
    if (month == 2) return 29;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

bool Profile::AllSet() const {
    // A flag with any value other than 1 leaves the profile unfinished.
    for (int s : set)
        if (s != 1) return false;
    return true;
}

namespace {

// A value outside the range goes to the far end, however far out it is: Wrap(13, 1, 12) gives 1
// and Wrap(0, 1, 12) gives 12.
int Wrap(int v, int lo, int hi) {
    if (v < lo) return hi;
    if (v > hi) return lo;
    return v;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void Profile::Step(int item, int dir) {
    if (item < 0 || item >= kItems) return;
    int* v = value;
    switch (item) {
        case 0:
            if (set[0] == 0) {
                set[0] = 1;
                v[PLATE] = 0;
                return;
            }
            v[PLATE] = Wrap(v[PLATE] + dir, 0, kPlates - 1);
            return;
        case 1:
        case 2:
        case 3:
            // The three birth items share one start: only when none of the three is set does the
            // first step give 1 January 2002.
            if (set[1] == 0 && set[2] == 0 && set[3] == 0) {
                set[1] = set[2] = set[3] = 1;
                v[BIRTH_YEAR] = 2002;
                v[BIRTH_MONTH] = 1;
                v[BIRTH_DAY] = 1;
                return;
            }
            if (item == 1) {
                v[BIRTH_YEAR] = Clamp(v[BIRTH_YEAR] + dir, 1900, 2100);
            } else if (item == 2) {
                v[BIRTH_MONTH] = Wrap(v[BIRTH_MONTH] + dir, 1, 12);
            } else {
                // The day wraps at the current month's length. A day of 31 left over after the
                // month became April goes to 30 on a step down, but Wrap(32, 1, 30) gives 1 on a
                // step up.
                const int len = MonthLength(v[BIRTH_MONTH]);
                v[BIRTH_DAY] += dir;
                // With a month outside the year the day does not wrap.
                if (len > 0) v[BIRTH_DAY] = Wrap(v[BIRTH_DAY], 1, len);
            }
            return;
        case 4:
            if (set[4] == 0) {
                set[4] = 1;
                v[SEX] = 0;
                return;
            }
            v[SEX] = Wrap(v[SEX] + dir, 0, 1);
            return;
        case 5:
        case 6:
            // Height and its tenths start as a pair: if either flag is unset, both are set and the
            // height becomes 170.0.
            if (set[5] == 0 || set[6] == 0) {
                set[5] = set[6] = 1;
                v[HEIGHT] = 170;
                v[HEIGHT_TENTHS] = 0;
                return;
            }
            if (item == 5) v[HEIGHT] = Clamp(v[HEIGHT] + dir, 100, 250);
            else v[HEIGHT_TENTHS] = Wrap(v[HEIGHT_TENTHS] + dir, 0, 9);
            return;
        // This branch takes items 7 and 8, the weight and its tenths.
        default:
            if (set[7] == 0 || set[8] == 0) {
                set[7] = set[8] = 1;
                v[WEIGHT] = 65;
                v[WEIGHT_TENTHS] = 0;
                return;
            }
            if (item == 7) v[WEIGHT] = Clamp(v[WEIGHT] + dir, 20, 200);
            else v[WEIGHT_TENTHS] = Wrap(v[WEIGHT_TENTHS] + dir, 0, 9);
            return;
    }
}

void Profile::RandomFill() {
    for (int& s : set) s = 1;
    value[PLATE] = GameRand() % kPlates;
    // Years come out as 1970 to 1981, heights as 160 to 184 and weights as 55 to 79.
    value[BIRTH_YEAR] = 1970 + GameRand() % 12;
    value[BIRTH_MONTH] = 1 + GameRand() % 12;
    value[BIRTH_DAY] = 1 + GameRand() % 31;
    const int m = value[BIRTH_MONTH];
    // A drawn day past the end of its month becomes 1 rather than the month's last day.
    if ((m == 2 && value[BIRTH_DAY] > 29) || ((m == 4 || m == 6 || m == 9 || m == 11) && value[BIRTH_DAY] > 30))
        value[BIRTH_DAY] = 1;
    value[SEX] = GameRand() % 2;
    value[HEIGHT] = 160 + GameRand() % 25;
    value[HEIGHT_TENTHS] = GameRand() % 10;
    value[WEIGHT] = 55 + GameRand() % 25;
    value[WEIGHT_TENTHS] = GameRand() % 10;
}

void Profile::ClampDay() {
    const int len = MonthLength(value[BIRTH_MONTH]);
    if (len > 0 && value[BIRTH_DAY] > len) value[BIRTH_DAY] = len;
}

int NextPilotNumber(const CPlayerSave& save) {
    auto list = std::make_unique<CPilotList>();
    save.ListPilots(list.get());
    // An empty list gives 1; otherwise n ends one above the highest stored slot.
    int n = 1;
    for (int i = 0; i < list->iCount; ++i)
        if (list->Entry[i].iPlayerSlot + 1 > n) n = list->Entry[i].iPlayerSlot + 1;
    if (n > 99) {
        n = 1;
        // Each slot equal to n pushes n up, and the first slot above n shows that n is free. With
        // the slots in ascending order, 1, 2 and 4 give 3.
        for (int i = 0; i < list->iCount; ++i) {
            if (list->Entry[i].iPlayerSlot == n) ++n;
            else if (list->Entry[i].iPlayerSlot > n) break;
        }
    }
    return n;
}

}  // namespace pilot_profile
