// What the check of the data folder adds to a start: the full world is generated into a
// temporary folder by the generator, then the game's check of the folder against its list of
// files (every file looked for and its size compared, its digest taken) is timed as wall-clock
// milliseconds, 21 times with the files in the system's cache (as at any start after the
// first), the median given; then once with the files dropped from the cache first.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/util/data_list.h"
#include "platform/sys/file_digest.h"

namespace fs = std::filesystem;

namespace {

double CheckMs(const std::string& dir, size_t* problems) {
    const auto t0 = std::chrono::steady_clock::now();
    *problems = data_list::Check(dir, 5).count;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/torvane_bench_data_XXXXXX";
    const char* root = mkdtemp(tmpl);
    if (root == nullptr) return 1;
    const std::string data = std::string(root) + "/Media/DATA/";
    const std::string cmd = std::string("\"") + TORVANE_WORLDGEN + "\" --out \"" + data + "\" --profile full > /dev/null";
    if (std::system(cmd.c_str()) != 0) {
        std::printf("data_check: the generator failed\n");
        fs::remove_all(root);
        return 1;
    }
    size_t files = 0;
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file()) ++files, bytes += e.file_size();

    size_t problems = 0;
    std::vector<double> warm;
    CheckMs(data, &problems);
    for (int i = 0; i < 21 && problems == 0; ++i) warm.push_back(CheckMs(data, &problems));
    // Out of the cache: only this folder's files, nothing else of the machine's.
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file()) continue;
        const int fd = ::open(e.path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    size_t coldProblems = 0;
    const double cold = CheckMs(data, &coldProblems);
    fs::remove_all(root);
    if (problems != 0 || coldProblems != 0) {
        std::printf("data_check: the generated world does not measure up to its list\n");
        return 1;
    }
    std::sort(warm.begin(), warm.end());
    std::printf("data_check: %.1f ms to check the full world against its list (%zu files, %.1f MB; sizes of all, "
                "digests of up to %zu blocks of %zu KiB each), median of %zu checks with the files cached (slowest "
                "%.1f ms), wall clock; %.1f ms with the folder's files dropped from the cache first\n",
                warm[warm.size() / 2], files - 1, static_cast<double>(bytes) / 1e6, plat::kDigestBlocks,
                plat::kDigestBlockSize / 1024, warm.size(), warm.back(), cold);
    return 0;
}
