#include "platform/sys/instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

namespace {
int g_lockFd = -1;
int g_folderLockFd = -1;
std::string g_folderLockPath;
// Hidden, and unlike any name the game reads or tidies away.
constexpr const char* kFolderLockName = ".torvane.lock";

std::string LockPath(const char* name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || dir[0] == '\0') dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
    std::string file;
    for (const char* p = name; *p != '\0'; ++p) file += (*p == '/' ? '_' : *p);
    return std::string(dir) + "/" + file + ".lock";
}
}  // namespace

bool AcquireSingleInstance(const char* name) {
    if (g_lockFd >= 0) return true;
    int fd = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: do not keep the game from starting
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

void ReleaseSingleInstance() {
    if (g_lockFd >= 0) {
        flock(g_lockFd, LOCK_UN);
        ::close(g_lockFd);
        g_lockFd = -1;
    }
}

FolderLock LockSaveFolder(const std::string& dir, std::string* lockFile) {
    std::string path = dir;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    path += std::string("/") + kFolderLockName;
    if (lockFile != nullptr) *lockFile = path;
    if (g_folderLockFd >= 0 && g_folderLockPath == path) return FolderLock::Taken;
    ReleaseSaveFolder();
    // The lock file is made once and left in place: removing it could let a second copy lock
    // a new file while the first still holds the old one. A lock file made by another account
    // may only be readable to this one, which is enough to lock it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) return FolderLock::NoPlace;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? FolderLock::HeldElsewhere : FolderLock::NoPlace;
    }
    g_folderLockFd = fd;
    g_folderLockPath = path;
    return FolderLock::Taken;
}

void ReleaseSaveFolder() {
    if (g_folderLockFd >= 0) {
        flock(g_folderLockFd, LOCK_UN);
        ::close(g_folderLockFd);
        g_folderLockFd = -1;
    }
    g_folderLockPath.clear();
}

}  // namespace plat
