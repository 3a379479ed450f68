// Builds a sound bank (".wb") from sound files.
//
//   tool_wb_build OUT.wb [-l] NUMBER=FILE [[-l] NUMBER=FILE ...]
//
// Each NUMBER=FILE adds the file (WAV or anything else libsndfile reads; more than two
// channels keep the first two) as the cue of that number; -l before it makes the cue loop
// until it is stopped (engine and wind sounds). The bank layout is described in
// platform/audio/wave_bank.h.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/sound_file.h"
#include "platform/audio/wave_bank.h"
#include "platform/sys/files.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tool_wb_build OUT.wb [-l] NUMBER=FILE [[-l] NUMBER=FILE ...]\n");
    return 2;
}

std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    plat::audio::WaveBank bank;
    bool loopNext = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-l") {
            loopNext = true;
            continue;
        }
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) return Usage();
        char* end = nullptr;
        const long number = std::strtol(arg.c_str(), &end, 10);
        if (end != arg.c_str() + eq || number < 0 || number > 0x7FFFFFFF) {
            std::fprintf(stderr, "bad cue number in '%s'\n", arg.c_str());
            return 1;
        }
        const std::string file = arg.substr(eq + 1);
        plat::audio::PcmSound pcm;
        std::string why;
        if (!plat::audio::DecodeSoundFile(Absolute(file), pcm, &why)) {
            std::fprintf(stderr, "cannot read %s: %s\n", file.c_str(), why.c_str());
            return 1;
        }
        plat::audio::WaveBankCue cue;
        cue.number = int(number);
        cue.loop = loopNext;
        cue.sampleRate = pcm.sampleRate;
        cue.channels = pcm.channels;
        cue.samples = std::move(pcm.samples);
        bank.cues.push_back(std::move(cue));
        loopNext = false;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!plat::audio::BuildWaveBank(bank, bytes, &why)) {
        std::fprintf(stderr, "cannot build the bank: %s\n", why.c_str());
        return 1;
    }
    if (!plat::WriteFileAtomic(Absolute(argv[1]), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu cues, %zu bytes\n", argv[1], bank.cues.size(), bytes.size());
    return 0;
}
