// Golden pictures: a PNG beside the test holds the expected picture. On a mismatch the actual
// picture is written into the build folder (golden::ActualPath); TORVANE_UPDATE_GOLDEN=1 writes
// the actual picture as the new golden instead (refused, as a failure, under continuous integration).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GoldenResult {
    bool ok = false;
    std::string message;
};

// Writes an RGB PNG of the 0xAARRGGBB pixels (alpha dropped). False on a write error.
bool WritePng(const std::string& path, const std::vector<uint32_t>& px, uint32_t w, uint32_t h);

// Compares with the golden of the name: pixels differing by more than tolerance in a channel
// are counted; more than maxBad of them is a mismatch.
GoldenResult CompareGolden(const std::string& name, const std::vector<uint32_t>& px, uint32_t w, uint32_t h,
                           int tolerance = 6, int maxBad = 40);
