// Sound files read and written through libsndfile. Any format libsndfile knows is found by
// the file's content, whatever its extension. Samples come out as signed 16-bit PCM with at
// most two channels (files with more keep their first two).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::audio {

// Reads a sound file piece by piece (the streams play long files this way).
class SoundFileReader {
public:
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Opens a game path. nullptr (the reason in *error) when the file is missing or unreadable.
    static std::unique_ptr<SoundFileReader> Open(std::string_view gamePath, std::string* error = nullptr);

    int SampleRate() const { return m_rate; }
    // Frames in the file as its header gives them (0 when it does not say).
    int64_t FrameCount() const { return m_frames; }
    int Channels() const { return m_outChannels; }  // 1 or 2
    // Reads up to maxFrames frames into out (Channels() samples a frame). The number read;
    // 0 at the end of the file or on a read error.
    size_t ReadFrames(int16_t* out, size_t maxFrames);

private:
    SoundFileReader() = default;
    void* m_file = nullptr;  // SNDFILE*
    int m_rate = 0;
    int64_t m_frames = 0;
    int m_fileChannels = 0;
    int m_outChannels = 0;
    std::vector<int16_t> m_scratch;
};

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a whole sound file. False (the reason in *error) when it cannot be read.
bool DecodeSoundFile(std::string_view gamePath, PcmSound& out, std::string* error = nullptr);

// Writes 16-bit PCM as a WAV file (test fixtures and tools).
bool WriteWavFile(std::string_view gamePath, const PcmSound& sound);

}  // namespace plat::audio
