// The pictures of the free-flight screens: the set-up's atlas (the map of our five airfields
// with their name plates, the value plates of the four rows, the day's weather reports, the
// variant marks and the confirm window), the button bar after a free flight, the flight-record
// table's labels and the save-replay question. Each picture sits in the texel cell the screens
// cut it from; texts are Japanese, set with the system's Japanese gothic through FreeType.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {24, 30, 48, 255};
constexpr Rgba kGold = {255, 210, 90, 255};
constexpr Rgba kPlate = {34, 58, 104, 255};
constexpr Rgba kRim = {150, 180, 230, 255};
constexpr Rgba kSea = {36, 86, 150, 255};
constexpr Rgba kLand = {92, 150, 80, 255};
constexpr Rgba kShore = {214, 200, 150, 255};

enum class Align { Left, Centre, Right };

// The text in a cell (centred by default), squeezed sideways when it is wider than the cell.
void AlignedText(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour,
            Align align = Align::Centre) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int width = TextWidth(text, px);
    const int room = std::max(1, w - 2);
    const double squeeze = width > room ? static_cast<double>(room) / width : 1.0;
    const int shown = static_cast<int>(width * squeeze);
    const int th = face->Ascent() + face->Descent();
    const int left = align == Align::Left ? x + 1 : align == Align::Right ? x + w - 1 - shown : x + (w - shown) / 2;
    const int baseline = y + (h - th) / 2 + face->Ascent();
    double pen = 0.0;
    for (char32_t c : DecodeText(text)) {
        const dx::GlyphImage g = face->Render(c);
        for (uint32_t gy = 0; gy < g.height; ++gy)
            for (uint32_t gx = 0; gx < g.width; ++gx) {
                const int px0 = left + static_cast<int>(std::lround((pen + g.left + gx) * squeeze));
                const int py = baseline - g.top + static_cast<int>(gy);
                if (px0 >= x && px0 < x + w && py >= y && py < y + h) Blend(img, px0, py, colour, g.coverage[gy * g.width + gx]);
            }
        pen += g.advance;
    }
}

// A plate with a rim and its text.
void Plate(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba fill = kPlate,
           Rgba ink = kWhite) {
    FillRect(img, x, y, w, h, kRim);
    FillRect(img, x + 1, y + 1, w - 2, h - 2, fill);
    AlignedText(img, x + 1, y + 1, w - 2, h - 2, text, px, ink);
}

void Island(Image& img, double cx, double cy, double rx, double ry) {
    Ellipse(img, cx, cy, rx + 2, ry + 2, kShore);
    Ellipse(img, cx, cy, rx, ry, kLand);
}

// A runway mark: a small dark strip with a gold ring round it.
void AirfieldMark(Image& img, double cx, double cy) {
    Ellipse(img, cx, cy, 7, 7, kGold);
    Ellipse(img, cx, cy, 5, 5, kInk);
    FillRect(img, static_cast<int>(cx) - 1, static_cast<int>(cy) - 4, 3, 9, kWhite);
}

struct Cell {
    int u, v, w, h;
    const char* text;
};

}  // namespace

// The day's weather: sky, wind direction, wind speed. From level 8 it rains: the rain's plate
// is the right half of the heavy rain's, as the two wind directions share their first half.
const std::vector<ArtWord>& DayReportWords() {
    static const std::vector<ArtWord> words = {
        {270, 265, 36, 16, "快晴"}, {270, 282, 36, 16, "晴れ"}, {270, 299, 36, 16, "曇り"}, {270, 316, 18, 16, "大"},
        {288, 316, 18, 16, "雨"},   {72, 477, 16, 16, "－"},    {362, 443, 18, 17, "南"},   {380, 443, 18, 17, "東"},
        {362, 461, 36, 17, "南西"}, {294, 366, 71, 16, "5 kt"}, {294, 383, 71, 16, "10 kt"}, {294, 400, 71, 16, "15 kt"},
        {294, 417, 71, 16, "2 kt"}, {398, 433, 43, 16, "突風"}, {441, 433, 71, 16, "20 kt"}, {398, 450, 114, 16, "15 kt 突風"},
        {398, 467, 114, 16, "20 kt 突風"},
    };
    return words;
}

namespace {

// A small picture set texel by texel: '#' is ink, anything else stays clear; row r of the
// picture at v + r.
void PixelGlyph(Image& img, int u, int v, std::initializer_list<const char*> rows, Rgba ink) {
    int r = 0;
    for (const char* row : rows) {
        for (int i = 0; row[i] != '\0'; ++i)
            if (row[i] == '#') Blend(img, u + i, v + r, ink, 255);
        ++r;
    }
}

// The airfields of the map, by airfield number: where each stands in the picture and the cell
// of its name plate.
struct AirfieldArt {
    double mapX, mapY;    // the mark in the picture (picture texels)
    Cell plate;           // the name plate shown on the picture (its text: the airfield's name)
};
constexpr AirfieldArt kAirfields[5] = {
    {332, 44, {385, 486, 120, 26, nullptr}},
    {392, 62, {199, 479, 90, 33, nullptr}},
    {246, 104, {101, 459, 86, 24, nullptr}},
    {170, 132, {289, 479, 96, 33, nullptr}},
    {64, 186, {100, 484, 99, 28, nullptr}},
};

Image FreeFlightAtlas() {
    Image img(512, 512, 0x00000000u);
    // The map of the five airfields (north up, east right), as the picture at (64, 51).
    FillRect(img, 0, 0, 512, 233, kSea);
    for (int y = 0; y < 233; y += 24) FillRect(img, 0, y, 512, 1, {60, 110, 170, 255});
    for (int x = 0; x < 512; x += 32) FillRect(img, x, 0, 1, 233, {60, 110, 170, 255});
    Island(img, 350, 52, 70, 34);   // the main island: SHC and MIC
    Island(img, 244, 104, 22, 30);  // the TRC chain
    Island(img, 168, 136, 46, 30);  // the big island: ISC
    Island(img, 64, 186, 24, 18);   // the HTC island
    Island(img, 96, 96, 30, 16);    // the western islands
    for (const AirfieldArt& a : kAirfields) AirfieldMark(img, a.mapX, a.mapY);
    // The caption around the time limit's two digits (screen (251, 61), here (187, 10)).
    AlignedText(img, 8, 8, 176, 22, "フリーフライト　制限時間", 16, kWhite, Align::Right);
    AlignedText(img, 212, 8, 24, 22, "分", 16, kWhite, Align::Left);
    // The name plates on the picture.
    for (int a = 0; a < 5; ++a) {
        const Cell& p = kAirfields[a].plate;
        Plate(img, p.u, p.v, p.w, p.h, std::string(kAirfieldNames[a].code) + " " + AirfieldFullName(a), 14,
              {180, 40, 40, 255});
    }
    // Row values: airfields, aircraft, times of day, music.
    for (int a = 0; a < 5; ++a) Plate(img, 0, 377 + 20 * a, 100, 20, kAirfieldNames[a].name, 15);
    const char* planes[6] = {"BONANZA", "SENECA", "B747-400", "CESSNA172", "YS-11", "B777-200"};
    for (int k = 0; k < 6; ++k) Plate(img, 0, 264 + 19 * k, 140, 18, planes[k], 14);
    const char* times[4] = {"朝", "昼", "夕方", "夜"};
    for (int t = 0; t < 4; ++t) Plate(img, 307, 264 + 19 * t, 59, 19, times[t], 15);
    for (int w = 0; w < 7; ++w) Plate(img, 366, 264 + 20 * w, 146, 20, "ミュージック " + std::to_string(w + 1), 15);
    // Variant indicator and marks.
    Plate(img, 123, 236, 53, 25, "8 ◀▶ 9", 13, {60, 60, 80, 255});
    Plate(img, 1, 244, 35, 17, "塗装A", 11, {40, 110, 60, 255});
    Plate(img, 37, 244, 35, 17, "塗装B", 11, {40, 110, 60, 255});
    Plate(img, 73, 244, 23, 17, "JA", 11, {40, 110, 60, 255});
    Plate(img, 98, 244, 23, 17, "EX", 12, {170, 40, 40, 255});
    // The row cursor: a gold arrow.
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 18; ++i)
            if (i <= 16 - std::abs(j - 16)) Blend(img, 141 + i, 357 + j, kGold, 255);
    // The white digits of the time limit.
    for (int d = 0; d < 10; ++d) AlignedText(img, 10 * d, 493, 10, 18, std::to_string(d), 16, kWhite);
    for (const ArtWord& c : DayReportWords()) Plate(img, c.u, c.v, c.w, c.h, c.text, 12, {20, 40, 70, 255});
    // The confirm window: two text lines, two keys and their answers.
    AlignedText(img, 101, 434, 255, 24, "この設定でフライトを開始します", 17, kWhite);
    AlignedText(img, 101, 409, 192, 24, "よろしいですか？", 17, kWhite);
    KeyCap(img, 174, 333, 27, 33, "Y");
    KeyCap(img, 174, 367, 27, 33, "N");
    AlignedText(img, 377, 417, 67, 15, "はい", 13, kWhite);
    AlignedText(img, 445, 417, 67, 15, "いいえ", 13, kWhite);
    // The help bar's four keys and what they do.
    const Cell help[8] = {{176, 236, 32, 14, "↑↓"}, {208, 236, 48, 14, "選択"}, {256, 236, 32, 14, "←→"},
                          {288, 236, 48, 14, "変更"}, {336, 236, 32, 14, "Y"},   {368, 236, 48, 14, "決定"},
                          {416, 236, 32, 14, "N"},  {448, 236, 48, 14, "戻る"}};
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0) Plate(img, help[i].u, help[i].v, help[i].w, help[i].h, help[i].text, 11, {220, 220, 230, 255}, kInk);
        else AlignedText(img, help[i].u, help[i].v, help[i].w, help[i].h, help[i].text, 12, kWhite);
    }
    // Plain colour cells the screen stretches: the picture frame, the help bar, the window.
    FillRect(img, 498, 238, 14, 6, {200, 210, 230, 255});
    FillRect(img, 504, 238, 8, 6, {150, 180, 230, 255});
    FillRect(img, 498, 244, 14, 6, {10, 20, 40, 190});
    FillRect(img, 498, 250, 6, 6, {200, 210, 230, 255});
    FillRect(img, 504, 250, 8, 6, {20, 34, 64, 255});
    return img;
}

// The bar after a free flight: its edges and fill, decide and watch-again buttons.
Image AfterFlightBar() {
    Image img(256, 256, 0x00000000u);
    FillRect(img, 246, 48, 10, 38, {150, 180, 230, 255});
    FillRect(img, 250, 52, 4, 30, {10, 20, 40, 190});
    KeyCap(img, 1, 187, 42, 34, "Return");
    AlignedText(img, 43, 187, 88, 34, "決定", 17, kWhite);
    KeyCap(img, 1, 221, 42, 34, "Q");
    AlignedText(img, 43, 221, 88, 34, "もう一度見る", 15, kWhite);
    return img;
}

// The save-replay question: three text pieces, yes and no, the box's border and fill colours.
Image ReplayQuestion() {
    Image img(256, 256, 0x00000000u);
    AlignedText(img, 1, 24, 177, 22, "今回のフライトの", 17, kWhite, Align::Right);
    AlignedText(img, 1, 1, 107, 22, "リプレイを", 17, kWhite, Align::Left);
    AlignedText(img, 1, 47, 149, 22, "保存しますか？", 17, kWhite, Align::Left);
    KeyCap(img, 1, 187, 42, 34, "Y");
    AlignedText(img, 43, 187, 88, 34, "はい", 17, kWhite);
    KeyCap(img, 1, 221, 42, 34, "N");
    AlignedText(img, 43, 221, 88, 34, "いいえ", 17, kWhite);
    FillRect(img, 109, 3, 4, 5, {200, 210, 230, 255});
    FillRect(img, 114, 3, 4, 5, {20, 34, 64, 255});
    return img;
}

// The flight-record table's labels, grid colour and hour and minute marks.
Image RecordTableAtlas() {
    Image img(512, 512, 0x00000000u);
    AlignedText(img, 118, 0, 178, 28, "飛行記録", 22, kInk);
    // The aircraft groups' labels, which are the courses' marks on the status tab too.
    for (int c = 0; c < 3; ++c) AlignedText(img, 75 * c, 29, 75, 24, CourseName(c), 16, kInk);
    AlignedText(img, 296, 0, 136, 25, "その他の機体", 16, kInk);
    AlignedText(img, 410, 26, 25, 24, "合", 16, kInk);
    AlignedText(img, 435, 26, 25, 24, "計", 16, kInk);
    AlignedText(img, 225, 28, 24, 24, "昼", 16, kInk);
    AlignedText(img, 249, 28, 24, 24, "夜", 16, kInk);
    AlignedText(img, 273, 28, 24, 24, "間", 16, kInk);
    AlignedText(img, 1, 53, 49, 24, "離陸", 16, kInk);
    AlignedText(img, 50, 54, 50, 23, "着陸", 16, kInk);
    AlignedText(img, 100, 54, 49, 23, "回数", 16, kInk);
    AlignedText(img, 149, 53, 49, 24, "墜落", 16, kInk);
    AlignedText(img, 408, 76, 21, 22, "回", 15, kInk);
    // The hour and minute marks stand at the foot of the 20-pixel digits in cells of 8 by 8
    // and 10 by 8 texels, too small for a font's glyph: drawn texel by texel, with strokes as
    // heavy as the digits'. The minute cell's tenth column lies beyond the picture's edge and
    // is left empty.
    PixelGlyph(img, 503, 50, {".##.....", ".##.....", ".#####..", ".##..##.", ".##..##.", ".##..##.", ".##..##."}, kInk);
    PixelGlyph(img, 503, 59, {"", "", ".#######", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##"}, kInk);
    // The hidden corner marks and the rule; column 275 on belongs to the logbook's 日.
    FillRect(img, 264, 75, 11, 14, {60, 70, 100, 255});
    FillRect(img, 270, 507, 5, 5, {60, 70, 100, 255});   // the grid lines' texel
    PaintLogbookAtlas(img);
    return img;
}

bool Dds(const Context& ctx, const std::string& name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

bool WriteFreeFlightArt(const Context& ctx) {
    return Dds(ctx, "07-01.dds", FreeFlightAtlas()) && Dds(ctx, "07-03.dds", AfterFlightBar()) &&
           Dds(ctx, "13-02.dds", ReplayQuestion()) && Dds(ctx, "09-01.dds", RecordTableAtlas());
}

}  // namespace worldgen
