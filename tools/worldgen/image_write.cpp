/*
 * Turns an in-memory 8-bit RGBA image into file bytes: uncompressed TGA and DDS, DXT1-compressed
 * DDS, and PNG through libpng. Image keeps four bytes per texel, row by row; Set and Fill clip to
 * its bounds while At does not, so the encoders call At only at coordinates already kept inside
 * the image. The TGA and both DDS writers emit a fixed little-endian header through Put16 and
 * Put32. The uncompressed writers then reorder each texel to blue, green, red, alpha, while the
 * DXT1 writer walks 4 x 4 blocks through EncodeBlock. The PNG writer gathers libpng's output into
 * a vector through a write callback.
 */
#include "tools/worldgen/image_write.h"

#include <png.h>

#include <algorithm>

namespace worldgen {

// The clamped double is truncated by the cast, so 127.9 becomes 127 and -3 becomes 0.
uint8_t TexelByte(double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The products wrap modulo 2^32. The low 16 bits, 0..65535, are divided by 32767.5 and shifted
// down by one, so 0 gives -1 and 65535 gives 1.
double TexelNoise(int x, int y, int seed) {
    uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return static_cast<double>((n ^ (n >> 16)) & 0xFFFF) / 32767.5 - 1.0;
}

namespace {

// Low byte first, and only the low 16 bits of v: 0x1234 is written as 0x34, 0x12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Red is in the top byte and alpha in the lowest, so 0xFF0000FF fills with opaque red. Widening w
// to size_t before multiplying keeps the byte count from overflowing int.
Image::Image(int w, int h, uint32_t fillRgba) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(fillRgba >> 24);
        rgba[i + 1] = static_cast<uint8_t>(fillRgba >> 16);
        rgba[i + 2] = static_cast<uint8_t>(fillRgba >> 8);
        rgba[i + 3] = static_cast<uint8_t>(fillRgba);
    }
}

void Image::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Coordinates outside the image are dropped, so callers may draw shapes that run off its
    // edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// x1 and y1 are exclusive. On a 2-pixel-wide image, Fill(-2, 0, 3, 1) paints only (0,0) and (1,0),
// and x1 <= x0 paints nothing.
void Image::Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Set(x, y, r, g, b, a);
}

std::vector<uint8_t> EncodeTga(const Image& img) {
    std::vector<uint8_t> out;
    out.reserve(18 + img.rgba.size());
    out.push_back(0);  // no id
    out.push_back(0);  // no colour map
    out.push_back(2);  // true colour, uncompressed
    for (int i = 0; i < 5; ++i) out.push_back(0);  // colour map spec
    // The x and y origin, both zero.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(img.width));
    Put16(out, static_cast<uint32_t>(img.height));
    // 32 bits per texel.
    out.push_back(32);
    out.push_back(0x20 | 8);  // top row first, 8 alpha bits
    // TGA keeps blue first, so red and blue trade places.
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        out.push_back(img.rgba[i + 2]);
        out.push_back(img.rgba[i + 1]);
        out.push_back(img.rgba[i]);
        out.push_back(img.rgba[i + 3]);
    }
    return out;
}

std::vector<uint8_t> EncodeDds(const Image& img) {
    constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000;
    constexpr uint32_t kAlphaPixels = 0x1, kRgb = 0x40, kTexture = 0x1000;
    std::vector<uint8_t> out;
    out.reserve(128 + img.rgba.size());
    Put32(out, 0x20534444);  // "DDS "
    // The header after the four magic bytes is 124 bytes long, so texel data starts at byte 128.
    Put32(out, 124);
    Put32(out, kCaps | kHeight | kWidth | kPitch | kPixelFormat);
    Put32(out, static_cast<uint32_t>(img.height));
    Put32(out, static_cast<uint32_t>(img.width));
    Put32(out, static_cast<uint32_t>(img.width) * 4);  // pitch
    Put32(out, 0);                                      // depth
    Put32(out, 0);                                      // mip count
    for (int i = 0; i < 11; ++i) Put32(out, 0);         // reserved
    Put32(out, 32);                                     // pixel format size
    Put32(out, kAlphaPixels | kRgb);
    Put32(out, 0);  // no FourCC
    Put32(out, 32);
    // Read as little-endian words, red in bits 16..23 is the third byte of each texel, matching
    // the blue, green, red, alpha order written below.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, kTexture);
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // caps2, caps3, caps4, reserved
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        out.push_back(img.rgba[i + 2]);
        out.push_back(img.rgba[i + 1]);
        out.push_back(img.rgba[i]);
        out.push_back(img.rgba[i + 3]);
    }
    return out;
}

namespace {

// A colour as 5:6:5 bits and back, as every decoder widens it (the top bits repeated below).
uint16_t To565(const uint8_t* c) {
    // q scales to the channel's bit range with rounding: q(200, 5) = (6200 + 127) / 255 = 24,
    // which From565 widens back to (24 << 3) | (24 >> 2) = 198.
    auto q = [](int v, int bits) { return (v * ((1 << bits) - 1) + 127) / 255; };
    return static_cast<uint16_t>((q(c[0], 5) << 11) | (q(c[1], 6) << 5) | q(c[2], 5));
}
void From565(uint32_t c, int out[3]) {
    const int r = static_cast<int>(c >> 11), g = static_cast<int>((c >> 5) & 63), b = static_cast<int>(c & 31);
    out[0] = (r << 3) | (r >> 2);
    out[1] = (g << 2) | (g >> 4);
    out[2] = (b << 3) | (b >> 2);
}

// One opaque 4 x 4 block: the two texels farthest apart are its end colours, every texel takes
// the nearest of the four colours between them. Integer arithmetic only.
void EncodeBlock(const uint8_t* texels[16], std::vector<uint8_t>& out) {
    // best starts at -1 so the first pair is always taken; when all 16 texels are equal, the ends
    // are texels 0 and 1.
    int best = -1, a = 0, b = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d += (texels[i][k] - texels[j][k]) * (texels[i][k] - texels[j][k]);
            if (d > best) best = d, a = i, b = j;
        }
    uint16_t c0 = To565(texels[a]), c1 = To565(texels[b]);
    // Putting the larger value first makes decoders use four-colour opaque mode. When both are
    // equal, the block is one colour and every index stays 0, which picks c0 in either mode.
    if (c0 < c1) std::swap(c0, c1);
    uint32_t indices = 0;
    if (c0 != c1) {
        int pal[4][3];
        From565(c0, pal[0]);
        From565(c1, pal[1]);
        for (int k = 0; k < 3; ++k) {
            // The two middle colours lie a third and two thirds of the way from c0 to c1, rounded
            // down.
            pal[2][k] = (2 * pal[0][k] + pal[1][k]) / 3;
            pal[3][k] = (pal[0][k] + 2 * pal[1][k]) / 3;
        }
        for (int i = 0; i < 16; ++i) {
            int bestIndex = 0, bestErr = -1;
            for (int p = 0; p < 4; ++p) {
                int e = 0;
                for (int k = 0; k < 3; ++k) e += (texels[i][k] - pal[p][k]) * (texels[i][k] - pal[p][k]);
                if (bestErr < 0 || e < bestErr) bestErr = e, bestIndex = p;
            }
            // Texel i, with column i & 3 and row i >> 2, takes bits 2i and 2i + 1.
            indices |= static_cast<uint32_t>(bestIndex) << (2 * i);
        }
    }
    Put16(out, c0);
    Put16(out, c1);
    Put32(out, indices);
}

}  // namespace

std::vector<uint8_t> EncodeDdsDxt1(const Image& img) {
    constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000, kLinearSize = 0x80000;
    constexpr uint32_t kFourCC = 0x4, kTexture = 0x1000;
    // Partial blocks round up: a 10-pixel width needs 3 block columns.
    const int bw = (img.width + 3) / 4, bh = (img.height + 3) / 4;
    std::vector<uint8_t> out;
    out.reserve(128 + static_cast<size_t>(bw) * bh * 8);
    Put32(out, 0x20534444);  // "DDS "
    Put32(out, 124);
    Put32(out, kCaps | kHeight | kWidth | kPixelFormat | kLinearSize);
    Put32(out, static_cast<uint32_t>(img.height));
    Put32(out, static_cast<uint32_t>(img.width));
    // Eight bytes per block, so a 10 x 6 image gives 3 * 2 * 8 = 48.
    Put32(out, static_cast<uint32_t>(bw * bh * 8));  // linear size of the one level
    Put32(out, 0);                                   // depth
    Put32(out, 0);                                   // mip count
    for (int i = 0; i < 11; ++i) Put32(out, 0);      // reserved
    Put32(out, 32);                                  // pixel format size
    Put32(out, kFourCC);
    Put32(out, 0x31545844);  // "DXT1"
    for (int i = 0; i < 5; ++i) Put32(out, 0);  // bit count and masks
    Put32(out, kTexture);
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // caps2, caps3, caps4, reserved
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t* texels[16];
            // Texels past the edge repeat the last row and column.
            for (int i = 0; i < 16; ++i)
                texels[i] = img.At(std::min(bx * 4 + (i & 3), img.width - 1), std::min(by * 4 + (i >> 2), img.height - 1));
            EncodeBlock(texels, out);
        }
    return out;
}

namespace {

// The io pointer is &out, set by png_set_write_fn in EncodePng.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to flush: the bytes go straight into the vector.
void PngFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& img) {
    std::vector<uint8_t> out;
    // A zero-sized image gives the same empty result as a failure.
    if (img.width <= 0 || img.height <= 0) return out;
    // Only when every alpha byte is 255 is alpha dropped, saving a quarter of the row bytes.
    const bool opaque = [&] {
        for (size_t i = 3; i < img.rgba.size(); i += 4)
            if (img.rgba[i] != 255) return false;
        return true;
    }();
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> rows(static_cast<size_t>(img.width) * img.height * channels);
    // Copies the first channels bytes of each texel, so red, green, blue with or without alpha.
    for (size_t p = 0, q = 0; p < img.rgba.size(); p += 4)
        for (int c = 0; c < channels; ++c) rows[q++] = img.rgba[p + c];

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return out;
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error; both structs are freed and partial output is
    // discarded, so the caller sees an empty vector.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    // A fixed compression level keeps the bytes the same from run to run.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The row length comes back from the library: nothing computed before the jump point is
    // read after it.
    const size_t rowBytes = png_get_rowbytes(png, info);
    // For 8-bit non-interlaced rows, rowBytes is width times channels, the same stride used to
    // fill rows.
    for (int y = 0; y < img.height; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * rowBytes]);
    // No extra info is written after the image data.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace worldgen
