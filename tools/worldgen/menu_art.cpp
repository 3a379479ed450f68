// The pictures of the front-end screens: boot captions, our logo, the title, the loading screen,
// the caution windows, the glyph sheet of names and the digits of the counters. Every picture
// sits in the texel cell the screens cut it from; captions and items are Japanese text set with
// the system's Japanese gothic through FreeType.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite/glyph.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {30, 36, 52, 255};
constexpr Rgba kGold = {255, 214, 96, 255};

// A sky, sea and the island's runway in perspective: the backdrop of the title and loading
// screens, drawn into the top w x h of the texture.
void Landscape(Image& img, int w, int h, Rgba skyTop, Rgba skyLow, Rgba sea, int horizonPercent = 62) {
    const int horizon = h * horizonPercent / 100;
    for (int y = 0; y < horizon; ++y) {
        const double t = static_cast<double>(y) / horizon;
        for (int x = 0; x < w; ++x)
            img.Set(x, y, static_cast<uint8_t>(skyTop.r + (skyLow.r - skyTop.r) * t),
                    static_cast<uint8_t>(skyTop.g + (skyLow.g - skyTop.g) * t),
                    static_cast<uint8_t>(skyTop.b + (skyLow.b - skyTop.b) * t), 255);
    }
    for (int y = horizon; y < h; ++y) {
        const double t = static_cast<double>(y - horizon) / (h - horizon);
        for (int x = 0; x < w; ++x) {
            const double ripple = 0.06 * std::sin(x * 0.05 + y * 0.9) * (1.0 - t);
            img.Set(x, y, static_cast<uint8_t>(std::clamp(sea.r * (0.8 + 0.4 * t + ripple), 0.0, 255.0)),
                    static_cast<uint8_t>(std::clamp(sea.g * (0.8 + 0.4 * t + ripple), 0.0, 255.0)),
                    static_cast<uint8_t>(std::clamp(sea.b * (0.8 + 0.3 * t + ripple), 0.0, 255.0)), 255);
        }
    }
    // Clouds: soft white ellipses above the horizon.
    const double s = w / 640.0;
    const double clouds[][4] = {{90, 120, 70, 18}, {150, 110, 60, 22}, {470, 80, 90, 20}, {540, 95, 60, 16},
                                {320, 160, 110, 14}, {40, 200, 50, 10},  {600, 210, 70, 12}};
    for (const auto& c : clouds) Ellipse(img, c[0] * s, c[1] * h / 480.0, c[2] * s, c[3] * s, {255, 255, 255, 150});
    // The island and its runway, narrowing towards the horizon.
    const double iy = horizon + (h - horizon) * 0.15;
    Ellipse(img, w * 0.55, iy + (h - horizon) * 0.35, w * 0.42, (h - horizon) * 0.42, {86, 128, 70, 255});
    for (int y = static_cast<int>(std::ceil(iy)); y < h; ++y) {
        const double t = (y - iy) / (h - iy);
        const double half = w * (0.01 + 0.11 * t);
        const double cx = w * 0.55 + w * 0.05 * t;
        for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
            const bool stripe = std::abs(x - cx) < half * 0.05 && (static_cast<int>(std::pow(std::max(t, 0.0), 0.5) * 24) % 2 == 0);
            const bool edge = std::abs(x - cx) > half * 0.9;
            const uint8_t v = stripe || edge ? 235 : 70;
            Blend(img, x, y, {v, v, static_cast<uint8_t>(v + 6), 255}, 255);
        }
    }
}

// ---- the glyph sheet of names ----

Image GlyphSheet() {
    Image img(512, 512, 0x00000000u);
    const dx::FontFace* face = TextFace(21);
    if (face == nullptr) return img;
    // Every character the lookup knows goes into the cell it names, so the sheet and the lookup
    // cannot disagree. The marks in both kana rows are drawn where the lookup finds them.
    const std::pair<char32_t, char32_t> ranges[] = {{0x20, 0x7E},     {0x3001, 0x3002}, {0x300C, 0x300D},
                                                    {0x3041, 0x30FF}, {0xFF01, 0xFF5E}, {0xFFE5, 0xFFE5},
                                                    {0x00D7, 0x00D7}, {0x2018, 0x201D}, {0x2200, 0x2200},
                                                    {0x0414, 0x0414}, {0x25A1, 0x25CB}};
    for (const auto& [lo, hi] : ranges)
        for (char32_t c = lo; c <= hi; ++c) {
            int u = 0, v = 0;
            GetGlyphUV(static_cast<char16_t>(c), &u, &v);
            if ((u == 480 && v == 0) || (u == kGlyphBlankU && v == kGlyphBlankV)) continue;
            const dx::GlyphImage g = face->Render(c);
            const int x0 = u + (24 - g.advance) / 2;
            const int base = v + 2 + face->Ascent() - 1;
            for (uint32_t gy = 0; gy < g.height; ++gy)
                for (uint32_t gx = 0; gx < g.width; ++gx) {
                    const int x = x0 + g.left + static_cast<int>(gx), y = base - g.top + static_cast<int>(gy);
                    if (x < u || x >= u + 24 || y < v || y >= v + 25) continue;
                    Blend(img, x, y, kWhite, g.coverage[gy * g.width + gx]);
                }
        }
    return img;
}

// ---- the counters' digits and the caution windows ----

Image CounterDigits() {
    Image img(256, 256, 0x00000000u);
    DrawLessonMenuParts(img);
    for (int d = 0; d < 10; ++d) Text(img, 7 * d + 185, 207 - 2, std::to_string(d), 13, kWhite, 7);
    Text(img, 181, 207 - 2, ",", 13, kWhite, 4);
    // The over-limit marker: a small up-pointing triangle.
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i)
            if (std::abs(i - 5) * 2 <= j) Blend(img, 168 + i, 209 + j, kGold, 255);
    PaintLogbookFramePieces(img);
    // The record window's frame (corners and edges in one block) and its pale fill.
    FillRect(img, 226, 68, 18, 28, {90, 110, 150, 255});
    FillRect(img, 46, 126, 9, 9, {236, 240, 246, 255});
    PaintCareerTabKeys(img);
    return img;
}

struct CautionLine {
    int u, v, w;
    const char* text;
};

// The windows' lines in the cells they are cut from.
const CautionLine kCautionLines[] = {
    {0, 224, 270, "しばらくお待ちください"},
    {0, 304, 240, "セーブしますか？"},
    {194, 80, 240, "Ｙ：はい　　Ｎ：いいえ"},
    {210, 256, 285, "同じ名前のパイロットがいます"},
    {0, 320, 420, "このまま登録してもよろしいですか？"},
    {240, 304, 195, "セーブできませんでした"},
    {0, 336, 240, "このパイロットでロードしますか？"},
    {240, 336, 195, "リプレイを読み込めません"},
    {0, 0, 149, "確認"},
    {0, 176, 345, "タイトル画面に戻ります"},
    {0, 192, 448, "セーブしていない記録は失われます"},
    {0, 208, 435, "よろしいですか？"},
    {0, 48, 434, "リプレイの保存数が上限に近づいています"},
    {0, 384, 420, "不要なリプレイを削除してください"},
    {0, 64, 242, "保存できるリプレイはあと"},
    {270, 64, 227, "件です"},
    {0, 80, 194, "Ｙ：次へ進む"},
    {0, 96, 375, "リプレイ一覧から削除できます"},
    {0, 400, 466, "新しいコースが選べるようになりました"},
    {0, 448, 380, "フリーフライトで飛んでみましょう"},
    {0, 112, 473, "新しい機体が選べるようになりました"},
    {149, 0, 245, "おめでとうございます"},
    {0, 128, 448, "パイロットのファイル（PlayerSave.SAV）が壊れています"},
    {0, 144, 448, "ファイルは消さずに、セーブフォルダ（Media/SAVE）に残してあります"},
    // The pilot file the system will not let the game open, and how to go on without it.
    {0, 352, 448, "パイロットのファイル（PlayerSave.SAV）を開けません"},
    {0, 368, 448, "セーブフォルダの外へ移すと、新しいパイロットを登録できます"},
    // Why a save failed.
    {0, 16, 448, "セーブフォルダ（Media/SAVE）に書き込めません"},
    {0, 32, 448, "ディスクがいっぱいです"},
    {0, 160, 448, "ファイルの大きさがシステムの上限を超えます"},
    {0, 240, 448, "セーブフォルダ（Media/SAVE）が見つかりません"},
    {0, 480, 448, "このパイロットのリプレイは99件すべて使われています"},
    {0, 272, 448, "ファイルを書き込めませんでした"},
    // Why a replay cannot be played.
    {0, 464, 448, "ファイルが壊れているか、開けません"},
    // Every pilot number is taken (the notice goes on with how to register a new pilot).
    {0, 496, 448, "パイロットのファイル（PlayerSave.SAV）は99人で満員です"},
};

Image Caution() {
    Image img(512, 512, 0x00000000u);
    for (const CautionLine& l : kCautionLines) Text(img, l.u + 2, l.v, l.text, 14, kWhite, l.w - 4);
    // The flight's pause bar: its line, dark on the frame swatch it is drawn over.
    Text(img, 2, 416, "ここで終了すると、このフライトは採点されません", 14, {16, 24, 52, 255}, 376);
    // The save screen's notice under its question, dark on the same swatch.
    Text(img, 2, 432, "リプレイはパイロットごとに99件まで保存できます", 14, {16, 24, 52, 255}, 405);
    // Frame and panel: two flat swatches the windows (and the pause bar) stretch.
    FillRect(img, 499, 115, 10, 10, {200, 210, 225, 255});
    FillRect(img, 485, 115, 10, 10, {24, 40, 78, 235});
    return img;
}

// ---- loading screen ----

constexpr double kRingX = 320.5, kRingY = 247.5, kRingOuter = 58.0, kRingInner = 40.0;

Image LoadingAtlas() {
    Image img(512, 512, 0x00000000u);
    TextIn(img, 1, 408, 182, 25, "ＮＯＷ　ＬＯＡＤＩＮＧ", 18, kWhite);
    TextIn(img, 160, 106, 184, 21, "しばらくお待ちください", 15, kWhite);
    for (int r = 0; r <= 20; ++r) TextIn(img, 0, 16 * r, 27, 16, std::to_string(r * 5), 13, kWhite);
    // The segments: the ring round the screen's (320, 247) runs clockwise from the right through
    // the bottom to the upper left, 20 steps of 11.25 degrees; each cell holds its step, cut from
    // the screen at the place the segment is drawn.
    struct Seg {
        int x, y, w, h, u, v;
    };
    const Seg segs[20] = {
        {320, 247, 60, 14, 29, 1},   {320, 248, 58, 24, 91, 1},   {320, 248, 55, 35, 151, 1},  {319, 248, 50, 44, 208, 1},
        {319, 248, 42, 49, 260, 1},  {319, 248, 34, 54, 304, 1},  {319, 248, 24, 58, 340, 1},  {319, 248, 13, 59, 366, 1},
        {307, 247, 14, 59, 381, 1},  {296, 247, 24, 58, 397, 1},  {285, 247, 36, 54, 423, 1},  {280, 246, 40, 50, 461, 1},
        {269, 246, 52, 42, 29, 62},  {266, 246, 55, 35, 83, 62},  {263, 246, 58, 25, 140, 62}, {262, 246, 59, 13, 200, 62},
        {261, 234, 59, 14, 261, 62}, {262, 223, 57, 24, 322, 62}, {265, 213, 53, 33, 381, 62}, {271, 205, 47, 41, 436, 62},
    };
    for (int i = 0; i < 20; ++i) {
        const Seg& s = segs[i];
        const double a0 = i * 11.25 + 0.6, a1 = a0 + 10.0;
        for (int j = 0; j < s.h; ++j)
            for (int k = 0; k < s.w; ++k) {
                const double sx = s.x + k + 0.5 - kRingX, sy = s.y + j + 0.5 - kRingY;
                const double r = std::hypot(sx, sy);
                double a = std::atan2(sy, sx) * 180.0 / 3.141592653589793;
                if (a < 0) a += 360.0;
                if (r < kRingInner || r > kRingOuter || a < a0 || a > a1) continue;
                const uint8_t g = static_cast<uint8_t>(140 + 5 * i);
                Blend(img, s.u + k, s.v + j, {60, g, 255, 255}, 255);
            }
    }
    // The ring's frame: thin arcs just outside and inside the segments' sweep.
    for (int j = 0; j < 112; ++j)
        for (int k = 0; k < 129; ++k) {
            const double sx = 256 + k + 0.5 - kRingX, sy = 199 + j + 0.5 - kRingY;
            const double r = std::hypot(sx, sy);
            double a = std::atan2(sy, sx) * 180.0 / 3.141592653589793;
            if (a < -10.0) a += 360.0;
            if (a < -2.0 || a > 227.0) continue;
            const double d = std::min(std::abs(r - kRingOuter - 1.5), std::abs(r - kRingInner + 1.5));
            if (d < 1.2) Blend(img, 29 + k, 106 + j, kWhite, static_cast<int>((1.2 - d) / 1.2 * 255));
        }
    // The turning icon: a three-bladed propeller.
    for (int j = 0; j < 67; ++j)
        for (int k = 0; k < 67; ++k) {
            const double x = k + 0.5 - 33.5, y = j + 0.5 - 33.5;
            const double r = std::hypot(x, y), a = std::atan2(y, x);
            const double blade = std::cos(3.0 * a);
            const bool hub = r < 6.0;
            const bool on = hub || (r < 31.0 && blade > 0.82 - r / 120.0);
            if (on) Blend(img, 165 + k, 134 + j, hub ? kGold : kWhite, 255);
        }
    return img;
}

// Backgrounds the screens take as 640 x 640: the 640 x 480 picture in the top three quarters.
Image Background(Rgba skyTop, Rgba skyLow, Rgba sea, int horizonPercent = 62) {
    Image img(1024, 1024, 0x000000FFu);
    Landscape(img, 1024, 768, skyTop, skyLow, sea, horizonPercent);
    return img;
}

// ---- boot, logo, title ----

Image BootCaptions() {
    Image img(512, 512, 0x00000000u);
    // Captions 1 and 2 are drawn without blending over black: their cells are opaque black.
    FillRect(img, 0, 0, 512, 50, {0, 0, 0, 255});
    FillRect(img, 0, 68, 512, 117, {0, 0, 0, 255});
    TextIn(img, 0, 0, 512, 50, "健康のため、明るい部屋で画面から離れて遊んでください", 18, kWhite);
    TextIn(img, 0, 68, 512, 39, "このソフトウェアに登場する空港・機体・人物は", 17, kWhite);
    TextIn(img, 0, 107, 512, 39, "すべて架空のものです", 17, kWhite);
    TextIn(img, 0, 146, 512, 39, "実在のものとは関係ありません", 17, kWhite);
    // Caption 3 is shown on white: dark type on a white card, whose white also serves as the
    // one texel the background is stretched from.
    FillRect(img, 0, 189, 512, 111, kWhite);
    TextIn(img, 0, 196, 512, 50, "ＰＩＬＯＴ　ＴＯＲＶＡＮＥ", 30, kInk);
    TextIn(img, 0, 248, 512, 40, "Torvane Project", 20, {90, 100, 120, 255});
    return img;
}

Image Logo() {
    Image img(512, 512, 0x00000000u);
    // A swept wing over the studio's name.
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 120; ++i) {
            const double t = i / 120.0;
            const double top = 24.0 - 20.0 * t, bottom = 30.0 - 6.0 * t;
            if (j >= top && j <= bottom) Blend(img, 10 + i, 8 + j, {80, 170, 255, 255}, 255);
        }
    TextIn(img, 120, 0, 234, 50, "TORVANE", 40, kWhite);
    TextIn(img, 0, 52, 354, 30, "ト ー ヴ ァ ン  ス タ ジ オ", 18, {150, 200, 255, 255});
    return img;
}

// The cells of the load-game screen, which draws from the title's atlas.
void LoadListCells(Image& img) {
    Plate(img, 1, 107, 343, 26, {20, 30, 60, 200}, {120, 130, 150, 230});
    TextIn(img, 1, 107, 343, 26, "とうろく された パイロットは いません", 17, kWhite);
    Plate(img, 161, 78, 278, 28, {24, 60, 130, 220}, {255, 214, 96, 255});
    TextIn(img, 161, 78, 278, 28, "ばんごう　　パイロット", 17, kWhite);
    Plate(img, 316, 51, 171, 27, {24, 60, 130, 220}, {255, 214, 96, 255});
    TextIn(img, 316, 51, 171, 27, "を えらんで ください", 15, kWhite);
    // The scroll arrows: up and down.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 17; ++i) {
            const int half = std::abs(2 * i - 16);
            if (half <= j) Blend(img, 180 + i, 495 + j, kGold, 255);
            if (half <= 15 - j) Blend(img, 197 + i, 495 + j, kGold, 255);
        }
    // The help box: its edge texels and the column its fill is stretched from.
    FillRect(img, 247, 1, 4, 2, {200, 210, 230, 255});
    FillRect(img, 247, 4, 4, 28, {10, 20, 50, 170});
    KeyCap(img, 252, 1, 42, 34, "Return");
    TextIn(img, 294, 1, 88, 34, "よみこむ", 15, kWhite);
    KeyCap(img, 382, 1, 42, 33, "D");
    TextIn(img, 424, 1, 88, 34, "けす", 15, kWhite);
    KeyCap(img, 1, 235, 42, 34, "N");
    TextIn(img, 43, 235, 88, 34, "もどる", 15, kWhite);
    // The delete window: shadow, frame and panel texels, its question, answers and warning. The
    // answers are drawn tinted black, so their cells hold white text.
    FillRect(img, 141, 507, 3, 3, {0, 0, 0, 160});
    FillRect(img, 133, 499, 3, 3, {220, 226, 240, 255});
    FillRect(img, 125, 491, 3, 3, {232, 236, 246, 255});
    TextIn(img, 1, 210, 245, 24, "この パイロットを けしますか？", 17, {180, 30, 30, 255});
    TextIn(img, 132, 235, 88, 34, "はい", 16, kWhite);
    TextIn(img, 220, 235, 88, 34, "いいえ", 16, kWhite);
    Plate(img, 2, 335, 387, 24, {150, 20, 20, 230}, {255, 200, 200, 255});
    TextIn(img, 2, 335, 387, 24, "けした パイロットは もとに もどせません", 15, kWhite);
}

Image TitleAtlas() {
    Image img(512, 512, 0x00000000u);
    // The press-start line brings its own dark plate: it is read over sky, clouds and sea.
    Plate(img, 0, 0, 246, 26, {16, 30, 70, 235}, {150, 170, 210, 255});
    TextIn(img, 6, 0, 234, 26, "ＲＥＴＵＲＮキーを押してください", 16, kWhite);
    Plate(img, 0, 26, 246, 26, {30, 60, 130, 240}, {255, 214, 96, 255});
    TextIn(img, 6, 26, 234, 26, "ＲＥＴＵＲＮキーを押してください", 16, kGold);
    struct Item {
        int u, vNormal, vSelected, w;
        const char* text;
    };
    const Item items[3] = {{0, 52, 79, 75, "はじめる"}, {75, 52, 79, 86, "つづきから"}, {0, 370, 397, 86, "おわる"}};
    for (const Item& it : items) {
        Plate(img, it.u, it.vNormal, it.w, 27, {20, 30, 60, 220}, {120, 130, 150, 220});
        TextIn(img, it.u + 4, it.vNormal, it.w - 8, 27, it.text, 16, {205, 210, 222, 255});
        Plate(img, it.u, it.vSelected, it.w, 27, {30, 70, 150, 235}, {255, 214, 96, 255});
        TextIn(img, it.u + 4, it.vSelected, it.w - 8, 27, it.text, 16, kWhite);
    }
    // The cursor: an arrow pointing at the item.
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 18; ++i)
            if (i <= 17 - std::abs(j - 16) * 17 / 16 && std::abs(j - 16) <= 14) Blend(img, 298 + i, 42 + j, kGold, 255);
    // The title: the name in Japanese over the name in letters, on a banner of its own (the
    // title is drawn without blending, so its cell is opaque).
    for (int j = 0; j < 74; ++j) {
        const double t = j / 73.0;
        const uint8_t b = static_cast<uint8_t>(120 - 60 * t);
        img.Fill(0, 135 + j, 512, 136 + j, static_cast<uint8_t>(14 + 10 * t), static_cast<uint8_t>(40 + 10 * t), b, 255);
    }
    FillRect(img, 0, 135, 512, 2, kGold);
    FillRect(img, 0, 207, 512, 2, kGold);
    TextIn(img, 0, 135, 512, 46, "パイロット・トーヴァン", 40, kWhite);
    TextIn(img, 0, 181, 512, 28, "ＰＩＬＯＴ　ＴＯＲＶＡＮＥ", 20, {150, 210, 255, 255});
    LoadListCells(img);
    return img;
}

bool Write(const Context& ctx, const char* name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

// A small photograph of the career: sky, ground, an aircraft and a caption strip captionY
// pixels below its top.
void Photo(Image& img, int x, int y, int w, int h, int n, const std::string& caption, int captionY) {
    const Rgba skyTop[4] = {{40, 96, 200, 255}, {230, 120, 60, 255}, {20, 30, 80, 255}, {90, 160, 230, 255}};
    const Rgba ground[4] = {{60, 130, 70, 255}, {120, 90, 60, 255}, {40, 50, 60, 255}, {30, 90, 150, 255}};
    const Rgba top = skyTop[n % 4], low = ground[(n / 4) % 4];
    const int horizon = y + h * 3 / 5;
    for (int j = y; j < y + h; ++j) {
        const double t = static_cast<double>(j - y) / h;
        const Rgba c = j < horizon ? Rgba{static_cast<uint8_t>(top.r + (255 - top.r) * t * 0.6),
                                          static_cast<uint8_t>(top.g + (255 - top.g) * t * 0.6),
                                          static_cast<uint8_t>(top.b + (255 - top.b) * t * 0.4), 255}
                                   : low;
        FillRect(img, x, j, w, 1, c);
    }
    // The aircraft: fuselage, wings and tail, banked a little by the picture's number.
    const double cx = x + w * (0.35 + 0.06 * (n % 5)), cy = y + h * (0.3 + 0.04 * (n % 3));
    const double s = std::min(w, h) / 60.0;
    Ellipse(img, cx, cy, 16 * s, 3 * s, kWhite);
    Ellipse(img, cx - 2 * s, cy, 3.5 * s, 14 * s, {235, 235, 240, 255});
    Ellipse(img, cx - 13 * s, cy, 2 * s, 6 * s, {235, 235, 240, 255});
    // White border and the caption strip.
    FillRect(img, x, y, w, 3, kWhite);
    FillRect(img, x, y + h - 3, w, 3, kWhite);
    FillRect(img, x, y, 3, h, kWhite);
    FillRect(img, x + w - 3, y, 3, h, kWhite);
    FillRect(img, x + 3, y + captionY, w - 6, 16, {0, 0, 0, 150});
    TextIn(img, x + 3, y + captionY, w - 6, 16, caption, 12, kWhite);
}

// Where the main menu shows its pictures and what it draws over them: the six item labels, the
// help bar and the pictures drawn after each (screen pixels, from the menu's layout).
struct ScreenBox {
    int x, y, w, h;
    bool Covers(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
constexpr ScreenBox kMenuPictures[16] = {
    {466, 140, 111, 154}, {210, 161, 150, 115}, {66, 333, 135, 102}, {468, 360, 115, 82},
    {177, 22, 112, 81},   {64, 130, 120, 82},   {141, 246, 122, 91}, {444, 272, 124, 84},
    {51, 225, 80, 119},   {267, 362, 103, 73},  {359, 284, 104, 72}, {504, 34, 88, 119},
    {299, 36, 82, 122},   {54, 43, 102, 69},    {383, 63, 122, 82},  {276, 269, 98, 70},
};
constexpr ScreenBox kMenuOverPictures[] = {
    // the item labels and the help bar
    {120, 79, 188, 88}, {371, 127, 164, 64}, {318, 212, 164, 64}, {83, 201, 164, 64},
    {151, 318, 164, 64}, {376, 337, 148, 61}, {59, 399, 522, 34},
    // the cursor at each item, and the items' markers
    {100, 59, 30, 30}, {351, 107, 30, 30}, {298, 192, 30, 30}, {63, 181, 30, 30}, {131, 298, 30, 30}, {356, 317, 30, 30},
    {202, 76, 22, 21}, {152, 198, 22, 21}, {220, 315, 22, 21}, {440, 124, 22, 21}, {387, 209, 22, 21}, {437, 334, 22, 21},
};

// Where in picture i its caption strip shows best: the row, from its bottom edge up, that the
// rest of the menu covers least (labels, help bar, later pictures, the screen's edge).
int CaptionRow(int i) {
    const ScreenBox& p = kMenuPictures[i];
    auto covered = [&](int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = p.x + 3; x < p.x + p.w - 3; ++x) {
                bool hidden = x >= 640 || y >= 480;
                for (const ScreenBox& b : kMenuOverPictures) hidden = hidden || b.Covers(x, y);
                for (int later = i + 1; later < 16; ++later) hidden = hidden || kMenuPictures[later].Covers(x, y);
                n += hidden ? 1 : 0;
            }
        return n;
    };
    int best = p.h - 19, least = covered(p.y + best);
    for (int row = p.h - 20; row >= 3; --row) {
        const int n = covered(p.y + row);
        if (n < least) best = row, least = n;
    }
    return best;
}

Image MainMenuAtlas() {
    Image img(512, 512, 0x00000000u);
    struct Label {
        int u, v, w, h;
        const char* text;
        const char* sub;
    };
    const Label labels[6] = {
        {1, 66, 188, 88, "きょうかもく", "LESSONS"}, {166, 1, 164, 64, "れんしゅう", "PRACTICE"},
        {190, 66, 164, 64, "じゆうひこう", "FREE FLIGHT"}, {1, 1, 164, 64, "リプレイ", "REPLAYS"},
        {331, 1, 164, 64, "オプション", "OPTIONS"}, {355, 66, 148, 61, "タイトルへ", "TITLE"},
    };
    for (int i = 0; i < 6; ++i) {
        const Label& l = labels[i];
        Plate(img, l.u, l.v, l.w, l.h, {20, 50, 110, 230}, {255, 214, 96, 255});
        // The career item's plate stays plain on its left: the lock shades are cut from there.
        const int tx = i == 0 ? l.u + 36 : l.u + 4, tw = i == 0 ? l.w - 44 : l.w - 8;
        TextIn(img, tx, l.v + l.h / 2 - 22, tw, 28, l.text, i == 0 ? 24 : 21, kWhite);
        TextIn(img, tx, l.v + l.h / 2 + 6, tw, 16, l.sub, 12, {150, 200, 255, 255});
    }
    // The cursor: a gold disc with an arrow; the markers: small gold diamonds.
    Ellipse(img, 366, 146, 14, 14, kGold);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i <= 12 - std::abs(j - 8) * 12 / 8; ++i) Blend(img, 360 + i, 138 + j, kInk, 255);
    for (int j = 0; j < 21; ++j)
        for (int i = 0; i < 22; ++i)
            if (std::abs(i - 11) + std::abs(j - 10) <= 9) Blend(img, 190 + i, 131 + j, kGold, 255);
    // The help bar: the frame texels, its fill, and the keys with what they do.
    FillRect(img, 496, 1, 12, 2, {200, 210, 230, 255});
    FillRect(img, 496, 1, 2, 34, {200, 210, 230, 255});
    FillRect(img, 498, 3, 10, 32, {10, 20, 50, 170});
    KeyCap(img, 382, 128, 42, 34, "Return");
    TextIn(img, 424, 128, 88, 34, "けってい", 15, kWhite);
    KeyCap(img, 238, 322, 42, 34, "L");
    TextIn(img, 238, 356, 68, 34, "せつめい", 15, kWhite);
    // The confirm window's plate texel.
    FillRect(img, 500, 40, 9, 9, {16, 28, 60, 235});
    struct Pic {
        int u, v, w, h;
        const char* caption;
    };
    const Pic pics[16] = {
        {400, 163, 111, 154, "じかようめんきょ"}, {250, 204, 150, 115, "そつぎょう"}, {126, 409, 135, 102, "さいごの くんれん"},
        {123, 224, 115, 82, "ジェット"}, {123, 306, 112, 81, "300じかん"}, {1, 237, 120, 82, "けいき ひこう"},
        {1, 319, 122, 91, "600じかん"}, {1, 410, 124, 84, "ふくすう エンジン"}, {261, 392, 80, 119, "りりく"},
        {225, 131, 103, 73, "せんかい"}, {407, 317, 104, 72, "はじめての ひこう"}, {341, 392, 88, 119, "よかん"},
        {429, 389, 82, 122, "ていじ"}, {123, 155, 102, 69, "タキシング"}, {1, 155, 122, 82, "ちゃくりく"},
        {309, 319, 98, 70, "にゅうがく"},
    };
    for (int i = 0; i < 16; ++i)
        Photo(img, pics[i].u, pics[i].v, pics[i].w, pics[i].h, i, pics[i].caption, CaptionRow(i));
    return img;
}

Image ConfirmWindow() {
    Image img(256, 256, 0x00000000u);
    Plate(img, 1, 1, 254, 158, {20, 40, 90, 240}, {255, 214, 96, 255});
    TextIn(img, 1, 30, 254, 30, "タイトルに もどりますか？", 19, kWhite);
    KeyCap(img, 30, 100, 42, 34, "Return");
    TextIn(img, 72, 100, 60, 34, "はい", 16, kWhite);
    KeyCap(img, 136, 100, 42, 34, "N");
    TextIn(img, 178, 100, 60, 34, "いいえ", 16, kWhite);
    return img;
}

Image OptionsAtlas() {
    Image img(512, 512, 0x00000000u);
    const char* rows[6] = {"コントローラー", "グラフィック こうか", "おんがくの おおきさ", "こうかおんの おおきさ",
                           "こえの おおきさ", "おんがく テスト"};
    for (int r = 0; r < 6; ++r) {
        Plate(img, 1, 1 + 25 * r, 200, 24, {20, 50, 110, 230}, {150, 170, 210, 255});
        TextIn(img, 1, 1 + 25 * r, 200, 24, rows[r], 16, kWhite);
    }
    // Texel patches: the highlight's gold edge and soft fill, the bars' trough, the help bar.
    FillRect(img, 300, 1, 11, 11, kGold);
    FillRect(img, 320, 1, 11, 11, {60, 110, 200, 110});
    FillRect(img, 340, 1, 11, 11, {5, 10, 25, 200});
    FillRect(img, 300, 20, 11, 11, {200, 210, 230, 255});
    FillRect(img, 320, 20, 11, 11, {10, 20, 50, 170});
    for (int t = 0; t < 13; ++t) {
        char text[32];
        std::snprintf(text, sizeof text, "きょく %02d", t + 1);
        Plate(img, 1, 152 + 20 * t, 146, 20, {240, 240, 250, 255}, {120, 130, 150, 255});
        TextIn(img, 1, 152 + 20 * t, 146, 20, text, 14, kInk);
    }
    const char* keys[3] = {"↑↓", "→", "Return"};
    const char* does[3] = {"えらぶ", "かえる", "もどる"};
    for (int k = 0; k < 3; ++k) {
        KeyCap(img, 256, 152 + 35 * k, 42, 34, keys[k]);
        TextIn(img, 300, 152 + 35 * k, 88, 34, does[k], 15, kWhite);
    }
    struct Preset {
        int u, v, w, h;
        const char* text;
    };
    const Preset presets[5] = {{1, 415, 237, 20, "キーボード １ （テンキー）"}, {1, 435, 237, 19, "キーボード ２ （もじキー）"},
                               {256, 404, 127, 20, "ゲームパッド １"}, {384, 404, 127, 20, "ゲームパッド ２"},
                               {1, 455, 237, 19, "ジョイスティック"}};
    for (const Preset& p : presets) {
        Plate(img, p.u, p.v, p.w, p.h, {240, 240, 250, 255}, {120, 130, 150, 255});
        TextIn(img, p.u, p.v, p.w, p.h, p.text, 14, kInk);
    }
    Plate(img, 248, 444, 53, 16, {40, 160, 80, 255}, {200, 255, 200, 255});
    TextIn(img, 248, 444, 53, 16, "ON", 12, kWhite);
    Plate(img, 248, 461, 53, 16, {120, 120, 130, 255}, {200, 200, 210, 255});
    TextIn(img, 248, 461, 53, 16, "OFF", 12, kWhite);
    // The row cursor and the volume bar (the bar is cut as wide as the level).
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 18; ++i)
            if (i <= 17 - std::abs(j - 16) * 17 / 16 && std::abs(j - 16) <= 14) Blend(img, 304 + i, 429 + j, kGold, 255);
    for (int i = 0; i < 150; ++i) {
        const uint8_t g = static_cast<uint8_t>(200 - i / 2);
        FillRect(img, 361 + i, 427, 1, 20, {static_cast<uint8_t>(60 + i), g, 80, 255});
        if (i % 15 == 14) FillRect(img, 361 + i, 427, 1, 20, {20, 30, 40, 255});
    }
    return img;
}

}  // namespace

bool WriteMainMenuArt(const Context& ctx) {
    return Write(ctx, "04-01.dds", MainMenuAtlas()) && Write(ctx, "04-02.dds", ConfirmWindow()) &&
           Write(ctx, "05-01.dds", OptionsAtlas());
}

bool WriteMenuArt(const Context& ctx) {
    // The title's picture is also the load-game screen's, whose pilot names are set in black
    // from y 150 to 375: a light sky down to the horizon under the last of them.
    const Image title = Background({70, 130, 210, 255}, {205, 228, 246, 255}, {30, 90, 150, 255}, 84);
    Image still(512, 512, 0x000000FFu);
    Landscape(still, 512, 384, {250, 150, 80, 255}, {255, 220, 170, 255}, {40, 70, 120, 255});
    return Write(ctx, "word.dds", GlyphSheet()) && Write(ctx, "09-00.dds", CounterDigits()) &&
           Write(ctx, "caution.dds", Caution()) && Write(ctx, "00-01.dds", LoadingAtlas()) &&
           Write(ctx, "back0004.dds", Background({18, 30, 70, 255}, {70, 110, 170, 255}, {20, 50, 90, 255})) &&
           Write(ctx, "01-01.dds", BootCaptions()) && Write(ctx, "ZEWLOGO.dds", Logo()) &&
           Write(ctx, "01-03.dds", TitleAtlas()) && Write(ctx, "back0001.dds", title) &&
           Write(ctx, "D_demo01.dds", still);
}

}  // namespace worldgen
