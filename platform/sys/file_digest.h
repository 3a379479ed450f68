// A digest of a file cheap enough to take of every data file at every start: the CRC-32 of the
// whole file when it is small, else of blocks spread evenly over it. A file cut short is found
// by its size; the blocks find a file of the right size filled with zeros or holding another
// file's bytes (a copy that stopped, a disk that failed) without reading hundreds of megabytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// The blocks read of a larger file: the first starts at its first byte, the last ends at its
// last byte, the others lie evenly between. A file no longer than all of them is read whole.
constexpr size_t kDigestBlocks = 4;
constexpr size_t kDigestBlockSize = 4096;

// The digest of an open file of the given size, read with pread (the file offset is left as it
// was). False, with why, when the file cannot be read as far as its size.
bool SampledDigest(int fd, uint64_t size, uint32_t* digest, std::string* why = nullptr);

// Asks the system to start reading the blocks SampledDigest reads, and returns at once. Asked of
// many files before their digests are taken, the reads of files not in the system's cache go to
// the disk together instead of one after another: a fifth of the time for the game's data.
void PrefetchDigestBlocks(int fd, uint64_t size);

}  // namespace plat
