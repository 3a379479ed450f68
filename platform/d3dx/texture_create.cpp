/*
 * Turns a texture file into a managed A8R8G8B8 device texture in two steps that may run on
 * different threads. DecodeTextureFile loads the picture, refuses one larger than the device's
 * largest texture and fills out its mip chain. CreateTextureFromImage then either copies each
 * level into the locked texture, reordering channels, or hands the buffers over whole. It hands
 * them over only when the levels already match the device's own chain, swapping the channels in
 * place first. CreateTextureFromFile chains the two steps.
 */
#include "platform/d3dx/texture_create.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <string>

#include "platform/d3dx/texture_file.h"
#include "platform/gfx/caps.h"
#include "platform/sys/debug_output.h"

namespace dx {

bool DecodeTextureFile(std::string_view gamePath, DecodedImage& image) {
    if (!LoadImageFile(gamePath, image)) return false;
    // A picture the files allow can still be larger than the device takes; it is refused here,
    // by name, rather than failing later at the device without a word.
    const gfx::Caps caps = gfx::FixedCaps();
    if (static_cast<uint32_t>(image.Width()) > caps.MaxTextureWidth ||
        static_cast<uint32_t>(image.Height()) > caps.MaxTextureHeight) {
        const std::string line = "*** Texture file : refused, " + std::to_string(image.Width()) + " x " +
                                 std::to_string(image.Height()) + " is larger than the device's largest texture (" +
                                 std::to_string(caps.MaxTextureWidth) + "). file = " + std::string(gamePath) + " \n";
        plat::DebugOutput(line.c_str());
        // The picture is emptied so a refused file leaves nothing for the caller to upload.
        image.Clear();
        return false;
    }
    CompleteMipChain(image);
    return true;
}

gfx::HRESULT CreateTextureFromImage(gfx::Device* device, const DecodedImage& image, gfx::Texture** out) {
    if (out != nullptr) *out = nullptr;
    if (device == nullptr || out == nullptr || image.levels.empty()) return gfx::ERR_INVALIDCALL;
    gfx::Texture* tex = nullptr;
    gfx::HRESULT hr = device->CreateTexture(static_cast<uint32_t>(image.Width()), static_cast<uint32_t>(image.Height()),
                                            static_cast<uint32_t>(image.levels.size()), 0, gfx::FMT_A8R8G8B8,
                                            gfx::POOL_MANAGED, &tex);
    if (gfx::Failed(hr)) return hr;
    // Levels are copied while both the texture and the picture have one, so a count mismatch
    // copies only the shorter chain.
    for (uint32_t i = 0; i < tex->GetLevelCount() && i < image.levels.size(); ++i) {
        const ImageLevel& level = image.levels[i];
        gfx::LockedRect locked;
        hr = tex->LockRect(i, &locked, nullptr, 0);
        // A level that will not lock releases the whole texture, so the caller never gets a
        // half-filled one.
        if (gfx::Failed(hr)) {
            tex->Release();
            return hr;
        }
        for (int y = 0; y < level.height; ++y) {
            const uint8_t* src = &level.rgba[static_cast<size_t>(y) * static_cast<size_t>(level.width) * 4];
            // Destination rows step by the locked pitch, source rows by width times 4.
            uint8_t* dst = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch);
            for (int x = 0; x < level.width; ++x) {
                // A8R8G8B8 in memory: B, G, R, A.
                dst[x * 4 + 0] = src[x * 4 + 2];
                dst[x * 4 + 1] = src[x * 4 + 1];
                dst[x * 4 + 2] = src[x * 4 + 0];
                dst[x * 4 + 3] = src[x * 4 + 3];
            }
        }
        tex->UnlockRect(i);
    }
    *out = tex;
    return gfx::OK;
}

gfx::HRESULT CreateTextureFromImage(gfx::Device* device, DecodedImage&& image, gfx::Texture** out) {
    if (out != nullptr) *out = nullptr;
    if (device == nullptr || out == nullptr || image.levels.empty()) return gfx::ERR_INVALIDCALL;
    // The levels as the device makes them (each half the one above, down to 1 x 1 at most), or
    // the copy above.
    const int width = image.Width(), height = image.Height();
    // full is the length of a complete chain. For 300 x 200, bit_width(300) is 9: 300x200,
    // 150x100, 75x50, 37x25, 18x12, 9x6, 4x3, 2x1 and 1x1.
    const size_t full = static_cast<size_t>(std::bit_width(static_cast<unsigned>(std::max(width, height))));
    bool asDevice = width > 0 && height > 0 && image.levels.size() <= full;
    for (int i = 0, w = width, h = height; asDevice && i < static_cast<int>(image.levels.size()); ++i) {
        const ImageLevel& level = image.levels[static_cast<size_t>(i)];
        // Each level must have the size the device gives it and exactly that many bytes; any other
        // picture takes the copying path.
        asDevice = level.width == w && level.height == h &&
                   level.rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    if (!asDevice) return CreateTextureFromImage(device, static_cast<const DecodedImage&>(image), out);
    // A8R8G8B8 in memory is B, G, R, A: red and blue change places where they are.
    std::vector<std::vector<uint8_t>> levels;
    levels.reserve(image.levels.size());
    for (ImageLevel& level : image.levels) {
        for (size_t i = 0; i < level.rgba.size(); i += 4) std::swap(level.rgba[i], level.rgba[i + 2]);
        levels.push_back(std::move(level.rgba));
    }
    // The buffers now belong to levels; the picture is cleared so it keeps no level sizes without
    // pixels.
    image.Clear();
    return device->CreateTextureWithLevels(static_cast<uint32_t>(width), static_cast<uint32_t>(height), gfx::FMT_A8R8G8B8,
                                           gfx::POOL_MANAGED, levels, out);
}

gfx::HRESULT CreateTextureFromFile(gfx::Device* device, std::string_view gamePath, gfx::Texture** out) {
    if (out != nullptr) *out = nullptr;
    if (device == nullptr || out == nullptr) return gfx::ERR_INVALIDCALL;
    DecodedImage image;
    // A missing or refused file is reported as ERR_NOTAVAILABLE; otherwise the picture is moved
    // into the buffer-taking overload.
    if (!DecodeTextureFile(gamePath, image)) return gfx::ERR_NOTAVAILABLE;
    return CreateTextureFromImage(device, std::move(image), out);
}

}  // namespace dx
