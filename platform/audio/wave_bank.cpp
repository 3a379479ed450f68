/*
 * Reads and writes the sound bank layout described in wave_bank.h, using little-endian byte
 * helpers. ParseWaveBank checks the header, then each cue table entry before copying that cue's
 * samples. It builds into a local bank that replaces out only when every cue passes, so a bad bank
 * leaves out with no cues. BuildWaveBank applies the same cue rules to an in-memory bank before
 * writing anything. It then writes the table with each cue's sample offset and appends the samples
 * in the same cue order, so the offsets match.
 */
#include "platform/audio/wave_bank.h"

#include <cstring>
#include <set>

namespace plat::audio {

namespace {

// Little-endian: the bytes 01 02 00 00 read as 0x0201.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Lets each check record its reason and return false in one statement.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

const WaveBankCue* WaveBank::Find(int number) const {
    // A linear scan that returns the first match. Parsed and built banks hold each number at most
    // once.
    for (const WaveBankCue& c : cues)
        if (c.number == number) return &c;
    return nullptr;
}

bool ParseWaveBank(const uint8_t* data, size_t size, WaveBank& out, std::string* error) {
    // Cleared up front so that any early return leaves out without cues.
    out.cues.clear();
    if (data == nullptr || size < kWaveBankHeaderSize) return Fail(error, "file too short");
    if (std::memcmp(data, "TWB1", 4) != 0) return Fail(error, "not a sound bank");
    if (Get32(data + 4) != kWaveBankVersion) return Fail(error, "unknown bank version");
    const uint32_t count = Get32(data + 8);
    if (count > kMaxCues) return Fail(error, "too many cues");
    // Kept in 64 bits so that count times the entry size cannot wrap. With 2 cues the table ends
    // at 12 + 2*24 = 60.
    const uint64_t tableEnd = kWaveBankHeaderSize + uint64_t(count) * kWaveBankEntrySize;
    if (tableEnd > size) return Fail(error, "cue table cut short");

    WaveBank bank;
    bank.cues.reserve(count);
    std::set<int32_t> numbers;
    // Each entry is checked before its samples are copied, and the first failing cue rejects the
    // whole bank.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + kWaveBankHeaderSize + size_t(i) * kWaveBankEntrySize;
        const int32_t number = int32_t(Get32(e));
        const uint32_t flags = Get32(e + 4);
        const uint32_t rate = Get32(e + 8);
        const uint16_t channels = Get16(e + 12);
        const uint16_t bits = Get16(e + 14);
        const uint32_t offset = Get32(e + 16);
        const uint32_t bytes = Get32(e + 20);
        if (number < 0) return Fail(error, "negative cue number");
        // The set holds every number seen so far. insert's second member is false for a repeat.
        if (!numbers.insert(number).second) return Fail(error, "cue number used twice");
        if (flags & ~1u) return Fail(error, "unknown cue flags");
        if (rate < kMinRate || rate > kMaxRate) return Fail(error, "bad sample rate");
        if (channels < 1 || channels > 2) return Fail(error, "bad channel count");
        if (bits != 16) return Fail(error, "bad sample size");
        // A frame is 2 bytes per channel, so a stereo cue needs a multiple of 4 bytes; 10 bytes is
        // refused.
        if (bytes % (2u * channels) != 0) return Fail(error, "partial sample frame");
        // Samples may not start inside the header or cue table. The end is summed in 64 bits so
        // that offset plus bytes cannot wrap past size.
        if (offset < tableEnd || uint64_t(offset) + bytes > size) return Fail(error, "cue data outside the file");

        WaveBankCue cue;
        cue.number = number;
        cue.loop = (flags & 1u) != 0;
        cue.sampleRate = int(rate);
        cue.channels = channels;
        cue.samples.resize(bytes / 2);
        const uint8_t* s = data + offset;
        // Each byte pair is read little-endian and then taken as signed, so FF FF becomes -1.
        for (size_t k = 0; k < cue.samples.size(); ++k) cue.samples[k] = int16_t(Get16(s + 2 * k));
        bank.cues.push_back(std::move(cue));
    }
    out = std::move(bank);
    return true;
}

bool BuildWaveBank(const WaveBank& bank, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    // kMaxCues bounds the count that goes into the 32-bit header field.
    if (bank.cues.size() > kMaxCues) return Fail(error, "too many cues");
    std::set<int> numbers;
    // total starts at the header plus the table and grows by 2 bytes per sample. Every cue is
    // checked before anything is written.
    uint64_t total = kWaveBankHeaderSize + bank.cues.size() * kWaveBankEntrySize;
    for (const WaveBankCue& c : bank.cues) {
        if (c.number < 0) return Fail(error, "negative cue number");
        if (!numbers.insert(c.number).second) return Fail(error, "cue number used twice");
        if (c.sampleRate < int(kMinRate) || c.sampleRate > int(kMaxRate)) return Fail(error, "bad sample rate");
        if (c.channels < 1 || c.channels > 2) return Fail(error, "bad channel count");
        if (c.samples.size() % size_t(c.channels) != 0) return Fail(error, "partial sample frame");
        total += uint64_t(c.samples.size()) * 2;
    }
    // Offsets and sizes are stored as uint32, so the whole file must fit in 32 bits. This also
    // keeps the running offset below from wrapping.
    if (total > 0xFFFFFFFFull) return Fail(error, "bank too large");

    out.reserve(size_t(total));
    out.insert(out.end(), {'T', 'W', 'B', '1'});
    Put32(out, kWaveBankVersion);
    Put32(out, uint32_t(bank.cues.size()));
    // Samples start right after the table. One mono cue of 100 samples gets offset 12 + 24 = 36
    // and size 200, for a 236-byte file.
    uint32_t offset = uint32_t(kWaveBankHeaderSize + bank.cues.size() * kWaveBankEntrySize);
    for (const WaveBankCue& c : bank.cues) {
        const uint32_t bytes = uint32_t(c.samples.size() * 2);
        Put32(out, uint32_t(c.number));
        Put32(out, c.loop ? 1u : 0u);
        Put32(out, uint32_t(c.sampleRate));
        Put16(out, uint16_t(c.channels));
        // Bits per sample is always written as 16, the only size ParseWaveBank accepts.
        Put16(out, 16);
        Put32(out, offset);
        Put32(out, bytes);
        offset += bytes;
    }
    // Samples follow in the same cue order that the offsets were assigned in.
    for (const WaveBankCue& c : bank.cues)
        for (int16_t s : c.samples) Put16(out, uint16_t(s));
    return true;
}

}  // namespace plat::audio
