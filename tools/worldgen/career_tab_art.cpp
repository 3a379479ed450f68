// The pictures of the lesson menu's record book, map and aircraft tabs: the map of the islands
// with its name labels, the aircraft viewer's names and figures, the pilot card's captions and
// region plates and the licence cards with their digit strips. Every picture sits in the
// texel cell the tabs cut it from.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/font_face.h"
#include "tools/worldgen/terrain.h"
#include "tools/worldgen/terrain_colour.h"
#include "tools/worldgen/world_layout.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {28, 34, 58, 255};
constexpr Rgba kNavy = {30, 50, 100, 255};
constexpr Rgba kGold = {255, 214, 96, 255};
constexpr Rgba kCream = {250, 246, 232, 255};

Rgba Hue(double h, double s, double v) {
    const double c = v * s, hp = std::fmod(h, 360.0) / 60.0, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const double m = v - c;
    auto to = [&](double k) { return static_cast<uint8_t>(std::lround((k + m) * 255)); };
    return {to(r), to(g), to(b), 255};
}

// A triangle pointing left (dir -1) or right (+1) in a w x h cell.
void Arrow(Image& img, int x, int y, int w, int h, int dir, Rgba c) {
    for (int j = 0; j < h; ++j) {
        const double half = (h - 1) / 2.0;
        const int len = static_cast<int>(std::lround((1.0 - std::fabs(j - half) / half) * (w - 2)));
        for (int i = 0; i < len; ++i) Blend(img, dir > 0 ? x + 1 + i : x + w - 2 - i, y + j, c, 255);
    }
}

// ---- the map ----

// Map texels of a world point in kilometres: the fit of the five airfield labels' points to
// the airfields.
double MapU(double xKm) { return 5.098 * xKm + 587.0; }
double MapV(double zKm) { return -5.048 * zKm + 345.3; }

Image CareerMap(int size) {
    Image img(size, size);
    const double scale = 1024.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) * scale, v = (y + 0.5) * scale;
            const double wx = (u - 587.0) / 5.098 * 1000.0, wz = -(v - 345.3) / 5.048 * 1000.0;
            const double h = TileRowAt(wx, wz) >= 0 ? TerrainHeight(wx, wz) : 0.0;
            if (h <= 0.0) {
                img.Set(x, y, 36, 86, 140);
                continue;
            }
            const double step = 200.0 * scale;
            const double he = TerrainHeight(wx + step, wz), hn = TerrainHeight(wx, wz + step);
            const double gx = (he - h) / step, gz = (hn - h) / step;
            const Rgb c = TerrainColour(wx, wz, h, std::sqrt(gx * gx + gz * gz));
            const double shade = std::clamp(1.0 + (-gx + gz) * 3.0, 0.6, 1.3);
            auto s = [&](uint8_t k) { return static_cast<uint8_t>(std::clamp(k * shade, 0.0, 255.0)); };
            img.Set(x, y, s(c.r), s(c.g), s(c.b));
        }
    // Blown up smoothly to the texture's size when drawn smaller.
    Image out(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            const double fx = std::clamp((x + 0.5) / scale - 0.5, 0.0, size - 1.0);
            const double fy = std::clamp((y + 0.5) / scale - 0.5, 0.0, size - 1.0);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const int x1 = std::min(x0 + 1, size - 1), y1 = std::min(y0 + 1, size - 1);
            const double tx = fx - x0, ty = fy - y0;
            uint8_t c[3];
            for (int k = 0; k < 3; ++k) {
                const double top = img.At(x0, y0)[k] * (1 - tx) + img.At(x1, y0)[k] * tx;
                const double low = img.At(x0, y1)[k] * (1 - tx) + img.At(x1, y1)[k] * tx;
                c[k] = static_cast<uint8_t>(std::lround(top * (1 - ty) + low * ty));
            }
            out.Set(x, y, c[0], c[1], c[2]);
        }
    // The runways in white.
    for (const Airfield& a : Airfields()) {
        const Vec2 p0 = a.frame.World(a.runwayStart, 0), p1 = a.frame.World(a.runwayStart + a.runwayLength, 0);
        const double u0 = MapU(p0.x / 1000.0), v0 = MapV(p0.z / 1000.0), u1 = MapU(p1.x / 1000.0), v1 = MapV(p1.z / 1000.0);
        const int n = static_cast<int>(std::ceil(std::max(std::fabs(u1 - u0), std::fabs(v1 - v0)))) + 1;
        for (int i = 0; i <= n; ++i) {
            const int u = static_cast<int>(std::lround(u0 + (u1 - u0) * i / n)), v = static_cast<int>(std::lround(v0 + (v1 - v0) * i / n));
            out.Fill(u - 1, v - 1, u + 1, v + 1, 255, 255, 255);
        }
    }
    return out;
}

// The map labels and the zoom hints ("09-04.dds").
Image MapLabels() {
    Image img(256, 256, 0x00000000u);
    // The zoom hints sit in the panel's bottom right corner: the second one's plate must end
    // inside the panel, so both take the left 58 pixels of their cells.
    Plate(img, 0, 0, 58, 34, {20, 40, 90, 200}, {150, 180, 230, 255});
    TextIn(img, 0, 0, 58, 34, "拡大", 16, kWhite);
    Plate(img, 88, 0, 58, 34, {20, 40, 90, 200}, {150, 180, 230, 255});
    TextIn(img, 88, 0, 58, 34, "縮小", 16, kWhite);
    struct Cut {
        int u, v, w, h;
        const char* name;
    };
    // The airfields first, then the towns and landmarks, in the order the map pins them.
    const Cut airfields[5] = {
        {1, 176, 118, 40, nullptr}, {1, 138, 100, 37, nullptr}, {123, 216, 119, 39, nullptr},
        {120, 179, 101, 36, nullptr}, {1, 217, 121, 38, nullptr},
    };
    for (int a = 0; a < 5; ++a) {
        const Cut& c = airfields[a];
        Plate(img, c.u, c.v, c.w, c.h, {250, 250, 245, 230}, kNavy);
        TextIn(img, c.u, c.v + 1, c.w, c.h / 2, kAirfieldNames[a].code, 14, {200, 40, 40, 255});
        TextIn(img, c.u + 2, c.v + c.h / 2 - 1, c.w - 4, c.h / 2, AirfieldFullName(a), 13, kInk);
    }
    const Cut places[15] = {
        {177, 1, 46, 17, "白浜"},  {177, 19, 62, 17, "白浜港"},  {89, 69, 54, 19, "岬町"},   {91, 105, 41, 15, "灯台"},
        {91, 89, 41, 15, "北浜"},  {177, 55, 61, 17, "鳥島町"},  {43, 120, 47, 17, "東崎"},  {121, 159, 55, 19, "石浦"},
        {102, 139, 55, 19, "西浦"}, {91, 121, 41, 15, "大岩"},    {1, 120, 41, 15, "松原"},   {224, 1, 28, 15, "滝"},
        {1, 104, 41, 15, "南浜"},  {43, 104, 41, 15, "小島"},    {177, 37, 62, 17, "浜館町"},
    };
    for (const Cut& c : places) {
        FillRect(img, c.u, c.v, c.w, c.h, {255, 255, 255, 170});
        TextIn(img, c.u, c.v, c.w, c.h, c.name, c.h - 4, kInk);
    }
    return img;
}

// ---- the aircraft viewer and the pilot card ("09-05.dds") ----

struct AircraftFacts {
    const char* name;
    const char* facts[6];
};
constexpr AircraftFacts kFacts[6] = {
    {"ビーチクラフト A36 ボナンザ", {"8.4m", "10.2m", "176kt", "6", "1", "1.7t"}},
    {"パイパー PA-34 セネカ", {"8.7m", "11.9m", "197kt", "7", "2", "2.2t"}},
    {"ボーイング 747-400", {"70.7m", "64.4m", "507kt", "416", "4", "397t"}},
    {"セスナ 172 スカイホーク", {"8.3m", "11.0m", "163kt", "4", "1", "1.1t"}},
    {"YS-11", {"26.3m", "32.0m", "253kt", "64", "2", "24.5t"}},
    {"ボーイング 777-200", {"63.7m", "60.9m", "512kt", "400", "2", "247t"}},
};

Image ViewerAtlas() {
    Image img(512, 512, 0x00000000u);
    // Names and figures, one row an aircraft.
    constexpr int stripU[6] = {0, 59, 120, 191, 236, 281}, stripW[6] = {58, 61, 70, 44, 44, 44};
    for (int i = 0; i < 6; ++i) {
        TextIn(img, 4, 23 * i, 400, 23, kFacts[i].name, 18, kInk, true);
        for (int k = 0; k < 6; ++k) TextIn(img, stripU[k], 138 + 15 * i, stripW[k], 15, kFacts[i].facts[k], 12, kInk, true);
    }
    // Captions.
    TextIn(img, 405, 15, 60, 15, "全長", 12, kNavy, true);
    TextIn(img, 405, 30, 60, 15, "全幅", 12, kNavy, true);
    TextIn(img, 405, 0, 89, 15, "最大速度", 12, kNavy, true);
    TextIn(img, 465, 15, 29, 15, "座席", 12, kNavy, true);
    TextIn(img, 465, 30, 30, 15, "発動機", 11, kNavy, true);
    TextIn(img, 465, 45, 29, 15, "重量", 12, kNavy, true);
    // Page arrows and the loading mark.
    Arrow(img, 405, 45, 20, 37, -1, kGold);
    Arrow(img, 425, 45, 20, 37, +1, kGold);
    Plate(img, 406, 111, 106, 21, {20, 40, 90, 220}, kGold);
    TextIn(img, 406, 111, 106, 21, "よみこみ中", 14, kWhite);
    // The turn-over button's label.
    Plate(img, 327, 140, 88, 34, {20, 40, 90, 200}, {150, 180, 230, 255});
    TextIn(img, 327, 140, 88, 34, "うらがえす", 14, kWhite);
    // Single texels stretched over the page: its background, the card sheet and its rules.
    FillRect(img, 507, 0, 5, 5, {214, 224, 236, 255});
    FillRect(img, 499, 9, 4, 3, kCream);
    FillRect(img, 498, 12, 5, 4, kNavy);
    FillRect(img, 503, 7, 2, 9, kNavy);
    // The pilot card's captions, date marks, decimal points and units.
    const struct {
        int u, v, w, h;
        const char* text;
    } captions[] = {
        {192, 454, 47, 24, "氏名"}, {239, 454, 48, 24, "地域"}, {287, 454, 95, 24, "生年月日"},
        {382, 454, 48, 24, "性別"}, {430, 454, 48, 24, "身長"}, {326, 204, 49, 24, "体重"},
        {446, 45, 19, 19, "年"},    {496, 18, 16, 18, "月"},    {496, 37, 13, 18, "日"},
        {446, 65, 30, 12, "cm"},    {419, 206, 26, 22, "kg"},
    };
    for (const auto& c : captions) TextIn(img, c.u, c.v, c.w, c.h, c.text, std::min(c.h - 4, 18), kNavy);
    FillRect(img, 466, 60, 3, 3, kInk);
    // Sex marks: male, female.
    TextIn(img, 375, 205, 22, 23, "男", 18, {40, 80, 200, 255});
    TextIn(img, 397, 205, 22, 23, "女", 18, {210, 50, 90, 255});
    // The 47 region plates, as on the registration card.
    for (int r = 0; r < 47; ++r) {
        const int x = (r % 5) * 96, y = (r / 5) * 25 + 228;
        Plate(img, x + 1, y + 1, 94, 23, Hue(r * 360.0 / 47.0, 0.55, 0.85), kNavy);
        char label[16];
        std::snprintf(label, sizeof label, "地域 %02d", r + 1);
        TextIn(img, x + 1, y + 1, 94, 23, label, 15, kInk);
    }
    return img;
}

// ---- the licence cards ----

void Digits(Image& img, int u0, int w, int h, int px) {
    for (int d = 0; d < 10; ++d) TextIn(img, u0 + d * w, 489, w, h, std::string(1, static_cast<char>('0' + d)), px, kWhite);
}

Image LicenceCards() {
    Image img(512, 512, 0x00000000u);
    // Front: a pale blue card with a rim, the captions of what the screen puts on it.
    Plate(img, 1, 1, 458, 243, {222, 234, 248, 255}, kNavy);
    Outline(img, 5, 5, 450, 235, 1, {150, 170, 210, 255});
    TextIn(img, 240, 11, 40, 18, "番号", 13, kNavy, true);
    TextIn(img, 20, 56, 60, 16, "氏名", 13, kNavy, true);
    TextIn(img, 230, 86, 60, 16, "生年月日", 13, kNavy, true);
    TextIn(img, 250, 121, 60, 25, "地域", 13, kNavy, true);
    TextIn(img, 37, 180, 120, 16, "交付年月日", 13, kNavy, true);
    Plate(img, 360, 160, 80, 70, {200, 215, 235, 255}, {150, 170, 210, 255});
    TextIn(img, 360, 160, 80, 70, "写真", 16, {150, 170, 210, 255});
    // Back.
    Plate(img, 1, 245, 458, 243, {234, 240, 250, 255}, kNavy);
    TextIn(img, 200, 258, 60, 16, "交付", 13, kNavy, true);
    TextIn(img, 240, 291, 40, 18, "番号", 13, kNavy, true);
    TextIn(img, 20, 306, 60, 16, "氏名", 13, kNavy, true);
    TextIn(img, 23, 352, 120, 16, "限定事項", 13, kNavy, true);
    for (int k = 0; k < 7; ++k) FillRect(img, 22, 370 + 15 * k + 14, 400, 1, {190, 200, 225, 255});
    // Digit strips in white (the screen draws them in black), the blank cell clear.
    Digits(img, 1, 19, 18, 17);
    Digits(img, 210, 10, 15, 14);
    Digits(img, 321, 8, 11, 11);
    FillRect(img, 320, 501, 3, 3, kInk);
    return img;
}

Image LicenceStrips() {
    Image img(512, 512, 0x00000000u);
    // The student certificate.
    FillRect(img, 1, 1, 445, 256, kCream);
    Outline(img, 4, 4, 439, 250, 2, {170, 120, 40, 255});
    TextIn(img, 160, 8, 200, 30, "訓練生証明書", 22, kInk);
    TextIn(img, 10, 11, 30, 18, "No.", 13, kNavy, true);
    TextIn(img, 12, 84, 60, 16, "氏名", 13, kNavy, true);
    TextIn(img, 220, 116, 60, 16, "生年月日", 13, kNavy, true);
    TextIn(img, 240, 151, 60, 25, "地域", 13, kNavy, true);
    TextIn(img, 40, 230, 100, 16, "交付年月日", 13, kNavy, true);
    TextIn(img, 300, 215, 140, 30, "トーヴァン飛行学校", 14, {170, 120, 40, 255});
    // Rating rows.
    const char* ratings[7] = {"単発機", "陸上機", "計器飛行", "多発機", "ジェット機", "大型機", "機長"};
    for (int k = 0; k < 7; ++k) {
        FillRect(img, 1, 406 + 15 * k, 121, 14, {234, 240, 250, 255});
        TextIn(img, 3, 406 + 15 * k, 117, 14, ratings[k], 12, kInk, true);
    }
    // Licence titles.
    FillRect(img, 124, 447, 219, 31, {30, 60, 130, 255});
    TextIn(img, 124, 447, 219, 31, "自家用操縦士", 20, kWhite);
    FillRect(img, 124, 479, 219, 31, {130, 30, 50, 255});
    TextIn(img, 124, 479, 219, 31, "事業用操縦士", 20, kWhite);
    return img;
}

bool Write(const Context& ctx, const char* name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

void PaintCareerTabKeys(Image& img) {
    // The map's zoom keys and the record book's turn-over key.
    KeyCap(img, 127, 148, 41, 34, "Q");
    KeyCap(img, 169, 148, 41, 34, "1");
    KeyCap(img, 84, 182, 42, 34, "↓");
}

bool WriteCareerTabArt(const Context& ctx) {
    // The small profile draws the map coarser: the same picture, blown up.
    const int mapSize = ctx.profile == Profile::Full ? 1024 : 256;
    return Write(ctx, "map01.dds", CareerMap(mapSize)) && Write(ctx, "09-04.dds", MapLabels()) &&
           Write(ctx, "09-05.dds", ViewerAtlas()) && Write(ctx, "licence0.dds", LicenceCards()) &&
           Write(ctx, "licence1.dds", LicenceStrips());
}

}  // namespace worldgen
