// Animation files from outside, loaded onto a small model and played.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/model/geom_data.h"

namespace {

// Three frames in a chain, version 0x400, no surfaces.
const uint8_t* Model(size_t* size) {
    static uint8_t file[32 + 3 * (104 + 32)];
    static bool made = false;
    if (!made) {
        std::memset(file, 0, sizeof file);
        std::memcpy(file, "BASE", 4);
        file[8] = 0x00;
        file[9] = 0x04;
        file[12] = 3;
        for (int f = 0; f < 3; ++f) {
            uint8_t* r = file + 32 + f * 136;
            if (f > 0) r[36] = 1;            // parent
            if (f < 2) r[44] = uint8_t(f + 1);  // child
            r[84 + 15] = 0x3F;               // quaternion w = 0.5 (0x3F000000)
        }
        made = true;
    }
    *size = sizeof file;
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t modelSize = 0;
    const uint8_t* model = Model(&modelSize);
    CGeomData g;
    if (!g.ReadBsoMemory(model, modelSize, nullptr)) __builtin_trap();
    const uint32_t anim = g.LoadScnMemory(data, size);
    if (anim == GEOM_SCN_FAILED) return 0;
    const int a = static_cast<int>(anim);
    g.PlayAnimation(a, 0.0f, 1.0f, 0, 1);
    for (int i = 0; i < 40; ++i) g.UpdateAnimation(-1, 1);
    g.SetAnimationTime(a, 0.5f);
    g.SetAnimationTime(a, 100.0f);
    g.UpdateMatrices();
    return 0;
}
