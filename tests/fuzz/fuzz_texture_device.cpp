// A texture file on its way to the device, as the game loads one: the format is told by the
// signature or the name, the mip chain is completed and every level is copied into a device
// texture. Whatever the bytes, a picture the device can hold becomes a texture whose levels
// match the file's, texels unchanged; a larger one is refused.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/d3dx/texture_create.h"
#include "platform/d3dx/texture_file.h"
#include "tests/fuzz/null_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Device* device = FuzzNullDevice();
    if (device == nullptr) std::abort();
    if (size < 1) return 0;
    // The first byte picks the file name the bytes arrive under: a file without a signature
    // is only taken for TGA by its name.
    static constexpr std::string_view kNames[4] = {"A.tga", "A.TGA", "A.dds", "A"};
    const std::string_view name = kNames[data[0] & 3];
    dx::DecodedImage image;
    if (!dx::DecodeImage(data + 1, size - 1, name, image)) {
        if (!image.levels.empty()) std::abort();
        return 0;
    }
    dx::CompleteMipChain(image);
    if (image.Width() < 1 || image.Height() < 1) std::abort();
    if (image.Width() > dx::kMaxImageSide || image.Height() > dx::kMaxImageSide) std::abort();
    const dx::ImageLevel& last = image.levels.back();
    if (last.width != 1 || last.height != 1) std::abort();

    // A picture the files allow may still be larger than the device takes: the device refuses
    // it and hands back nothing; any other picture becomes a texture.
    gfx::Caps caps;
    if (gfx::Failed(device->GetDeviceCaps(&caps))) std::abort();
    const bool fits = static_cast<uint32_t>(image.Width()) <= caps.MaxTextureWidth &&
                      static_cast<uint32_t>(image.Height()) <= caps.MaxTextureHeight;
    gfx::Texture* tex = nullptr;
    const bool made = !gfx::Failed(dx::CreateTextureFromImage(device, image, &tex));
    if (!fits) {
        if (made || tex != nullptr) std::abort();
        return 0;
    }
    if (!made || tex == nullptr) std::abort();
    if (tex->GetLevelCount() != image.levels.size()) std::abort();
    for (uint32_t i = 0; i < tex->GetLevelCount(); ++i) {
        const dx::ImageLevel& level = image.levels[i];
        if (tex->Width(i) != static_cast<uint32_t>(level.width) || tex->Height(i) != static_cast<uint32_t>(level.height))
            std::abort();
        const std::vector<uint8_t>& bytes = tex->LevelData(i);
        if (bytes.size() != level.rgba.size()) std::abort();
        for (size_t p = 0; p < bytes.size(); p += 4) {
            // Stored B, G, R, A.
            if (bytes[p] != level.rgba[p + 2] || bytes[p + 1] != level.rgba[p + 1] || bytes[p + 2] != level.rgba[p] ||
                bytes[p + 3] != level.rgba[p + 3])
                std::abort();
        }
    }
    tex->Release();
    return 0;
}
