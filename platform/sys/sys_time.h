// Dates and file times in the two records the game stores: SYSTEMTIME (eight 16-bit fields,
// 16 bytes) and FILETIME (100-ns ticks since 1 January 1601, as two 32-bit halves).
#pragma once
#include <cstdint>
#include <string_view>

struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;  // 0 = Sunday
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is sixteen bytes");

struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8, "FILETIME is eight bytes");

namespace plat {

// The current date and time of the local clock.
void GetLocalTime(SYSTEMTIME* out);

// Creation, last-access and last-write times (UTC) of a file, by game path. Where the file
// system keeps no creation time, the last-write time stands in for it. False when the file
// cannot be found; the outputs are then untouched. Any output may be null.
bool GetFileTimes(std::string_view gamePath, FILETIME* created, FILETIME* accessed, FILETIME* written);

// UTC file time to local file time (the local zone's offset at that instant).
bool FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);

// Seconds and nanoseconds since 1970 (UTC) as a file time.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
uint64_t FileTimeTicks(const FILETIME& ft);

}  // namespace plat
