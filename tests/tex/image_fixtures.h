// Tiny image files built in code for the texture tests: DDS, TGA and BMP written byte by byte,
// PNG and JPEG through libpng and libjpeg.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits little-endian. For example, 0x1234 becomes the bytes 34 12, and any
// higher bits of v are dropped.
inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so the whole word is little-endian: 0x11223344 becomes 44 33 22 11.
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Overwrites four bytes in place rather than appending, so the caller must keep at + 4 within the
// buffer. The tests use it to patch fields of files that are already built.
inline void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// DDS header fields (offsets as in the file, after the "DDS " signature).
struct DdsSpec {
    // The defaults describe a 1 × 1 uncompressed 32-bit file with one level and the A8R8G8B8
    // masks.
    uint32_t flags = 0x1007;  // caps | height | width | pixel format
    uint32_t width = 1, height = 1;
    // MakeDds treats 0 and 1 the same way; only a count above 1 adds the extra flag and caps bits.
    uint32_t mipCount = 0;
    uint32_t pfFlags = 0x41;  // RGB | alpha
    uint32_t fourCC = 0;
    uint32_t bitCount = 32;
    uint32_t r = 0x00ff0000, g = 0x0000ff00, b = 0x000000ff, a = 0xff000000;
    uint32_t caps = 0x1000;
    uint32_t caps2 = 0;
};

// Reads exactly four characters and puts the first in the low byte, so "DDS " written by Put32
// appears in that order in the file.
inline uint32_t Fourcc(const char* s) {
    return static_cast<uint32_t>(s[0]) | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16) |
           (static_cast<uint32_t>(s[3]) << 24);
}

// Switches the pixel format from the RGB | alpha default to the four-character code. The bit count
// and masks are zeroed because the data are compressed blocks.
inline DdsSpec DxtSpec(const char* fourcc, uint32_t w, uint32_t h) {
    DdsSpec s;
    s.width = w;
    s.height = h;
    s.pfFlags = 0x4;
    s.fourCC = Fourcc(fourcc);
    s.bitCount = 0;
    s.r = s.g = s.b = s.a = 0;
    return s;
}

// Writes the 4-byte signature, then a 124-byte header, then the texels at byte 128. Nothing checks
// the texels against the declared size, which is how the tests build truncated and lying files.
inline Bytes MakeDds(const DdsSpec& s, const Bytes& texels) {
    Bytes b;
    Put32(b, Fourcc("DDS "));
    // This is the header size field; the "header size" refusal case patches its low byte at offset
    // 4.
    Put32(b, 124);
    Put32(b, s.flags | (s.mipCount > 1 ? 0x20000u : 0u));
    Put32(b, s.height);
    Put32(b, s.width);
    Put32(b, 0);            // pitch or linear size
    Put32(b, 0);            // depth
    Put32(b, s.mipCount);
    // Eleven reserved words follow the mip count and must be zero-filled to keep the pixel format
    // at its fixed offset.
    for (int i = 0; i < 11; ++i) Put32(b, 0);
    // 32 is the size of the pixel-format block that follows.
    Put32(b, 32);
    Put32(b, s.pfFlags);
    Put32(b, s.fourCC);
    Put32(b, s.bitCount);
    Put32(b, s.r);
    Put32(b, s.g);
    Put32(b, s.b);
    Put32(b, s.a);
    Put32(b, s.caps | (s.mipCount > 1 ? 0x400008u : 0u));
    Put32(b, s.caps2);
    // The remaining caps words and the reserved word fill the header out to 124 bytes.
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    b.insert(b.end(), texels.begin(), texels.end());
    return b;
}

// A 32-bit A8R8G8B8 DDS of the given texels (0xAARRGGBB, rows top first), one level.
inline Bytes MakeDdsArgb(int w, int h, const std::vector<uint32_t>& argb) {
    // Each texel goes through Put32, so the file holds B, G, R, A for each 0xAARRGGBB word. The
    // size comes from w and h, not from argb.size().
    DdsSpec s;
    s.width = static_cast<uint32_t>(w);
    s.height = static_cast<uint32_t>(h);
    Bytes px;
    for (uint32_t v : argb) Put32(px, v);
    return MakeDds(s, px);
}

// The defaults make a 1 × 1 uncompressed true-colour 32-bit image with no colour map.
struct TgaSpec {
    uint8_t type = 2;
    uint16_t width = 1, height = 1;
    uint8_t depth = 32;
    uint8_t desc = 8;  // 8 alpha bits, bottom-left origin
    uint8_t mapType = 0;
    uint16_t mapFirst = 0, mapLength = 0;
    uint8_t mapBits = 0;
    std::string id;
};

// Writes the 18-byte header, then the id, colour map and texels in file order. The id length byte
// is the low byte of id.size().
inline Bytes MakeTga(const TgaSpec& s, const Bytes& colourMap, const Bytes& texels) {
    Bytes b;
    b.push_back(static_cast<uint8_t>(s.id.size()));
    b.push_back(s.mapType);
    b.push_back(s.type);
    Put16(b, s.mapFirst);
    Put16(b, s.mapLength);
    b.push_back(s.mapBits);
    // The x and y origin fields are left at zero.
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, s.width);
    Put16(b, s.height);
    b.push_back(s.depth);
    b.push_back(s.desc);
    b.insert(b.end(), s.id.begin(), s.id.end());
    b.insert(b.end(), colourMap.begin(), colourMap.end());
    b.insert(b.end(), texels.begin(), texels.end());
    return b;
}

// A BMP with a 40-byte info header; rows are given bottom row first unless height < 0,
// already padded to four bytes.
inline Bytes MakeBmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, const Bytes& extra,
                     const Bytes& rows, uint32_t colorsUsed = 0) {
    // Writes a 14-byte file header and a 40-byte info header, then extra (palette or masks), then
    // the rows. The pixel offset points just past extra.
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    const uint32_t off = 14 + 40 + static_cast<uint32_t>(extra.size());
    // The file size field is the pixel offset plus the row bytes.
    Put32(b, off + static_cast<uint32_t>(rows.size()));
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    // The image size field is the row byte count as given, not recomputed from w, h and bits.
    Put32(b, static_cast<uint32_t>(rows.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    // The colours-used field is set by the tests to the number of palette entries in extra.
    Put32(b, colorsUsed);
    Put32(b, 0);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// RGBA bytes → PNG file.
inline Bytes EncodePng(int w, int h, const Bytes& rgba) {
    // Uses the libpng simplified API in two passes. The first call, with no buffer, reports the
    // size needed; the second encodes into a buffer of that size. An empty result means the encode
    // failed.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) == 0) return {};
    // Shrinks the buffer to the bytes actually written.
    out.resize(size);
    return out;
}

// RGB bytes → baseline JPEG file.
inline Bytes EncodeJpeg(int w, int h, const Bytes& rgb, int quality) {
    // Uses the libjpeg standard error manager, so encoder errors are handled by the library's
    // default handler rather than returned here.
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // libjpeg allocates and grows the output buffer itself; mem and memSize are valid only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&c, &mem, &memSize);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Rows are w × 3 bytes, top row first, so rgb must hold at least w × h × 3 bytes.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(c.next_scanline) * w * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the compressor is destroyed and the library's buffer is
    // freed.
    Bytes out(mem, mem + memSize);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

}  // namespace fixtures
