// Model files from outside: the reader must refuse or accept any bytes without fault, and an
// accepted model must update its matrices safely.
#include <cstddef>
#include <cstdint>

#include "engine/model/geom_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGeomData g;
    if (g.ReadBsoMemory(data, size, nullptr)) {
        g.UpdateMatrices();
        for (int i = 0; i < g.GetFrameCount(); ++i) g.UpdateFrameMatrix(i, nullptr, 1);
        for (int i = 0; i < g.GetSurfaceCount(); ++i) {
            const CBsoSurface* s = g.GetSurface(i);
            if (s->iTexture >= 0 && g.GetTextureName(s->iTexture) == nullptr) __builtin_trap();
        }
    }
    return 0;
}
