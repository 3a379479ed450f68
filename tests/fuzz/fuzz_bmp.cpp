// Feeds arbitrary bytes to the BMP texture decoder: it must refuse or decode, never read
// outside the data.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/texture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dx::DecodedImage image;
    if (dx::DecodeBMP(data, size, image)) {
        for (const dx::ImageLevel& level : image.levels)
            if (level.rgba.size() != static_cast<size_t>(level.width) * level.height * 4) __builtin_trap();
        dx::CompleteMipChain(image);
    }
    return 0;
}
