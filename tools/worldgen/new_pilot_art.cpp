// The pictures of a new pilot's screens: the prologue's text rows, the name-entry introduction,
// the registration card's atlas with its plates and tabs, the wall behind it (the tutorial's
// pages are tutorial_art.cpp's). Texts are Japanese, set with the system's
// Japanese gothic through FreeType; every picture sits in the cell the screens cut it from.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "menus/registration_atlas.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {28, 34, 52, 255};
constexpr Rgba kGold = {255, 206, 90, 255};
constexpr Rgba kNavy = {30, 50, 90, 255};

// Converts hue in degrees with saturation and value in 0..1 to an opaque colour: c is the chroma,
// hp the 60-degree sector and xk the middle channel. For example, h 120, s 0.55 and v 0.85 give c
// 0.4675, hp 2 and xk 0, so the hp < 3 branch sets g to c and leaves b at 0.
Rgba Hue(double h, double s, double v) {
    const double c = v * s, hp = std::fmod(h, 360.0) / 60.0, xk = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = xk;
    else if (hp < 2) r = xk, g = c;
    else if (hp < 3) g = c, b = xk;
    else if (hp < 4) g = xk, b = c;
    else if (hp < 5) r = xk, b = c;
    else r = c, b = xk;
    // m lifts every channel so the largest ends at v and the smallest at v - c. Continuing the
    // example, m 0.3825 gives (97, 216, 97) after truncation.
    const double m = v - c;
    return {static_cast<uint8_t>((r + m) * 255), static_cast<uint8_t>((g + m) * 255), static_cast<uint8_t>((b + m) * 255), 255};
}

// ---- prologue and introduction ----

constexpr const char* kPrologue[16] = {
    "そらを とぶこと。",
    "それは ひとが むかしから いだいてきた ゆめだった。",
    "",
    "鳥のように かぜに のり、くもを こえて",
    "とおくの まちへ、うみの むこうへ。",
    "",
    "いま、ひとつの ひこうじょうで",
    "あたらしい くんれんせいを まつ ひとたちが いる。",
    "きょうかんは ベテランの パイロットたち。",
    "そして くんれんきは、きみを のせる ひを まっている。",
    "",
    "りりく、せんかい、ちゃくりく。",
    "ひとつひとつの かもくが きみを そだてる。",
    "",
    "さあ、パイロットへの みちを",
    "いっしょに あるきはじめよう。",
};

// Draws the 16 rows on a 26-texel stride, each 25 high, so they fill 416 of the 512 rows. The
// empty strings stay as blank rows and keep the spacing between paragraphs.
Image PrologueRows() {
    Image img(512, 512, 0x00000000u);
    for (int k = 0; k < 16; ++k) TextIn(img, 0, 26 * k, 512, 25, kPrologue[k], 18, kWhite);
    return img;
}

// The airfield at dusk, drawn into the top 1024 x 768 of a 1024 texture.
Image IntroBackground() {
    Image img(1024, 1024, 0x000000FFu);
    for (int y = 0; y < 768; ++y) {
        // t runs from 0 at the top to 1 at row 768, so the sky fades from (40, 60, 140) towards
        // (240, 170, 120). Rows past 520 are ground instead.
        const double t = y / 768.0;
        const bool ground = y > 520;
        for (int x = 0; x < 1024; ++x) {
            if (ground) {
                // g runs from 0 at the horizon row 520 to 1 at row 768, brightening the ground
                // downwards.
                const double g = (y - 520) / 248.0;
                img.Set(x, y, static_cast<uint8_t>(40 + 30 * g), static_cast<uint8_t>(60 + 40 * g), static_cast<uint8_t>(40 + 10 * g));
            } else {
                img.Set(x, y, static_cast<uint8_t>(40 + 200 * t), static_cast<uint8_t>(60 + 110 * t), static_cast<uint8_t>(140 - 20 * t));
            }
        }
    }
    // The runway running towards the horizon, and a hangar.
    for (int y = 521; y < 768; ++y) {
        // half grows from about 11 texels just under the horizon to about 269 at the bottom row,
        // which narrows the runway into the distance.
        const double g = (y - 520) / 248.0, half = 10 + 260 * g;
        for (int x = static_cast<int>(512 - half); x < static_cast<int>(512 + half); ++x) {
            // The centre stripe covers 4% of half on each side of x 512. Its dashes alternate on
            // sqrt(g) * 20, so bands are short near the horizon and lengthen towards the viewer.
            const bool stripe = std::fabs(x - 512.0) < half * 0.04 && static_cast<int>(std::sqrt(g) * 20) % 2 == 0;
            Blend(img, x, y, stripe ? Rgba{230, 230, 230, 255} : Rgba{70, 72, 78, 255}, 255);
        }
    }
    // The hangar body comes first, then its dark door inside it, then a translucent sun.
    FillRect(img, 120, 440, 220, 80, {90, 96, 110, 255});
    FillRect(img, 150, 470, 160, 50, {40, 40, 48, 255});
    Disc(img, 800, 150, 40, {255, 230, 170, 200});
    return img;
}

Image IntroAtlas() {
    // The top 89 rows stay clear for the four text pieces; the panel fills the rest.
    Image img(512, 512, 0x00000000u);
    // The panel behind the text, translucent.
    FillRect(img, 2, 89, 510, 423, {10, 20, 50, 170});
    Outline(img, 2, 89, 510, 423, 2, {200, 210, 230, 255});
    TextIn(img, 2, 110, 510, 40, "パイロット とうろく", 28, kGold);
    TextIn(img, 2, 170, 510, 30, "これから きみの なまえと プロフィールを", 18, kWhite);
    TextIn(img, 2, 200, 510, 30, "とうろく します。", 18, kWhite);
    // The four pieces of text below it.
    struct Piece {
        int u, v, w, h;
        const char* text;
    };
    // The pieces tile two rows of 43-texel cells, 1..43 and 44..86, above the panel at 89.
    constexpr Piece kPieces[4] = {{0, 1, 268, 43, "もじを えらんで"},
                                  {268, 1, 239, 43, "Returnで にゅうりょく"},
                                  {0, 44, 242, 43, "8と9で ページ"},
                                  {242, 44, 202, 43, "Nで 1もじ けす"}};
    for (const Piece& p : kPieces) TextIn(img, p.u, p.v, p.w, p.h, p.text, 20, kWhite);
    return img;
}

// ---- registration ----

Image Wall() {
    Image img(128, 128, 0x000000FFu);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The Manhattan distance from each 32-texel cell's centre (16, 16) marks a diamond.
            // For example, (16, 20) gives 4, which is under 10, so it is lit. Since 128 is four
            // periods, the tile repeats without a seam.
            const bool diamond = (std::abs((x % 32) - 16) + std::abs((y % 32) - 16)) < 10;
            const int shade = diamond ? 86 : 62;
            // The blue is lifted more than the other channels: diamonds come out (66, 80, 116) and
            // the rest (42, 56, 92).
            img.Set(x, y, static_cast<uint8_t>(shade - 20), static_cast<uint8_t>(shade - 6), static_cast<uint8_t>(shade + 30));
        }
    return img;
}

Image RegistrationAtlas() {
    using namespace registration_atlas;
    Image img(512, 512, 0x00000000u);
    // The 47 name plates: a colour and an emblem of wings, each with its number.
    for (int v = 0; v < 47; ++v) {
        // Plates run five to a row in 96 x 25 cells. Plate 46 sits at (97, 226), so the last row
        // ends above the selected tabs at 278.
        const int x = 96 * (v % 5) + 1, y = 25 * (v / 5) + 1;
        // Hues are spread evenly round the circle, so each of the 47 plates gets its own colour,
        // starting at red.
        const Rgba fill = Hue(v * 360.0 / 47.0, 0.55, 0.85);
        FillRect(img, x, y, 94, 23, fill);
        Outline(img, x, y, 94, 23, 1, kNavy);
        const double cx = x + 20, cy = y + 11.5;
        // The wings are two thick lines meeting at (cx, cy - 3), with a gold disc over the join.
        Line(img, cx - 14, cy + 2, cx, cy - 3, 3, kWhite);
        Line(img, cx, cy - 3, cx + 14, cy + 2, 3, kWhite);
        Disc(img, cx, cy - 3, 3.5, kGold);
        char label[8];
        // "%02d" gives two digits, 01 to 47, well inside label's 8 bytes.
        std::snprintf(label, sizeof label, "%02d", v + 1);
        TextIn(img, x + 40, y, 50, 23, label, 16, kInk);
    }
    // Tabs: normal row 309, selected row 277.
    constexpr const char* kTabs[5] = {"ひらがな", "カタカナ", "ABC", "abc", "おわり"};
    // Each tab is drawn twice in the same 64-texel column: a plain version on row 310 and a
    // highlighted one on row 278. Each is 62 wide, leaving a one-texel gap between columns.
    for (int i = 0; i < 5; ++i) {
        FillRect(img, 64 * i + 1, 310, 62, 30, {120, 140, 170, 255});
        TextIn(img, 64 * i + 1, 310, 62, 30, kTabs[i], 14, kWhite);
        FillRect(img, 64 * i + 1, 278, 62, 30, {240, 170, 60, 255});
        Outline(img, 64 * i + 1, 278, 62, 30, 2, kWhite);
        TextIn(img, 64 * i + 1, 278, 62, 30, kTabs[i], 14, kInk);
    }
    // Grid cursor, marker, the sex pictures and the number plates.
    Outline(img, 480, 165, 32, 33, 3, {255, 120, 30, 255});
    for (int j = 0; j < 33; ++j) {
        // half rises from 0 to 16 at j 16 and falls back to 0 at j 32. The rows are left-aligned
        // at x 480, so they form a right-pointing triangle 33 rows tall.
        const int half = 16 - std::abs(j - 16);
        FillRect(img, 480, 216 + j, std::max(0, half), 1, {255, 120, 30, 255});
    }
    FillRect(img, 480, 52, 22, 23, {90, 140, 220, 255});
    TextIn(img, 480, 52, 22, 23, "男", 16, kWhite);
    FillRect(img, 480, 75, 22, 23, {230, 110, 140, 255});
    TextIn(img, 480, 75, 22, 23, "女", 16, kWhite);
    FillRect(img, 322, 274, 23, 24, kNavy);
    TextIn(img, 322, 274, 23, 24, "No", 12, kWhite);
    FillRect(img, 347, 274, 23, 24, kNavy);
    FillRect(img, 352, 279, 13, 14, kGold);
    // Plates of the end tab.
    FillRect(img, 0, 488, 266, 24, {240, 170, 60, 255});
    TextIn(img, 0, 488, 266, 24, "Returnで この なまえに けってい", 15, kInk);
    FillRect(img, 3, 376, 323, 16, {248, 244, 226, 255});
    TextIn(img, 3, 376, 323, 16, "なまえを いれて ください", 14, kInk);
    // Confirm window: frame, shadow and body swatches, the question and the answers.
    FillRect(img, 502, 68, 6, 6, {200, 210, 230, 255});
    FillRect(img, 504, 70, 4, 4, {24, 40, 78, 240});
    FillRect(img, 485, 155, 7, 7, {10, 14, 24, 255});
    FillRect(img, 508, 74, 1, 1, {10, 14, 24, 255});
    TextIn(img, 266, 488, 219, 24, "この ないようで とうろく しますか？", 15, kWhite);
    FillRect(img, 273, 429, 29, 33, {240, 240, 240, 255});
    TextIn(img, 273, 429, 29, 33, "Y", 18, kInk);
    FillRect(img, 402, 429, 29, 33, {240, 240, 240, 255});
    TextIn(img, 402, 429, 29, 33, "N", 18, kInk);
    TextIn(img, 0, 342, 68, 16, "はい", 14, kWhite);
    TextIn(img, 68, 342, 68, 16, "いいえ", 14, kWhite);
    TextIn(img, 0, 464, 248, 24, "まだ きめていない こうもくが あります", 14, kWhite);
    TextIn(img, 248, 464, 182, 24, "Returnで もどります", 14, kWhite);
    // The screen's own colour patches.
    FillRect(img, kCardPatch.u, kCardPatch.v, kCardPatch.w, kCardPatch.h, {248, 244, 226, 255});
    FillRect(img, kPanelPatch.u, kPanelPatch.v, kPanelPatch.w, kPanelPatch.h, {52, 78, 124, 255});
    FillRect(img, kEdgePatch.u, kEdgePatch.v, kEdgePatch.w, kEdgePatch.h, kNavy);
    FillRect(img, kHelpPatch.u, kHelpPatch.v, kHelpPatch.w, kHelpPatch.h, {18, 28, 50, 230});
    // Card labels.
    constexpr const char* kLabels[15] = {"登録日", "年", "月", "日", "名前", "ネームプレート", "生年月日", "性別",
                                         "身長", "体重", "cm", "kg", ".", ".", "登録証"};
    for (int i = 0; i < 15; ++i) {
        // kCardLabels is read in the same order as kLabels and needs at least 15 entries. Only the
        // last label, 登録証, is white; the rest use the dark ink.
        const Cell& c = kCardLabels[i].cell;
        TextIn(img, c.u, c.v, c.w, c.h, kLabels[i], 14, i == 14 ? kWhite : kInk);
    }
    // Help strips: key and meaning in turn.
    constexpr const char* kPageHelp[8] = {"8 9", "ページ", "↑↓←→", "えらぶ", "Return", "いれる", "N", "けす"};
    // Even entries are keys drawn in gold and odd entries are their meanings in white, each in a
    // cell of kPageHelpW on row kPageHelpV. The two strips below follow the same pattern.
    for (int i = 0; i < 8; ++i) TextIn(img, kPageHelpW * i, kPageHelpV, kPageHelpW, 16, kPageHelp[i], 13, (i % 2) ? kWhite : kGold);
    constexpr const char* kEndHelp[4] = {"Return", "けってい", "8 9", "ページ"};
    for (int i = 0; i < 4; ++i) TextIn(img, kEndHelpW * i, kEndHelpV, kEndHelpW, 16, kEndHelp[i], 13, (i % 2) ? kWhite : kGold);
    constexpr const char* kProfileHelp[8] = {"8 9", "こうもく", "←→", "かえる", "1", "おまかせ", "Return", "けってい"};
    for (int i = 0; i < 8; ++i)
        TextIn(img, kProfileHelpW * i, kProfileHelpV, kProfileHelpW, 16, kProfileHelp[i], 13, (i % 2) ? kWhite : kGold);
    return img;
}

// Encodes the picture as DDS and returns whether the named data file was written.
bool Dds(const Context& ctx, const std::string& name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

bool WriteNewPilotArt(const Context& ctx) {
    // The || chain stops at the first texture that fails to write and returns false, so later
    // textures and the tutorial art are skipped.
    if (!Dds(ctx, "03-01.dds", PrologueRows()) || !Dds(ctx, "back0003.dds", IntroBackground()) ||
        !Dds(ctx, "03-02.dds", IntroAtlas()) || !Dds(ctx, "03-03.dds", RegistrationAtlas()) || !Dds(ctx, "wall01.dds", Wall()))
        return false;
    // The result is true only if all five textures above and the tutorial art were written.
    return WriteTutorialArt(ctx);
}

}  // namespace worldgen
