// The pictures of the career screens around a lesson flight: the logbook window's pieces, the
// lesson titles and course marks, the results sheet, the advice box and the briefing's button
// bar. Words are Japanese, set with the system's Japanese gothic through
// FreeType; every picture sits in the cell the screens cut it from.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "career/career_atlas.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
#include "tools/worldgen/briefing_text.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {24, 28, 40, 255};
constexpr Rgba kPaper = {246, 242, 228, 255};
constexpr Rgba kRule = {40, 46, 70, 255};
constexpr Rgba kThin = {150, 150, 160, 255};
constexpr Rgba kBar = {28, 44, 86, 220};
constexpr Rgba kRed = {200, 40, 40, 255};
constexpr Rgba kBlue = {40, 80, 180, 255};
constexpr Rgba kCourse[3] = {{60, 150, 80, 255}, {50, 100, 190, 255}, {170, 60, 60, 255}};

void Outline(Image& img, int x, int y, int w, int h, Rgba c) {
    FillRect(img, x, y, w, 1, c);
    FillRect(img, x, y + h - 1, w, 1, c);
    FillRect(img, x, y, 1, h, c);
    FillRect(img, x + w - 1, y, 1, h, c);
}

// The text centred in the cell, squeezed sideways to fit.
void ClippedTextIn(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba c) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int width = TextWidth(text, px);
    const double squeeze = width > w - 2 ? static_cast<double>(w - 2) / width : 1.0;
    const int tw = static_cast<int>(width * squeeze);
    const int th = face->Ascent() + face->Descent();
    const int x0 = x + (w - tw) / 2;
    const int baseline = y + (h - th) / 2 + face->Ascent();
    double pen = 0.0;
    for (char32_t ch : DecodeText(text)) {
        const dx::GlyphImage g = face->Render(ch);
        for (uint32_t gy = 0; gy < g.height; ++gy)
            for (uint32_t gx = 0; gx < g.width; ++gx) {
                const int px0 = x0 + static_cast<int>((pen + g.left + gx) * squeeze);
                const int py0 = baseline - g.top + static_cast<int>(gy);
                if (px0 >= x && px0 < x + w && py0 >= y && py0 < y + h) Blend(img, px0, py0, c, g.coverage[gy * g.width + gx]);
            }
        pen += g.advance;
    }
}

}  // namespace

// The lesson titles, by lesson number: the titles of the briefing books, so that a lesson is
// called the same on every screen.
const char* LessonTitle(int n) {
    const Briefing* b = FindBriefing(n);
    return b != nullptr && !b->title.empty() ? b->title.c_str() : "訓練";
}

const char* CourseName(int course) {
    static const char* const kNames[3] = {"単発機", "双発機", "旅客機"};
    return kNames[course >= 0 && course < 3 ? course : 0];
}

namespace {

// What the sheet and the logbook share: course marks and the lesson titles.
void CourseAndTitles(Image& img) {
    for (int c = 0; c < 3; ++c) {
        FillRect(img, 75 * c, 28, 75, 25, kCourse[c]);
        ClippedTextIn(img, 75 * c, 28, 75, 25, CourseName(c), 18, kWhite);
    }
    for (int n = 1; n <= 25; ++n) {
        const int u = n % 2 != 0 ? 0 : 256, v = 98 + 24 * ((n - 1) / 2);
        ClippedTextIn(img, u + 4, v, 248, 24, LessonTitle(n), 18, kInk);
    }
}

void Slash(Image& img, int u, int v) { ClippedTextIn(img, u, v, 12, 23, "/", 18, kInk); }

// "09-01.dds": the logbook window's pieces.
// The logbook window's cells in "09-01.dds", painted into the record table's atlas (the two
// windows share the texture): the lesson titles, the row words, the pass marks, the arrows and
// the help bar's labels. The course marks are the table's aircraft-group labels.
void PaintLogbookCells(Image& img) {
    for (int n = 1; n <= 25; ++n) {
        const int u = n % 2 != 0 ? 0 : 256, v = 98 + 24 * ((n - 1) / 2);
        ClippedTextIn(img, u + 4, v, 248, 24, LessonTitle(n), 18, kInk);
    }
    ClippedTextIn(img, 396, 53, 19, 23, "月", 16, kInk);
    ClippedTextIn(img, 275, 79, 16, 19, "日", 14, kInk);
    ClippedTextIn(img, 296, 53, 49, 24, "コース", 15, kInk);
    ClippedTextIn(img, 415, 50, 24, 24, "第", 17, kInk);
    ClippedTextIn(img, 346, 53, 49, 24, "課目", 17, kInk);
    Slash(img, 429, 75);
    ClippedTextIn(img, 463, 0, 49, 25, "合格", 18, kBlue);
    ClippedTextIn(img, 463, 25, 49, 25, "不合格", 16, kRed);
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 24; ++i) {
            if (std::abs(2 * i - 23) <= 2 * j) Blend(img, 313 + i, 414 + 1 + j, kRule, 255);
            if (std::abs(2 * i - 23) <= 2 * (10 - j)) Blend(img, 313 + i, 426 + 1 + j, kRule, 255);
        }
    ClippedTextIn(img, 89, 477, 88, 34, "上へ", 18, kWhite);
    ClippedTextIn(img, 177, 477, 88, 34, "下へ", 18, kWhite);
    PaintStatusCaptions(img);
    FillRect(img, 271, 508, 2, 2, kRule);
}

// "debno01.dds": the results sheet and the save screen's button bar.
Image SheetAtlas() {
    using namespace career_atlas;
    Image img(512, 512, 0x00000000u);
    CourseAndTitles(img);
    FillRect(img, kPaperU, kPaperV, 2, 2, kPaper);
    FillRect(img, kRuleU, kRuleV, 2, 2, kRule);
    FillRect(img, kThinRuleU, kThinRuleV, 2, 2, kThin);
    FillRect(img, kBarU, kBarV, 2, 2, kBar);
    auto cell = [&](const Cell& c, const char* text, int px) { ClippedTextIn(img, c.u, c.v, c.w, c.h, text, px, kInk); };
    cell(kCourseWord, "コース", 16);
    cell(kNumberWord, "第", 18);
    cell(kSubjectWord, "課目", 18);
    const char* pass[4] = {"合", "格", "基", "準"};
    for (int i = 0; i < 4; ++i) cell(kPassCaption[i], pass[i], 22);
    cell(kGlyphOne, "1", 18);
    cell(kGlyphZero, "0", 18);
    Slash(img, 429, 75);
    ClippedTextIn(img, 198, 54, 98, 24, "合計", 19, kInk);
    const char* categories[5][3] = {{"0", "463", "操縦の正確さ"}, {"255", "438", "速度の管理"}, {"0", "438", "高度の管理"},
                                    {"255", "463", "手順"}, {"0", "488", "安全"}};
    // Rows by the label's place: (255, 463) is category 0, then (0, 438), (255, 438), (0, 488), (0, 463).
    const int uv[5][2] = {{255, 463}, {0, 438}, {255, 438}, {0, 488}, {0, 463}};
    for (int k = 0; k < 5; ++k) ClippedTextIn(img, uv[k][0] + 4, uv[k][1], 250, 24, categories[k][2], 17, kInk);
    // The buttons: decide, and watch the replay again.
    KeyCap(img, 0, 410, 42, 27, "Return");
    ClippedTextIn(img, 42, 410, 88, 27, "決定", 18, kWhite);
    KeyCap(img, 130, 410, 42, 27, "Q");
    ClippedTextIn(img, 172, 410, 88, 27, "リプレイ", 17, kWhite);
    return img;
}

// "ADVICE.dds": the advice box and its heading.
Image AdviceAtlas() {
    Image img(512, 512, 0x00000000u);
    FillRect(img, 0, 0, 512, 80, {16, 24, 48, 230});
    Outline(img, 0, 0, 512, 80, {200, 210, 240, 255});
    ClippedTextIn(img, 0, 103, 243, 18, "教官からのアドバイス", 15, {255, 214, 96, 255});
    return img;
}

// "BOOK0202.DDS": the briefing's button bar.
Image BriefingBar() {
    Image img(512, 512, 0x00000000u);
    // Lesson 2's book cover has the same name as this picture: it takes the top-left quarter.
    PaintBookCover(img, 2);
    FillRect(img, 388, 257, 8, 2, {200, 210, 240, 255});
    FillRect(img, 391, 260, 2, 28, kBar);
    KeyCap(img, 257, 257, 42, 34, "Return");
    ClippedTextIn(img, 299, 257, 88, 34, "開始", 19, kWhite);
    KeyCap(img, 257, 291, 42, 34, "←→");
    ClippedTextIn(img, 299, 291, 88, 34, "ページ", 18, kWhite);
    return img;
}

bool Dds(const Context& ctx, const std::string& name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

void PaintLogbookAtlas(Image& img) { PaintLogbookCells(img); }

void PaintLogbookFramePieces(Image& img) {
    // The fixed "100" of the score column (the window's frame and fill are the record table's).
    ClippedTextIn(img, 65, 125, 11, 20, "0", 18, kWhite);
    ClippedTextIn(img, 76, 125, 9, 20, "1", 18, kWhite);
    // The help bar's button icons.
    KeyCap(img, 43, 148, 41, 34, "↑");
    KeyCap(img, 85, 148, 41, 34, "↓");
}

bool WriteCareerArt(const Context& ctx) {
    return Dds(ctx, "debno01.dds", SheetAtlas()) && Dds(ctx, "ADVICE.dds", AdviceAtlas()) &&
           Dds(ctx, "BOOK0202.DDS", BriefingBar());
}

}  // namespace worldgen
