/*
 * Turns the system clock and file status times into the game's SYSTEMTIME and FILETIME records.
 * GetFileTimes resolves a game path, stats it as a regular file, and passes each timespec through
 * FileTimeFromUnix, which moves the epoch to 1601 and counts 100-ns ticks. FileTimeToLocalFileTime
 * goes back to whole seconds only to look up the zone's offset at that instant, then adds that
 * offset in ticks.
 */
#include "platform/sys/sys_time.h"

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "platform/sys/files.h"

namespace plat {

namespace {

// The seconds between 1 January 1601 and 1 January 1970, the two epochs.
constexpr int64_t kUnixEpochIn1601Seconds = 11644473600LL;

FILETIME FromTicks(uint64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<uint32_t>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
    return ft;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
    if (out == nullptr) return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    struct tm tmLocal;
    localtime_r(&secs, &tmLocal);
    out->wYear = static_cast<uint16_t>(tmLocal.tm_year + 1900);
    out->wMonth = static_cast<uint16_t>(tmLocal.tm_mon + 1);
    out->wDayOfWeek = static_cast<uint16_t>(tmLocal.tm_wday);
    out->wDay = static_cast<uint16_t>(tmLocal.tm_mday);
    out->wHour = static_cast<uint16_t>(tmLocal.tm_hour);
    out->wMinute = static_cast<uint16_t>(tmLocal.tm_min);
    // localtime_r can report second 60 on a leap second, which is held at 59.
    out->wSecond = static_cast<uint16_t>(tmLocal.tm_sec > 59 ? 59 : tmLocal.tm_sec);
    out->wMilliseconds = static_cast<uint16_t>(ts.tv_nsec / 1000000);
}

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    int64_t s = seconds + kUnixEpochIn1601Seconds;
    // Instants before 1601 become tick 0 instead of wrapping around as unsigned.
    if (s < 0) return FromTicks(0);
    // For example, seconds 0 and nanoseconds 500 give 11644473600 * 10000000 + 5 ticks.
    return FromTicks(static_cast<uint64_t>(s) * 10000000ULL + static_cast<uint64_t>(nanoseconds / 100));
}

uint64_t FileTimeTicks(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

bool GetFileTimes(std::string_view gamePath, FILETIME* created, FILETIME* accessed, FILETIME* written) {
    std::string path = ResolvePath(gamePath);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILETIME ftWrite = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    FILETIME ftAccess = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    FILETIME ftCreate = ftWrite;
#ifdef STATX_BTIME
    struct statx stx;
    // statx can succeed and still leave STATX_BTIME out of stx_mask; the write time then stays as
    // the creation time.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME) != 0) {
        ftCreate = FileTimeFromUnix(stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec);
    }
#endif
    if (created != nullptr) *created = ftCreate;
    if (accessed != nullptr) *accessed = ftAccess;
    if (written != nullptr) *written = ftWrite;
    return true;
}

bool FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    if (utc == nullptr || local == nullptr) return false;
    uint64_t ticks = FileTimeTicks(*utc);
    // The sub-second ticks are dropped here only for the offset lookup; the sum below keeps them.
    int64_t unixSecs = static_cast<int64_t>(ticks / 10000000ULL) - kUnixEpochIn1601Seconds;
    time_t t = static_cast<time_t>(unixSecs);
    struct tm tmLocal;
    if (localtime_r(&t, &tmLocal) == nullptr) return false;
    int64_t offsetTicks = static_cast<int64_t>(tmLocal.tm_gmtoff) * 10000000LL;
    // A negative offset larger than the ticks would go below tick 0, so the call fails.
    if (offsetTicks < 0 && static_cast<uint64_t>(-offsetTicks) > ticks) return false;
    *local = FromTicks(static_cast<uint64_t>(static_cast<int64_t>(ticks) + offsetTicks));
    return true;
}

}  // namespace plat
