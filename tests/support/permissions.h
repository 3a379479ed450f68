// Tests run as root, for whom a file's mode means nothing: a test of what a player meets with a
// read-only folder or a file they may not read gives up root's rights first, in a child process.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_support {

// Gives up the rights to write where the permissions say no and to read and search where they
// do not let it, for the rest of this process. Without those rights (an ordinary account) it
// changes nothing.
inline bool DropPermissionOverride() {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &head, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[cap / 32].effective &= ~(1u << (cap % 32));
    return syscall(SYS_capset, &head, data) == 0;
}

}  // namespace test_support
