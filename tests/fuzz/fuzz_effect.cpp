// Effect files: any text is refused or parsed, and a parsed effect runs its passes on the
// null device without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"
#include "tests/fuzz/null_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Device* device = FuzzNullDevice();
    gfx::Effect* fx = nullptr;
    std::string err;
    if (gfx::CreateEffect(device, reinterpret_cast<const char*>(data), size, &fx, &err) != gfx::OK) return 0;
    for (const gfx::EffectParam& p : fx->Desc().params) {
        if (p.kind == gfx::EffectParamKind::Dword) fx->SetDword(p.name.c_str(), 0x3F800000u);
    }
    uint32_t passes = 0;
    if (fx->Begin(&passes, 0) == gfx::OK) {
        for (uint32_t i = 0; i < passes; ++i) fx->Pass(i);
        fx->End();
    }
    fx->Release();
    return 0;
}
