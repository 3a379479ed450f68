#include "platform/sys/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::mutex g_dirMutex;
std::string g_programDir;     // guarded by g_dirMutex
std::string g_programDirOverride;
std::atomic<int64_t> g_failAfter{-1};

std::string FindProgramDir() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            size_t slash = path.find_last_of('/');
            if (slash == std::string::npos) return std::string();
            return path.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Finds an entry of dir whose name equals part without regard to case. The exact name wins.
std::string MatchEntry(const std::string& dir, const std::string& part) {
    if (Exists(dir + part)) return part;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return part;
    std::string found;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
            if (found.empty() || std::string(e->d_name) < found) found = e->d_name;
        }
    }
    closedir(d);
    return found.empty() ? part : found;
}

std::vector<std::string> SplitParts(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

}  // namespace

const std::string& ProgramDir() {
    std::lock_guard<std::mutex> lock(g_dirMutex);
    if (!g_programDirOverride.empty()) return g_programDirOverride;
    if (g_programDir.empty()) g_programDir = FindProgramDir();
    return g_programDir;
}

void SetProgramDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_dirMutex);
    g_programDirOverride = dir;
    if (!g_programDirOverride.empty() && g_programDirOverride.back() != '/') g_programDirOverride += '/';
}

std::string ResolvePath(std::string_view gamePath) {
    const std::string& base = ProgramDir();
    std::string root;
    std::string_view rest = gamePath;
    bool trailing = !gamePath.empty() && (gamePath.back() == '\\' || gamePath.back() == '/');
    if (!gamePath.empty() && gamePath.front() == '/') {
        if (!base.empty() && gamePath.substr(0, base.size()) == base) {
            root = base;
            rest = gamePath.substr(base.size());
        } else {
            root = "/";
            rest = gamePath.substr(1);
        }
    } else {
        root = base;
    }
    std::string result = root;
    bool missing = false;
    for (const std::string& part : SplitParts(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            // Stay inside the root: ".." never climbs above where the path started.
            if (result.size() > root.size()) {
                result.pop_back();
                result.erase(result.find_last_of('/') + 1);
            }
            continue;
        }
        std::string name = missing ? part : MatchEntry(result, part);
        if (!Exists(result + name)) missing = true;
        result += name;
        result += '/';
    }
    if (!trailing && result.size() > root.size()) result.pop_back();
    return result;
}

FILE* OpenFile(std::string_view gamePath, const char* mode) {
    return std::fopen(ResolvePath(gamePath).c_str(), mode);
}

bool FileExists(std::string_view gamePath) {
    struct stat st;
    return stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view gamePath) { return IsDir(ResolvePath(gamePath)); }

bool MakeDirectories(std::string_view gamePath) {
    std::string path = ResolvePath(gamePath);
    if (IsDir(path)) return true;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string sub = path.substr(0, i);
            if (!IsDir(sub) && mkdir(sub.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return IsDir(path);
}

int64_t FileSize(std::string_view gamePath) {
    struct stat st;
    if (stat(ResolvePath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = OpenFile(gamePath, "rb");
    if (f == nullptr) return false;
    bool ok = true;
    uint8_t buf[65536];
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f);
        out.insert(out.end(), buf, buf + n);
        if (n < sizeof buf) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

bool WriteFileAtomic(std::string_view gamePath, const void* data, size_t size) {
    std::string path = ResolvePath(gamePath);
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string tmpl = dir + "/.tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    int64_t failAfter = g_failAfter.load();
    size_t written = 0;
    bool ok = true;
    while (left > 0) {
        size_t chunk = left;
        if (failAfter >= 0) {
            if (static_cast<int64_t>(written) >= failAfter) { ok = false; break; }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(failAfter) - written);
        }
        ssize_t n = ::write(fd, p, chunk);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
        written += static_cast<size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(name.data());
    return ok;
}

bool RemoveFile(std::string_view gamePath) {
    std::string path = ResolvePath(gamePath);
    return ::unlink(path.c_str()) == 0 || !Exists(path);
}

std::vector<std::string> ListFiles(std::string_view gameDir) {
    std::vector<std::string> names;
    std::string dir = ResolvePath(gameDir);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (stat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void SetWriteFailureAfter(int64_t bytes) { g_failAfter.store(bytes); }

}  // namespace plat
