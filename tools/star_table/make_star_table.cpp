// Turns the Bright Star Catalogue as Debian's xplanet package ships it (declination in degrees,
// right ascension in hours, visual magnitude, then names) into the sky's star table: the 509
// brightest stars below magnitude 4, in order of right ascension, as
// {right ascension / 180 degrees, declination / 180 degrees, magnitude}.
//
// Usage: make_star_table CATALOGUE OUTPUT.cpp
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr size_t kRows = 509;
constexpr double kFaintest = 4.0;

struct Star {
    double ra, dec, mag;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_star_table CATALOGUE OUTPUT.cpp\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_star_table: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Star> stars;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        double dec = 0, hours = 0, mag = 0;
        if (!(fields >> dec >> hours >> mag) || dec < -90.0 || dec > 90.0 || hours < 0.0 || hours >= 24.0) {
            std::fprintf(stderr, "make_star_table: %s:%d is not a star line\n", argv[1], lineNo);
            return 1;
        }
        if (mag < kFaintest) stars.push_back({hours * 15.0, dec, mag});
    }
    if (stars.size() < kRows) {
        std::fprintf(stderr, "make_star_table: only %zu stars brighter than magnitude 4 in %s\n", stars.size(), argv[1]);
        return 1;
    }
    std::stable_sort(stars.begin(), stars.end(), [](const Star& a, const Star& b) { return a.mag < b.mag; });
    stars.resize(kRows);
    std::stable_sort(stars.begin(), stars.end(), [](const Star& a, const Star& b) { return a.ra < b.ra; });

    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "make_star_table: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Made at build time from the Bright Star Catalogue by make_star_table.\n");
    std::fprintf(out, "#include \"worlddraw/sky.h\"\n\nconst double g_StarTable[STAR_TABLE_ROWS][3] = {\n");
    for (const Star& s : stars) std::fprintf(out, "    {%.15f, %.15f, %.2f},\n", s.ra / 180.0, s.dec / 180.0, s.mag);
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
