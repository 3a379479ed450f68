#include "platform/sys/instance.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

namespace {
int g_lockFd = -1;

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

}  // namespace plat
