// Plain image writers for generated data: uncompressed TGA and DDS for the game's textures, PNG
// for pictures meant for people (the world map). Every writer gives the same bytes for the same
// image on every machine: no time stamps, no uninitialised bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace worldgen {

// 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h, uint32_t fillRgba = 0);
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // A filled rectangle clipped to the image.
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

// A channel value clamped to 0..255.
uint8_t TexelByte(double v);
// Repeatable noise in -1..1 for a texel (no generator state: the same texel and seed give the
// same value).
double TexelNoise(int x, int y, int seed);

// 32-bit true-colour TGA with alpha, stored top row first.
std::vector<uint8_t> EncodeTga(const Image& img);
// DDS with one level of A8R8G8B8 (the game builds the mip chain when it loads).
std::vector<uint8_t> EncodeDds(const Image& img);
// DDS with one level of DXT1 blocks (opaque; an eighth of the bytes of A8R8G8B8), for large
// pictures of flat colours such as pages of text.
std::vector<uint8_t> EncodeDdsDxt1(const Image& img);
// PNG, 8-bit RGB (alpha dropped when every texel is opaque) or RGBA. Empty on failure.
std::vector<uint8_t> EncodePng(const Image& img);

}  // namespace worldgen
