#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/sys/debug_output.h"

namespace plat {

namespace {

std::mutex g_dirMutex;
std::string g_programDir;     // guarded by g_dirMutex
std::string g_programDirOverride;
std::atomic<int64_t> g_failAfter{-1};
std::atomic<bool> g_killAtFailure{false};
std::atomic<int64_t> g_pauseAfter{-1};
std::mutex g_failureMutex;
SaveFailureInfo g_lastSaveFailure;   // guarded by g_failureMutex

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

// Why something that is there is not a file the game reads or writes.
const char* NotAFileText(mode_t mode) { return S_ISDIR(mode) ? "a folder, not a file" : "not a regular file"; }

bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The smallest of names equal to part without regard to case, or part when none is.
std::string SmallestMatch(const std::vector<std::string>& names, const std::string& part) {
    const std::string* found = nullptr;
    for (const std::string& n : names)
        if (strcasecmp(n.c_str(), part.c_str()) == 0 && (found == nullptr || n < *found)) found = &n;
    return found == nullptr ? part : *found;
}

// The names in a folder, kept from one look to the next while the folder stays as it was: the
// game asks for a hundred files of its data folder by names in another letter case, and the
// folder holds a couple of thousand. A folder is the same while its identity and its change
// times are. A listing is only kept of a folder whose entries last changed a while ago, so
// that a change after the listing cannot fall within the same step of the file system's
// clock and leave the modification time as it was.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    std::vector<std::string> names;
};
std::mutex g_listingMutex;
std::unordered_map<std::string, Listing> g_listings;   // by folder path, guarded by g_listingMutex

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameFolder(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

// Whether a folder's entries last changed safely before the present.
bool LongUnchanged(const struct stat& st) {
    constexpr time_t kSettled = 2;   // seconds, well beyond any file system's timestamp step
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return st.st_mtim.tv_sec + kSettled < now.tv_sec;
}

// The folder's names by reading it; false when it cannot be read.
bool ReadNames(const std::string& dir, std::vector<std::string>* names) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    names->clear();
    while (struct dirent* e = readdir(d)) names->emplace_back(e->d_name);
    closedir(d);
    return true;
}

// Finds an entry of dir whose name equals part without regard to case. The exact name wins;
// among the others, the smallest name.
std::string MatchEntry(const std::string& dir, const std::string& part) {
    if (Exists(dir + part)) return part;
    const std::string folder = dir.empty() ? "." : dir;
    struct stat before;
    if (stat(folder.c_str(), &before) != 0) return part;
    std::lock_guard<std::mutex> lock(g_listingMutex);
    auto it = g_listings.find(folder);
    if (it != g_listings.end()) {
        const Listing& l = it->second;
        if (l.dev == before.st_dev && l.ino == before.st_ino && SameTime(l.mtime, before.st_mtim) &&
            SameTime(l.ctime, before.st_ctim))
            return SmallestMatch(l.names, part);
        g_listings.erase(it);
    }
    Listing l;
    if (!ReadNames(folder, &l.names)) return part;
    const std::string match = SmallestMatch(l.names, part);
    struct stat after;
    if (LongUnchanged(before) && stat(folder.c_str(), &after) == 0 && SameFolder(before, after)) {
        l.dev = before.st_dev;
        l.ino = before.st_ino;
        l.mtime = before.st_mtim;
        l.ctime = before.st_ctim;
        g_listings.emplace(folder, std::move(l));
    }
    return match;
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

PathKind KindOfPath(std::string_view gamePath, std::string* why) {
    struct stat st;
    if (stat(ResolvePath(gamePath).c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return PathKind::Missing;
        if (why != nullptr) *why = std::strerror(err);
        return PathKind::Other;
    }
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (why != nullptr) *why = NotAFileText(st.st_mode);
    return PathKind::Other;
}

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

namespace {

std::string SizeText(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string KindText(const FileLimit& limit) {
    const char* k = limit.kind != nullptr ? limit.kind : "file";
    const char first = k[0];
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    return std::string(vowel ? "an " : "a ") + k;
}

void SetWhy(std::string* why, std::string text) {
    if (why != nullptr) *why = std::move(text);
}

}  // namespace

FileRead OpenOutsideFile(std::string_view gamePath, const FileLimit& limit, int* fd, uint64_t* size,
                         std::string* why) {
    if (fd != nullptr) *fd = -1;
    if (size != nullptr) *size = 0;
    const std::string path = ResolvePath(gamePath);
    // Non-blocking, so that opening a FIFO with no writer returns at once rather than waiting.
    const int f = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f < 0) {
        const int err = errno;
        SetWhy(why, std::strerror(err));
        return err == ENOENT || err == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    }
    struct stat st;
    if (fstat(f, &st) != 0) {
        SetWhy(why, std::strerror(errno));
        ::close(f);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        SetWhy(why, NotAFileText(st.st_mode));
        ::close(f);
        return FileRead::Refused;
    }
    const uint64_t n = static_cast<uint64_t>(st.st_size);
    if (n < limit.minSize || n > limit.maxSize) {
        if (limit.minSize == limit.maxSize) {
            SetWhy(why, SizeText(n) + " where " + KindText(limit) + " has " + SizeText(limit.maxSize));
        } else if (n > limit.maxSize) {
            SetWhy(why, SizeText(n) + ", more than " + KindText(limit) + " may have (" + SizeText(limit.maxSize) + ")");
        } else {
            SetWhy(why, SizeText(n) + ", less than " + KindText(limit) + " needs (" + SizeText(limit.minSize) + ")");
        }
        ::close(f);
        return FileRead::Refused;
    }
    // A regular file never blocks; reads go back to the ordinary mode all the same.
    const int flags = fcntl(f, F_GETFL);
    if (flags >= 0) fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    if (fd != nullptr) {
        *fd = f;
    } else {
        ::close(f);
    }
    if (size != nullptr) *size = n;
    return FileRead::Ok;
}

FileRead OpenOutsideFile(std::string_view gamePath, const FileLimit& limit, FILE** file, std::string* why) {
    if (file != nullptr) *file = nullptr;
    int fd = -1;
    const FileRead r = OpenOutsideFile(gamePath, limit, &fd, nullptr, why);
    if (r != FileRead::Ok) return r;
    FILE* f = fdopen(fd, "rb");
    if (f == nullptr) {
        SetWhy(why, std::strerror(errno));
        ::close(fd);
        return FileRead::Refused;
    }
    if (file != nullptr) {
        *file = f;
    } else {
        std::fclose(f);
    }
    return FileRead::Ok;
}

FileRead ReadOutsideFile(std::string_view gamePath, const FileLimit& limit, std::vector<uint8_t>& out,
                         std::string* why) {
    out.clear();
    int fd = -1;
    uint64_t size = 0;
    const FileRead r = OpenOutsideFile(gamePath, limit, &fd, &size, why);
    if (r != FileRead::Ok) return r;
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    FileRead result = FileRead::Ok;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetWhy(why, std::string("read error: ") + std::strerror(errno));
            result = FileRead::Unreadable;
            break;
        }
        if (n == 0) {
            SetWhy(why, "the file became shorter while it was read");
            result = FileRead::Refused;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (result != FileRead::Ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

namespace {

// Every temporary file of a save is this prefix and mkstemp's six characters, so that what a
// killed save left behind can be told from anything else in the folder.
constexpr std::string_view kTempPrefix = ".torvane-save-";
constexpr size_t kTempRandom = 6;
// Symbolic links followed from a save's name to its file before the chain counts as a loop.
constexpr int kMaxLinks = 40;

// One save at a time in this process. Across processes a save's temporary file is locked
// (flock) by the save writing it, from its making until it is renamed into place, and a
// tidy-up only removes a temporary file it can lock: another game's save in progress (another
// copy on a shared folder, a save through a link into a folder another copy uses) is never
// taken away.
std::mutex g_saveMutex;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A folder as the system reaches it, for a player to read: absolute, without "." or ".." parts,
// without a closing '/'. The system takes a ".." after a linked folder in the folder the link
// leads to, so the part of the way that exists is resolved on disk, links and all; only what
// does not exist at all is cleaned as text.
std::string ReadableFolder(std::string_view dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) p = fs::path(dir);
    // A folder on the way that cannot be looked into (no permission, a loop) leaves the text.
    fs::path real = fs::weakly_canonical(p, ec);
    std::string s = (ec ? p.lexically_normal() : real).string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void LogSaveFailure(const std::string& path, const std::string& folder, const char* step, int err) {
    const std::string in = folder.empty() ? std::string() : " (in " + folder + ")";
    const std::string line =
        "*** WriteFileAtomic : cannot save " + path + in + " : " + step + " : " + std::strerror(err) + " \n";
    DebugOutput(line.c_str());
}

void KeepFailure(SaveFailure why, std::string folder) {
    std::lock_guard<std::mutex> lock(g_failureMutex);
    g_lastSaveFailure.why = why;
    g_lastSaveFailure.folder = std::move(folder);
}

// A save that fails: its log line, and the reason kept for the screen that tells the player,
// with the folder the file was being written in ("" when not known).
void SaveFailed(const std::string& path, const std::string& folder, const char* step, int err) {
    const std::string readable = folder.empty() ? std::string() : ReadableFolder(folder);
    LogSaveFailure(path, readable, step, err);
    KeepFailure(SaveFailureOf(err), readable);
}

// The file a save of path replaces: path itself, or, when path is a symbolic link, the name at
// the end of its chain of links (which need not exist yet: a link whose file is still to be
// made). Empty, with *err set, when the chain cannot be followed.
std::string SaveTarget(const std::string& path, int* err) {
    std::string cur = path;
    std::vector<char> buf(256);
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return cur;
        if (hops == kMaxLinks) break;
        ssize_t n;
        while ((n = readlink(cur.c_str(), buf.data(), buf.size())) >= 0 && static_cast<size_t>(n) == buf.size())
            buf.resize(buf.size() * 2);
        if (n <= 0) {
            *err = n < 0 ? errno : ENOENT;
            return std::string();
        }
        const std::string to(buf.data(), static_cast<size_t>(n));
        cur = to.front() == '/' ? to : FolderOf(cur) + "/" + to;
    }
    *err = ELOOP;
    return std::string();
}

// Removes one leftover temporary file, unless a save (of any process) still holds it locked.
bool RemoveLeftover(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

int RemoveLeftoversIn(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return 0;
    int removed = 0;
    while (struct dirent* e = readdir(d)) {
        if (IsSaveTempName(e->d_name) && RemoveLeftover(dir + "/" + e->d_name)) ++removed;
    }
    closedir(d);
    return removed;
}

// A new temporary file in dir, locked for this save; -1 (errno set) when none can be made.
int MakeLockedTempFile(const std::string& dir, std::vector<char>* name) {
    const std::string tmpl = dir + "/" + std::string(kTempPrefix) + std::string(kTempRandom, 'X');
    // Another process's tidy-up may take the file between its making and its locking; then
    // it is made again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        name->assign(tmpl.begin(), tmpl.end());
        name->push_back('\0');
        const int fd = mkstemp(name->data());
        if (fd < 0) return -1;
        // A file system without locks still saves; only the tidy-up of others is left out.
        if (flock(fd, LOCK_EX) != 0) return fd;
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

SaveFailure SaveFailureOf(int err) {
    switch (err) {
        case 0: return SaveFailure::None;
        case EACCES:
        case EPERM:
        case EROFS: return SaveFailure::FolderNotWritable;
        case ENOSPC:
        case EDQUOT: return SaveFailure::DiskFull;
        case EFBIG: return SaveFailure::TooLarge;
        case ENOENT:
        case ENOTDIR: return SaveFailure::NoFolder;
        default: return SaveFailure::Other;
    }
}

SaveFailure LastSaveFailure() {
    std::lock_guard<std::mutex> lock(g_failureMutex);
    return g_lastSaveFailure.why;
}

SaveFailureInfo LastSaveFailureInfo() {
    std::lock_guard<std::mutex> lock(g_failureMutex);
    return g_lastSaveFailure;
}

void NoteSaveFailure(SaveFailure why) { KeepFailure(why, std::string()); }

bool IsSameFolder(std::string_view a, std::string_view b) {
    const std::string ra = ReadableFolder(a), rb = ReadableFolder(b);
    if (ra == rb) return true;
    struct stat sa, sb;
    return stat(ra.c_str(), &sa) == 0 && stat(rb.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void IgnoreFileSizeLimitSignal() {
    struct sigaction sa = {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
}

bool IsSaveTempName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandom || name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    for (char c : name.substr(kTempPrefix.size())) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

int RemoveLeftoverTempFiles(std::string_view gameDir) {
    std::string dir = ResolvePath(gameDir);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::lock_guard<std::mutex> lock(g_saveMutex);
    return RemoveLeftoversIn(dir);
}

bool WriteFileAtomic(std::string_view gamePath, const void* data, size_t size) {
    // A write past the system's file-size limit must fail like any other, not end the game.
    IgnoreFileSizeLimitSignal();
    const std::string path = ResolvePath(gamePath);
    std::lock_guard<std::mutex> lock(g_saveMutex);
    int linkErr = 0;
    const std::string target = SaveTarget(path, &linkErr);
    if (target.empty()) {
        SaveFailed(path, std::string(), "cannot follow its link", linkErr);
        return false;
    }
    const std::string dir = FolderOf(target);
    RemoveLeftoversIn(dir);

    // The new file keeps the permissions of the one it replaces; mkstemp's own 0600 would
    // hide a save from the other accounts that could read it before.
    mode_t mode = 0644;
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;

    std::vector<char> name;
    const int fd = MakeLockedTempFile(dir, &name);
    if (fd < 0) {
        SaveFailed(path, dir, "cannot create a file in its folder", errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    const int64_t failAfter = g_failAfter.load();
    size_t written = 0;
    bool ok = true;
    while (left > 0) {
        size_t chunk = left;
        if (failAfter >= 0) {
            if (static_cast<int64_t>(written) >= failAfter) {
                if (g_killAtFailure.load()) ::kill(::getpid(), SIGKILL);
                SaveFailed(path, dir, "write failed", ENOSPC);
                ok = false;
                break;
            }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(failAfter) - written);
        }
        const int64_t pauseAt = g_pauseAfter.load();
        if (pauseAt >= 0) {
            if (static_cast<int64_t>(written) >= pauseAt) {
                g_pauseAfter.store(-1);
                ::raise(SIGSTOP);
                continue;
            }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(pauseAt) - written);
        }
        const ssize_t n = ::write(fd, p, chunk);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            SaveFailed(path, dir, "write failed", n < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
        written += static_cast<size_t>(n);
    }
    if (ok && fchmod(fd, mode) != 0) {
        SaveFailed(path, dir, "cannot set its permissions", errno);
        ok = false;
    }
    if (ok && fsync(fd) != 0) {
        SaveFailed(path, dir, "flush to disk failed", errno);
        ok = false;
    }
    // The lock stays on the file past its close, until it is in place or removed.
    const int held = ::dup(fd);
    if (::close(fd) != 0 && ok) {
        SaveFailed(path, dir, "close failed", errno);
        ok = false;
    }
    if (ok && std::rename(name.data(), target.c_str()) != 0) {
        SaveFailed(path, dir, "cannot replace the old file", errno);
        ok = false;
    }
    if (!ok) ::unlink(name.data());
    if (held >= 0) ::close(held);
    if (!ok) return false;
    // The rename is only lasting once the folder itself is on disk. The new file is in place
    // either way, so a failure here is logged but the save stands.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || fsync(dfd) != 0) {
        const int err = errno;
        LogSaveFailure(path, ReadableFolder(dir), "flush of the folder failed", err);
    }
    if (dfd >= 0) ::close(dfd);
    return true;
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

void SetWriteFailureAfter(int64_t bytes, bool kill) {
    g_killAtFailure.store(kill);
    g_failAfter.store(bytes);
}

void SetWritePauseAfter(int64_t bytes) { g_pauseAfter.store(bytes); }

}  // namespace plat
