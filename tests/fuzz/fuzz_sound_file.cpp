// Sound files (voices and music) are read through libsndfile from whatever is on disk: any
// bytes must be read or refused cleanly, and what is read must be whole frames of 1 or 2
// channels.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/audio/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/torvane-fuzz-sound-" + std::to_string(::getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    plat::audio::PcmSound sound;
    if (plat::audio::DecodeSoundFile(path, sound)) {
        if (sound.channels != 1 && sound.channels != 2) __builtin_trap();
        if (sound.samples.size() % static_cast<size_t>(sound.channels) != 0) __builtin_trap();
    }
    auto reader = plat::audio::SoundFileReader::Open(path);
    if (reader) {
        int16_t buf[2 * 256];
        for (int i = 0; i < 64 && reader->ReadFrames(buf, 256) > 0; ++i) {
        }
    }
    std::remove(path.c_str());
    return 0;
}
