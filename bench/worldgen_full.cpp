// How long the full world takes to generate and check: every writer of the generator into a
// temporary folder, then the generator's own read-back checks, timed as wall-clock seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/worldgen/world_check.h"
#include "tools/worldgen/worldgen.h"

int main() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array; dir
    // then points into tmpl.
    char tmpl[] = "/tmp/torvane_bench_world_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) return 1;
    worldgen::Context ctx;
    ctx.dataDir = std::string(dir) + "/Media/DATA";
    ctx.profile = worldgen::Profile::Full;

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    // && stops at the first writer that fails, so the later ones are skipped and written is false.
    const bool written = worldgen::WriteGroundTiles(ctx) && worldgen::WriteGroundTextures(ctx) &&
                         worldgen::WritePlaceholderModels(ctx);
    const auto t1 = Clock::now();
    // The read-back check only runs after every writer succeeded; otherwise faults stays 0, so the
    // failure message then reports 0 faults.
    const size_t faults = written ? worldgen::CheckWorld(ctx.dataDir.string()).size() : 0;
    const auto t2 = Clock::now();

    // The size is summed before the folder is removed, and only regular files count toward it.
    uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ctx.dataDir))
        if (e.is_regular_file()) bytes += e.file_size();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing; the failure is not acted on.
    std::filesystem::remove_all(dir, ec);
    if (!written || faults != 0) {
        std::printf("worldgen_full: generation failed (%zu faults)\n", faults);
        return 1;
    }
    // duration<double> turns the steady_clock ticks into fractional seconds.
    const double write = std::chrono::duration<double>(t1 - t0).count();
    const double check = std::chrono::duration<double>(t2 - t1).count();
    std::printf("worldgen_full: %.2f s to write the full world (%.1f MB), %.2f s to read it back and check it "
                "(wall clock, one run)\n",
                write, static_cast<double>(bytes) / 1e6, check);
    return 0;
}
