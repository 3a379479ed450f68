// The pictures of the career's closing screens and of its hub: the certificate sheet with its
// ornaments, texts and stamp, the practice menu's atlas, the lesson menu's tabs and frame, the
// question box, the closing picture and the credits' strips and pictures. Every picture sits in
// the texel cell the screens cut it from; texts are Japanese, set with the system's gothic.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "career/credits_layout.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {34, 30, 26, 255};
constexpr Rgba kGoldInk = {150, 110, 30, 255};
constexpr Rgba kGold = {214, 170, 70, 255};
constexpr Rgba kParchment = {250, 244, 226, 255};
constexpr Rgba kSeal = {196, 30, 36, 255};
constexpr Rgba kNavy = {24, 44, 86, 255};
constexpr Rgba kPanel = {232, 236, 244, 255};
constexpr Rgba kLine = {120, 140, 180, 255};

void Ring(Image& img, double cx, double cy, double r, double width, Rgba c) {
    for (int y = static_cast<int>(cy - r) - 2; y <= static_cast<int>(cy + r) + 2; ++y)
        for (int x = static_cast<int>(cx - r) - 2; x <= static_cast<int>(cx + r) + 2; ++x) {
            const double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r);
            const double edge = width / 2 - d + 0.5;
            if (edge > 0) Blend(img, x, y, c, static_cast<int>(std::min(1.0, edge) * 255));
        }
}

// The text with its top-left at (x, y), squeezed sideways into maxW, clipped to the cell.
void ClippedText(Image& img, int x, int y, const std::string& text, int px, Rgba colour, int maxW, int clipW, int clipH) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int width = TextWidth(text, px);
    const double squeeze = (maxW > 0 && width > maxW) ? static_cast<double>(maxW) / width : 1.0;
    double pen = 0.0;
    const int baseline = y + face->Ascent();
    for (char32_t c : DecodeText(text)) {
        const dx::GlyphImage g = face->Render(c);
        for (uint32_t gy = 0; gy < g.height; ++gy)
            for (uint32_t gx = 0; gx < g.width; ++gx) {
                const int px0 = x + static_cast<int>(std::lround((pen + g.left + gx) * squeeze));
                const int py0 = baseline - g.top + static_cast<int>(gy);
                if (clipW > 0 && (px0 < 0 || py0 < 0 || px0 >= clipW || py0 >= clipH)) continue;
                Blend(img, px0, py0, colour, g.coverage[gy * g.width + gx]);
            }
        pen += g.advance;
    }
}

// Text centred in the cell x, y, w, h and kept inside it.
void TextInCell(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int tw = std::min(TextWidth(text, px), w - 2);
    const int th = face->Ascent() + face->Descent();
    Image cell(w, h, 0x00000000u);
    ClippedText(cell, (w - tw) / 2, (h - th) / 2, text, px, colour, w - 2, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t* p = cell.At(i, j);
            if (p[3] != 0) Blend(img, x + i, y + j, {p[0], p[1], p[2], 255}, p[3]);
        }
}

// Text from the left of the cell.
void TextLeft(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int th = face->Ascent() + face->Descent();
    Image cell(w, h, 0x00000000u);
    ClippedText(cell, 2, (h - th) / 2, text, px, colour, w - 4, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t* p = cell.At(i, j);
            if (p[3] != 0) Blend(img, x + i, y + j, {p[0], p[1], p[2], 255}, p[3]);
        }
}

// A gold flourish in the corner cell: two quarter rings and a leaf, for the top-left corner
// (the certificate mirrors it into the others).
void CornerOrnament(Image& img, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double d = std::hypot(i + 0.5, j + 0.5);
            const double ring1 = std::abs(d - 44.0), ring2 = std::abs(d - 36.0);
            if (ring1 < 1.4) Blend(img, x + i, y + j, kGold, 255);
            else if (ring2 < 0.8) Blend(img, x + i, y + j, kGoldInk, 255);
        }
    FillRect(img, x, y, w, 3, kGold);
    FillRect(img, x, y, 3, h, kGold);
    Disc(img, x + 12, y + 12, 6, kGold);
    Disc(img, x + 12, y + 12, 3, kParchment);
    for (int k = 0; k < 3; ++k) Disc(img, x + 24 + 8 * k, y + 8, 2.2, kGoldInk), Disc(img, x + 8, y + 24 + 8 * k, 2.2, kGoldInk);
}

// ---- the certificate sheet: "10-30.dds" ----

Image CertificateAtlas() {
    Image img(512, 512, 0x00000000u);
    // The rules and the sheet are stretched from small blocks: each block is wider than the
    // texels cut from it, so the filtered edges keep its colour.
    FillRect(img, 490, 0, 4, 6, kGoldInk);
    FillRect(img, 494, 0, 18, 40, kParchment);
    CornerOrnament(img, 421, 87, 51, 72);
    // The border ornament, stretched along the top and bottom: a gold band over a thin line.
    FillRect(img, 472, 87, 10, 7, kParchment);
    FillRect(img, 472, 88, 10, 3, kGold);
    FillRect(img, 472, 92, 10, 1, kGoldInk);
    // The side ornament, stretched down the sides.
    FillRect(img, 421, 159, 6, 9, kParchment);
    FillRect(img, 421, 159, 3, 9, kGold);
    FillRect(img, 425, 159, 1, 9, kGoldInk);

    TextInCell(img, 1, 109, 139, 28, "自家用操縦士", 24, kInk);
    TextInCell(img, 1, 138, 139, 28, "計器飛行", 24, kInk);
    TextInCell(img, 281, 109, 138, 27, "技能証明書", 24, kInk);
    TextInCell(img, 141, 109, 139, 35, "修了証書", 30, kInk);
    TextInCell(img, 141, 145, 19, 19, "年", 16, kInk);
    TextInCell(img, 161, 145, 16, 18, "月", 15, kInk);
    TextInCell(img, 178, 145, 14, 18, "日", 14, kInk);
    TextLeft(img, 1, 1, 464, 20, "上記の者は自家用操縦士の技能を有することをここに証明する。", 17, kInk);
    TextLeft(img, 1, 22, 464, 20, "上記の者は計器飛行の技能を有することをここに証明する。", 17, kInk);
    TextLeft(img, 1, 43, 235, 20, "トーヴァン飛行訓練校", 17, kInk);
    TextLeft(img, 237, 43, 255, 20, "トーヴァン飛行訓練校　校長", 17, kInk);
    TextLeft(img, 1, 64, 470, 21, "上記の者は当校の全課程を優秀な成績で修了したので、", 17, kInk);
    TextLeft(img, 1, 86, 381, 22, "その栄誉をたたえここに証する。", 18, kInk);
    // The school's small emblem: a winged disc.
    Disc(img, 466 + 12, 1 + 11.5, 6.5, kNavy);
    for (int k = 0; k < 4; ++k) {
        FillRect(img, 466 + 1 + k, 1 + 9 + k, 6 - k, 1, kGoldInk);
        FillRect(img, 466 + 17, 1 + 9 + k, 6 - k, 1, kGoldInk);
    }
    // The stamp: a red seal.
    const double cx = 435 + 38, cy = 161 + 38;
    Ring(img, cx, cy, 34, 4, kSeal);
    Ring(img, cx, cy, 27, 1.5, kSeal);
    TextInCell(img, 435 + 14, 161 + 13, 48, 50, "認定", 22, kSeal);
    return img;
}

// ---- the practice menu: "14-01.dds" ----


void HelpButton(Image& img, int u, int v, const char* key, const char* label) {
    KeyCap(img, u, v, 42, 34, key);
    TextLeft(img, u + 42, v, 88, 34, label, 15, kWhite);
}

void Arrow(Image& img, int u, int v, int w, int h, bool left) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int reach = (h / 2 - std::abs(j - h / 2)) * w / (h / 2);
            const int x = left ? w - 1 - i : i;
            if (x <= reach) Blend(img, u + i, v + j, kNavy, 255);
        }
}

void Cursor(Image& img, int u, int v) {
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 18; ++i)
            if (i <= 17 - std::abs(j - 16) * 17 / 16 && std::abs(j - 16) <= 14) Blend(img, u + i, v + j, {230, 120, 30, 255}, 255);
}

Image PracticeAtlas() {
    Image img(512, 512, 0x00000000u);
    // The titles of the career's lessons (the menu lists no others), drawn without blending
    // over the list's panel: the cells carry its colour under their ink.
    for (int n : {1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 24, 25}) {
        const int u = n % 2 == 0 ? 256 : 0, v = ((n - 1) / 2) * 24 + 1;
        TextLeft(img, u, v, 256, 23, LessonTitle(n), 17, kInk);
    }
    Underlay(img, 0, 1, 512, 12 * 24 + 24, kPanel);
    for (int c = 0; c < 3; ++c) {
        FillRect(img, 1 + 124 * c, 313, 123, 24, kNavy);
        TextInCell(img, 1 + 124 * c, 313, 123, 24, std::string(CourseName(c)) + "コース", 17, kWhite);
    }
    FillRect(img, 373, 312, 23, 24, {255, 255, 255, 0});
    for (int k = 0; k < 23; ++k) Blend(img, 373 + k, 312, kLine, 255), Blend(img, 373 + k, 335, kLine, 255);
    for (int k = 0; k < 24; ++k) Blend(img, 373, 312 + k, kLine, 255), Blend(img, 395, 312 + k, kLine, 255);
    TextInCell(img, 396, 312, 49, 25, "課目", 16, kInk);
    Underlay(img, 396, 312, 49, 25, kPanel);
    // The title stands on the wall above the panel: light on its dark blue.
    TextInCell(img, 0, 338, 383, 23, "プラクティス　レッスン", 20, kWhite);
    Arrow(img, 465, 330, 16, 17, true);
    Arrow(img, 482, 330, 16, 17, false);
    TextInCell(img, 264, 495, 42, 15, "No.", 12, kNavy);
    TextInCell(img, 310, 495, 57, 15, "ベスト", 12, kNavy);
    Cursor(img, 446, 313);
    FillRect(img, 500, 313, 8, 2, {200, 210, 230, 255});      // help bar lines
    FillRect(img, 500, 313, 2, 34, {200, 210, 230, 255});     // and edges
    FillRect(img, 503, 316, 2, 28, {20, 30, 60, 200});         // help bar fill
    FillRect(img, 497, 348, 14, 24, kLine);                    // borders and lines
    FillRect(img, 500, 353, 8, 16, kPanel);                    // the panel
    HelpButton(img, 0, 444, "Return", "決定");
    HelpButton(img, 130, 444, "N", "戻る");
    HelpButton(img, 0, 478, "↑↓", "選択");
    HelpButton(img, 130, 478, "←→", "コース");
    return img;
}

// ---- the lesson menu's question box: "09-07.dds" ----

Image QuestionBox() {
    Image img(128, 128, 0x00000000u);
    FillRect(img, 111, 27, 11, 11, {200, 210, 230, 255});   // corners and edges
    FillRect(img, 113, 29, 2, 2, {20, 30, 60, 235});         // fill
    FillRect(img, 114, 30, 2, 2, {20, 30, 60, 235});
    TextLeft(img, 1, 1, 122, 24, "つぎのレッスンを", 16, kWhite);
    TextLeft(img, 1, 26, 108, 24, "はじめます。", 16, kWhite);
    TextLeft(img, 1, 51, 124, 24, "よろしいですか", 16, kWhite);
    TextLeft(img, 1, 76, 68, 24, "？", 16, kWhite);
    KeyCap(img, 72, 76, 27, 33, "Y");
    KeyCap(img, 100, 76, 27, 33, "N");
    TextLeft(img, 1, 110, 45, 17, "はい", 13, kWhite);
    TextLeft(img, 47, 110, 45, 17, "いいえ", 13, kWhite);
    return img;
}

// ---- the closing picture and the credits ----

Image ClosingPicture() {
    Image img(512, 512, 0x000000FFu);
    for (int y = 0; y < 480; ++y) {
        const double t = y / 479.0;
        for (int x = 0; x < 512; ++x)
            img.Set(x, y, static_cast<uint8_t>(250 - 120 * t), static_cast<uint8_t>(160 - 90 * t),
                    static_cast<uint8_t>(90 + 40 * t), 255);
    }
    Disc(img, 256, 300, 60, {255, 226, 150, 255});
    FillRect(img, 0, 330, 512, 150, {40, 40, 80, 255});
    // An aircraft climbing away into the evening.
    for (int k = 0; k < 60; ++k) Disc(img, 150 + k * 2.0, 200 - k * 0.8, 2.2, {20, 20, 40, 255});
    for (int k = 0; k < 30; ++k) Disc(img, 190 + k * 0.6, 190 + k * 0.9 - 20, 1.6, {20, 20, 40, 255});
    TextInCell(img, 0, 380, 512, 60, "パイロット・トーヴァン", 34, kWhite);
    TextInCell(img, 0, 430, 512, 40, "ご搭乗ありがとうございました", 20, {255, 230, 190, 255});
    return img;
}

constexpr const char* kRoles[] = {"企画", "プログラム", "飛行モデル", "グラフィック", "サウンド", "音声", "テスト", "制作"};

Image CreditsTexture(int t) {
    Image img(512, 512, 0x00000000u);
    char line[64];
    if (t == 1 || t == 2) {
        const int strips = t == 1 ? 25 : 22;
        for (int k = 0; k < strips; ++k) {
            std::snprintf(line, sizeof line, "%s　トーヴァン制作班 %d", kRoles[k % 8], k + 1);
            TextLeft(img, 1, 1 + 20 * k, 254, 19, k % 4 == 0 ? kRoles[k % 8] : line, 15, kWhite);
        }
        if (t == 1)
            for (int k = 0; k < 16; ++k) {
                std::snprintf(line, sizeof line, "協力　第%d飛行班", k + 1);
                TextLeft(img, 257, 1 + 20 * k, 254, 19, line, 15, kWhite);
            }
    }
    if (t == 15) {
        for (int y = 1; y < 411; ++y)
            for (int x = 1; x < 511; ++x)
                img.Set(x, y, static_cast<uint8_t>(30 + y / 8), static_cast<uint8_t>(60 + y / 6), static_cast<uint8_t>(140 + y / 5), 255);
        TextInCell(img, 1, 150, 510, 60, "おわり", 44, kWhite);
        return img;
    }
    for (int i = 0; i < credits_layout::kPictures; ++i) {
        if (credits_layout::TextureNumber(i) != t) continue;
        int u = 0, v = 0;
        credits_layout::Cell(i, &u, &v);
        FillRect(img, u, v, credits_layout::kCellW, credits_layout::kCellH, {20, 30, 60, 200});
        std::snprintf(line, sizeof line, "%s　%d", kRoles[i % 8], i + 1);
        TextInCell(img, u, v, credits_layout::kCellW, credits_layout::kCellH, line, 18, kWhite);
    }
    return img;
}

bool Dds(const Context& ctx, const std::string& name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

void DrawLessonMenuParts(Image& img) {
    // Tabs: the selected look (33 high) at rows 0 and 33, the normal look (29) at 66 and 95.
    const char* names[6] = {"ステータス", "ログブック", "記録", "マップ", "機体", "カード"};
    for (int i = 0; i < 6; ++i) {
        const int u = 76 * (i % 3);
        const int vSel = i < 3 ? 0 : 33, vNorm = i < 3 ? 66 : 95;
        // The names keep inside the tab's fill with a margin on either side.
        FillRect(img, u + 1, vSel + 1, 74, 32, {40, 80, 160, 255});
        FillRect(img, u + 1, vSel + 1, 74, 2, {255, 214, 96, 255});
        TextInCell(img, u + 5, vSel + 2, 66, 29, names[i], 13, kWhite);
        FillRect(img, u + 1, vNorm + 1, 74, 28, {30, 40, 70, 255});
        TextInCell(img, u + 5, vNorm + 1, 66, 28, names[i], 12, {200, 206, 218, 255});
    }
    // The keys that turn the tabs, and their marks.
    for (int k = 0; k < 2; ++k) {
        FillRect(img, 229, 1 + 35 * k, 26, 33, {60, 80, 130, 230});
        TextInCell(img, 228, 35 * k, 28, 35, k == 0 ? "8" : "9", 16, kWhite);
        Arrow(img, 243, 70 + 11 * k, 12, 11, k == 0);
    }
    // The panel frame and its fill are the logbook window's pieces, painted with it.
    // The help bar and its button.
    FillRect(img, 249, 107, 7, 2, {200, 210, 230, 255});
    FillRect(img, 253, 107, 2, 34, {200, 210, 230, 255});
    FillRect(img, 250, 110, 2, 28, {20, 30, 60, 200});
    KeyCap(img, 0, 148, 42, 34, "Return");
}

void PaintStatusCaptions(Image& img) {
    // Drawn without blending: each caption keeps the panel's paper around its text.
    constexpr Rgba kPaperTone = {246, 242, 228, 255};
    struct Cell {
        int u, v, w, h, px;
        const char* text;
    };
    const Cell cells[] = {
        {439, 50, 47, 24, 16, "氏名"},         {340, 411, 171, 19, 15, "修了した課目"}, {340, 431, 171, 19, 15, "次の課目"},
        {0, 77, 111, 19, 15, "総飛行時間"},     {442, 74, 46, 23, 16, "時間"},          {489, 74, 23, 23, 16, "分"},
    };
    for (const Cell& c : cells) {
        FillRect(img, c.u, c.v, c.w, c.h, kPaperTone);
        TextLeft(img, c.u, c.v, c.w, c.h, c.text, c.px, kInk);
    }
    // The lesson menu's own help label: decide opens the question of the next lesson.
    TextInCell(img, 1, 477, 88, 34, "レッスンへ", 16, kWhite);
    // The status tab draws the course marks, the lesson titles and the words around the lesson
    // numbers without blending too: they show on the same paper. (The logbook blends them in
    // black, the flight-record table blends the marks: for them the cells stay transparent.)
    struct Box {
        int u, v, w, h;
    };
    const Box unblended[] = {
        {0, 28, 225, 26},    // the three course marks (rows 28 and 29 on)
        {296, 53, 49, 25},   // コース
        {345, 53, 50, 25},   // 課目
        {415, 50, 24, 25},   // 第
        {0, 98, 512, 312},   // the lesson titles, two a band
    };
    for (const Box& b : unblended) Underlay(img, b.u, b.v, b.w, b.h, kPaperTone);
}

bool WriteCareerClosingArt(const Context& ctx) {
    if (!Dds(ctx, "10-30.dds", CertificateAtlas()) || !Dds(ctx, "14-01.dds", PracticeAtlas()) ||
        !Dds(ctx, "09-07.dds", QuestionBox()) || !Dds(ctx, "10-32.dds", Image(64, 64, 0x000000FFu)))
        return false;
    if (ctx.profile != Profile::Full) return true;
    if (!Dds(ctx, "back0005.dds", ClosingPicture())) return false;
    char name[16];
    for (int t = 1; t <= 15; ++t) {
        std::snprintf(name, sizeof name, "ending%02d.dds", t);
        if (!Dds(ctx, name, CreditsTexture(t))) return false;
    }
    return true;
}

}  // namespace worldgen
