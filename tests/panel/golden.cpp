/*
 * Writes test pictures as minimal PNG files with zlib and compares rendered pixels with stored
 * golden PNGs. WritePng turns 0xAARRGGBB pixels into filtered RGB scanlines, deflates them, and
 * frames them as IHDR, IDAT and IEND chunks through Chunk. CompareGolden first asks
 * testci::UpdateGoldens whether to overwrite the golden. Otherwise it decodes the stored golden
 * with dx::DecodePNG and counts pixels whose red, green or blue channel differs by more than the
 * tolerance. On a failure the actual picture goes to golden::ActualPath; on a pass any actual
 * picture left over from an earlier failure is removed.
 */
#include "tests/panel/golden.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/d3dx/texture_file.h"
#include "tests/support/ci.h"
#include "tests/support/golden.h"

namespace {

// Appends v big-endian, most significant byte first, as PNG lengths, sizes and CRCs are stored;
// 0x0102 becomes 00 00 01 02.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length written first counts only the data bytes, while the CRC appended last covers the four
// type bytes and the data but not the length.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Marks where the type begins, so the CRC below skips the length already written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint32_t>& px, uint32_t w, uint32_t h) {
    std::vector<uint8_t> raw;
    // Each row is one filter byte plus three bytes per pixel; a 2x2 picture needs 2 * (2*3 + 1) =
    // 14 bytes.
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (uint32_t y = 0; y < h; ++y) {
        // Filter type 0 (none) at the start of every scanline.
        raw.push_back(0);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * w + x];
            // Red, green and blue come from bits 16-23, 8-15 and 0-7; the alpha byte is dropped.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // compressBound gives the worst-case output size; compress2 at level 9 then overwrites size
    // with the real length, which the resize below keeps.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(size);
    // The fixed eight-byte PNG signature.
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    // Bit depth 8, colour type 2 (truecolour RGB), then default compression and filter methods and
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    // A directory error is ignored here; it shows up as a failed stream when the file is opened.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Reports the stream state after the write, so a file that could not be opened or written
    // gives false.
    return static_cast<bool>(f);
}

GoldenResult CompareGolden(const std::string& name, const std::vector<uint32_t>& px, uint32_t w, uint32_t h,
                           int tolerance, int maxBad) {
    const std::filesystem::path dir(TORVANE_GOLDEN_DIR);
    const std::string golden = (dir / (name + ".png")).string();
    const std::string actual = golden::ActualPath(name).string();
    GoldenResult r;
    // UpdateGoldens may fill r.message even when it returns false; that case is checked just
    // below.
    if (testci::UpdateGoldens(&r.message)) {
        std::filesystem::create_directories(dir);
        r.ok = WritePng(golden, px, w, h);
        r.message = r.ok ? "golden written: " + golden : "cannot write " + golden;
        return r;
    }
    // A message without an update means the update was refused, so the comparison fails with that
    // message and ok still false.
    if (!r.message.empty()) return r;
    std::ifstream f(golden, std::ios::binary);
    // A missing golden leaves bytes empty, which the check below treats as no usable golden.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    dx::DecodedImage img;
    // A golden of another size is treated like a missing one rather than compared texel by texel.
    if (bytes.empty() || !dx::DecodePNG(bytes.data(), bytes.size(), img) || img.Width() != static_cast<int>(w) ||
        img.Height() != static_cast<int>(h)) {
        WritePng(actual, px, w, h);
        r.message = "no usable golden " + golden + " (actual picture written to " + actual + ")";
        return r;
    }
    int bad = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = px[static_cast<size_t>(y) * w + x], e = img.Texel(static_cast<int>(x), static_cast<int>(y));
            // Shifts 0, 8 and 16 compare blue, green and red; alpha is never compared.
            for (int s = 0; s <= 16; s += 8) {
                // The break counts a pixel once however many channels differ; with tolerance 6,
                // 0x102030 against 0x102038 differs by 8 in blue and is bad.
                if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((e >> s) & 255)) > tolerance) {
                    ++bad;
                    break;
                }
            }
        }
    // A pass allows up to maxBad bad pixels; with maxBad 0 one bad pixel fails.
    r.ok = bad <= maxBad;
    if (!r.ok) {
        WritePng(actual, px, w, h);
        r.message = std::to_string(bad) + " pixels differ from " + golden + "; actual picture written to " + actual;
    } else {
        std::error_code ec;
        // Removes a stale actual picture from an earlier failure; an error, such as the file not
        // existing, is ignored.
        std::filesystem::remove(actual, ec);
    }
    return r;
}
