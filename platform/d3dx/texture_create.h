// Creating a device texture from a texture file, as the Direct3D extension library's
// file loader does for the game: the file's own size (coordinates stay normalised, so the
// picture is the same), a full mip chain (the file's own levels first, the rest box-filtered),
// the managed pool, no colour key. Texels are uploaded decoded, as A8R8G8B8.
#pragma once
#include <string_view>

#include "platform/d3dx/texture_file.h"
#include "platform/gfx/device.h"

namespace dx {

// gamePath is resolved without regard to case. OK and a new texture (one reference), or an
// error code: ERR_NOTAVAILABLE when the file is missing or refused (logged), ERR_INVALIDCALL
// without a device, or the device's own error.
gfx::HRESULT CreateTextureFromFile(gfx::Device* device, std::string_view gamePath, gfx::Texture** out);

// The two halves of the above, for loading on another thread: reading and decoding the file
// (any thread; false when missing or refused, logged) and making the device texture from the
// decoded picture (the device's thread).
bool DecodeTextureFile(std::string_view gamePath, DecodedImage& image);
gfx::HRESULT CreateTextureFromImage(gfx::Device* device, const DecodedImage& image, gfx::Texture** out);
// The same, the texture taking over the picture's memory (the picture is used up either way).
gfx::HRESULT CreateTextureFromImage(gfx::Device* device, DecodedImage&& image, gfx::Texture** out);

}  // namespace dx
