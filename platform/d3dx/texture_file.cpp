/*
 * Decodes in-memory DDS, TGA, BMP, PNG and JPEG files into a DecodedImage of 8-bit RGBA levels.
 * DDS may be uncompressed or DXT1/3/5 block data, PNG goes through libpng and JPEG through
 * libjpeg. DecodeImage picks a decoder from signature bytes, falling back to a ".tga" name suffix.
 * Each decoder clears the output on entry, and on any refusal clears it again and reports a reason
 * through Fail. LoadImageFile reads a file into a per-thread buffer, decodes it and logs refusals,
 * and CompleteMipChain can then extend the levels down to 1 x 1 by box filtering.
 */
#include "platform/d3dx/texture_file.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <jpeglib.h>
#include <png.h>

#include "platform/sys/byte_order.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"

namespace dx {

namespace {

// Clearing here means a decoder that gives up midway never leaves half-built levels in out.
// Returning false lets every refusal be written as a single return statement.
bool Fail(DecodedImage& out, std::string* error, const char* why) {
    out.Clear();
    if (error != nullptr) *error = why;
    return false;
}

// Takes 64-bit sides so that unsigned 32-bit DDS, PNG and JPEG sizes and negated BMP heights
// compare without wrapping. A zero or negative side fails.
bool SideOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

// The buffer starts zeroed, so any texel a decoder never writes reads as transparent black. After
// SideOk the size_t product cannot wrap.
ImageLevel MakeLevel(int w, int h) {
    ImageLevel level;
    level.width = w;
    level.height = h;
    level.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return level;
}

// Does no bounds check: callers keep 0 <= x < width and 0 <= y < height. Texels are row-major,
// four bytes each, in R, G, B, A order.
void Put(ImageLevel& level, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &level.rgba[(static_cast<size_t>(y) * static_cast<size_t>(level.width) + static_cast<size_t>(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// One channel of a packed pixel by its bit mask, widened to 8 bits.
struct Channel {
    // The channel's bits within the packed pixel; zero means the channel is absent.
    uint32_t mask = 0;
    // Position of the mask's lowest set bit, e.g. 10 for 0x7c00.
    int shift = 0;
    // Largest raw value of the channel once shifted down, e.g. 31 for 0x7c00; Get divides by it.
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    bool Present() const { return mask != 0; }
    // Absent, or eight bits wide: Get is then a shift and a mask.
    bool Byte() const { return mask == 0 || max == 255; }
    // Scales the raw value v from 0..max to 0..255 with rounding. With mask 0x7c00: v = 31 gives
    // (7905 + 15) / 31 = 255, and v = 16 gives (4080 + 15) / 31 = 132.
    uint8_t Get(uint32_t pixel, uint8_t absent) const {
        if (mask == 0) return absent;
        uint64_t v = (pixel & mask) >> shift;
        if (max == 255) return static_cast<uint8_t>(v);   // what the widening below gives for 8 bits
        return static_cast<uint8_t>((v * 255 + max / 2) / max);
    }
};

// Widen 5- and 6-bit values by repeating their top bits in the low bits, so the maximum maps to
// 255: Expand5(31) = 248 | 7 = 255, Expand5(16) = 128 | 4 = 132, Expand6(63) = 252 | 3 = 255.
// Callers mask the input to the field width first.
uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// ---- DDS ----

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
// Header and pixel-format flag bits the DDS decoder tests.
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Packs the first character into the low byte, the same order le::Get32 gives when reading the
// four-character code from the header.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// The four colours of a DXT colour block. In DXT1 a block with c0 <= c1 has three colours
// and transparent black.
void BlockColours(const uint8_t* b, bool dxt1, uint8_t col[4][4]) {
    // Both endpoints are RGB565. For example c0 = 0xF800 gives r0 = Expand5(31) = 255 and g0 = b0
    // = 0.
    uint32_t c0 = le::Get16(b), c1 = le::Get16(b + 2);
    int r0 = Expand5(c0 >> 11), g0 = Expand6((c0 >> 5) & 63), b0 = Expand5(c0 & 31);
    int r1 = Expand5(c1 >> 11), g1 = Expand6((c1 >> 5) & 63), b1 = Expand5(c1 & 31);
    auto set = [&](int i, int r, int g, int bl, int a) {
        col[i][0] = static_cast<uint8_t>(r);
        col[i][1] = static_cast<uint8_t>(g);
        col[i][2] = static_cast<uint8_t>(bl);
        col[i][3] = static_cast<uint8_t>(a);
    };
    set(0, r0, g0, b0, 255);
    set(1, r1, g1, b1, 255);
    // Compares the raw 16-bit endpoints. DXT3 and DXT5 always use four colours; DXT1 uses four
    // only when c0 > c1. The interpolated colours truncate: r0 = 255 and r1 = 0 give 170 and 85.
    if (!dxt1 || c0 > c1) {
        set(2, (2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3, 255);
        set(3, (r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3, 255);
    } else {
        set(2, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2, 255);
        set(3, 0, 0, 0, 0);
    }
}

// Blocks lie row by row, bw per row, 8 bytes each for DXT1 and 16 otherwise; src must hold all bw
// * bh of them, which DecodeDDS checks first. Edge blocks of a size not divisible by 4 cover
// texels past the level, and those are skipped.
void DecodeDxtLevel(const uint8_t* src, BlockFormat fmt, ImageLevel& level) {
    const int bw = (level.width + 3) / 4, bh = (level.height + 3) / 4;
    const size_t blockBytes = fmt == BlockFormat::DXT1 ? 8 : 16;
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t* blk = src + (static_cast<size_t>(by) * bw + bx) * blockBytes;
            uint8_t alpha[16];
            std::fill(alpha, alpha + 16, 255);
            const uint8_t* colour = blk;
            if (fmt == BlockFormat::DXT3) {
                for (int i = 0; i < 16; ++i) {
                    // DXT3 stores 64 bits of 4-bit alpha, low nibble first within each byte.
                    // Multiplying by 17 spreads 0..15 evenly onto 0..255.
                    int nib = (blk[i / 2] >> ((i & 1) * 4)) & 15;
                    alpha[i] = static_cast<uint8_t>(nib * 17);
                }
                colour = blk + 8;
            } else if (fmt == BlockFormat::DXT5) {
                // DXT5 alpha: two endpoints plus six interpolated values when a0 > a1, e.g. a0 =
                // 255 and a1 = 0 give table[2] = 1530 / 7 = 218. Otherwise there are four
                // interpolated values plus fixed 0 and 255.
                int a0 = blk[0], a1 = blk[1];
                int table[8];
                table[0] = a0;
                table[1] = a1;
                if (a0 > a1) {
                    for (int i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                } else {
                    for (int i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                    table[6] = 0;
                    table[7] = 255;
                }
                uint64_t bits = 0;
                // The six index bytes form a 48-bit little-endian number holding a 3-bit table
                // index per texel, texel 0 lowest.
                for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(blk[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
                colour = blk + 8;
            }
            uint8_t col[4][4];
            BlockColours(colour, fmt == BlockFormat::DXT1, col);
            // Two bits per texel, texel 0 in the lowest bits. Texel i sits at column i & 3 and row
            // i >> 2 of the block.
            uint32_t idx = le::Get32(colour + 4);
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x >= level.width || y >= level.height) continue;
                const uint8_t* c = col[(idx >> (2 * i)) & 3];
                // DXT1 has no separate alpha, so it takes the colour's own alpha: 0 only for index
                // 3 in three-colour mode.
                uint8_t a = fmt == BlockFormat::DXT1 ? c[3] : alpha[i];
                Put(level, x, y, c[0], c[1], c[2], a);
            }
        }
    }
}

}  // namespace

// Packs the texel as A in the top byte, then R, G, B: stored bytes (0x10, 0x20, 0x30, 0x40) give
// 0x40102030. An out-of-range level or coordinate returns 0.
uint32_t DecodedImage::Texel(int x, int y, int level) const {
    if (level < 0 || level >= static_cast<int>(levels.size())) return 0;
    const ImageLevel& l = levels[static_cast<size_t>(level)];
    if (x < 0 || y < 0 || x >= l.width || y >= l.height) return 0;
    const uint8_t* p = &l.rgba[(static_cast<size_t>(y) * static_cast<size_t>(l.width) + static_cast<size_t>(x)) * 4];
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void DecodedImage::Clear() {
    type = ImageFileType::Unknown;
    block = BlockFormat::None;
    hasAlpha = false;
    levels.clear();
}

// The file starts with a 4-byte magic and a 124-byte header, so 128 bytes are needed before any
// field is read. Every offset below is relative to h, just past the magic. Levels are checked
// against the file size before any of them is decoded.
bool DecodeDDS(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out.Clear();
    if (data == nullptr || size < 128) return Fail(out, error, "DDS file shorter than its header");
    if (le::Get32(data) != kDdsMagic) return Fail(out, error, "no DDS signature");
    const uint8_t* h = data + 4;
    // The header must state its own size as 124 and its embedded pixel-format block as 32 bytes.
    if (le::Get32(h) != 124 || le::Get32(h + 72) != 32) return Fail(out, error, "DDS header of the wrong size");
    const uint32_t flags = le::Get32(h + 4);
    const uint32_t height = le::Get32(h + 8), width = le::Get32(h + 12);
    const uint32_t mipCount = le::Get32(h + 24);
    const uint32_t pfFlags = le::Get32(h + 76), fourCC = le::Get32(h + 80), bitCount = le::Get32(h + 84);
    const uint32_t rMask = le::Get32(h + 88), gMask = le::Get32(h + 92), bMask = le::Get32(h + 96), aMask = le::Get32(h + 100);
    const uint32_t caps = le::Get32(h + 104), caps2 = le::Get32(h + 108);
    if (!SideOk(width, height)) return Fail(out, error, "DDS image size out of range");
    // Depth counts only when DDSD_DEPTH is set; any cube map or volume flag, or a depth above 1,
    // refuses the file.
    if ((caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) != 0 || ((flags & DDSD_DEPTH) != 0 && le::Get32(h + 20) > 1))
        return Fail(out, error, "DDS cube and volume textures are not 2-D textures");

    int levels = 1;
    // The stored mip count counts only when a mipmap flag is set and it is above 1; otherwise just
    // the top level is decoded.
    if (((flags & DDSD_MIPMAPCOUNT) != 0 || (caps & DDSCAPS_MIPMAP) != 0) && mipCount > 1) {
        // bit_width of the larger side is the length of a full chain down to 1. For 256 that is 9
        // levels; for 300 it is also 9 (300, 150, 75, 37, 18, 9, 4, 2, 1).
        const int full = std::bit_width(std::max(width, height));
        if (mipCount > static_cast<uint32_t>(full)) return Fail(out, error, "DDS mip count beyond the full chain");
        levels = static_cast<int>(mipCount);
    }

    BlockFormat fmt = BlockFormat::None;
    uint32_t bytesPerPixel = 0;
    // Compressed data is accepted only as DXT1, DXT3 or DXT5. Uncompressed data needs an RGB,
    // luminance or alpha flag and a whole number of bytes per texel.
    if ((pfFlags & DDPF_FOURCC) != 0) {
        if (fourCC == FourCC('D', 'X', 'T', '1')) fmt = BlockFormat::DXT1;
        else if (fourCC == FourCC('D', 'X', 'T', '3')) fmt = BlockFormat::DXT3;
        else if (fourCC == FourCC('D', 'X', 'T', '5')) fmt = BlockFormat::DXT5;
        else return Fail(out, error, "DDS pixel format not supported");
    } else if ((pfFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) != 0) {
        if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            return Fail(out, error, "DDS bit count not supported");
        bytesPerPixel = bitCount / 8;
    } else {
        return Fail(out, error, "DDS pixel format not supported");
    }

    // Every level must lie inside the file before anything is decoded.
    size_t offset = 128;
    std::vector<size_t> starts;
    // Sizes use 64-bit arithmetic and floor-halved sides of at least 1. Because offset never
    // exceeds size after each check, size - offset cannot wrap. Example: a 5 x 3 DXT1 level is 2 x
    // 1 blocks, 16 bytes.
    for (int i = 0; i < levels; ++i) {
        uint64_t w = std::max<uint32_t>(1, width >> i), hh = std::max<uint32_t>(1, height >> i);
        uint64_t bytes = fmt != BlockFormat::None
                             ? ((w + 3) / 4) * ((hh + 3) / 4) * (fmt == BlockFormat::DXT1 ? 8 : 16)
                             : w * hh * bytesPerPixel;
        if (bytes > size - offset) return Fail(out, error, "DDS file shorter than its texels");
        starts.push_back(offset);
        offset += static_cast<size_t>(bytes);
    }

    out.type = ImageFileType::DDS;
    out.block = fmt;
    for (int i = 0; i < levels; ++i) {
        int w = static_cast<int>(std::max<uint32_t>(1, width >> i));
        int hh = static_cast<int>(std::max<uint32_t>(1, height >> i));
        ImageLevel level = MakeLevel(w, hh);
        const uint8_t* src = data + starts[static_cast<size_t>(i)];
        if (fmt != BlockFormat::None) {
            size_t bytes = static_cast<size_t>((w + 3) / 4) * static_cast<size_t>((hh + 3) / 4) *
                           (fmt == BlockFormat::DXT1 ? 8u : 16u);
            // The raw compressed blocks are kept beside the decoded RGBA.
            level.blocks.assign(src, src + bytes);
            DecodeDxtLevel(src, fmt, level);
        } else {
            // Luminance files use only the red mask, copied into G and B. Alpha-only files have no
            // colour channels, so RGB stays 0. The alpha mask is used only when an alpha flag is
            // set.
            const bool lum = (pfFlags & DDPF_LUMINANCE) != 0;
            const bool alphaOnly = (pfFlags & (DDPF_RGB | DDPF_LUMINANCE)) == 0;
            const Channel cr(alphaOnly ? 0 : rMask), cg(lum || alphaOnly ? 0 : gMask), cb(lum || alphaOnly ? 0 : bMask);
            const Channel ca((pfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) != 0 ? aMask : 0);
            // Luminance is kept off this path because it would not copy R into G and B.
            if (bytesPerPixel == 4 && !lum && cr.Byte() && cg.Byte() && cb.Byte() && ca.Byte()) {
                // Four bytes a texel, eight-bit channels (the common A8R8G8B8 and X8R8G8B8): each
                // channel's byte, or what Get gives an absent one.
                auto byteOf = [](const Channel& c, uint32_t v, uint32_t absent) {
                    // Gives the same byte as Channel::Get for an 8-bit or absent channel, without
                    // the division.
                    return static_cast<uint8_t>(c.mask != 0 ? (v & c.mask) >> c.shift : absent);
                };
                const uint8_t* p = src;
                uint8_t* d = level.rgba.data();
                for (size_t n = static_cast<size_t>(w) * static_cast<size_t>(hh); n > 0; --n, p += 4, d += 4) {
                    const uint32_t v = le::Get32(p);
                    d[0] = byteOf(cr, v, 0);
                    d[1] = byteOf(cg, v, 0);
                    d[2] = byteOf(cb, v, 0);
                    d[3] = byteOf(ca, v, 255);
                }
                out.hasAlpha = ca.Present();
                out.levels.push_back(std::move(level));
                // This path has already pushed its level, so the push at the end of the loop body
                // is skipped.
                continue;
            }
            for (int y = 0; y < hh; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Builds the texel from bytesPerPixel little-endian bytes; the masks then pick
                    // the channels out of v.
                    const uint8_t* p = src + (static_cast<size_t>(y) * w + x) * bytesPerPixel;
                    uint32_t v = 0;
                    for (uint32_t k = 0; k < bytesPerPixel; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
                    uint8_t r = cr.Get(v, 0);
                    uint8_t g = lum ? r : cg.Get(v, 0);
                    uint8_t b = lum ? r : cb.Get(v, 0);
                    Put(level, x, y, r, g, b, ca.Get(v, 255));
                }
            }
            out.hasAlpha = ca.Present();
        }
        out.levels.push_back(std::move(level));
    }
    // DXT3 and DXT5 are always marked as having alpha. DXT1 is marked only if some decoded texel
    // came out below 255, meaning a three-colour block used index 3.
    if (fmt == BlockFormat::DXT3 || fmt == BlockFormat::DXT5) out.hasAlpha = true;
    if (fmt == BlockFormat::DXT1) {
        for (const ImageLevel& l : out.levels)
            for (size_t i = 3; i < l.rgba.size(); i += 4)
                if (l.rgba[i] != 255) out.hasAlpha = true;
    }
    return true;
}

// ---- TGA ----

namespace {

// One TGA pixel of `bytes` bytes (15/16-bit A1R5G5B5, 24-bit BGR, 32-bit BGRA) as RGBA.
void TgaPixel(const uint8_t* p, int bytes, bool alpha1, uint8_t rgba[4]) {
    // One byte is grey. Two bytes are A1R5G5B5, where the top bit counts as alpha only when alpha1
    // is set. Three or four bytes are stored B, G, R(, A).
    if (bytes == 1) {
        rgba[0] = rgba[1] = rgba[2] = p[0];
        rgba[3] = 255;
    } else if (bytes == 2) {
        uint32_t v = le::Get16(p);
        rgba[0] = Expand5((v >> 10) & 31);
        rgba[1] = Expand5((v >> 5) & 31);
        rgba[2] = Expand5(v & 31);
        rgba[3] = alpha1 ? ((v & 0x8000) != 0 ? 255 : 0) : 255;
    } else {
        rgba[0] = p[2];
        rgba[1] = p[1];
        rgba[2] = p[0];
        rgba[3] = bytes == 4 ? p[3] : 255;
    }
}

}  // namespace

bool DecodeTGA(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out.Clear();
    if (data == nullptr || size < 18) return Fail(out, error, "TGA file shorter than its header");
    // The fixed 18-byte TGA header: ID length, map type, image type, colour map start, length and
    // entry size, then width, height, depth and descriptor. All are little-endian.
    const int idLength = data[0], mapType = data[1], imageType = data[2];
    const int mapFirst = le::Get16(data + 3), mapLength = le::Get16(data + 5), mapEntryBits = data[7];
    const int width = le::Get16(data + 12), height = le::Get16(data + 14);
    const int depth = data[16], desc = data[17];
    // Types 9 to 11 are the run-length versions of 1 to 3. Types 0 and 8 give kind 0 and are
    // refused below.
    const bool rle = imageType >= 9;
    const int kind = rle ? imageType - 8 : imageType;  // 1 colour-mapped, 2 true colour, 3 grey
    if (kind < 1 || kind > 3) return Fail(out, error, "TGA image type not supported");
    if (!SideOk(width, height)) return Fail(out, error, "TGA image size out of range");
    if (mapType > 1) return Fail(out, error, "TGA colour map type not supported");
    if (kind == 1 && mapType != 1) return Fail(out, error, "colour-mapped TGA without a colour map");

    int pixelBytes = 0;
    if (kind == 1 && (depth == 8 || depth == 16)) pixelBytes = depth / 8;
    else if (kind == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) pixelBytes = (depth + 7) / 8;
    else if (kind == 3 && depth == 8) pixelBytes = 1;
    else return Fail(out, error, "TGA pixel depth not supported");
    // The descriptor's low four bits count alpha bits per texel; any nonzero count enables alpha.
    const bool alpha1 = (desc & 15) >= 1;

    // Skips the image ID field.
    size_t pos = 18 + static_cast<size_t>(idLength);
    if (pos > size) return Fail(out, error, "TGA file shorter than its header");
    // The colour map, as RGBA.
    std::vector<uint8_t> palette;
    // A map present on a true-colour or grey image is bounds-checked and skipped, not decoded.
    // Two-byte map entries always take their top bit as alpha.
    if (mapType == 1) {
        int entryBytes = 0;
        if (mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 || mapEntryBits == 32)
            entryBytes = (mapEntryBits + 7) / 8;
        else return Fail(out, error, "TGA colour map entry size not supported");
        size_t mapBytes = static_cast<size_t>(mapLength) * static_cast<size_t>(entryBytes);
        if (mapBytes > size - pos) return Fail(out, error, "TGA file shorter than its colour map");
        if (kind == 1) {
            palette.resize(static_cast<size_t>(mapLength) * 4);
            for (int i = 0; i < mapLength; ++i)
                TgaPixel(data + pos + static_cast<size_t>(i) * entryBytes, entryBytes, alpha1 || entryBytes == 2,
                         &palette[static_cast<size_t>(i) * 4]);
        }
        pos += mapBytes;
    }

    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Uncompressed data must be fully present before decoding starts.
    if (!rle && total * static_cast<size_t>(pixelBytes) > size - pos)
        return Fail(out, error, "TGA file shorter than its texels");
    // A packet covers at most 128 texels: a file too short for that cannot be whole.
    if (rle && (total + 127) / 128 * (1 + static_cast<size_t>(pixelBytes)) > size - pos)
        return Fail(out, error, "TGA file shorter than its texels");
    ImageLevel level = MakeLevel(width, height);
    // Descriptor bit 0x20 puts the first row at the top; without it the first row is the bottom
    // one. Bit 0x10 runs each row right to left.
    const bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
    // Maps texel number n, in file order, to its place in the level. A colour index is offset by
    // the map's first entry and must fall inside the map, or store returns false. Example: width
    // 4, height 2, bottom-up, n = 5 gives row 1, x 1, y 0.
    auto store = [&](size_t n, const uint8_t* p) -> bool {
        uint8_t rgba[4];
        if (kind == 1) {
            int index = pixelBytes == 1 ? p[0] : le::Get16(p);
            index -= mapFirst;
            if (index < 0 || index >= mapLength) return false;
            std::memcpy(rgba, &palette[static_cast<size_t>(index) * 4], 4);
        } else {
            TgaPixel(p, pixelBytes, alpha1, rgba);
        }
        int x = static_cast<int>(n % static_cast<size_t>(width));
        int row = static_cast<int>(n / static_cast<size_t>(width));
        if (rightToLeft) x = width - 1 - x;
        int y = topDown ? row : height - 1 - row;
        Put(level, x, y, rgba[0], rgba[1], rgba[2], rgba[3]);
        return true;
    };

    if (!rle) {
        for (size_t n = 0; n < total; ++n)
            if (!store(n, data + pos + n * static_cast<size_t>(pixelBytes)))
                return Fail(out, error, "TGA colour index outside the colour map");
    } else {
        size_t n = 0;
        while (n < total) {
            if (pos >= size) return Fail(out, error, "TGA file shorter than its texels");
            // Packet header: the high bit marks a run of one texel repeated; the low seven bits
            // hold the count minus one, so 1 to 128.
            const int head = data[pos++];
            size_t count = static_cast<size_t>(head & 0x7f) + 1;
            count = std::min(count, total - n);  // a packet running past the image ends with it
            if ((head & 0x80) != 0) {
                // A run packet holds a single texel, which is stored count times.
                if (static_cast<size_t>(pixelBytes) > size - pos) return Fail(out, error, "TGA file shorter than its texels");
                for (size_t k = 0; k < count; ++k)
                    if (!store(n + k, data + pos)) return Fail(out, error, "TGA colour index outside the colour map");
                pos += static_cast<size_t>(pixelBytes);
            } else {
                if (count * static_cast<size_t>(pixelBytes) > size - pos) return Fail(out, error, "TGA file shorter than its texels");
                for (size_t k = 0; k < count; ++k)
                    if (!store(n + k, data + pos + k * static_cast<size_t>(pixelBytes)))
                        return Fail(out, error, "TGA colour index outside the colour map");
                pos += count * static_cast<size_t>(pixelBytes);
            }
            n += count;
        }
    }
    out.type = ImageFileType::TGA;
    // A mapped image has alpha with 32-bit entries, or 16-bit entries with alpha bits in the
    // descriptor. Other images have alpha at 32 bits, or at 15/16 bits with those alpha bits.
    out.hasAlpha = kind == 1 ? (mapEntryBits == 32 || (mapEntryBits == 16 && alpha1))
                             : (depth == 32 || (pixelBytes == 2 && alpha1));
    out.levels.push_back(std::move(level));
    return true;
}

// ---- BMP ----

bool DecodeBMP(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out.Clear();
    // 26 bytes cover the 14-byte file header and the smallest, 12-byte, info header.
    if (data == nullptr || size < 26 || data[0] != 'B' || data[1] != 'M') return Fail(out, error, "no BMP signature");
    const uint32_t offBits = le::Get32(data + 10);
    const uint8_t* ih = data + 14;
    const uint32_t infoSize = le::Get32(ih);
    // A 12-byte core header, or an info header of 40 to 124 bytes.
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124)) return Fail(out, error, "BMP header of the wrong size");
    if (14 + static_cast<size_t>(infoSize) > size) return Fail(out, error, "BMP file shorter than its header");
    int64_t width, height;
    int bits;
    uint32_t compression = 0, colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t paletteAt = 14 + infoSize;
    int paletteEntry = 4;
    // The core header has 16-bit sizes and 3-byte palette entries.
    if (infoSize == 12) {
        width = le::Get16(ih + 4);
        height = le::Get16(ih + 6);
        bits = le::Get16(ih + 10);
        paletteEntry = 3;
    } else {
        // Height is signed; a negative height means rows are stored top row first.
        width = static_cast<int32_t>(le::Get32(ih + 4));
        height = static_cast<int32_t>(le::Get32(ih + 8));
        bits = le::Get16(ih + 14);
        compression = le::Get32(ih + 16);
        colorsUsed = le::Get32(ih + 32);
        // Compression 3 and 6 take channel masks from a header of at least 52 bytes, with alpha
        // only from 56. With a 40-byte header the masks follow it, three or four of them, and the
        // palette start moves past them.
        if (compression == 3 || compression == 6) {
            if (infoSize >= 52) {
                for (int i = 0; i < 3; ++i) masks[i] = le::Get32(ih + 40 + 4 * i);
                if (infoSize >= 56) masks[3] = le::Get32(ih + 52);
            } else {
                const int n = compression == 6 ? 4 : 3;
                if (paletteAt + 4u * n > size) return Fail(out, error, "BMP file shorter than its colour masks");
                for (int i = 0; i < n; ++i) masks[i] = le::Get32(data + paletteAt + 4 * i);
                paletteAt += 4u * n;
            }
        }
    }
    const bool topDown = height < 0;
    // int64_t, so negating the most negative 32-bit height cannot overflow.
    if (topDown) height = -height;
    if (!SideOk(width, height)) return Fail(out, error, "BMP image size out of range");
    if (compression != 0 && compression != 3 && compression != 6) return Fail(out, error, "BMP compression not supported");
    if ((compression == 3 || compression == 6) && bits != 16 && bits != 32)
        return Fail(out, error, "BMP colour masks need 16 or 32 bits");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(out, error, "BMP bit count not supported");

    std::vector<uint8_t> palette;  // RGBA
    size_t paletteCount = 0;
    if (bits <= 8) {
        // With no colour count given, the palette holds the full 2^bits entries.
        paletteCount = colorsUsed != 0 ? colorsUsed : (1u << bits);
        if (paletteCount > (1u << bits)) return Fail(out, error, "BMP palette larger than its bit count allows");
        // min keeps size - paletteAt from wrapping when the palette would start past the file's
        // end.
        if (paletteCount * static_cast<size_t>(paletteEntry) > size - std::min(size, paletteAt) || paletteAt > size)
            return Fail(out, error, "BMP file shorter than its palette");
        palette.resize(paletteCount * 4);
        for (size_t i = 0; i < paletteCount; ++i) {
            const uint8_t* p = data + paletteAt + i * static_cast<size_t>(paletteEntry);
            palette[i * 4 + 0] = p[2];
            palette[i * 4 + 1] = p[1];
            palette[i * 4 + 2] = p[0];
            palette[i * 4 + 3] = 255;
        }
    }
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 120 bits, giving (120 + 31)
    // / 32 * 4 = 16 bytes.
    const size_t stride = ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
    if (offBits > size || stride * static_cast<size_t>(height) > size - offBits)
        return Fail(out, error, "BMP file shorter than its texels");

    // Uncompressed 16-bit texels are 5-5-5 with the top bit unused. masks[3] stays 0, so such
    // images have no alpha.
    if (compression == 0 && bits == 16) {
        masks[0] = 0x7c00;
        masks[1] = 0x03e0;
        masks[2] = 0x001f;
    }
    const Channel cr(masks[0]), cg(masks[1]), cb(masks[2]), ca(masks[3]);
    const int w = static_cast<int>(width), hh = static_cast<int>(height);
    ImageLevel level = MakeLevel(w, hh);
    for (int row = 0; row < hh; ++row) {
        const uint8_t* src = data + offBits + static_cast<size_t>(row) * stride;
        // Rows run bottom-up unless the height was negative.
        const int y = topDown ? row : hh - 1 - row;
        for (int x = 0; x < w; ++x) {
            if (bits <= 8) {
                const size_t bitPos = static_cast<size_t>(x) * static_cast<size_t>(bits);
                // Indices are packed most significant bits first. At 4 bits, x = 0 takes the high
                // nibble (shift 4) and x = 1 the low nibble (shift 0).
                const int index = (src[bitPos / 8] >> (8 - bits - static_cast<int>(bitPos % 8))) & ((1 << bits) - 1);
                if (static_cast<size_t>(index) >= paletteCount) return Fail(out, error, "BMP colour index outside the palette");
                const uint8_t* c = &palette[static_cast<size_t>(index) * 4];
                Put(level, x, y, c[0], c[1], c[2], 255);
            } else if (bits == 24) {
                const uint8_t* p = src + static_cast<size_t>(x) * 3;
                Put(level, x, y, p[2], p[1], p[0], 255);
            } else if (bits == 32 && compression == 0) {
                const uint8_t* p = src + static_cast<size_t>(x) * 4;
                Put(level, x, y, p[2], p[1], p[0], 255);
            } else {
                // Masked texels: 16-bit ones, and 32-bit ones with compression 3 or 6.
                const uint32_t v = bits == 16 ? le::Get16(src + static_cast<size_t>(x) * 2) : le::Get32(src + static_cast<size_t>(x) * 4);
                Put(level, x, y, cr.Get(v, 0), cg.Get(v, 0), cb.Get(v, 0), ca.Get(v, 255));
            }
        }
    }
    out.type = ImageFileType::BMP;
    // Only images with a read, nonzero alpha mask are marked as having alpha.
    out.hasAlpha = ca.Present();
    out.levels.push_back(std::move(level));
    return true;
}

// ---- PNG (libpng) ----

bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out.Clear();
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return Fail(out, error, "no PNG signature");
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        png_image_free(&image);
        return Fail(out, error, "PNG header unreadable");
    }
    if (!SideOk(image.width, image.height)) {
        png_image_free(&image);
        return Fail(out, error, "PNG image size out of range");
    }
    // The file's own alpha flag is recorded before format is overwritten to request 8-bit RGBA
    // output.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    ImageLevel level = MakeLevel(static_cast<int>(image.width), static_cast<int>(image.height));
    // Row stride 0 tells libpng to compute it from width and format, matching the w * h * 4
    // buffer.
    if (png_image_finish_read(&image, nullptr, level.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return Fail(out, error, "PNG texels unreadable");
    }
    png_image_free(&image);
    out.type = ImageFileType::PNG;
    out.hasAlpha = alpha;
    out.levels.push_back(std::move(level));
    return true;
}

// ---- JPEG (libjpeg) ----

namespace {

// mgr comes first, so the error-manager pointer libjpeg hands back can be cast to the whole
// JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Returns to the setjmp in DecodeJPEG instead of letting libjpeg's default handler end the
// program.
void JpegErrorExit(j_common_ptr cinfo) {
    JpegError* e = reinterpret_cast<JpegError*>(cinfo->err);
    longjmp(e->jump, 1);
}

// Warnings (a file cut short, corrupt data) refuse the file like errors do; trace messages
// are dropped.
void JpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; zero and above are trace messages.
    if (level < 0) JpegErrorExit(cinfo);
}

}  // namespace

bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out.Clear();
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return Fail(out, error, "no JPEG signature");
    // Everything that must survive a longjmp lives outside the guarded block.
    static thread_local jpeg_decompress_struct cinfo;
    static thread_local JpegError jerr;
    static thread_local std::vector<uint8_t> row;
    static thread_local ImageLevel level;
    // Drops anything left from an earlier call on this thread.
    level = ImageLevel();
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.emit_message = JpegMessage;
    // setjmp returns nonzero only after a longjmp from JpegErrorExit. The decompressor is then
    // destroyed and the partial level released.
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        level = ImageLevel();
        return Fail(out, error, "JPEG file unreadable");
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // TRUE makes a stream without an image an error rather than a return code.
    jpeg_read_header(&cinfo, TRUE);
    if (!SideOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return Fail(out, error, "JPEG image size out of range");
    }
    // RGB output is requested. Any output that still does not have three components per texel is
    // refused.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return Fail(out, error, "JPEG colour space not supported");
    }
    level = MakeLevel(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    row.assign(static_cast<size_t>(cinfo.output_width) * 3, 0);
    // One scanline is read into row at a time, then widened into RGBA with opaque alpha. hasAlpha
    // stays false from Clear.
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < level.width; ++x)
            Put(level, x, y, row[static_cast<size_t>(x) * 3], row[static_cast<size_t>(x) * 3 + 1],
                row[static_cast<size_t>(x) * 3 + 2], 255);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.type = ImageFileType::JPEG;
    out.levels.push_back(std::move(level));
    // The moved-from thread-local is reset so it holds nothing between calls.
    level = ImageLevel();
    return true;
}

// ---- By type ----

ImageFileType DetectImageType(const uint8_t* data, size_t size, std::string_view name) {
    // Signatures are tried first. TGA has none, so it is known only by a ".tga" name suffix,
    // matched ignoring case.
    if (data != nullptr && size >= 4 && le::Get32(data) == kDdsMagic) return ImageFileType::DDS;
    if (data != nullptr && size >= 8 && png_sig_cmp(data, 0, 8) == 0) return ImageFileType::PNG;
    // Detection needs the third byte 0xFF as well, though DecodeJPEG itself checks only the first
    // two.
    if (data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFileType::JPEG;
    if (data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFileType::BMP;
    if (name.size() >= 4 && strncasecmp(name.data() + name.size() - 4, ".tga", 4) == 0) return ImageFileType::TGA;
    return ImageFileType::Unknown;
}

// The name matters only for TGA; every other type is chosen from the bytes.
bool DecodeImage(const uint8_t* data, size_t size, std::string_view name, DecodedImage& out, std::string* error) {
    switch (DetectImageType(data, size, name)) {
    case ImageFileType::DDS: return DecodeDDS(data, size, out, error);
    case ImageFileType::TGA: return DecodeTGA(data, size, out, error);
    case ImageFileType::PNG: return DecodePNG(data, size, out, error);
    case ImageFileType::JPEG: return DecodeJPEG(data, size, out, error);
    case ImageFileType::BMP: return DecodeBMP(data, size, out, error);
    default: return Fail(out, error, "not an image file of a known kind");
    }
}

bool LoadImageFile(std::string_view gamePath, DecodedImage& out) {
    // A lesson reads a hundred pictures or more one after another: each thread reads them
    // into one buffer it keeps, rather than into fresh memory each time (up to a size).
    constexpr size_t kKeptBytes = 8u << 20;
    thread_local std::vector<uint8_t> bytes;
    // Trim's destructor runs on every return, freeing the buffer only when its capacity has grown
    // past kKeptBytes.
    struct Trim {
        ~Trim() {
            if (bytes.capacity() > kKeptBytes) std::vector<uint8_t>().swap(bytes);
        }
    } trim;
    std::string path(gamePath);
    std::string why;
    // Missing files and other refusals are logged differently, the latter with the reason that
    // came back in why.
    const plat::FileRead read = plat::ReadOutsideFile(gamePath, plat::file_limit::kTexture, bytes, &why);
    if (read != plat::FileRead::Ok) {
        out.Clear();
        const std::string line = read == plat::FileRead::Missing
                                     ? "*** Texture file : not found. file = " + path + " \n"
                                     : "*** Texture file : refused, " + why + ". file = " + path + " \n";
        plat::DebugOutput(line.c_str());
        return false;
    }
    // gamePath is passed as the name so a TGA can still be recognised by its extension.
    if (!DecodeImage(bytes.data(), bytes.size(), gamePath, out, &why)) {
        std::string line = "*** Texture file : refused, " + why + ". file = " + path + " \n";
        plat::DebugOutput(line.c_str());
        return false;
    }
    return true;
}

// Appends levels after the last one present until that last level is 1 x 1, working on RGBA only;
// no block data is made. Example: 5 x 3 gives 2 x 1, then 1 x 1.
void CompleteMipChain(DecodedImage& image) {
    if (image.levels.empty()) return;
    while (image.levels.back().width > 1 || image.levels.back().height > 1) {
        const ImageLevel& src = image.levels.back();
        const int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
        ImageLevel dst = MakeLevel(w, h);
        // Each texel the rounded mean of the 2 x 2 it covers (a level above that is 1 wide or
        // high gives its one column or row twice; an odd last one is left out).
        for (int y = 0; y < h; ++y) {
            // Clamping makes a source 1 high use its single row for both.
            const int y0 = std::min(src.height - 1, y * 2), y1 = std::min(src.height - 1, y * 2 + 1);
            const uint8_t* row0 = &src.rgba[static_cast<size_t>(y0) * static_cast<size_t>(src.width) * 4];
            const uint8_t* row1 = &src.rgba[static_cast<size_t>(y1) * static_cast<size_t>(src.width) * 4];
            uint8_t* out = &dst.rgba[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
            // A source 1 wide averages its two rows, each counted twice.
            if (src.width == 1) {
                for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((2 * row0[c] + 2 * row1[c] + 2) / 4);
                continue;
            }
            for (int i = 0; i < w * 4; ++i) {   // texel i / 4, channel i % 4: texels 2x and 2x + 1 above
                // With i = 4t + c, a = 8t + c is channel c of source texel 2t, and a + 4 the same
                // channel of texel 2t + 1. Example: i = 5 gives a = 9, texel 2 channel 1.
                const int a = i + (i & ~3);
                const int sum = row0[a] + row0[a + 4] + row1[a] + row1[a + 4];
                out[i] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
        image.levels.push_back(std::move(dst));
    }
}

}  // namespace dx
