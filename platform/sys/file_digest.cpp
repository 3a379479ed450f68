/*
 * Takes a CRC-32 of a file read whole, or of kDigestBlocks blocks spread across it, and asks the
 * kernel to prefetch those same ranges; both functions place the blocks with BlockStart, so a
 * prefetch covers exactly what the digest will read.
 */
#include "platform/sys/file_digest.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// Where the k-th block starts in a file longer than all the blocks together.
uint64_t BlockStart(uint64_t size, size_t k) {
    // For a 10000-byte file: (10000 - 4096) * k / 3 gives starts 0, 1968, 3936 and 5904, and the
    // last block ends at byte 10000.
    return (size - kDigestBlockSize) * k / (kDigestBlocks - 1);
}

}  // namespace

bool SampledDigest(int fd, uint64_t size, uint32_t* digest, std::string* why) {
    const bool whole = size <= kDigestBlocks * kDigestBlockSize;
    // A zero-size file gets an empty buffer, so no read happens and the digest is the CRC of
    // nothing.
    std::vector<uint8_t> buf(whole ? static_cast<size_t>(size) : kDigestBlockSize);
    uLong crc = crc32_z(0L, Z_NULL, 0);
    const size_t parts = whole ? 1 : kDigestBlocks;
    for (size_t k = 0; k < parts; ++k) {
        const uint64_t start = whole ? 0 : BlockStart(size, k);
        size_t got = 0;
        while (got < buf.size()) {
            const ssize_t n = ::pread(fd, buf.data() + got, buf.size() - got, static_cast<off_t>(start + got));
            if (n < 0 && errno == EINTR) continue;
            // A zero return is end of file before the given size was reached.
            if (n <= 0) {
                if (why != nullptr) *why = n < 0 ? std::string("read error: ") + std::strerror(errno) : "shorter than its size";
                return false;
            }
            got += static_cast<size_t>(n);
        }
        crc = crc32_z(crc, buf.data(), buf.size());
    }
    *digest = static_cast<uint32_t>(crc);
    return true;
}

void PrefetchDigestBlocks(int fd, uint64_t size) {
    if (size <= kDigestBlocks * kDigestBlockSize) {
        ::posix_fadvise(fd, 0, static_cast<off_t>(size), POSIX_FADV_WILLNEED);
        return;
    }
    for (size_t k = 0; k < kDigestBlocks; ++k)
        ::posix_fadvise(fd, static_cast<off_t>(BlockStart(size, k)), kDigestBlockSize, POSIX_FADV_WILLNEED);
}

}  // namespace plat
