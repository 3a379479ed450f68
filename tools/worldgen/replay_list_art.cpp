// The picture sheet of the replay list ("08-01.dds"): headings, buttons, the delete box, the
// arrows and cursor, and the strips a replay row is put together from (date signs, the kind of
// flight, aircraft names and variant marks, weather, course and the load-error note). The list
// is a light panel, so row texts are dark; headings sit on the dark wall and are light. Texts are
// Japanese, set with the system's Japanese gothic through FreeType.
#include <algorithm>
#include <cmath>
#include <cstdio>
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
constexpr Rgba kGold = {255, 206, 90, 255};
constexpr Rgba kNavy = {30, 50, 90, 255};
constexpr Rgba kRed = {200, 40, 40, 255};
// The list's panel colour: the row strips drawn without blending carry it as their ground.
constexpr Rgba kPanel = {226, 232, 242, 255};

// Vertically centred in the cell, from its left edge (or centred sideways), squeezed to fit.
void TextAt(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba c, bool centre) {
    const dx::FontFace* face = TextFace(px);
    const int th = face != nullptr ? face->Ascent() + face->Descent() : px;
    const int tw = std::min(TextWidth(text, px), w);
    Text(img, centre ? x + (w - tw) / 2 : x + 2, y + (h - th) / 2, text, px, c, w - (centre ? 0 : 2));
}

// A rounded badge with a word in it.
void Badge(Image& img, int x, int y, int w, int h, Rgba fill, const std::string& word, int px) {
    FillRect(img, x + 1, y, w - 2, h, fill);
    FillRect(img, x, y + 1, w, h - 2, fill);
    TextAt(img, x, y, w, h, word, px, kWhite, true);
}

Image ReplayListSheet() {
    Image img(512, 512, 0x00000000u);
    // Headings, light on the wall.
    TextAt(img, 1, 1, 150, 23, "パイロット選択", 18, kGold, false);
    TextAt(img, 1, 25, 185, 23, "決定でリプレイ一覧", 15, kWhite, false);
    TextAt(img, 1, 257, 242, 23, "リプレイ　－　記録の再生", 19, kWhite, false);
    TextAt(img, 1, 281, 263, 23, "番号　　パイロット名", 16, kWhite, false);
    TextAt(img, 1, 305, 305, 23, "リプレイ一覧　日時と飛行内容", 19, kWhite, false);
    TextAt(img, 1, 329, 228, 23, "リプレイデータがありません", 18, kWhite, false);

    // Buttons: the keys and their words.
    KeyCap(img, 1, 377, 42, 34, "Return");
    TextAt(img, 43, 377, 88, 34, "決定", 20, kWhite, false);
    KeyCap(img, 131, 377, 42, 34, "N");
    TextAt(img, 173, 377, 88, 34, "戻る", 20, kWhite, false);
    KeyCap(img, 131, 412, 42, 34, "D");
    TextAt(img, 173, 412, 88, 34, "削除", 20, kWhite, false);
    TextAt(img, 173, 447, 88, 34, "やめる", 20, kWhite, false);

    // The bottom bar: a light edge (caps and lines) and a dark see-through fill.
    FillRect(img, 248, 50, 8, 35, {20, 30, 60, 170});
    FillRect(img, 248, 50, 3, 35, {200, 212, 232, 255});
    FillRect(img, 248, 50, 8, 2, {200, 212, 232, 255});

    // Arrows and the cursor.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 17; ++i) {
            const int half = j * 8 / 15;
            if (std::abs(i - 8) <= half) {
                Blend(img, 211 + i, 50 + j, kNavy, 255);
                Blend(img, 228 + i, 65 - j, kNavy, 255);
            }
        }
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 18; ++i)
            if (i <= 17 - std::abs(j - 16) * 17 / 16 && std::abs(j - 16) <= 14) Blend(img, i, 98 + j, {230, 80, 40, 255}, 255);

    // Date signs, dark on the light list.
    FillRect(img, 44, 98, 12, 23, kPanel);
    FillRect(img, 127, 242, 4, 14, kPanel);
    TextAt(img, 44, 98, 12, 23, "/", 20, kInk, true);
    FillRect(img, 128, 245, 2, 2, kInk);
    FillRect(img, 128, 251, 2, 2, kInk);

    // The kind of flight.
    Badge(img, 2, 174, 44, 21, {40, 130, 70, 255}, "課目", 14);
    Badge(img, 2, 199, 44, 21, {40, 100, 200, 255}, "フリー", 13);

    // Aircraft names and variant marks.
    const char* const names[6] = {"ボナンザ A36", "セネカ", "ボーイング747", "セスナ172", "YS-11", "ボーイング777"};
    for (int k = 0; k < 6; ++k) {
        FillRect(img, 116, 98 + 19 * k, 140, 19, kPanel);
        TextAt(img, 116, 98 + 19 * k, 140, 19, names[k], 15, kInk, false);
    }
    Badge(img, 1, 227, 35, 17, kNavy, "JM", 12);
    Badge(img, 37, 227, 35, 17, kNavy, "JDF", 12);
    Badge(img, 73, 227, 23, 17, kRed, "JD", 11);
    Badge(img, 98, 227, 23, 17, kRed, "EX", 11);

    for (int k = 0; k < 5; ++k) {
        FillRect(img, 56, 98 + 19 * k, 60, 19, kPanel);
        TextAt(img, 56, 98 + 19 * k, 60, 19, ReplayWeatherWord(k), 15, kInk, false);
    }

    // Courses and the lesson's place in its course.
    FillRect(img, 260, 1, 100, 62, kPanel);
    FillRect(img, 260, 64, 61, 20, kPanel);
    for (int c = 0; c < 3; ++c) TextAt(img, 260, 1 + 21 * c, 100, 20, std::string(CourseName(c)) + "コース", 15, kInk, false);
    TextAt(img, 260, 64, 20, 20, "第", 15, kInk, true);
    TextAt(img, 281, 64, 40, 20, "課目", 15, kInk, false);

    // The row whose file could not be read.
    TextAt(img, 272, 458, 217, 20, "データを読み込めません", 15, kRed, false);

    // The delete box: shadow, gold border, cream panel, its question and the ribbon under the row.
    FillRect(img, 268, 505, 3, 3, {0, 0, 0, 140});
    FillRect(img, 260, 497, 3, 3, kGold);
    FillRect(img, 252, 489, 3, 3, {250, 244, 226, 255});
    TextAt(img, 1, 483, 245, 24, "このリプレイを削除しますか？", 17, kInk, true);
    FillRect(img, 137, 231, 342, 24, {255, 206, 90, 110});
    Outline(img, 137, 231, 342, 24, 1, kGold);
    TextAt(img, 137, 231, 342, 24, "▲　削除するリプレイ", 15, kInk, true);
    return img;
}

}  // namespace

// Weather by the sheet's rows (the list shows cloud level 0, 1-3, 4-7, 8-10 and 11 on rows 0 to
// 4): clear, fair, cloudy, rain (from level 8, where the flight's rain starts) and heavy rain.
const char* ReplayWeatherWord(int row) {
    static const char* const kWeather[5] = {"快晴", "晴れ", "くもり", "雨", "大雨"};
    return kWeather[row >= 0 && row < 5 ? row : 0];
}

bool WriteReplayListArt(const Context& ctx) { return WriteDataFile(ctx, "08-01.dds", EncodeDds(ReplayListSheet())); }

}  // namespace worldgen
