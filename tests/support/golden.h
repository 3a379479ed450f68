// Golden pictures: a frame read back from the device compared with a PNG kept beside the tests.
// On a mismatch the frame is written into the test program's build folder
// (build/.../tests/<program>/golden/NAME.actual.png, named in the failure), never into the
// source tree; with TORVANE_UPDATE_GOLDEN=1 in the environment the expected picture is replaced
// instead (refused, as a failure, under continuous integration).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx/texture_file.h"
#include "tests/support/ci.h"
#include "tests/tex/image_fixtures.h"

namespace golden {

// Where a mismatch writes the picture drawn for the golden picture NAME.png.
inline std::filesystem::path ActualPath(const std::string& name) {
    return std::filesystem::path(TORVANE_GOLDEN_ACTUAL_DIR) / (name + ".actual.png");
}

inline void WritePng(const std::filesystem::path& path, const std::vector<uint32_t>& argb, uint32_t w, uint32_t h) {
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(argb[i]);
        rgba[4 * i + 3] = 255;
    }
    const std::vector<uint8_t> png = fixtures::EncodePng(static_cast<int>(w), static_cast<int>(h), rgba);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// "" when the frame matches the golden picture dir/NAME.png: at most `allowed` pixels (a
// fraction of all) with a channel more than `tolerance` away. Otherwise what is wrong.
inline std::string Compare(const std::filesystem::path& dir, const std::string& name, const std::vector<uint32_t>& argb,
                           uint32_t w, uint32_t h, int tolerance = 24, double allowed = 0.003) {
    const std::filesystem::path expected = dir / (name + ".png");
    const std::filesystem::path actual = ActualPath(name);
    std::string refusal;
    if (testci::UpdateGoldens(&refusal)) {
        WritePng(expected, argb, w, h);
        std::filesystem::remove(actual);
        return "";
    }
    if (!refusal.empty()) return refusal;
    std::ifstream in(expected, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dx::DecodedImage image;
    std::string error;
    if (file.empty() || !dx::DecodePNG(file.data(), file.size(), image, &error)) {
        WritePng(actual, argb, w, h);
        return "no golden picture " + expected.string() + " (" + error + "); the frame is in " + actual.string();
    }
    if (image.Width() != static_cast<int>(w) || image.Height() != static_cast<int>(h)) {
        WritePng(actual, argb, w, h);
        return "the golden picture has another size; the frame is in " + actual.string();
    }
    size_t off = 0;
    int worst = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = argb[static_cast<size_t>(y) * w + x];
            const uint32_t b = image.Texel(static_cast<int>(x), static_cast<int>(y));
            int d = 0;
            for (int s : {16, 8, 0}) d = std::max(d, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
            worst = std::max(worst, d);
            if (d > tolerance) ++off;
        }
    if (static_cast<double>(off) > allowed * static_cast<double>(w) * h) {
        WritePng(actual, argb, w, h);
        return std::to_string(off) + " pixels differ from " + expected.string() + " (worst by " + std::to_string(worst) +
               "); the frame is in " + actual.string();
    }
    std::filesystem::remove(actual);
    return "";
}

}  // namespace golden
