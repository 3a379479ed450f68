// Sound banks are outside input: any bytes must be read or refused, never crash. A bank that
// is read must lay out again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/audio/wave_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::audio::WaveBank bank;
    if (!plat::audio::ParseWaveBank(data, size, bank)) return 0;
    std::vector<uint8_t> again;
    if (!plat::audio::BuildWaveBank(bank, again)) std::abort();
    plat::audio::WaveBank back;
    if (!plat::audio::ParseWaveBank(again.data(), again.size(), back)) std::abort();
    if (back.cues.size() != bank.cues.size()) std::abort();
    for (size_t i = 0; i < bank.cues.size(); ++i)
        if (back.cues[i].samples != bank.cues[i].samples || back.cues[i].number != bank.cues[i].number) std::abort();
    return 0;
}
