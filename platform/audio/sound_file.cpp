/*
 * Reads sound files through libsndfile into signed 16-bit PCM and writes WAV files. Open checks a
 * file's channel count and rate and records them, then ReadFrames pulls frames on demand. Files
 * with more than two channels are cut to their first two through a reused scratch buffer.
 * DecodeSoundFile calls ReadFrames in 4096-frame chunks to gather a whole file, and each reader
 * closes its own SNDFILE handle when destroyed.
 */
#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/sys/files.h"

namespace plat::audio {

namespace {
// Files outside these bounds are refused rather than played.
constexpr int kMaxFileChannels = 64;
constexpr int kMinFileRate = 1000;
constexpr int kMaxFileRate = 384000;
}  // namespace

SoundFileReader::~SoundFileReader() {
    // Closing the handle also closes the descriptor, because Open passes SF_TRUE to sf_open_fd.
    if (m_file) sf_close(static_cast<SNDFILE*>(m_file));
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(std::string_view gamePath, std::string* error) {
    int fd = -1;
    if (OpenOutsideFile(gamePath, file_limit::kSound, &fd, nullptr, error) != FileRead::Ok) return nullptr;
    SF_INFO info{};
    // With SF_TRUE, libsndfile takes over fd and closes it in sf_close, including on the refusal
    // path below.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr) {
        // Given a null handle, sf_strerror reports why the last open failed.
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > kMaxFileChannels || info.samplerate < kMinFileRate ||
        info.samplerate > kMaxFileRate) {
        if (error) *error = "unsupported channel count or sample rate";
        sf_close(file);
        return nullptr;
    }
    std::unique_ptr<SoundFileReader> reader(new SoundFileReader);
    reader->m_file = file;
    reader->m_rate = info.samplerate;
    // A zero or negative count from the header is kept as 0, meaning the length is unknown.
    reader->m_frames = info.frames > 0 ? static_cast<int64_t>(info.frames) : 0;
    reader->m_fileChannels = info.channels;
    // Files of three or more channels report 2. The two counts differ only then, and that
    // difference is what sends ReadFrames down its scratch path.
    reader->m_outChannels = std::min(info.channels, 2);
    return reader;
}

size_t SoundFileReader::ReadFrames(int16_t* out, size_t maxFrames) {
    if (maxFrames == 0) return 0;
    SNDFILE* file = static_cast<SNDFILE*>(m_file);
    // Mono and stereo files are read straight into out with no copy.
    if (m_fileChannels == m_outChannels) {
        const sf_count_t got = sf_readf_short(file, out, sf_count_t(maxFrames));
        return got > 0 ? size_t(got) : 0;
    }
    // m_scratch grows to the largest request and is reused. In a 6-channel file, frame f sits at
    // 6f..6f+5, and only 6f and 6f+1 are copied out.
    m_scratch.resize(maxFrames * size_t(m_fileChannels));
    const sf_count_t got = sf_readf_short(file, m_scratch.data(), sf_count_t(maxFrames));
    if (got <= 0) return 0;
    for (sf_count_t f = 0; f < got; ++f) {
        out[2 * f] = m_scratch[size_t(f) * m_fileChannels];
        out[2 * f + 1] = m_scratch[size_t(f) * m_fileChannels + 1];
    }
    return size_t(got);
}

bool DecodeSoundFile(std::string_view gamePath, PcmSound& out, std::string* error) {
    // out is reset first so that every failure leaves it empty.
    out = PcmSound{};
    std::unique_ptr<SoundFileReader> reader = SoundFileReader::Open(gamePath, error);
    if (!reader) return false;
    PcmSound sound;
    sound.sampleRate = reader->SampleRate();
    sound.channels = reader->Channels();
    // chunk holds 4096 frames at the output channel count, which matches what ReadFrames writes.
    std::vector<int16_t> chunk(size_t(4096) * sound.channels);
    for (;;) {
        const size_t got = reader->ReadFrames(chunk.data(), 4096);
        // A read of 0 ends the loop whether the file ended or a read failed. Whatever was gathered
        // is kept and true is returned.
        if (got == 0) break;
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * sound.channels);
    }
    out = std::move(sound);
    return true;
}

bool WriteWavFile(std::string_view gamePath, const PcmSound& sound) {
    if (sound.channels < 1 || sound.sampleRate < 1) return false;
    const std::string path = ResolvePath(gamePath);
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // Integer division drops a trailing partial frame: 5 stereo samples write 2 frames.
    const sf_count_t frames = sf_count_t(sound.samples.size() / size_t(sound.channels));
    const bool ok = sf_writef_short(file, sound.samples.data(), frames) == frames;
    // Success needs every frame written and the close to succeed as well.
    return sf_close(file) == 0 && ok;
}

}  // namespace plat::audio
