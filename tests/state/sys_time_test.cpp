/*
 * Checks the platform clock and file-time helpers. It covers local-time fields, FILETIME tick
 * arithmetic, the local offset, and the times read from a save file located by a game-style path.
 * SysTimeFiles reuses SaveFolderTest, so each case gets a fresh save folder.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/sys/sys_time.h"
#include "state_fixture.h"

TEST(SysTime, LocalTimeFieldsAreInRange) {
    SYSTEMTIME t{};
    plat::GetLocalTime(&t);
    // This assumes the machine's clock is set to a current date.
    EXPECT_GE(t.wYear, 2020);
    EXPECT_TRUE(t.wMonth >= 1 && t.wMonth <= 12);
    EXPECT_TRUE(t.wDay >= 1 && t.wDay <= 31);
    EXPECT_LE(t.wDayOfWeek, 6);
    EXPECT_LE(t.wHour, 23);
    EXPECT_LE(t.wMinute, 59);
    EXPECT_LE(t.wSecond, 59);
    EXPECT_LE(t.wMilliseconds, 999);
}

TEST(SysTime, FileTimes) {
    // 1970-01-01 in 100-ns ticks since 1601.
    EXPECT_EQ(plat::FileTimeTicks(plat::FileTimeFromUnix(0, 0)), 116444736000000000ULL);
    // One second is 10,000,000 ticks and 500 ns is 5 ticks, so the result is 116444736000000000 +
    // 10000000 + 5.
    EXPECT_EQ(plat::FileTimeTicks(plat::FileTimeFromUnix(1, 500)), 116444736010000005ULL);
    FILETIME utc = plat::FileTimeFromUnix(1700000000, 0);
    FILETIME local{};
    ASSERT_TRUE(plat::FileTimeToLocalFileTime(&utc, &local));
    time_t t = 1700000000;
    struct tm tmLocal;
    localtime_r(&t, &tmLocal);
    // The shift equals tm_gmtoff in ticks. At UTC+9, for example, that is 32400 s × 10^7 =
    // 324000000000.
    EXPECT_EQ(static_cast<int64_t>(plat::FileTimeTicks(local) - plat::FileTimeTicks(utc)),
              static_cast<int64_t>(tmLocal.tm_gmtoff) * 10000000LL);
}

class SysTimeFiles : public SaveFolderTest {};

TEST_F(SysTimeFiles, TimesOfAFileByGamePath) {
    WriteBytes(SaveDir() + "x.sav", {1});
    // The fields start at {1,1}, so a call that left them untouched would fail the range checks
    // below.
    FILETIME c{1, 1}, a{1, 1}, w{1, 1};
    // The backslashes and the different case must still find x.sav.
    ASSERT_TRUE(plat::GetFileTimes("media\\save\\X.SAV", &c, &a, &w));
    uint64_t now = plat::FileTimeTicks(plat::FileTimeFromUnix(std::time(nullptr), 0));
    for (const FILETIME* ft : {&c, &a, &w}) {
        // This allows a time up to 2 s ahead of now and up to 600 s behind it.
        EXPECT_LE(plat::FileTimeTicks(*ft), now + 20000000ULL);
        EXPECT_GE(plat::FileTimeTicks(*ft) + 600ULL * 10000000ULL, now);
    }
    FILETIME keep{9, 9};
    // A missing file gives false and leaves the output unchanged, and null pointers stand for
    // times that are not wanted.
    EXPECT_FALSE(plat::GetFileTimes("Media\\SAVE\\none.sav", &keep, nullptr, nullptr));
    EXPECT_EQ(keep.dwLowDateTime, 9u);
}
