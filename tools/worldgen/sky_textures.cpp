// The textures the world's drawing loads by name besides the tiles' own: the sea and the sky it
// reflects, the detail layers of ground and runway, the airfield light sprites and the landing
// light's beam, the sun, its halo and the lens flare, rain, the cloud layers, the backdrop's sky
// wall and distant clouds, and the night faces of the buildings. Each is drawn so that it reads as
// what it is; the same bytes on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/worldgen/image_write.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {

namespace {

uint8_t Byte(double v) { return TexelByte(v); }
double Noise(int x, int y, int seed) { return TexelNoise(x, y, seed); }

// Smooth noise on a grid of cell texels, wrapping at the image's size (the texture tiles).
double Smooth(int x, int y, int cell, int size, int seed) {
    const int cells = size / cell;
    const double fx = static_cast<double>(x) / cell, fy = static_cast<double>(y) / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int i, int k) { return Noise(((i % cells) + cells) % cells, ((k % cells) + cells) % cells, seed); };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

// Open water: deep blue with soft swell and small bright ripples; tiles seamlessly.
Image Sea() {
    const int s = 256;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double swell = Smooth(x, y, 32, s, 1) * 0.6 + Smooth(x, y, 8, s, 2) * 0.3;
            const double ripple = std::max(0.0, Smooth(x, y, 4, s, 3)) * 0.4;
            img.Set(x, y, Byte(30 + swell * 10 + ripple * 40), Byte(95 + swell * 18 + ripple * 50),
                    Byte(170 + swell * 22 + ripple * 50));
        }
    return img;
}

// The sky the sea reflects, seen through the environment matrix: a bright glint of the sun in
// the middle fading to the pale blue of the sky.
Image Environment() {
    const int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
            const double glint = std::pow(std::max(0.0, 1.0 - d * 4.0), 2.0) * 200.0;
            img.Set(x, y, Byte(40 + glint), Byte(55 + glint), Byte(80 + glint * 0.9));
        }
    return img;
}

// The day sky a glossy airframe reflects, laid out as the reflection lookup reads it: the upper
// half is what a surface facing up sees (pale blue deepening overhead, a white haze at the
// horizon, the sun's glint), the lower half the bright ground. Light all through, so that the
// gloss brightens white paint instead of dulling it.
Image Gloss() {
    const int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double nx = (x - 63.5) / 64.0, ny = (63.5 - y) / 64.0;  // ny > 0: looking up
            double r, g, b;
            if (ny >= -0.08) {
                const double up = std::clamp((ny + 0.08) / 1.08, 0.0, 1.0);
                const double haze = std::pow(1.0 - up, 2.0);
                r = 178 + 70 * haze;
                g = 206 + 42 * haze;
                b = 244 + 8 * haze;
                const double glint = std::pow(std::max(0.0, 1.0 - std::hypot(nx + 0.35, ny - 0.55) * 3.0), 2.0) * 90.0;
                r += glint;
                g += glint;
                b += glint;
            } else {
                const double down = std::clamp((-0.08 - ny) / 0.92, 0.0, 1.0);
                r = 214 - 34 * down + Noise(x, y, 57) * 4;
                g = 218 - 30 * down + Noise(x, y, 57) * 4;
                b = 206 - 40 * down + Noise(x, y, 57) * 4;
            }
            img.Set(x, y, Byte(r), Byte(g), Byte(b));
        }
    return img;
}

// Close-up detail: grey about the middle so that it only darkens and lightens what it covers.
Image Detail(int seed, bool grainy) {
    const int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double v = 128 + Noise(x, y, seed) * (grainy ? 26 : 14) + Smooth(x, y, 16, s, seed + 1) * 14;
            img.Set(x, y, Byte(v), Byte(v), Byte(v));
        }
    return img;
}

// A round light: colour at full strength in the middle, alpha and colour falling to the edge.
Image Spot(int s, int r, int g, int b, double hardness) {
    Image img(s, s);
    const double c = (s - 1) / 2.0;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - c, y - c) / (c + 0.5);
            const double a = std::pow(std::max(0.0, 1.0 - d), hardness);
            img.Set(x, y, Byte(r * a), Byte(g * a), Byte(b * a), Byte(a * 255));
        }
    return img;
}

// A puff of tyre smoke: pale grey all through, its alpha thinning to the edge with a little grain.
Image Puff() {
    const int s = 64;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
            const double a = std::pow(std::max(0.0, 1.0 - d), 1.5) * (0.85 + 0.15 * Noise(x, y, 91));
            img.Set(x, y, 232, 232, 228, Byte(std::min(1.0, a) * 230));
        }
    return img;
}

// The sun: a white-hot disc with a soft yellow rim.
Image Sun() {
    const int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
            const double core = d < 0.45 ? 1.0 : std::max(0.0, 1.0 - (d - 0.45) / 0.55);
            const double rim = std::pow(core, 2.5);
            img.Set(x, y, Byte(255 * core), Byte(245 * rim + 10 * core), Byte(215 * rim * rim), Byte(255 * core));
        }
    return img;
}

// A lens flare ghost: a faint ring round a soft middle, bluish.
Image Lens() {
    const int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
            const double ring = std::exp(-std::pow((d - 0.8) / 0.07, 2.0));
            const double fill = std::max(0.0, 1.0 - d) * 0.35;
            const double v = std::min(1.0, ring + fill);
            img.Set(x, y, Byte(170 * v), Byte(200 * v), Byte(255 * v), Byte(255 * v));
        }
    return img;
}

// Rain streaks: thin bright vertical lines on nothing, broken along their length.
Image Rain() {
    const int w = 32, h = 128;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool line = (x % 8) == 3 && ((y + x * 11) % 40) < 28;
            img.Set(x, y, 210, 220, 235, line ? 190 : 0);
        }
    return img;
}

// The share of a cloud layer's sheet that each variant covers, by set: a few fair-weather clouds
// at set 1 (the three variants together cover about a third of the sky), broken cloud at 2,
// and more and more of the sky after that. The layer is drawn as twelve sheets of the three
// variants, so each variant's puffs are opaque inside and only their edges soft.
double CloudCover(int set) {
    static const double kCover[7] = {0, 0.12, 0.45, 0.72, 0.88, 0.95, 0.97};
    return kCover[std::clamp(set, 0, 6)];
}

// A cloud layer of set L and variant v: puffs white on top and grey where they are thick, their
// share of the sheet the set's cover.
Image CloudLayer(int set, int variant) {
    const int s = 256;
    std::vector<double> n(static_cast<size_t>(s) * s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            n[static_cast<size_t>(y) * s + x] = Smooth(x, y, 64, s, 10 + variant) * 0.35 + Smooth(x, y, 16, s, 20 + variant) * 0.4 +
                                                Smooth(x, y, 8, s, 30 + variant) * 0.17 + Smooth(x, y, 4, s, 40 + variant) * 0.08;
    // The level above which the set's share of the texels lies.
    std::vector<double> sorted = n;
    const size_t k = static_cast<size_t>((1.0 - CloudCover(set)) * (sorted.size() - 1));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    const double edge = sorted[k];
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double v = n[static_cast<size_t>(y) * s + x] - edge;
            const double a = std::clamp(v * 14.0 + 0.5, 0.0, 1.0);
            // Thick cloud (far above the edge) darker underneath; heavier weather greyer.
            const double shade = 252 - std::clamp(v * 90.0, 0.0, 30.0) - set * 6;
            img.Set(x, y, Byte(shade), Byte(shade), Byte(shade + 4), Byte(a * 255));
        }
    return img;
}

// Distant clouds for the backdrop: four quarters, one under the other, each a band of cloud
// tops standing on the horizon (the bottom of the quarter). The backdrop shows the quarters one
// after the other round the horizon, each from its left edge to its right, so they are cut from
// one strip four quarters long that closes on itself: every quarter's right edge runs on into the
// next one's left edge and the last one's into the first's, and the ring has no seam.
Image CloudBand() {
    const int w = 256, h = 256, q = h / 4;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int quarter = y / q;
            const int along = quarter * w + x;   // position along the strip
            const double up = 1.0 - static_cast<double>(y % q) / q;   // 0 at the horizon
            const double top = 0.3 + 0.28 * Smooth(along, 0, 64, 4 * w, 40) + 0.12 * Smooth(along, 0, 16, 4 * w, 50);
            const double a = std::clamp((top - up) * 6.0, 0.0, 1.0);
            img.Set(x, y, 250, 250, 252, Byte(a * 230));
        }
    return img;
}

// The sky wall's haze: the fog colour is the texture factor, so only alpha matters. Opaque at
// the wall's foot (the picture's top rows), clear an eighth of the way up, so that over the
// haze the sky shows its own blue.
Image SkyWall() {
    const int w = 8, h = 128;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const double v = (y + 0.5) / h;
        const double a = v < 0.015 ? 1.0 : std::pow(std::max(0.0, 1.0 - (v - 0.015) / 0.11), 1.5);
        for (int x = 0; x < w; ++x) img.Set(x, y, 255, 255, 255, Byte(a * 255));
    }
    return img;
}

// A building's face at night: dark walls, rows of lit windows (some dark).
Image NightFace(int seed) {
    const int s = 64;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const bool window = (x % 8) >= 2 && (x % 8) < 6 && (y % 8) >= 3 && (y % 8) < 6;
            const bool lit = Noise(x / 8, y / 8, seed) > -0.3;
            if (window && lit) img.Set(x, y, 255, 222, 130);
            else img.Set(x, y, 22, 22, 28);
        }
    return img;
}

// The landing light's beam: a bright cone, and its fall-off over distance along u.
Image Beam() { return Spot(128, 255, 250, 230, 1.2); }
Image Falloff() {
    const int w = 256;
    Image img(w, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = 255.0 * std::pow(std::max(0.0, 1.0 - x / 255.0), 1.5);
            img.Set(x, y, Byte(v), Byte(v), Byte(v));
        }
    return img;
}

bool Put(const Context& ctx, const std::string& name, const Image& img) {
    const bool tga = name.size() > 4 && (name.substr(name.size() - 4) == ".tga");
    return WriteDataFile(ctx, name, tga ? EncodeTga(img) : EncodeDds(img));
}

}  // namespace

bool WriteSkyTextures(const Context& ctx) {
    bool ok = true;
    ok = ok && Put(ctx, "sea.dds", Sea());
    ok = ok && Put(ctx, "envtest.tga", Environment());
    // The aircraft's gloss reflects the same sky; a touchdown raises tyre smoke.
    ok = ok && Put(ctx, "env2.dds", Gloss());
    ok = ok && Put(ctx, "smoke.dds", Puff());
    ok = ok && Put(ctx, "gurer.dds", Detail(60, true));
    ok = ok && Put(ctx, "ranwey.dds", Detail(70, false));
    // Airfield lights by tag: white, red, green, blue, amber, bright white.
    ok = ok && Put(ctx, "L_Tex01.dds", Spot(32, 255, 248, 215, 2.2));
    ok = ok && Put(ctx, "L_Tex02.dds", Spot(32, 255, 45, 35, 2.2));
    ok = ok && Put(ctx, "L_Tex03.dds", Spot(32, 45, 255, 70, 2.2));
    ok = ok && Put(ctx, "L_Tex04.dds", Spot(32, 70, 120, 255, 2.2));
    ok = ok && Put(ctx, "L_Tex05.dds", Spot(32, 255, 185, 45, 2.2));
    ok = ok && Put(ctx, "L_Tex06.dds", Spot(32, 255, 255, 255, 1.8));
    ok = ok && Put(ctx, "light0.dds", Beam());
    ok = ok && Put(ctx, "light1.dds", Falloff());
    ok = ok && Put(ctx, "SUN.DDS", Sun());
    ok = ok && Put(ctx, "radiance.dds", Spot(64, 255, 255, 255, 2.0));
    ok = ok && Put(ctx, "lens.dds", Lens());
    ok = ok && Put(ctx, "rain.dds", Rain());
    ok = ok && Put(ctx, "test2.tga", SkyWall());
    ok = ok && Put(ctx, "kumo_back.dds", CloudBand());
    const char variants[3] = {'A', 'B', 'C'};
    for (int set = 1; set <= 6 && ok; ++set)
        for (int v = 0; v < 3 && ok; ++v)
            ok = Put(ctx, "kumo_LV" + std::to_string(set) + "_" + variants[v] + ".dds", CloudLayer(set, v));
    const char* const night[7] = {"TAR_tm_n.dds", "shi_kanb_n.dds", "shi_hon_n.dds", "MIY_t2_n.dds",
                                  "MIY_t1_n.dds", "isg_t2_n.dds",   "isg_t1_n.dds"};
    for (int i = 0; i < 7 && ok; ++i) ok = Put(ctx, night[i], NightFace(80 + i));
    return ok;
}

}  // namespace worldgen
