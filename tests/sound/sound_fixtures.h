// Fixtures for the sound tests: a temporary program folder with "Media/DATA/", generated
// tones, and sound banks built from them.
#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/audio/wave_bank.h"
#include "platform/sys/files.h"

namespace soundtest {

// A program folder of its own for the life of the object.
class TempProgramDir {
public:
    TempProgramDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-sound-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        plat::SetProgramDir(m_dir);
        plat::MakeDirectories("Media\\DATA\\");
    }
    ~TempProgramDir() {
        plat::SetProgramDir("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Path() const { return m_dir; }

private:
    std::string m_dir;
};

// A sine tone: amplitude 0..1 of full scale, mono unless channels = 2 (same on both).
inline std::vector<int16_t> Tone(double hz, double seconds, int rate, double amplitude, int channels = 1) {
    const size_t frames = size_t(seconds * rate);
    std::vector<int16_t> out(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate);
        for (int c = 0; c < channels; ++c) out[i * channels + c] = int16_t(std::lround(v));
    }
    return out;
}

inline plat::audio::WaveBankCue MakeCue(int number, bool loop, std::vector<int16_t> samples, int rate = 22050,
                                        int channels = 1) {
    plat::audio::WaveBankCue cue;
    cue.number = number;
    cue.loop = loop;
    cue.sampleRate = rate;
    cue.channels = channels;
    cue.samples = std::move(samples);
    return cue;
}

// Writes a bank under the program folder; true when written.
inline bool WriteBank(const std::string& gamePath, const plat::audio::WaveBank& bank) {
    std::vector<uint8_t> bytes;
    if (!plat::audio::BuildWaveBank(bank, bytes)) return false;
    return plat::WriteFileAtomic(gamePath, bytes.data(), bytes.size());
}

inline bool WriteTone(const std::string& gamePath, double hz, double seconds, int rate, double amplitude) {
    plat::audio::PcmSound pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    pcm.samples = Tone(hz, seconds, rate, amplitude);
    return plat::audio::WriteWavFile(gamePath, pcm);
}

}  // namespace soundtest
