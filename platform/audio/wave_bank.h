// Sound banks (".wb"): the numbered sound-effect cues of one bank in one file.
//
// Layout (every number little-endian):
//
//   offset  size  field
//   0       4     magic "TWB1"
//   4       4     version, 1
//   8       4     cue count n, 0..kMaxCues
//   12      24*n  cue table, one entry per cue:
//                   +0  int32   cue number (0 or more, each number once in a bank)
//                   +4  uint32  flags: bit 0 = the cue loops until stopped; other bits 0
//                   +8  uint32  sample rate in Hz, kMinRate..kMaxRate
//                   +12 uint16  channels, 1 or 2
//                   +14 uint16  bits per sample, 16
//                   +16 uint32  offset of the cue's samples from the start of the file
//                   +20 uint32  size of the cue's samples in bytes (whole frames)
//   ...           the samples: signed 16-bit PCM, channels interleaved
//
// A cue's samples lie wholly inside the file, after the cue table. A bank that breaks any of
// these rules is refused as a whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::audio {

struct WaveBankCue {
    int number = 0;
    bool loop = false;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved frames
};

struct WaveBank {
    std::vector<WaveBankCue> cues;  // in file order
    const WaveBankCue* Find(int number) const;
};

constexpr uint32_t kWaveBankVersion = 1;
constexpr uint32_t kMaxCues = 4096;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 192000;
constexpr size_t kWaveBankHeaderSize = 12;
constexpr size_t kWaveBankEntrySize = 24;

// Reads a bank from memory. False, with the reason in *error when given, for a bad bank.
bool ParseWaveBank(const uint8_t* data, size_t size, WaveBank& out, std::string* error = nullptr);

// Lays a bank out as a file. False when a cue breaks the rules above (the reason in *error).
bool BuildWaveBank(const WaveBank& bank, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace plat::audio
