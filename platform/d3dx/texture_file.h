// Texture files: the image formats the Direct3D extension library's texture loader reads
// (DDS with its mip chain, TGA, PNG, JPEG, BMP), decoded into plain RGBA texels. Every file is
// outside input: sizes, counts and offsets are checked against the data, and a file that does
// not add up is refused with a reason, never read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dx {

enum class ImageFileType { Unknown, DDS, TGA, PNG, JPEG, BMP };

// The block compression a DDS file stores its texels in (kept so a device that takes
// compressed textures can be given the blocks as they are).
enum class BlockFormat { None, DXT1, DXT3, DXT5 };

struct ImageLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;     // width × height × 4 bytes: R, G, B, A; top row first
    std::vector<uint8_t> blocks;   // the compressed blocks as the file stores them, or empty
};

struct DecodedImage {
    ImageFileType type = ImageFileType::Unknown;
    BlockFormat block = BlockFormat::None;
    bool hasAlpha = false;           // the file's format carries alpha
    std::vector<ImageLevel> levels;  // level 0 is the full-size image; smaller mips follow

    int Width() const { return levels.empty() ? 0 : levels[0].width; }
    int Height() const { return levels.empty() ? 0 : levels[0].height; }
    // The texel (x, y) of a level as 0xAARRGGBB; 0 outside the level.
    uint32_t Texel(int x, int y, int level = 0) const;
    void Clear();
};

// The largest width or height accepted from a file.
constexpr int kMaxImageSide = 8192;

// Each decoder returns true on success. On failure `out` is cleared and `error` (when given)
// says what is wrong with the file.
bool DecodeDDS(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
bool DecodeTGA(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
bool DecodeBMP(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);

// The format of a file by its signature; a file without one is taken for TGA when its name
// ends in ".tga" (any case), else Unknown.
ImageFileType DetectImageType(const uint8_t* data, size_t size, std::string_view name);

// Decodes a file of any of the formats above.
bool DecodeImage(const uint8_t* data, size_t size, std::string_view name, DecodedImage& out,
                 std::string* error = nullptr);

// Reads and decodes a file named by a game path (resolved without regard to case). A missing
// or refused file writes one log line and returns false.
bool LoadImageFile(std::string_view gamePath, DecodedImage& out);

// Adds the mip levels below the smallest one present, halving down to 1 × 1 with a box
// filter (a file that brings its own chain keeps it).
void CompleteMipChain(DecodedImage& image);

}  // namespace dx
