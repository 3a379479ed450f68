/*
 * Writes generated bytes to disk: WriteDataFile places a name under the context's data directory,
 * and WriteFileAt creates missing parent folders, writes the bytes and returns false, with a
 * message on stderr, if opening, writing or closing fails.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/worldgen/worldgen.h"

namespace worldgen {

bool WriteFileAt(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // Errors here are kept in ec and not checked; a folder that could not be made shows up as
    // fopen failing.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "worldgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Close is checked as well, since buffered bytes may only fail to reach the file when it
    // closes.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteDataFile(const Context& ctx, const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteFileAt(ctx.dataDir / name, bytes);
}

}  // namespace worldgen
